#pragma once
// One engine set up from the command line's corrections, correcting photo
// after photo. kelvaro-cli runs one per file in progress.

#include <functional>
#include <string>

#include "cli/CliOptions.h"
#include "engine/HeadlessRenderHost.h"
#include "engine/TLens.h"
#include "imageio/Status.h"

namespace kelvaro::cli {

struct FileTask {
    std::string input;
    std::string output;
};

class PhotoCorrector {
public:
    // Fails when the options do not fit the chosen lens (its camera list).
    static Status CheckAgainstLens(const CliOptions& options);

    // syncEachFile false: results are renamed into place without waiting for the
    // disk; the caller syncs once after the last (SyncFileSystem).
    PhotoCorrector(const CliOptions& options, int renderThreads, bool syncEachFile = true);

    // Loads, corrects and writes one photo; the error names the file and the reason.
    // Progress goes to onProgress (0..100).
    Status Correct(const FileTask& task, const std::function<void(int)>& onProgress);

private:
    const CliOptions& options_;
    int renderThreads_;
    bool syncEachFile_;
    TLens lens_;
    HeadlessRenderHost host_;
};

// The corrections as the main window would hold them for these options: the
// lens's default camera unless one is given, the focal length kept within a
// zoom or rectilinear lens's range.
Corrections ResolvedCorrections(const CliOptions& options, int lensDefaultCamera, int focalMin, int focalMax,
                                 int lensType);

}  // namespace kelvaro::cli
