#pragma once
// The column's three groups of corrections: "Initial corrections", "Projection"
// and "Final corrections". Its rows come from the one table of correction fields;
// it holds their values and hands them over as part of a snapshot.

#include <QWidget>
#include <vector>

#include "engine/Corrections.h"
#include "ui/panels/FieldCheckSet.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;

namespace kelvaro {

class CorrectionRow;

class CorrectionsPanel : public QWidget {
    Q_OBJECT

public:
    explicit CorrectionsPanel(QWidget* parent);

    // The panel's part of a snapshot: every row, the projection and its flags.
    void WriteInto(Corrections& values) const;
    // Every control set to the snapshot's values; each change is reported as a user's would be.
    void SetFrom(const Corrections& values);
    // "Default": every row and choice back to its start value.
    void Reset();

    // The sliders and boxes of the rows, for undo and the keyboard's way back to the picture.
    std::vector<CorrectionRow*> Rows() const { return AllRows; }

signals:
    // A row's value changed.
    void RowChanged();
    // Another projection or one of its flags was chosen: reported once per change.
    void ProjectionChanged();

private:
    QGroupBox* BuildRowGroup(const QString& title, int firstRow, int rowCount);
    void AddRows(QGroupBox* group, QGridLayout* stack, int firstRow, int rowCount);
    QGroupBox* BuildProjection();
    ProjectionKind ChosenProjection() const;
    void ChooseProjection(ProjectionKind projection);
    void EnableCylindricalFlags();

    std::vector<CorrectionRow*> AllRows;
    FieldCheckSet Flags;
    QRadioButton* NoChangeRadio = nullptr;
    QRadioButton* RectilinearRadio = nullptr;
    QRadioButton* CylindricalVRadio = nullptr;
    QRadioButton* CylindricalHRadio = nullptr;
    QCheckBox* LinearCheck = nullptr;
    QCheckBox* FitCornersCheck = nullptr;
};

}  // namespace kelvaro
