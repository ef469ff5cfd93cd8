#pragma once
// A photo whose rows are still being decoded while a render reads them: the
// count of rows, from the top, that hold their final pixels, and a way to wait
// for more. The count is read on every few dozen pixels; waiting is rare.

#include <atomic>
#include <cstdint>

namespace kelvaro {

class ArrivingRows {
public:
    virtual ~ArrivingRows() = default;

    std::uint32_t Ready() const { return std::atomic_ref<std::uint32_t>(*Count).load(std::memory_order_acquire); }
    // Blocks until `rows` rows are ready; false when they never will be (the decoder
    // failed, or took too long). Any thread may wait.
    virtual bool WaitFor(std::uint32_t rows) = 0;

protected:
    // `count` is written by the decoder (with release order) as rows are finished.
    void CountAt(std::uint32_t* count) { Count = count; }

private:
    std::uint32_t* Count = nullptr;
};

}  // namespace kelvaro
