#include "imageio/PhotoMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvaro {

int CreatePhotoMemory(std::string& error) {
    const int memory = memfd_create("kelvaro-photo", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0) {
        error = std::string("no shared memory for decoding: ") + std::strerror(errno);
        return -1;
    }
    // F_SEAL_SEAL: the helper can add no seal of its own either, such as one that would
    // stop the fallback's growth or make the program's writable mapping fail.
    if (fcntl(memory, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        error = std::string("cannot protect the shared memory for decoding: ") + std::strerror(errno);
        close(memory);
        return -1;
    }
    return memory;
}

bool GrowPhotoMemory(int memory, std::uint64_t bytes) {
    struct stat info {};
    if (fstat(memory, &info) != 0) return false;
    if (static_cast<std::uint64_t>(info.st_size) >= bytes) return true;
    return ftruncate(memory, static_cast<off_t>(bytes)) == 0;
}

}  // namespace kelvaro
