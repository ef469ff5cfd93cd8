#include "cli/CreatedFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>

namespace kelvaro::cli {

namespace fs = std::filesystem;

bool CreatedFolders::Make(const std::string& folder, std::error_code& error) {
    std::vector<fs::path> missing;  // deepest first
    std::error_code ignored;
    for (fs::path at = fs::path(folder).lexically_normal(); !at.empty() && !fs::exists(at, ignored);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    error.clear();
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        // Only a folder this run's mkdir made is its own: another run (a shard) may make the same one.
        if (mkdir(at->c_str(), 0777) == 0) {
            std::lock_guard<std::mutex> lock(Mutex);
            Made.push_back(at->string());
        } else if (errno != EEXIST) {
            error = std::error_code(errno, std::generic_category());
        }
    }
    return fs::is_directory(folder, ignored);
}

void CreatedFolders::RemoveEmpty() {
    std::lock_guard<std::mutex> lock(Mutex);
    // Deepest first, so a folder emptied by removing its empty sub-folders goes too.
    std::sort(Made.begin(), Made.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : Made) rmdir(folder.c_str());  // fails, harmlessly, when not empty
    Made.clear();
}

}  // namespace kelvaro::cli
