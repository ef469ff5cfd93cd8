#pragma once
// The batch's output choices, remembered in the window's settings from one run to the next.

#include <QString>

#include "ui/batch/BatchOutput.h"

namespace kelvaro {

BatchOutput LoadBatchOutput(const QString& settingsPath);
void StoreBatchOutput(const QString& settingsPath, const BatchOutput& output);

}  // namespace kelvaro
