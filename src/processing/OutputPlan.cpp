/*
 * Compares the file names of a run by FileKey, which is either the spelled-out name or the
 * resolved name plus device and inode, so that results do not land on photos or on one another.
 * PlanOutputs goes through the wanted writes in order. It refuses a write whose target is its own
 * photo, any input of the run, or a target an earlier write has claimed. CheckSideFile answers the
 * same question for one extra file, and each call builds its own FileKeys, whose folder cache
 * lasts only for that call.
 */
#include "processing/OutputPlan.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace kelvaro {
namespace {

// Looks a key up by device and inode first, then by name, so a link or a second spelling of an
// input is still found; for a repeated key the first path added is kept.
class InputSet {
public:
    void Add(const FileKey& key, const std::string& path) {
        Names.emplace(key.Name, path);
        if (key.Exists) Files.emplace(std::make_pair(key.Device, key.Inode), path);
    }
    // The input the key names, or nullptr.
    const std::string* Find(const FileKey& key) const {
        if (key.Exists) {
            if (const auto it = Files.find({key.Device, key.Inode}); it != Files.end()) return &it->second;
        }
        if (const auto it = Names.find(key.Name); it != Names.end()) return &it->second;
        return nullptr;
    }

private:
    std::map<std::string, std::string> Names;
    std::map<std::pair<dev_t, ino_t>, std::string> Files;
};

}  // namespace

FileKey FileKeys::Of(const std::string& path) {
    FileKey key;
    // ByName resolves only the folder, keeps the file's own name, and never stats the file.
    if (Match == FileMatch::ByName) {
        key.Name = SpelledOut(path);
        return key;
    }
    std::error_code error;
    std::filesystem::path name = std::filesystem::weakly_canonical(path, error);
    // When resolving fails, the absolute normalised path is tried, and the name as given is the
    // last resort.
    if (error) name = std::filesystem::absolute(path, error).lexically_normal();
    key.Name = error ? path : name.string();
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        key.Exists = true;
        key.Device = info.st_dev;
        key.Inode = info.st_ino;
    }
    return key;
}

std::string FileKeys::Identity(const std::string& path) {
    const FileKey key = Of(path);
    // Two names for one existing file give the same "device:inode" text; a missing file is known
    // by its name.
    if (key.Exists) return std::to_string(key.Device) + ":" + std::to_string(key.Inode);
    return "name:" + key.Name;
}

std::string FileKeys::SpelledOut(const std::string& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return path;
    const std::string folder = whole.parent_path().string();
    // Each folder is resolved once per FileKeys object and only looked up afterwards.
    auto [at, fresh] = Folders.try_emplace(folder);
    if (fresh) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
        at->second = error ? folder : resolved.string();
    }
    return (std::filesystem::path(at->second) / whole.filename()).string();
}

std::string CheckSideFile(const std::string& path, const std::vector<std::string>& photos,
                          const std::vector<std::string>& results, FileMatch match) {
    FileKeys keys(match);
    InputSet read, written;
    for (const std::string& photo : photos) read.Add(keys.Of(photo), photo);
    for (const std::string& result : results) written.Add(keys.Of(result), result);
    const FileKey key = keys.Of(path);
    // A photo is reported before a result; an empty string means the file is neither.
    if (const std::string* photo = read.Find(key)) return path + " is " + *photo + ", a photo of this run";
    if (const std::string* result = written.Find(key)) return path + " is " + *result + ", a result of this run";
    return {};
}

OutputPlan PlanOutputs(const std::vector<PlannedWrite>& wanted, const std::vector<std::string>& otherInputs,
                       FileMatch match) {
    FileKeys keys(match);
    std::vector<FileKey> photos;
    photos.reserve(wanted.size());
    InputSet inputs;
    for (const PlannedWrite& write : wanted) {
        photos.push_back(keys.Of(write.Input));
        inputs.Add(photos.back(), write.Input);
    }
    for (const std::string& input : otherInputs) inputs.Add(keys.Of(input), input);

    OutputPlan plan;
    std::map<std::string, std::string> claimed;  // output's name -> the photo writing it
    std::map<std::pair<dev_t, ino_t>, std::string> claimedFiles;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const PlannedWrite& write = wanted[i];
        const FileKey target = keys.Of(write.Output);
        const FileKey& photo = photos[i];
        // The target is the write's own photo when both exist as the same file, or when their
        // names agree.
        const bool ownPhoto =
            (target.Exists && photo.Exists && target.Device == photo.Device && target.Inode == photo.Inode) ||
            target.Name == photo.Name;
        if (ownPhoto) {
            plan.RefusedInputs.push_back(write.Input);
            plan.Refusals.push_back(write.Input + ": its result would replace the photo itself");
            continue;
        }
        if (const std::string* input = inputs.Find(target)) {
            plan.RefusedInputs.push_back(write.Input);
            plan.Refusals.push_back(write.Input + ": its result would replace " + *input +
                                    ", a photo of this run; nothing is written to " + write.Output);
            continue;
        }
        // A match by device and inode replaces a match by name, and the write that claimed the
        // target first keeps it.
        const std::string* first = nullptr;
        if (const auto it = claimed.find(target.Name); it != claimed.end()) first = &it->second;
        if (target.Exists) {
            if (const auto it = claimedFiles.find({target.Device, target.Inode}); it != claimedFiles.end())
                first = &it->second;
        }
        if (first != nullptr) {
            plan.RefusedInputs.push_back(write.Input);
            plan.Refusals.push_back(write.Input + ": same name as " + *first + ", whose result goes to " +
                                    write.Output);
            continue;
        }
        // Refused writes claim nothing, so a later write to the same target can still go ahead.
        claimed.emplace(target.Name, write.Input);
        if (target.Exists) claimedFiles.emplace(std::make_pair(target.Device, target.Inode), write.Input);
        plan.Writes.push_back(write);
    }
    return plan;
}

}  // namespace kelvaro
