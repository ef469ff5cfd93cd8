#include "imageio/MetadataCopy.h"

#include "imageio/PrivateFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <optional>
#include <utility>

#include "imageio/AtomicFileWrite.h"
#include "imageio/ChildProcess.h"
#include "imageio/ProgramLocation.h"
#include "imageio/StayOpenExifTool.h"
#include "imageio/TiffName.h"
#include "imageio/WholeWrites.h"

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
        Folder.emplace("kelvaro-exif");
        if (Folder->Path().empty()) return;
        std::string extension = std::filesystem::path(absoluteSource).extension().string();
        if (extension.find('%') != std::string::npos) extension.clear();
        // A Ctrl-C or SIGTERM while ExifTool reads the photo removes the link and its folder.
        const std::string link = Folder->File("source" + extension);
        if (symlink(absoluteSource.c_str(), link.c_str()) == 0) FilePath = link;
    }
    const std::string& Path() const { return FilePath; }

private:
    std::string FilePath;
    std::optional<PrivateFolder> Folder;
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

// Every tag and the ICC profile from the photo, without its thumbnail, and the EXIF pixel
// dimensions of the result. Written as a copy ("<"), the dimensions replace the photo's in
// every group, as a copy from the result itself would, without reading the result a second
// time; "-e" leaves out the composite tags, which are worked out on reading and never
// copied. Both only save ExifTool's time: the file written is byte for byte the same.
constexpr std::size_t kSourcePlace = 2;  // where the photo is named

std::vector<std::string> CopiedTagsArguments(const std::string& source, int width, int height) {
    return {"-e",
            "-TagsFromFile",
            Absolute(source),
            "-all:all",
            "-icc_profile",
            "-ThumbnailImage=",
            "-ExifImageWidth<${FileName;$_=" + std::to_string(width) + "}",
            "-ExifImageHeight<${FileName;$_=" + std::to_string(height) + "}"};
}

}  // namespace

std::string FindExifTool() { return FindProgram("exiftool"); }

std::vector<std::string> MetadataRewriteArguments(const std::string& source, int width, int height) {
    // "-o -" writes the rewritten file to standard output instead of beside it.
    std::vector<std::string> arguments = CopiedTagsArguments(source, width, height);
    arguments.insert(arguments.end(), {"-o", "-", "/proc/self/fd/3"});
    return arguments;
}

namespace {

constexpr auto kLongestCopy = std::chrono::seconds(120);
const std::string kStatusMark = "{kelvaro-copy-status ";

std::string NotCopiedTo(const AtomicFileWrite& encoded) {
    return "Metadata not copied to " + encoded.TargetPath() + ": ";
}

// What ExifTool said, its exit status and what it wrote, judged alike for both ways of running it.
Status Judged(const AtomicFileWrite& encoded, const AtomicFileWrite& result, bool succeeded, const std::string& failure,
              const std::string& said) {
    const std::string notCopied = NotCopiedTo(encoded);
    if (!succeeded) return Status::Failure(notCopied + (said.empty() ? failure : said));
    struct stat written {};
    if (fstat(result.Descriptor(), &written) != 0 || written.st_size == 0) {
        return Status::Failure(notCopied + "exiftool wrote nothing" +
                               (said.empty() ? std::string() : " (" + said + ")"));
    }
    return Status::Success();
}

}  // namespace

// A copy sent ahead of its result: the tool reads the photo's tags, then waits for the
// result on a pipe of this process, which the copy fills once the result is encoded.
struct MetadataSession::PreparedCopy {
    PreparedCopy(std::string source, int width, int height)
        : Source(std::move(source)), Width(width), Height(height), Plain(Absolute(Source)) {}
    ~PreparedCopy() {
        if (Read >= 0) close(Read);
        if (Write >= 0) close(Write);
    }
    PreparedCopy(const PreparedCopy&) = delete;
    PreparedCopy& operator=(const PreparedCopy&) = delete;

    std::string Source;
    int Width;
    int Height;
    PlainSourceName Plain;
    int Read = -1;
    int Write = -1;
};

MetadataSession::MetadataSession(std::string exiftool)
    : Exiftool(std::move(exiftool)), Complaints(memfd_create("kelvaro-exiftool-errors", MFD_CLOEXEC)) {
    if (Complaints >= 0) Tool = std::make_unique<StayOpenExifTool>(Exiftool, Complaints);
}

MetadataSession::~MetadataSession() {
    Abandon();
    Tool.reset();
    if (Complaints >= 0) close(Complaints);
}

bool MetadataSession::Send(std::vector<std::string> arguments, const std::string& photo, const std::string& result) {
    if (!ExifToolCanTake(photo)) return false;
    arguments[kSourcePlace] = photo;
    arguments.insert(arguments.end(), {"-o", "-", result, "-echo4", kStatusMark + "${status}}"});
    // Its complaints of this copy alone: the descriptor's offset is shared with it.
    ftruncate(Complaints, 0);
    lseek(Complaints, 0, SEEK_SET);
    return Tool->Send(arguments);
}

void MetadataSession::Prepare(const std::string& source, const std::string& resultPath, int width, int height) {
    Abandon();
    // A TIFF is read by its offsets: through a pipe the tool would hold all of it in memory.
    if (Exiftool.empty() || !Tool || IsTiffName(resultPath)) return;
    auto copy = std::make_unique<PreparedCopy>(source, width, height);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    copy->Read = ends[0];
    copy->Write = ends[1];
    const std::string pipe = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(copy->Read);
    if (Send(CopiedTagsArguments(source, width, height), copy->Plain.Path(), pipe)) Ready = std::move(copy);
}

void MetadataSession::Abandon() {
    if (!Ready) return;
    // The tool reads an empty result, says so and answers; the answer goes nowhere.
    close(Ready->Write);
    Ready->Write = -1;
    Tool->Receive(std::chrono::steady_clock::now() + std::chrono::seconds(10),
                  [](const char*, std::size_t) { return true; });
    Ready.reset();
}

Status MetadataSession::Copy(const std::string& source, int width, int height, const AtomicFileWrite& encoded,
                             AtomicFileWrite& result) {
    auto separately = [&] { return CopyMetadataBeforePublishing(Exiftool, source, width, height, encoded, result); };
    if (Exiftool.empty() || !Tool) return separately();
    const bool prepared = Ready && Ready->Source == source && Ready->Width == width && Ready->Height == height;
    std::thread feeder;
    if (prepared) {
        // The result goes to the waiting tool through the pipe, as the tool reads it.
        feeder = std::thread([from = encoded.Descriptor(), to = std::exchange(Ready->Write, -1)] {
            // A tool that stops reading leaves a broken pipe: an error here, not a signal.
            sigset_t brokenPipe;
            sigemptyset(&brokenPipe);
            sigaddset(&brokenPipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
            CopyFromStart(from, to);
            close(to);
        });
    } else {
        Abandon();
        // The tool reads the unnamed file through this process's descriptor, as a separate
        // one reads it through its own descriptor 3.
        PlainSourceName plainSource(Absolute(source));
        if (!Send(CopiedTagsArguments(source, width, height), plainSource.Path(),
                  "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(encoded.Descriptor())))
            return separately();
    }
    const int output = result.Descriptor();
    const bool answered =
        Tool->Receive(std::chrono::steady_clock::now() + kLongestCopy,
                      [output](const char* bytes, std::size_t size) { return WriteAll(output, bytes, size); });
    if (prepared) {
        // Read by the tool or not, the pipe closes, so the feeder ends.
        close(std::exchange(Ready->Read, -1));
        feeder.join();
        Ready.reset();
    }
    if (!answered) {
        // Whatever came of this copy goes; a separate ExifTool does it again.
        if (ftruncate(output, 0) != 0 || lseek(output, 0, SEEK_SET) != 0)
            return Status::Failure(NotCopiedTo(encoded) + std::strerror(errno));
        return separately();
    }
    lseek(Complaints, 0, SEEK_SET);
    std::string said = ReadAll(Complaints, 4096);
    int status = -1;
    if (const auto mark = said.rfind(kStatusMark); mark != std::string::npos) {
        status = std::atoi(said.c_str() + mark + kStatusMark.size());
        said.erase(mark);
    }
    said = Trimmed(said);
    if (said.size() > 2048) said.resize(2048);
    return Judged(encoded, result, status == 0, "exiftool ended with status " + std::to_string(status), said);
}

Status CopyMetadataBeforePublishing(const std::string& exiftool, const std::string& source, int width, int height,
                                    const AtomicFileWrite& encoded, AtomicFileWrite& result) {
    const std::string notCopied = NotCopiedTo(encoded);
    if (exiftool.empty())
        return Status::Failure(notCopied + "exiftool was found neither beside the program nor on the PATH");
    std::vector<std::string> arguments = MetadataRewriteArguments(source, width, height);
    PlainSourceName plainSource(arguments[kSourcePlace]);
    arguments[kSourcePlace] = plainSource.Path();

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
    const std::optional<ExitStatus> ended = WaitForExitUntil(child, std::chrono::steady_clock::now() + kLongestCopy);
    const ExitStatus status = ended ? *ended : KillAndCollect(child);
    lseek(complaints, 0, SEEK_SET);
    const std::string said = Trimmed(ReadAll(complaints, 2048));
    close(complaints);
    if (!ended) return Status::Failure(notCopied + "exiftool took longer than 120 s and was stopped");
    return Judged(encoded, result, status.Succeeded(), "exiftool ended with " + status.Describe(), said);
}

}  // namespace kelvaro
