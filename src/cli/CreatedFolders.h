#pragma once
// The folders a run creates for its results. A run that fails without writing anything
// (every photo refused, or stopped on a wrong option) leaves none of them behind; a run
// that merely had nothing to do keeps them, as other runs (shards) may be filling them.

#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace kelvaro::cli {

class CreatedFolders {
public:
    // Creates `folder` with the folders above it that are missing, noting each it made.
    // True when the folder is there afterwards.
    bool Make(const std::string& folder, std::error_code& error);
    // Removes the folders this run made that are empty, deepest first.
    void RemoveEmpty();

private:
    std::mutex Mutex;
    std::vector<std::string> Made;
};

}  // namespace kelvaro::cli
