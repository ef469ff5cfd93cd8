#pragma once
// One photo in a pipeline: read from standard input ("-" as the input) and its result
// sent to standard output ("-o -"). Decoders, ExifTool and the complete-or-nothing write
// work on files, so both pass through a private temporary folder that goes with the run
// (on Ctrl-C and SIGTERM too). Standard output receives the result whole or nothing.

#include <string>

#include "imageio/PrivateFolder.h"

namespace kelvaro::cli {

class PipedPhoto {
public:
    PipedPhoto();

    // Why the folder for the pipe could not be made, or empty.
    std::string Error() const;
    // Standard input read whole into a file named for what it holds ("standard-input.jpg",
    // ".tif", or no extension when it is neither): its path, or empty with `error` said.
    std::string ReadStandardInput(std::string& error);
    // The file the result for standard output is written to, in the format of `extension`.
    std::string ResultFile(const std::string& extension);
    // Sends the finished result to standard output: why not all of it went, or empty.
    std::string SendResult() const;

private:
    PrivateFolder Folder;
    std::string Result;
};

// The extension a result to standard output takes: `asked` (--format) when given, else
// the photo's own format's.
std::string PipedResultExtension(const std::string& photo, const std::string& asked);

}  // namespace kelvaro::cli
