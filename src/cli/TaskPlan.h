#pragma once
// Which file goes where: one photo to one file, or photos and folders of
// photos into an output folder under their own names.

#include <string>
#include <vector>

#include "cli/PhotoCorrector.h"

namespace kelvaro::cli {

struct TaskPlan {
    std::vector<FileTask> tasks;
    std::vector<std::string> refused;  // one line per input that cannot be written, naming it
    std::string error;                 // nothing can be done at all
};

// Creates the output folder when several results go into one.
TaskPlan PlanTasks(const std::vector<std::string>& inputs, const std::string& output);

bool IsPhotoName(const std::string& path);

}  // namespace kelvaro::cli
