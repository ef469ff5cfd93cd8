#pragma once
// What the save dialog offers for a photo: its name with "_kv" before the first
// dot, in the photo's folder, and the filter of the photo's own kind.

#include <QString>

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

// IMG_1234.JPG gives IMG_1234_kv.JPG and my.trip.jpg gives my_kv.trip.jpg; a
// name without a dot comes back unchanged.
QString ProposedSaveName(const QString& photoPath);

SaveFileQuestion SaveQuestionFor(const QString& photoPath, bool tiffPhoto);

}  // namespace kelvaro
