#pragma once
// A region mapped with mmap, unmapped exactly once by its single owner.

#include <cstddef>

namespace kelvaro {

class MappedMemory {
public:
    MappedMemory() = default;
    MappedMemory(void* address, std::size_t size) : Start(address), Length(size) {}
    ~MappedMemory();

    MappedMemory(MappedMemory&& other) noexcept;
    MappedMemory& operator=(MappedMemory&& other) noexcept;
    MappedMemory(const MappedMemory&) = delete;
    MappedMemory& operator=(const MappedMemory&) = delete;

    void* Address() const { return Start; }
    std::size_t Size() const { return Length; }
    void Reset();

private:
    void* Start = nullptr;
    std::size_t Length = 0;
};

}  // namespace kelvaro
