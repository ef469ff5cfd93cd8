/*
 * Finds the running executable through the /proc/self/exe link and builds paths from its folder.
 * Helpers are looked up only in the folder derived from it; other programs are looked up there
 * first, then in each absolute PATH entry in order. Every candidate must be a regular file this
 * user may execute.
 */
#include "imageio/ProgramLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kelvaro {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to an executable file counts, while a directory is rejected
    // even though it passes X_OK.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ProgramFolder() {
    std::error_code failure;
    // Where /proc is not mounted this fails and the folder is reported as unknown.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || executable.empty()) return {};
    std::string folder = executable.parent_path().string();
    // The parent of "/kelvaro" is "/", which already ends in '/', so no slash is doubled.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string HelperFolder() {
    const std::string program = ProgramFolder();
    if (program.empty()) return {};
    // The empty last component adds the trailing '/', and lexically_normal folds the "..":
    // "/usr/bin/" becomes "/usr/libexec/kelvaro/" for the layout the header names.
    return (std::filesystem::path(program) / KELVARO_HELPERS_FROM_PROGRAM / "").lexically_normal().string();
}

std::string FindHelperProgram(const std::string& name) {
    const std::string folder = HelperFolder();
    if (folder.empty() || !IsExecutableFile(folder + name)) return {};
    return folder + name;
}

std::string FindProgram(const std::string& name) {
    const std::string folder = ProgramFolder();
    if (!folder.empty() && IsExecutableFile(folder + name)) return folder + name;

    const char* path = std::getenv("PATH");
    std::string_view entries = path ? path : "";
    while (!entries.empty()) {
        const std::size_t colon = entries.find(':');
        const std::string_view entry = entries.substr(0, colon);
        // Without a further colon this was the last entry and the loop ends after it; "a::b"
        // yields an empty middle entry.
        entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
        // An empty entry would mean the current folder, which is never where we look.
        if (entry.empty() || entry.front() != '/') continue;
        std::string candidate(entry);
        if (candidate.back() != '/') candidate += '/';
        candidate += name;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

}  // namespace kelvaro
