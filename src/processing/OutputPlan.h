#pragma once
// Where each result of a run goes, decided before anything is written. A result may never
// land on a photo of the same run: not on its own photo, and not on another photo the run
// still has to read (or has read) under another name. Files are compared by name and by
// device and inode, so hard links, symbolic links and "./" spellings of one file are one
// file. An output that is any input of the run is refused for every photo that would
// write it, so no order of work can overwrite a photo. Two photos wanting one output: the
// first keeps it, the others are refused.
//
// kelvaro-cli, the windowed batch and the single save all plan through here.

#include <string>
#include <vector>

namespace kelvaro {

struct PlannedWrite {
    std::string Input;   // the photo read
    std::string Output;  // the file written from it
};

struct OutputPlan {
    std::vector<PlannedWrite> Writes;   // safe to carry out, in the order asked
    std::vector<std::string> Refusals;  // one sentence per refused write, naming the photo
    std::vector<std::string> RefusedInputs;  // the photo of each refusal, in the same order
};

// `wanted` in the order the run would carry them out; every Input of it counts as an input
// of the run, and so does every path in `otherInputs` (photos read but not written).
OutputPlan PlanOutputs(const std::vector<PlannedWrite>& wanted, const std::vector<std::string>& otherInputs = {});

// A file the run writes beside its results (the run report): empty when `path` is none of
// the photos read and none of the results, else one sentence saying which it is.
std::string CheckSideFile(const std::string& path, const std::vector<std::string>& photos,
                          const std::vector<std::string>& results);

// An identity for "the same file": device and inode when it exists, else its spelled-out
// name, so that two spellings of one photo compare equal.
std::string FileIdentity(const std::string& path);

}  // namespace kelvaro
