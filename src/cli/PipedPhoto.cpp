/*
 * Passes one photo between a pipe and the file-based pipeline through a private folder.
 * ReadStandardInput stores standard input there under an extension guessed from its first bytes,
 * ResultFile names where the result is to be written, and SendResult copies that file to standard
 * output. ResultFile must come before SendResult, which opens the path it stored.
 */
#include "cli/PipedPhoto.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "imageio/TiffName.h"
#include "imageio/WholeWrites.h"

namespace kelvaro::cli {

namespace {

// The extension the first bytes of a file call for; empty when they are neither a JPG's
// nor a TIFF's (the decoder then says what is wrong).
std::string ExtensionOf(const unsigned char* start, std::size_t size) {
    // FF D8 FF opens a JPEG stream: the start-of-image marker followed by the first byte of the
    // next marker.
    if (size >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF) return ".jpg";
    if (IsTiffStart(start, size)) return ".tif";
    return {};
}

}  // namespace

PipedPhoto::PipedPhoto() : Folder("kelvaro-pipe") {}

std::string PipedPhoto::Error() const {
    return Folder.Path().empty()
               ? "cannot make a temporary folder for the pipe (" + std::string(std::strerror(errno)) + ")"
               : std::string();
}

std::string PipedPhoto::ReadStandardInput(std::string& error) {
    std::vector<unsigned char> bytes;
    unsigned char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        // A read broken by a signal is retried; any other error gives up.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read standard input (" + std::string(std::strerror(errno)) + ")";
            return {};
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const std::string path = Folder.File("standard-input" + ExtensionOf(bytes.data(), bytes.size()));
    // O_EXCL refuses a file already there, and 0600 keeps the copy readable by this user alone.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    std::string failure = file < 0 || !WriteAll(file, bytes.data(), bytes.size()) ? std::strerror(errno) : "";
    // The first failure wins: a close error is reported only when open and the write succeeded.
    if (file >= 0 && close(file) != 0 && failure.empty()) failure = std::strerror(errno);
    if (!failure.empty()) {
        error = "cannot keep standard input in " + path + " (" + failure + ")";
        return {};
    }
    return path;
}

std::string PipedPhoto::ResultFile(const std::string& extension) {
    Result = Folder.File("result" + extension);
    return Result;
}

std::string PipedPhoto::SendResult() const {
    const int file = open(Result.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return "cannot read the result (" + std::string(std::strerror(errno)) + ")";
    const CopyOutcome sent = CopyFromStart(file, STDOUT_FILENO);
    close(file);
    if (sent.Ok) return {};
    // CopyOutcome says which side failed, so the message blames either the result file or standard
    // output.
    return (sent.Reading ? "cannot read the result (" : "cannot write the result to standard output (") +
           std::string(std::strerror(sent.Error)) + ")";
}

std::string PipedResultExtension(const std::string& photo, const std::string& asked) {
    if (!asked.empty()) return asked;
    return IsTiffFile(photo) ? ".tif" : ".jpg";
}

}  // namespace kelvaro::cli
