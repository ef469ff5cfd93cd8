#include "imageio/MetadataCopy.h"

#include "imageio/InterruptCleanup.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "imageio/AtomicFileWrite.h"
#include "imageio/ChildProcess.h"
#include "imageio/ProgramLocation.h"

namespace kelvaro {

namespace {

std::string Absolute(const std::string& path) {
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? path : absolute.lexically_normal().string();
}

// ExifTool reads a -TagsFromFile name containing %d, %f, %e and the like as a pattern
// built from the output's name, and offers no way to escape it. Such a source is handed
// over as a link with a plain name in a private folder.
class PlainSourceName {
public:
    explicit PlainSourceName(const std::string& absoluteSource) : FilePath(absoluteSource) {
        if (absoluteSource.find('%') == std::string::npos) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro-exif-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        Folder = pattern;
        FolderTicket = RemoveOnInterrupt(Folder);
        std::string extension = std::filesystem::path(absoluteSource).extension().string();
        if (extension.find('%') != std::string::npos) extension.clear();
        const std::string link = Folder + "/source" + extension;
        LinkTicket = RemoveOnInterrupt(link);
        if (symlink(absoluteSource.c_str(), link.c_str()) == 0) FilePath = link;
    }
    PlainSourceName(PlainSourceName&& other) noexcept
        : FilePath(std::move(other.FilePath)),
          Folder(std::exchange(other.Folder, {})),
          FolderTicket(std::exchange(other.FolderTicket, -1)),
          LinkTicket(std::exchange(other.LinkTicket, -1)) {}
    PlainSourceName& operator=(PlainSourceName&&) = delete;
    ~PlainSourceName() {
        if (Folder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
        ForgetOnInterrupt(LinkTicket);
        ForgetOnInterrupt(FolderTicket);
    }
    const std::string& Path() const { return FilePath; }

private:
    std::string FilePath;
    std::string Folder;
    // A Ctrl-C or SIGTERM while ExifTool reads the photo removes the link and its folder.
    int FolderTicket = -1;
    int LinkTicket = -1;
};

std::string ReadAll(int fd, std::size_t keep) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (text.size() < keep) text.append(buffer, std::min(static_cast<std::size_t>(got), keep - text.size()));
    }
    return text;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// Every tag and the ICC profile from the photo, without its thumbnail; then the EXIF
// pixel dimensions from the result itself.
std::vector<std::string> CopiedTagsArguments(const std::string& source) {
    return {"-TagsFromFile",
            Absolute(source),
            "-all:all",
            "-icc_profile",
            "-ThumbnailImage=",
            "-TagsFromFile",
            "@",
            "-ExifImageWidth<ImageWidth",
            "-ExifImageHeight<ImageHeight"};
}

}  // namespace

std::string FindExifTool() { return FindProgram("exiftool"); }

std::vector<std::string> MetadataRewriteArguments(const std::string& source) {
    // ExifTool opens the result anew through its descriptor, so the "@" copy can read it
    // twice; "-o -" writes the rewritten file to standard output instead of beside it.
    std::vector<std::string> arguments = CopiedTagsArguments(source);
    arguments.insert(arguments.end(), {"-o", "-", "/proc/self/fd/3"});
    return arguments;
}

Status CopyMetadataBeforePublishing(const std::string& exiftool, const std::string& source,
                                    const AtomicFileWrite& encoded, AtomicFileWrite& result) {
    const std::string notCopied = "Metadata not copied to " + encoded.TargetPath() + ": ";
    if (exiftool.empty())
        return Status::Failure(notCopied + "exiftool was found neither beside the program nor on the PATH");
    std::vector<std::string> arguments = MetadataRewriteArguments(source);
    PlainSourceName plainSource(arguments[1]);
    arguments[1] = plainSource.Path();

    // Its complaints go to memory, read once it has ended: no pipe to drain while waiting.
    const int complaints = memfd_create("kelvaro-exiftool-errors", MFD_CLOEXEC);
    if (complaints < 0) return Status::Failure(notCopied + std::strerror(errno));
    ChildDescriptors descriptors;
    descriptors.Output = result.Descriptor();
    descriptors.Error = complaints;
    descriptors.Extra = {encoded.Descriptor()};
    std::string startError;
    const pid_t child = StartProcess(exiftool, arguments, descriptors, startError);
    if (child < 0) {
        close(complaints);
        return Status::Failure(notCopied + startError);
    }
    constexpr auto kLongestCopy = std::chrono::seconds(120);
    const std::optional<ExitStatus> ended = WaitForExitUntil(child, std::chrono::steady_clock::now() + kLongestCopy);
    const ExitStatus status = ended ? *ended : KillAndCollect(child);
    lseek(complaints, 0, SEEK_SET);
    const std::string said = Trimmed(ReadAll(complaints, 2048));
    close(complaints);
    if (!ended) return Status::Failure(notCopied + "exiftool took longer than 120 s and was stopped");
    if (!status.Succeeded()) {
        return Status::Failure(notCopied + (said.empty() ? "exiftool ended with " + status.Describe() : said));
    }
    struct stat written {};
    if (fstat(result.Descriptor(), &written) != 0 || written.st_size == 0) {
        return Status::Failure(notCopied + "exiftool wrote nothing" +
                               (said.empty() ? std::string() : " (" + said + ")"));
    }
    return Status::Success();
}

}  // namespace kelvaro
