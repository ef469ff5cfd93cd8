/*
 * Makes a mode-0700 folder under the system temporary path and registers it, and each name File
 * hands out, for removal on interrupt. The destructor removes the whole tree and withdraws every
 * registration; a move hands both the path and the tickets to the new owner, so exactly one object
 * cleans up.
 */
#include "imageio/PrivateFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "imageio/InterruptCleanup.h"

namespace kelvaro {

PrivateFolder::PrivateFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    // Falls back to /tmp when the temporary path cannot be found; mkdtemp rewrites the six X's in
    // place, hence a mutable string.
    std::string pattern = ((error ? std::filesystem::path("/tmp") : temporary) / (prefix + "-XXXXXX")).string();
    // On failure Folder stays empty, so Path() reports it and the destructor does nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;  // mode 0700
    Folder = pattern;
    Tickets.push_back(RemoveOnInterrupt(Folder));
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : Folder(std::exchange(other.Folder, {})), Tickets(std::exchange(other.Tickets, {})) {}

PrivateFolder::~PrivateFolder() {
    if (Folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
    for (const int ticket : Tickets) ForgetOnInterrupt(ticket);
}

std::string PrivateFolder::File(const std::string& name) {
    const std::string path = Folder + "/" + name;
    Tickets.push_back(RemoveOnInterrupt(path));
    return path;
}

}  // namespace kelvaro
