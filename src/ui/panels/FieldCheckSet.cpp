/*
 * Keeps each added check box paired with the flag it stands for, so a whole snapshot can be
 * written from the boxes, or pushed back into them, in one pass.
 */
#include "ui/panels/FieldCheckSet.h"

#include <QCheckBox>

#include "ui/panels/ControlHelpers.h"

namespace kelvaro {

QCheckBox* FieldCheckSet::Add(QWidget* parent, const char* objectName, const CorrectionField& field) {
    auto* check = Named(new QCheckBox(FieldCaption(field), parent), objectName);
    // The box starts at the flag's value in a default-built Corrections, and any nonzero value
    // counts as checked.
    check->setChecked(FieldValue(field, Corrections{}) != 0);
    Checks.push_back({&field, check});
    return check;
}

void FieldCheckSet::WriteInto(Corrections& values) const {
    // Writes one flag per added box, in the order the boxes were added.
    for (const auto& [field, check] : Checks) SetFieldValue(*field, values, check->isChecked());
}

void FieldCheckSet::SetFrom(const Corrections& values) {
    for (const auto& [field, check] : Checks) check->setChecked(FieldValue(*field, values) != 0);
}

}  // namespace kelvaro
