#include "ui/batch/BatchDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/ModalQuestions.h"

namespace kelvaro {

namespace {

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
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideMiddle, kClientWidth - 2 * kMargin));
    label->setToolTip(shown);
}

}  // namespace

BatchDialog::BatchDialog(QWidget* parent, BatchHost& host)
    : FixedDialog(parent, QStringLiteral("Batch processing")), Host(host) {
    setObjectName(QStringLiteral("BatchWindow"));
    setFixedSize(kClientWidth, kClientHeight);

    FileCountLabel = new QLabel(this);
    InputFolderLabel = BoldLabel(this);
    OutputCaptionLabel = new QLabel(QStringLiteral("Processed files will be placed in folder"), this);
    OutputFolderLabel = BoldLabel(this);
    WarningLabel = BoldLabel(this);
    WarningLabel->setText(QStringLiteral("Warning:"));
    WarningLabel->setStyleSheet(QStringLiteral("color: red"));
    WarningTextLabel = new QLabel(QStringLiteral("If output files already exist, they will be overwritten."), this);
    RescaleCheck = Check(QStringLiteral("Rescale result images to original dimensions, keeping proportions"),
                         "RescaleCheck", true, this);
    DetectLensCheck = Check(QStringLiteral("Lens and camera from each photo"), "DetectLensCheck", true, this);
    DetectLensCheck->setToolTip(QStringLiteral(
        "Each photo is corrected with the lens, camera and focal length its EXIF data names; everything else as in "
        "the main window"));
    CopyMetadataCheck = Check(QStringLiteral("Copy metadata and ICC profile"), "CopyMetadataCheck", true, this);
    ProcessAllCheck = Check(QStringLiteral("Process all files"), "ProcessAllCheck", false, this);

    StartButton = new QPushButton(QStringLiteral("OK"), this);
    StartButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ProcessAllCheck, &QCheckBox::toggled, this, [this] { ProcessAllToggled(); });
    connect(StartButton, &QPushButton::clicked, this, [this] { RunBatch(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClicked(); });

    StatusFrame = new QFrame(this);
    StatusFrame->setFrameShape(QFrame::StyledPanel);
    StatusLabel = new QLabel(StatusFrame);
    auto* strip = new QHBoxLayout(StatusFrame);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(StatusLabel);

    auto* warning = new QHBoxLayout;
    warning->addWidget(WarningLabel);
    warning->addWidget(WarningTextLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, 0);
    body->addWidget(FileCountLabel);
    body->addWidget(InputFolderLabel);
    body->addSpacing(6);
    body->addWidget(OutputCaptionLabel);
    body->addWidget(OutputFolderLabel);
    body->addSpacing(6);
    body->addLayout(warning);
    body->addSpacing(6);
    body->addWidget(RescaleCheck);
    body->addWidget(DetectLensCheck);
    body->addWidget(CopyMetadataCheck);
    body->addWidget(ProcessAllCheck);
    body->addStretch();
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    layout->addWidget(StatusFrame);
}

void BatchDialog::PrepareForFolder(const BatchFolder& folder, bool setLensFromPhotos) {
    DetectLensCheck->setChecked(setLensFromPhotos);
    FileList = folder.FileList;
    FileCount = static_cast<int>(FileList.size());
    InputFolder = folder.InputFolder;
    OutputFolder = folder.OutputFolder;
    FileCountLabel->setText(QString::number(FileCount) + QStringLiteral(" image files found in folder"));
    ShowFolder(InputFolderLabel, InputFolder);
    ShowFolder(OutputFolderLabel, OutputFolder);
    StartButton->setEnabled(false);
    StatusLabel->clear();
    // With nothing to process there is nothing to agree to.
    ProcessAllCheck->setEnabled(FileCount > 0);
    ProcessAllCheck->setChecked(false);
}

void BatchDialog::ForgetFolder() {
    FileList.clear();
    FileCount = 0;
}

void BatchDialog::ProcessAllToggled() { StartButton->setEnabled(ProcessAllCheck->isChecked()); }

// The file in progress is finished and written; the run then stops and closes
// the dialog itself.
void BatchDialog::CancelClicked() {
    if (BatchRunning) {
        AbortRequested = true;
        Host.StopBatchFile();
        RunCursor.reset();
        StatusLabel->setText(QStringLiteral("Stopping after the file in progress..."));
        return;
    }
    Answer(DialogAnswer::Cancelled);
}

void BatchDialog::reject() { CancelClicked(); }

}  // namespace kelvaro
