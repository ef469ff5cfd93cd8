#include "cli/TaskPlan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "processing/FullSizeSave.h"
#include "processing/OutputPlan.h"
#include "processing/ResultNaming.h"

namespace kelvaro::cli {

namespace fs = std::filesystem;

namespace {

struct FoundPhoto {
    std::string Path;
    fs::path PlaceBelowOutput;  // its name, with its sub-folders when recursive
};

template <typename Iterator>
void CollectPhotos(const fs::path& folder, std::vector<FoundPhoto>& photos, std::string& error) {
    std::error_code ec;
    for (Iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsPhotoName(it->path().string()))
            photos.push_back({it->path().string(), it->path().lexically_relative(folder)});
    }
    if (ec) error = folder.string() + ": cannot read the folder (" + ec.message() + ")";
}

std::vector<FoundPhoto> PhotosInFolder(const fs::path& folder, bool recursive, std::string& error) {
    std::vector<FoundPhoto> photos;
    if (recursive)
        CollectPhotos<fs::recursive_directory_iterator>(folder, photos, error);
    else
        CollectPhotos<fs::directory_iterator>(folder, photos, error);
    return photos;
}

}  // namespace

namespace {

// The writes a check let through become the plan's tasks, its refusals the plan's.
void TakeChecked(OutputPlan checked, TaskPlan& plan) {
    for (std::size_t i = 0; i < checked.Refusals.size(); ++i)
        plan.Refused.push_back({checked.RefusedInputs[i], std::move(checked.Refusals[i])});
    for (const PlannedWrite& write : checked.Writes) plan.Tasks.push_back({write.Input, write.Output});
}

}  // namespace

TaskPlan PlanTasks(const std::vector<std::string>& givenInputs, const std::string& output, CreatedFolders& folders,
                   bool recursive, bool toFolder, const ResultNaming& naming) {
    TaskPlan plan;
    std::error_code ec;
    std::vector<std::string> inputs;
    std::set<std::string> given;
    // The whole set is planned by name, so a shard of a long list looks only at its own
    // photos (CheckOwnWrites) and at the folders named.
    FileKeys names(FileMatch::ByName);
    for (const std::string& input : givenInputs) {
        // A path is a C string: one holding a NUL would be read and named by different parts.
        if (input.find('\0') != std::string::npos) {
            plan.Refused.push_back({{}, "an input holds a NUL character and names no file; it is left out"});
            continue;
        }
        if (given.insert(names.Identity(input)).second) inputs.push_back(input);
    }
    const bool singleFile =
        !toFolder && inputs.size() == 1 && !fs::is_directory(inputs[0], ec) && !fs::is_directory(output, ec);

    if (singleFile) {
        if (!naming.Pattern.empty() || !naming.Extension.empty()) {
            plan.Error =
                output + ": --name and --format name the results in an output folder; here -o names the one result";
            plan.ErrorKind = PlanFailure::BadOutput;
            return plan;
        }
        if (!IsPhotoName(output)) {
            plan.Error = output + ": the output must end in .jpg, .jpeg, .tif or .tiff";
            plan.ErrorKind = PlanFailure::BadOutput;
            return plan;
        }
        const OutputPlan checked = PlanOutputs({{inputs[0], output}});
        if (!checked.Refusals.empty()) {
            plan.Error = output + ": the result would replace the photo itself";
            return plan;
        }
        plan.Tasks.push_back({inputs[0], output});
        plan.Photos.push_back(inputs[0]);
        return plan;
    }
    if (inputs.empty()) {
        plan.Error = "no photo given";
        return plan;
    }

    if (!fs::is_directory(output, ec)) {
        if (fs::exists(output, ec)) {
            plan.Error = output + ": several results need an output folder, and this is a file";
            plan.ErrorKind = PlanFailure::BadOutput;
            return plan;
        }
        // Another run (a shard) may create it at the same moment; what counts is that it is there.
        if (!folders.Make(output, ec)) {
            plan.Error = output + ": cannot create the output folder (" + ec.message() + ")";
            plan.ErrorKind = PlanFailure::OutputFolder;
            return plan;
        }
    }

    std::vector<FoundPhoto> photos;
    for (const std::string& input : inputs) {
        // A name that is a photo's is taken for a photo without looking: the shard that
        // reads it says when it is not one.
        if (!IsPhotoName(input) && fs::is_directory(input, ec)) {
            std::string folderError;
            const std::vector<FoundPhoto> found = PhotosInFolder(input, recursive, folderError);
            if (!folderError.empty()) plan.Unlisted.push_back(folderError);
            photos.insert(photos.end(), found.begin(), found.end());
        } else {
            photos.push_back({input, fs::path(input).filename()});
        }
    }
    std::stable_sort(photos.begin(), photos.end(),
                     [](const FoundPhoto& a, const FoundPhoto& b) { return a.Path < b.Path; });
    // A photo also found in a folder given beside it goes to the same place once.
    std::set<std::pair<std::string, std::string>> planned;
    std::vector<FoundPhoto> distinct;
    for (FoundPhoto& photo : photos)
        if (planned.insert({names.Identity(photo.Path), photo.PlaceBelowOutput.string()}).second)
            distinct.push_back(std::move(photo));
    photos = std::move(distinct);
    for (const FoundPhoto& photo : photos) plan.Photos.push_back(photo.Path);

    // Every output is checked against every photo of the run before anything is written.
    std::vector<PlannedWrite> wanted;
    for (const FoundPhoto& photo : photos)
        wanted.push_back({photo.Path, (fs::path(output) / NamedResult(photo.PlaceBelowOutput, naming)).string()});
    TakeChecked(PlanOutputs(wanted, {}, FileMatch::ByName), plan);
    if (plan.Tasks.empty() && plan.Refused.empty() && plan.Unlisted.empty())
        plan.Error = "no JPG or TIFF photo found in the input";
    return plan;
}

void CheckOwnWrites(TaskPlan& plan) {
    std::vector<PlannedWrite> wanted;
    for (const FileTask& task : plan.Tasks) wanted.push_back({task.Input, task.Output});
    plan.Tasks.clear();
    TakeChecked(PlanOutputs(wanted), plan);
}

std::string ReportClash(const std::string& report, const TaskPlan& plan, FileMatch match) {
    std::vector<std::string> photos, results;
    for (const FileTask& task : plan.Tasks) {
        if (match == FileMatch::ByFile) photos.push_back(task.Input);
        results.push_back(task.Output);
    }
    return CheckSideFile(report, match == FileMatch::ByName ? plan.Photos : photos, results, match);
}

void KeepShard(TaskPlan& plan, int shard, int shards) {
    if (shards <= 1) return;
    std::vector<FileTask> kept;
    for (size_t i = 0; i < plan.Tasks.size(); ++i)
        if (static_cast<int>(i % shards) == shard - 1) kept.push_back(std::move(plan.Tasks[i]));
    plan.Tasks = std::move(kept);
    if (plan.Refused.empty()) return;
    std::unordered_map<std::string, std::size_t> places;
    for (std::size_t i = 0; i < plan.Photos.size(); ++i) places.emplace(plan.Photos[i], i);
    std::vector<TaskPlan::Refusal> refused;
    for (TaskPlan::Refusal& refusal : plan.Refused) {
        const auto at = places.find(refusal.Photo);
        const std::size_t place = at == places.end() ? 0 : at->second;
        if (static_cast<int>(place % shards) == shard - 1) refused.push_back(std::move(refusal));
    }
    plan.Refused = std::move(refused);
}

}  // namespace kelvaro::cli
