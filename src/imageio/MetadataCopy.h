#pragma once
// Carrying a photo's metadata and ICC profile over to a result with ExifTool, before
// the result is published. The tool is started directly with an argument list (no
// shell) and waited for.

#include <memory>
#include <string>
#include <vector>

#include "imageio/Status.h"

namespace kelvaro {

class AtomicFileWrite;

// exiftool beside the program, else on the PATH; empty when there is none.
std::string FindExifTool();

// The arguments for a copy into a result of `width` x `height` pixels not yet published:
// ExifTool reads the result from its descriptor 3 and writes it, with the photo's metadata,
// to its standard output.
std::vector<std::string> MetadataRewriteArguments(const std::string& source, int width, int height);

// Runs one ExifTool and waits for it: it reads the finished `encoded` file and writes the
// result with the photo's metadata into `result`, a second unpublished file. The caller
// then publishes `result` (so the rename brings pixels and metadata together) or, after a
// failure, `encoded` without metadata. The error says why, naming `encoded`'s target.
Status CopyMetadataBeforePublishing(const std::string& exiftool, const std::string& source, int width, int height,
                                    const AtomicFileWrite& encoded, AtomicFileWrite& result);

class StayOpenExifTool;

// The same copy through one ExifTool kept running for a run's photos (-stay_open), which
// saves its start-up (about 0.6 s of Perl) on every photo after the first; the copied
// file holds tag for tag what a separate ExifTool writes, and mostly the same bytes: an
// ExifTool that has loaded more of its modules leaves out an empty maker-note preview
// pointer (a Nikon's PreviewIFD entries of length 0) a fresh one writes. One copy at a time: one
// session per worker. A tool that went away or does not answer is replaced, and the
// photo at hand is copied by a separate ExifTool, so a copy is never worse off.
class MetadataSession {
public:
    explicit MetadataSession(std::string exiftool);
    ~MetadataSession();
    MetadataSession(const MetadataSession&) = delete;
    MetadataSession& operator=(const MetadataSession&) = delete;

    // Sends the copy of `source`'s metadata into the JPG result `resultPath` of `width` x
    // `height` pixels before the result is made, so the tool reads the photo's tags while
    // the result is rendered and encoded; the Copy of the same photo and size finishes it.
    // Anything else sent meanwhile drops it. A TIFF result is not sent ahead.
    void Prepare(const std::string& source, const std::string& resultPath, int width, int height);
    Status Copy(const std::string& source, int width, int height, const AtomicFileWrite& encoded,
                AtomicFileWrite& result);

private:
    struct PreparedCopy;
    // Sends a copy of `photo`'s tags into `result` (a path the tool can open).
    bool Send(std::vector<std::string> arguments, const std::string& photo, const std::string& result);
    // Ends a copy sent ahead whose result never came.
    void Abandon();

    std::string Exiftool;
    int Complaints = -1;  // its standard error, read after each copy
    std::unique_ptr<StayOpenExifTool> Tool;
    std::unique_ptr<PreparedCopy> Ready;
};

}  // namespace kelvaro
