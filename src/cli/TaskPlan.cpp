#include "cli/TaskPlan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "processing/FullSizeSave.h"
#include "processing/OutputPlan.h"

namespace kelvaro::cli {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::vector<std::string> PhotosInFolder(const fs::path& folder, std::string& error) {
    std::vector<std::string> photos;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsPhotoName(it->path().string())) photos.push_back(it->path().string());
    }
    if (ec) error = folder.string() + ": cannot read the folder (" + ec.message() + ")";
    std::sort(photos.begin(), photos.end());
    return photos;
}

}  // namespace

bool IsPhotoName(const std::string& path) {
    const std::string ext = Lower(fs::path(path).extension().string());
    return ext == ".jpg" || ext == ".jpeg" || ext == ".tif" || ext == ".tiff";
}

TaskPlan PlanTasks(const std::vector<std::string>& inputs, const std::string& output) {
    TaskPlan plan;
    std::error_code ec;
    const bool singleFile = inputs.size() == 1 && !fs::is_directory(inputs[0], ec) && !fs::is_directory(output, ec);

    if (singleFile) {
        if (!IsPhotoName(output)) {
            plan.error = output + ": the output must end in .jpg, .jpeg, .tif or .tiff";
            return plan;
        }
        const OutputPlan checked = PlanOutputs({{inputs[0], output}});
        if (!checked.Refusals.empty()) {
            plan.error = output + ": the result would replace the photo itself";
            return plan;
        }
        plan.tasks.push_back({inputs[0], output});
        return plan;
    }

    if (!fs::is_directory(output, ec)) {
        if (fs::exists(output, ec)) {
            plan.error = output + ": several results need an output folder, and this is a file";
            return plan;
        }
        if (!fs::create_directories(output, ec)) {
            plan.error = output + ": cannot create the output folder (" + ec.message() + ")";
            return plan;
        }
    }

    std::vector<std::string> photos;
    for (const std::string& input : inputs) {
        if (fs::is_directory(input, ec)) {
            std::string folderError;
            const std::vector<std::string> found = PhotosInFolder(input, folderError);
            if (!folderError.empty()) plan.refused.push_back(folderError);
            photos.insert(photos.end(), found.begin(), found.end());
        } else {
            photos.push_back(input);
        }
    }

    // Every output is checked against every photo of the run before anything is written.
    std::vector<PlannedWrite> wanted;
    for (const std::string& photo : photos)
        wanted.push_back({photo, (fs::path(output) / fs::path(photo).filename()).string()});
    OutputPlan checked = PlanOutputs(wanted);
    for (std::string& refusal : checked.Refusals) plan.refused.push_back(std::move(refusal));
    for (const PlannedWrite& write : checked.Writes) plan.tasks.push_back({write.Input, write.Output});
    if (plan.tasks.empty() && plan.refused.empty()) plan.error = "no JPG or TIFF photo found in the input";
    return plan;
}

}  // namespace kelvaro::cli
