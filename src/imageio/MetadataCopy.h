#pragma once
// Carrying a photo's metadata and ICC profile over to a written result with ExifTool.
// The tool is started directly with an argument list (no shell) and nobody waits for it:
// the program goes on while it rewrites the result. A thread per copy collects the ended
// process at once, so none is left behind as a zombie; the command-line program can wait
// for all copies before it exits.

#include <memory>
#include <string>
#include <vector>

#include "imageio/Status.h"

namespace kelvaro {

class AtomicFileWrite;

// exiftool beside the program, else on the PATH; empty when there is none.
std::string FindExifTool();

// The arguments after the program name: copy every tag into the same groups, copy the
// ICC profile, drop the embedded thumbnail, make the EXIF pixel dimensions those of the
// output, rewrite the output in place without a backup.
// Both paths are made absolute, so a name starting with '-' can never read as an option.
std::vector<std::string> MetadataCopyArguments(const std::string& source, const std::string& output);

// The arguments for a copy into a result not yet published: ExifTool reads the result
// from its descriptor 3 and writes it, with the photo's metadata, to its standard output.
std::vector<std::string> MetadataRewriteArguments(const std::string& source);

// Runs one ExifTool and waits for it: it reads the finished `encoded` file and writes the
// result with the photo's metadata into `result`, a second unpublished file. The caller
// then publishes `result` (so the rename brings pixels and metadata together) or, after a
// failure, `encoded` without metadata. The error says why, naming `encoded`'s target.
Status CopyMetadataBeforePublishing(const std::string& exiftool, const std::string& source,
                                    const AtomicFileWrite& encoded, AtomicFileWrite& result);

// The copy after publishing, for callers that started it on a written file: the result is
// rewritten in place while the program goes on.
struct MetadataCopyResult {
    std::string source;
    std::string output;
    bool succeeded = false;
    std::string message;  // ExifTool's own complaints, or why it could not run
};

class MetadataCopier {
public:
    explicit MetadataCopier(std::string exiftoolPath = FindExifTool());
    // Does not wait: copies still running finish on their own.
    ~MetadataCopier();
    MetadataCopier(const MetadataCopier&) = delete;
    MetadataCopier& operator=(const MetadataCopier&) = delete;

    bool Available() const { return !exiftool_.empty(); }
    const std::string& ExifToolPath() const { return exiftool_; }

    // Starts the copy and returns at once; fails only when ExifTool cannot be started.
    Status Start(const std::string& source, const std::string& output);
    // Copies that ended since the last call; never blocks.
    std::vector<MetadataCopyResult> TakeFinished();
    // Blocks until every started copy has ended; returns those not yet taken.
    std::vector<MetadataCopyResult> WaitForAll();
    int Running() const;

    struct Shared;

private:
    std::string exiftool_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace kelvaro
