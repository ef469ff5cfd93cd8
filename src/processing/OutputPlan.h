#pragma once
// Where each result of a run goes, decided before anything is written. A result may never
// land on a photo of the same run: not on its own photo, and not on another photo the run
// still has to read (or has read) under another name. Files are compared by name and by
// device and inode, so hard links, symbolic links and "./" spellings of one file are one
// file. An output that is any input of the run is refused for every photo that would
// write it, so no order of work can overwrite a photo. Two photos wanting one output: the
// first keeps it, the others are refused.
//
// A run too large to look at every file (a shard of a long list) plans the whole set by
// name, which costs one look per folder, and then its own writes by file.
//
// kelvaro-cli, the windowed batch and the single save all plan through here.

#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace kelvaro {

struct PlannedWrite {
    std::string Input;   // the photo read
    std::string Output;  // the file written from it
};

struct OutputPlan {
    std::vector<PlannedWrite> Writes;        // safe to carry out, in the order asked
    std::vector<std::string> Refusals;       // one sentence per refused write, naming the photo
    std::vector<std::string> RefusedInputs;  // the photo of each refusal, in the same order
};

// ByFile: a file is its name and its device and inode. ByName: its name alone, with the
// symbolic links of its folders resolved; no file itself is looked at.
enum class FileMatch { ByFile, ByName };

// `wanted` in the order the run would carry them out; every Input of it counts as an input
// of the run, and so does every path in `otherInputs` (photos read but not written).
OutputPlan PlanOutputs(const std::vector<PlannedWrite>& wanted, const std::vector<std::string>& otherInputs = {},
                       FileMatch match = FileMatch::ByFile);

// A file the run writes beside its results (the run report): empty when `path` is none of
// the photos read and none of the results, else one sentence saying which it is.
std::string CheckSideFile(const std::string& path, const std::vector<std::string>& photos,
                          const std::vector<std::string>& results, FileMatch match = FileMatch::ByFile);

// The file a path names: its device and inode when it exists and files are looked at, and
// its spelled-out name (symbolic links of the folders resolved).
struct FileKey {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Name;
};

// Makes the keys of one plan. By name, a path costs one look at its folder, made once per
// folder of the plan, and none at the file itself.
class FileKeys {
public:
    explicit FileKeys(FileMatch match) : Match(match) {}
    FileKey Of(const std::string& path);
    // "The same file" as one string, so that two spellings of one photo compare equal.
    std::string Identity(const std::string& path);

private:
    std::string SpelledOut(const std::string& path);

    FileMatch Match;
    std::unordered_map<std::string, std::string> Folders;  // as spelled -> symbolic links resolved
};

}  // namespace kelvaro
