#pragma once
// Which file goes where: one photo to one file, or photos and folders of
// photos into an output folder under their own names.

#include <string>
#include <vector>

#include "cli/CreatedFolders.h"
#include "cli/PhotoCorrector.h"
#include "processing/OutputPlan.h"
#include "processing/ResultNaming.h"

namespace kelvaro::cli {

// Why nothing at all can be done, for the exit status: the output named is of the
// wrong kind, the inputs give no photo to write, or the output folder cannot be made.
enum class PlanFailure { BadOutput, NoPhotos, OutputFolder };

struct TaskPlan {
    std::vector<FileTask> Tasks;
    // An input that cannot be written, refused by a rule of the run, so another run
    // refuses it too: the photo (empty when the input names none) and why, naming it.
    struct Refusal {
        std::string Photo;
        std::string Reason;
    };
    std::vector<Refusal> Refused;
    // One line per folder that could not be listed: another try may see its photos.
    std::vector<std::string> Unlisted;
    std::string Error;  // nothing can be done at all
    PlanFailure ErrorKind = PlanFailure::NoPhotos;
    std::vector<std::string> Photos;  // every photo the run reads, refused ones included
};

// Creates the output folder when several results go into one, or when `toFolder` says the
// output is a folder whatever the number of photos (a list of inputs). The photos are taken
// in sorted order, so every run over the same inputs plans the same list (what --shard
// cuts). A photo named twice (under any spelling) is done once. With `recursive`, folders
// bring their sub-folders' photos, which keep their place below the output folder
// (created when a result is written). The folders it creates are noted in `folders`.
TaskPlan PlanTasks(const std::vector<std::string>& inputs, const std::string& output, CreatedFolders& folders,
                   bool recursive = false, bool toFolder = false, const ResultNaming& naming = {});

// Keeps the tasks whose index modulo `shards` is `shard` - 1, and the refusals of the
// photos whose place in the sorted list of every photo is; so the shards of a run report
// each refused photo once between them (refusals naming no photo go with the first).
void KeepShard(TaskPlan& plan, int shard, int shards);

// The plan compares files by name (a hard link or a symbolic link to a photo under another
// name is another file to it). This compares the tasks kept by device and inode as well, and
// refuses those whose result would land on a photo of theirs: run after KeepShard, it
// looks at the shard's own files only.
void CheckOwnWrites(TaskPlan& plan);

// Why the run report may not be written at `report` (a photo or a result of the plan), or
// empty: by name over every photo of the plan, or by file over the tasks kept.
std::string ReportClash(const std::string& report, const TaskPlan& plan, FileMatch match);

}  // namespace kelvaro::cli
