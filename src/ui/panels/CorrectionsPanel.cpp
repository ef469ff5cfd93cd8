/*
 * Lays out the ten rows of kRows in three group boxes and adds the projection choices and their
 * two flags to the middle group. Rows are built in table order, so AllRows follows kRows. The
 * constructor forwards each row's ValueChanged as RowChanged and each projection or flag change as
 * ProjectionChanged. WriteInto, SetFrom and Reset move values between these controls and a
 * Corrections record: the rows through their fields, and the projection through its radio buttons.
 */
#include "ui/panels/CorrectionsPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/panels/ControlHelpers.h"
#include "ui/panels/CorrectionRow.h"

namespace kelvaro {

namespace {

// The rows as they stand down the column: three initial corrections, three of the
// projection, four final ones. Captions, ranges, decimals and steps are their fields'.
const std::array<CorrectionRowDescription, 10> kRows = {{
    {"InitialRotation", CorrectionFieldNamed("rotation"), true, ZeroClears::ExactBox},
    {"PerspectiveV", CorrectionFieldNamed("perspective-v"), true, ZeroClears::ExactBox},
    {"PerspectiveH", CorrectionFieldNamed("perspective-h"), true, ZeroClears::SteppingBox},
    {"CenterEdgesV", CorrectionFieldNamed("center-edges-v"), false, ZeroClears::ExactBox},
    {"CenterEdgesH", CorrectionFieldNamed("center-edges-h"), false, ZeroClears::ExactBox},
    {"SlimFat", CorrectionFieldNamed("slim-fat"), false, ZeroClears::ExactBox},
    {"FinalRotation", CorrectionFieldNamed("final-rotation"), true, ZeroClears::ExactBox},
    {"Distortion", CorrectionFieldNamed("distortion"), true, ZeroClears::SteppingBox},
    {"HVRatio", CorrectionFieldNamed("hv"), false, ZeroClears::ExactBox},
    {"Scale", CorrectionFieldNamed("scale"), false, ZeroClears::ExactBox},
}};
// kRows[0..2] go to the initial group, [3..5] to the projection group and [6..9] to the final
// group; each group's count follows from these two bounds and kRows.size().
constexpr int kFirstProjectionRow = 3;
constexpr int kFirstFinalRow = 6;

// The group's frame around its rows, one pixel apart. A grid, so that a layout
// nested in it takes the spacing a grid of these gaps gives.
QGridLayout* RowStack(QGroupBox* group) {
    auto* stack = new QGridLayout(group);
    stack->setContentsMargins(4, 2, 4, 2);
    stack->setHorizontalSpacing(2);
    stack->setVerticalSpacing(1);
    return stack;
}

}  // namespace

CorrectionsPanel::CorrectionsPanel(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(BuildRowGroup(QStringLiteral("Initial corrections"), 0, kFirstProjectionRow));
    column->addWidget(BuildProjection());
    // 10 - 6 gives the last four rows.
    column->addWidget(BuildRowGroup(QStringLiteral("Final corrections"), kFirstFinalRow,
                                    static_cast<int>(kRows.size()) - kFirstFinalRow));

    // These connections are made only after all three groups exist, since AllRows is filled by the
    // Build calls above.
    for (CorrectionRow* row : AllRows) connect(row, &CorrectionRow::ValueChanged, this, &CorrectionsPanel::RowChanged);
    // Only the button that becomes selected reports, so one change is reported once.
    for (QRadioButton* radio : {NoChangeRadio, RectilinearRadio, CylindricalVRadio, CylindricalHRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool selected) {
            if (!selected) return;
            // This runs only when the selection changes; checking the button that is already
            // checked raises no toggle, so the flags' enabled state is not recomputed then.
            EnableCylindricalFlags();
            emit ProjectionChanged();
        });
    for (QCheckBox* flag : {LinearCheck, FitCornersCheck})
        connect(flag, &QCheckBox::toggled, this, &CorrectionsPanel::ProjectionChanged);
}

QGroupBox* CorrectionsPanel::BuildRowGroup(const QString& title, int firstRow, int rowCount) {
    auto* group = new QGroupBox(title, this);
    AddRows(group, RowStack(group), firstRow, rowCount);
    return group;
}

// The rows of one group share the widest caption, so their sliders line up.
void CorrectionsPanel::AddRows(QGroupBox* group, QGridLayout* stack, int firstRow, int rowCount) {
    int captionWidth = 0;
    // first marks where this group's rows begin in AllRows, so only those rows get the shared
    // width.
    const auto first = AllRows.size();
    for (int at = firstRow; at < firstRow + rowCount; ++at) {
        auto* row = new CorrectionRow(kRows[at], group);
        AllRows.push_back(row);
        // rowCount() as the next index puts each row below whatever the grid already holds; in the
        // projection group that is below the choices.
        stack->addWidget(row, stack->rowCount(), 0);
        // Captions 60, 85 and 72 pixels wide give every row of the group a minimum caption width
        // of 85.
        captionWidth = std::max(captionWidth, row->CaptionWidth());
    }
    for (auto i = first; i < AllRows.size(); ++i) AllRows[i]->SetCaptionWidth(captionWidth);
}

QGroupBox* CorrectionsPanel::BuildProjection() {
    auto* group = new QGroupBox(QStringLiteral("Projection"), this);
    NoChangeRadio = Named(new QRadioButton(QStringLiteral("No change"), group), "NoChangeRadio");
    RectilinearRadio = Named(new QRadioButton(QStringLiteral("Rectilinear"), group), "RectilinearRadio");
    CylindricalVRadio = Named(new QRadioButton(QStringLiteral("Cylindrical V"), group), "CylindricalVRadio");
    CylindricalHRadio = Named(new QRadioButton(QStringLiteral("Cylindrical H"), group), "CylindricalHRadio");
    // This is checked before the toggled handlers are connected, so the start choice reports
    // nothing.
    CylindricalVRadio->setChecked(true);
    LinearCheck = Flags.Add(group, "LinearCheck", CorrectionFieldNamed("linear"));
    FitCornersCheck = Flags.Add(group, "FitCornersCheck", CorrectionFieldNamed("fit-corners"));

    QGridLayout* stack = RowStack(group);
    auto* choices = new QGridLayout;
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setVerticalSpacing(0);
    // Each choice only as wide as its text, which is where a click takes it.
    choices->addWidget(NoChangeRadio, 0, 0, Qt::AlignLeft);
    choices->addWidget(RectilinearRadio, 0, 1, Qt::AlignLeft);
    choices->addWidget(CylindricalVRadio, 1, 0, Qt::AlignLeft);
    choices->addWidget(CylindricalHRadio, 1, 1, Qt::AlignLeft);
    choices->addWidget(LinearCheck, 2, 0, Qt::AlignLeft);
    choices->addWidget(FitCornersCheck, 2, 1, Qt::AlignLeft);
    // The choices take grid row 0, so the AddRows call below stacks the projection rows under
    // them.
    stack->addLayout(choices, 0, 0);
    AddRows(group, stack, kFirstProjectionRow, kFirstFinalRow - kFirstProjectionRow);
    return group;
}

ProjectionKind CorrectionsPanel::ChosenProjection() const {
    if (NoChangeRadio->isChecked()) return ProjectionKind::NoChange;
    if (RectilinearRadio->isChecked()) return ProjectionKind::Rectilinear;
    if (CylindricalHRadio->isChecked()) return ProjectionKind::CylindricalH;
    // Cylindrical V is returned whenever none of the other three buttons is checked.
    return ProjectionKind::CylindricalV;
}

// Linear and "Fit corners" shape only the cylindrical projections.
void CorrectionsPanel::EnableCylindricalFlags() {
    const bool cylindrical = CylindricalVRadio->isChecked() || CylindricalHRadio->isChecked();
    LinearCheck->setEnabled(cylindrical);
    FitCornersCheck->setEnabled(cylindrical);
}

void CorrectionsPanel::WriteInto(Corrections& values) const {
    // Each row writes through its own field, so the record's member order need not match the row
    // order.
    for (const CorrectionRow* row : AllRows) SetFieldValue(row->Field(), values, row->Value());
    Flags.WriteInto(values);
    values.Projection = ChosenProjection();
}

void CorrectionsPanel::SetFrom(const Corrections& values) {
    for (CorrectionRow* row : AllRows) row->SetValue(FieldValue(row->Field(), values));
    ChooseProjection(values.Projection);
    Flags.SetFrom(values);
}

void CorrectionsPanel::ChooseProjection(ProjectionKind projection) {
    // There is no default case: a value outside the four cases leaves the current choice
    // unchanged.
    switch (projection) {
    case ProjectionKind::NoChange: NoChangeRadio->setChecked(true); break;
    case ProjectionKind::Rectilinear: RectilinearRadio->setChecked(true); break;
    case ProjectionKind::CylindricalV: CylindricalVRadio->setChecked(true); break;
    case ProjectionKind::CylindricalH: CylindricalHRadio->setChecked(true); break;
    }
}

void CorrectionsPanel::Reset() {
    // Each row goes to 0 through SetValue, so a row already at 0 raises no signal.
    for (CorrectionRow* row : AllRows) row->Reset();
    // A default-built Corrections supplies the start projection and flags, so they follow that
    // type's member defaults, not the choice made in BuildProjection.
    const Corrections start;
    ChooseProjection(start.Projection);
    Flags.SetFrom(start);
}

}  // namespace kelvaro
