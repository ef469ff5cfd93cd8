/*
 * Builds the batch dialog and keeps it in step with a chosen folder. PrepareForFolder copies the
 * folder's file list and both paths, fills the labels and resets the agreement box, so it must run
 * before each showing. OK stays disabled until "Process all files" is ticked. Cancel, Escape and
 * the close button share one path: when idle they close the dialog, and during a run they only ask
 * the run to stop.
 */
#include "ui/TFormBatch.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ModalQuestions.h"
#include "ui/TForm1.h"

namespace kelvaro {

namespace {

// This is the fixed client size. The width, less both margins, also bounds the elided folder text.
constexpr int kClientWidth = 500;
constexpr int kClientHeight = 289;
constexpr int kMargin = 12;

QLabel* BoldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QCheckBox* Check(const QString& caption, const char* name, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// A deep folder does not fit the fixed dialog: its middle gives way, and the
// whole path stays in the tooltip.
void ShowFolder(QLabel* label, const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    // With a width of 500 and margins of 12, a path wider than 476 pixels loses its middle to an
    // ellipsis.
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideMiddle, kClientWidth - 2 * kMargin));
    label->setToolTip(shown);
}

}  // namespace

// The main window is held by reference, so form1 must not be null and must outlive the dialog.
TFormBatch::TFormBatch(TForm1* form1) : FixedDialog(form1, QStringLiteral("Batch processing")), Form1(*form1) {
    setObjectName(QStringLiteral("FormBatch"));
    setFixedSize(kClientWidth, kClientHeight);

    LabelFiles = new QLabel(this);
    LabelDir = BoldLabel(this);
    Label3 = new QLabel(QStringLiteral("Processed files will be placed in folder"), this);
    LabelOut = BoldLabel(this);
    Label4 = BoldLabel(this);
    Label4->setText(QStringLiteral("Warning:"));
    Label4->setStyleSheet(QStringLiteral("color: red"));
    Label5 = new QLabel(QStringLiteral("If output files already exist, they will be overwritten."), this);
    CheckRescale = Check(QStringLiteral("Rescale result images to original dimensions"), "CheckRescale", true, this);
    CheckCopy = Check(QStringLiteral("Copy metadata and ICC profile"), "CheckCopy", true, this);
    CheckProcess = Check(QStringLiteral("Process all files"), "CheckProcess", false, this);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    // OK stays disabled until the process box is ticked; see CheckProcessChange.
    ButtonOK->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    connect(CheckProcess, &QCheckBox::toggled, this, [this] { CheckProcessChange(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // The bottom strip for run messages sits outside the margined body, so it spans the full
    // width.
    Panel3 = new QFrame(this);
    Panel3->setFrameShape(QFrame::StyledPanel);
    LabelProc = new QLabel(Panel3);
    auto* strip = new QHBoxLayout(Panel3);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(LabelProc);

    auto* warning = new QHBoxLayout;
    warning->addWidget(Label4);
    warning->addWidget(Label5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(BitBtn2);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, 0);
    body->addWidget(LabelFiles);
    body->addWidget(LabelDir);
    body->addSpacing(6);
    body->addWidget(Label3);
    body->addWidget(LabelOut);
    body->addSpacing(6);
    body->addLayout(warning);
    body->addSpacing(6);
    body->addWidget(CheckRescale);
    body->addWidget(CheckCopy);
    body->addWidget(CheckProcess);
    body->addStretch();
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    layout->addWidget(Panel3);
}

void TFormBatch::PrepareForFolder(const BatchFolder& folder) {
    FileList = folder.FileList;
    FileCount = static_cast<int>(FileList.size());
    InputFolder = folder.InputFolder;
    OutputFolder = folder.OutputFolder;
    LabelFiles->setText(QString::number(FileCount) + QStringLiteral(" image files found in folder"));
    ShowFolder(LabelDir, InputFolder);
    ShowFolder(LabelOut, OutputFolder);
    ButtonOK->setEnabled(false);
    LabelProc->clear();
    // With nothing to process there is nothing to agree to.
    CheckProcess->setEnabled(FileCount > 0);
    CheckProcess->setChecked(false);
}

// The list and count are emptied, but the labels and folder paths stay as they were.
void TFormBatch::ForgetFolder() {
    FileList.clear();
    FileCount = 0;
}

void TFormBatch::CheckProcessChange() { ButtonOK->setEnabled(CheckProcess->isChecked()); }

// The file in progress is finished and written; the run then stops and closes
// the dialog itself.
void TFormBatch::BitBtn2Click() {
    if (BatchRunning) {
        // This only sets the flag that the run checks. Resetting RunCursor releases the run's
        // cursor at once, and the dialog stays open.
        AbortRequested = true;
        RunCursor.reset();
        LabelProc->setText(QStringLiteral("Stopping after the file in progress..."));
        return;
    }
    done(mrCancel);
}

// Escape and the window's close button take the Cancel path, so they cannot close the dialog in
// the middle of a run.
void TFormBatch::reject() { BitBtn2Click(); }

}  // namespace kelvaro
