#pragma once
// Check boxes that each hold a flag of the correction: made at the flag's start
// value, read into a snapshot and set from one, the same way wherever they stand.

#include <utility>
#include <vector>

#include "engine/CorrectionFields.h"
#include "engine/Corrections.h"

class QCheckBox;
class QWidget;

namespace kelvaro {

class FieldCheckSet {
public:
    QCheckBox* Add(QWidget* parent, const char* objectName, const CorrectionField& field);
    void WriteInto(Corrections& values) const;
    // Each box set to the snapshot's flag; a box already holding it raises no change.
    void SetFrom(const Corrections& values);

private:
    std::vector<std::pair<const CorrectionField*, QCheckBox*>> Checks;
};

}  // namespace kelvaro
