#pragma once
// A region mapped with mmap, unmapped exactly once by its single owner.

#include <cstddef>

namespace kelvaro {

class MappedMemory {
public:
    MappedMemory() = default;
    MappedMemory(void* address, std::size_t size) : address_(address), size_(size) {}
    ~MappedMemory();

    MappedMemory(MappedMemory&& other) noexcept;
    MappedMemory& operator=(MappedMemory&& other) noexcept;
    MappedMemory(const MappedMemory&) = delete;
    MappedMemory& operator=(const MappedMemory&) = delete;

    void* Address() const { return address_; }
    std::size_t Size() const { return size_; }
    void Reset();

private:
    void* address_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace kelvaro
