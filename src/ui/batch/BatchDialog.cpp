/*
 * Builds the batch window. It holds a photo list with add and remove buttons, output choices
 * (folder, format, naming pattern, skip existing), the rescale, lens and metadata options, a
 * problem list that starts hidden, OK and Cancel, and a status strip. Photos holds absolute paths
 * and is kept in step with PhotoList's rows, index for index. Every change to an output control
 * runs ShowOutputChoices, which validates the choices through CheckBatchOutput, shows an example
 * result name and enables OK. The host supplies the file choosers, the starting folder and the way
 * to stop the file being processed.
 */
#include "ui/batch/BatchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/batch/BatchFolderScan.h"
#include "ui/common/ModalQuestions.h"

namespace kelvaro {

namespace {

// The starting size of the window and the smallest size the window can be given.
constexpr int kStartWidth = 640;
constexpr int kStartHeight = 560;
constexpr int kMinimumWidth = 480;
constexpr int kMinimumHeight = 420;
// The body margin. The bottom side uses half of it, 6, so the buttons sit closer to the status
// strip.
constexpr int kMargin = 12;

// The filter lists both lower- and upper-case extensions so that file systems that care about case
// match both.
const QString kPhotoFilter = QStringLiteral("Photos (*.jpg *.jpeg *.tif *.tiff *.JPG *.JPEG *.TIF *.TIFF)");

QCheckBox* Check(const QString& caption, const char* name, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Turning autoDefault off keeps a focused helper button from taking over Enter from the dialog's
// default.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

BatchDialog::BatchDialog(QWidget* parent, BatchHost& host)
    : FixedDialog(parent, QStringLiteral("Batch processing")), Host(host) {
    setObjectName(QStringLiteral("BatchWindow"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kStartWidth, kStartHeight);

    PhotoList = new QListWidget(this);
    PhotoList->setObjectName(QStringLiteral("PhotoList"));
    // Extended selection lets Shift and Ctrl pick several rows for one Remove.
    PhotoList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileCountLabel = new QLabel(this);
    AddPhotosButton = Button(QStringLiteral("Add photos..."), "AddPhotosButton", this);
    AddFolderButton = Button(QStringLiteral("Add folder..."), "AddFolderButton", this);
    RemoveButton = Button(QStringLiteral("Remove"), "RemoveButton", this);
    RemoveButton->setToolTip(QStringLiteral("Takes the selected photos out of the list (Delete)"));

    BesidePhotosRadio = new QRadioButton(QStringLiteral("Into the folder \"Kelvaro\" beside each photo"), this);
    ChosenFolderRadio = new QRadioButton(QStringLiteral("Into this folder:"), this);
    OutputFolderEdit = new QLineEdit(this);
    OutputFolderEdit->setObjectName(QStringLiteral("OutputFolderEdit"));
    ChooseFolderButton = Button(QStringLiteral("Choose..."), "ChooseFolderButton", this);
    // Results go beside each photo until a choice says otherwise.
    BesidePhotosRadio->setChecked(true);

    FormatCombo = new QComboBox(this);
    FormatCombo->setObjectName(QStringLiteral("FormatCombo"));
    // The order of these items must match BatchFormat, because PrepareQueue and OutputChoices cast
    // the index to and from it.
    FormatCombo->addItems({QStringLiteral("As the photo"), QStringLiteral("JPG"), QStringLiteral("TIFF")});
    NamingCombo = new QComboBox(this);
    NamingCombo->setObjectName(QStringLiteral("NamingCombo"));
    // Index 1 means naming by pattern. PrepareQueue and OutputChoices both rely on that index.
    NamingCombo->addItems({QStringLiteral("As the photo"), QStringLiteral("Pattern")});
    PatternEdit = new QLineEdit(this);
    PatternEdit->setObjectName(QStringLiteral("PatternEdit"));
    PatternEdit->setToolTip(QStringLiteral("{stem} stands for the photo's name without its extension"));
    ExampleLabel = new QLabel(this);
    ExampleLabel->setObjectName(QStringLiteral("ExampleLabel"));

    SkipExistingCheck = Check(QStringLiteral("Skip results that exist"), "SkipExistingCheck", false, this);
    WarningLabel = new QLabel(QStringLiteral("Warning:"), this);
    QFont bold = WarningLabel->font();
    bold.setBold(true);
    WarningLabel->setFont(bold);
    WarningLabel->setStyleSheet(QStringLiteral("color: red"));
    WarningTextLabel = new QLabel(QStringLiteral("If output files already exist, they will be overwritten."), this);
    RescaleCheck = Check(QStringLiteral("Rescale result images to original dimensions, keeping proportions"),
                         "RescaleCheck", true, this);
    DetectLensCheck = Check(QStringLiteral("Lens and camera from each photo"), "DetectLensCheck", true, this);
    DetectLensCheck->setToolTip(QStringLiteral(
        "Each photo is corrected with the lens, camera and focal length its EXIF data names; everything else as in "
        "the main window"));
    CopyMetadataCheck = Check(QStringLiteral("Copy metadata and ICC profile"), "CopyMetadataCheck", true, this);

    ProblemList = new QPlainTextEdit(this);
    ProblemList->setObjectName(QStringLiteral("ProblemList"));
    ProblemList->setReadOnly(true);
    ProblemList->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The problem list stays hidden until something is shown in it. PrepareQueue hides it again
    // for each new use.
    ProblemList->hide();

    StartButton = new QPushButton(QStringLiteral("OK"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setToolTip(
        QStringLiteral("Corrects every photo of the list with the main window's settings and writes the results"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);

    StatusFrame = new QFrame(this);
    StatusFrame->setFrameShape(QFrame::StyledPanel);
    StatusLabel = new QLabel(StatusFrame);
    StatusLabel->setObjectName(QStringLiteral("BatchStatusLabel"));
    StatusLabel->setWordWrap(true);
    auto* strip = new QHBoxLayout(StatusFrame);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(StatusLabel);

    // The chosen files go straight to AddPhotos. An empty choice therefore only refreshes the
    // display.
    connect(AddPhotosButton, &QPushButton::clicked, this,
            [this] { AddPhotos(Host.BatchQuestions().AskOpenFileNames(this, kPhotoFilter, Host.ChooserFolder())); });
    connect(AddFolderButton, &QPushButton::clicked, this, [this] {
        const QString folder = Host.BatchQuestions().AskFolder(this, Host.ChooserFolder());
        if (!folder.isEmpty()) AddFolder(folder);
    });
    connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    // Delete runs the same removal as the Remove button, including its refusal while a batch runs.
    auto* removeKey = new QShortcut(QKeySequence::Delete, PhotoList);
    connect(removeKey, &QShortcut::activated, this, [this] { RemoveSelected(); });
    connect(ChooseFolderButton, &QPushButton::clicked, this, [this] { ChooseOutputFolder(); });
    connect(StartButton, &QPushButton::clicked, this, [this] { RunBatch(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClicked(); });
    // A selection change has to refresh Remove, which is enabled only when a row is selected.
    connect(PhotoList, &QListWidget::itemSelectionChanged, this, [this] { ShowQueue(); });
    // Every output control, even a change of text, revalidates the choices and renews the example
    // name and OK's state.
    for (QRadioButton* radio : {BesidePhotosRadio, ChosenFolderRadio})
        connect(radio, &QRadioButton::toggled, this, [this] { ShowOutputChoices(); });
    for (QComboBox* combo : {FormatCombo, NamingCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ShowOutputChoices(); });
    for (QLineEdit* edit : {PatternEdit, OutputFolderEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { ShowOutputChoices(); });
    connect(SkipExistingCheck, &QCheckBox::toggled, this, [this] { ShowOutputChoices(); });

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(AddPhotosButton);
    listButtons->addWidget(AddFolderButton);
    listButtons->addWidget(RemoveButton);
    listButtons->addStretch();
    auto* queue = new QHBoxLayout;
    queue->addWidget(PhotoList, 1);
    queue->addLayout(listButtons);

    auto* output = new QGridLayout;
    output->addWidget(new QLabel(QStringLiteral("Results:"), this), 0, 0);
    output->addWidget(BesidePhotosRadio, 0, 1, 1, 2);
    output->addWidget(ChosenFolderRadio, 1, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(OutputFolderEdit, 1);
    folderRow->addWidget(ChooseFolderButton);
    output->addLayout(folderRow, 1, 2);
    output->addWidget(new QLabel(QStringLiteral("Format:"), this), 2, 0);
    output->addWidget(FormatCombo, 2, 1);
    output->addWidget(new QLabel(QStringLiteral("Names:"), this), 3, 0);
    output->addWidget(NamingCombo, 3, 1);
    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(PatternEdit, 1);
    patternRow->addWidget(ExampleLabel, 1);
    output->addLayout(patternRow, 3, 2);
    output->setColumnStretch(2, 1);

    auto* warning = new QHBoxLayout;
    warning->addWidget(SkipExistingCheck);
    warning->addSpacing(12);
    warning->addWidget(WarningLabel);
    warning->addWidget(WarningTextLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, kMargin / 2);
    body->addWidget(FileCountLabel);
    body->addLayout(queue, 2);
    body->addLayout(output);
    body->addLayout(warning);
    body->addWidget(RescaleCheck);
    body->addWidget(DetectLensCheck);
    body->addWidget(CopyMetadataCheck);
    body->addWidget(ProblemList, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    layout->addWidget(StatusFrame);
}

// Resets the dialog for a new use. It sets the output controls from the saved choices, empties the
// list, the progress and the problem report, and adds the given photos. The control changes fire
// ShowOutputChoices against the old list. AddPhotos comes last, so its ShowQueue refreshes
// everything once the choices and the list both hold their new values.
void BatchDialog::PrepareQueue(const QStringList& photos, const BatchOutput& output, bool setLensFromPhotos) {
    DetectLensCheck->setChecked(setLensFromPhotos);
    (output.BesidePhotos ? BesidePhotosRadio : ChosenFolderRadio)->setChecked(true);
    OutputFolderEdit->setText(output.Folder);
    FormatCombo->setCurrentIndex(static_cast<int>(output.Format));
    NamingCombo->setCurrentIndex(output.NamedByPattern ? 1 : 0);
    PatternEdit->setText(output.Pattern);
    SkipExistingCheck->setChecked(output.SkipExisting);
    Photos.clear();
    PhotoList->clear();
    Progress = RunProgress{};
    ProblemReportPath.clear();
    ProblemList->clear();
    ProblemList->hide();
    StatusLabel->clear();
    CancelButton->setText(QStringLiteral("Cancel"));
    AddPhotos(photos);
}

// Reads the choices from the controls. The folder is trimmed so that stray spaces around it don't
// count, but the pattern is taken exactly as typed.
BatchOutput BatchDialog::OutputChoices() const {
    BatchOutput output;
    output.BesidePhotos = BesidePhotosRadio->isChecked();
    output.Folder = OutputFolderEdit->text().trimmed();
    output.Format = static_cast<BatchFormat>(FormatCombo->currentIndex());
    output.NamedByPattern = NamingCombo->currentIndex() == 1;
    output.Pattern = PatternEdit->text();
    output.SkipExisting = SkipExistingCheck->isChecked();
    return output;
}

void BatchDialog::ForgetQueue() {
    Photos.clear();
    PhotoList->clear();
}

void BatchDialog::AddPhotos(const QStringList& photos) {
    for (const QString& photo : photos) {
        // Each path is made absolute before the duplicate check. The same photo added once by a
        // relative path and once by an absolute one therefore appears only once.
        const QString path = QFileInfo(photo).absoluteFilePath();
        if (photo.isEmpty() || Photos.contains(path)) continue;
        Photos << path;
        // A row shows the file name, three spaces, then the folder in native form. For example,
        // /a/b/x.jpg becomes "x.jpg   /a/b".
        auto* item = new QListWidgetItem(QFileInfo(path).fileName() + QStringLiteral("   ") +
                                         QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        item->setToolTip(QDir::toNativeSeparators(path));
        PhotoList->addItem(item);
    }
    ShowQueue();
}

void BatchDialog::AddFolder(const QString& folder) {
    const QStringList found = PhotosInFolder(folder);
    // An empty folder only reports in the status strip. AddPhotos still runs, so the counts and
    // buttons refresh.
    if (found.isEmpty()) StatusLabel->setText(QStringLiteral("No JPG or TIFF photo in ") + folder);
    AddPhotos(found);
}

void BatchDialog::RemoveSelected() {
    // The list cannot shrink while a batch runs over it.
    if (BatchRunning) return;
    // Walking backwards keeps the rows not yet visited at their indexes. Because Photos is
    // index-aligned with the list, removeAt(row) then drops the matching path. For example, with
    // rows 1 and 3 selected, row 3 goes first and then row 1.
    for (int row = PhotoList->count() - 1; row >= 0; --row) {
        if (!PhotoList->item(row)->isSelected()) continue;
        // takeItem hands the item over to the caller, so it is deleted here.
        delete PhotoList->takeItem(row);
        Photos.removeAt(row);
    }
    ShowQueue();
}

// OK stays enabled whenever there is something to do; what it will do is in its hint.
void BatchDialog::ShowQueue() {
    // Exactly one photo gets the singular wording. An empty list reads "0 photos to correct".
    FileCountLabel->setText(Photos.size() == 1 ? QStringLiteral("1 photo to correct")
                                               : QStringLiteral("%1 photos to correct").arg(Photos.size()));
    // Remove needs both an idle dialog and at least one selected row.
    RemoveButton->setEnabled(!BatchRunning && !PhotoList->selectedItems().isEmpty());
    ShowOutputChoices();
}

void BatchDialog::ShowOutputChoices() {
    const BatchOutput output = OutputChoices();
    // The folder edit and its chooser only make sense with "Into this folder", and they are locked
    // during a run.
    OutputFolderEdit->setEnabled(!output.BesidePhotos && !BatchRunning);
    ChooseFolderButton->setEnabled(!output.BesidePhotos && !BatchRunning);
    PatternEdit->setEnabled(output.NamedByPattern && !BatchRunning);
    // The overwrite warning is shown only when existing results can be overwritten, that is, when
    // skipping is off.
    WarningLabel->setVisible(!output.SkipExisting);
    WarningTextLabel->setVisible(!output.SkipExisting);
    const QString problem = CheckBatchOutput(output);
    // The example is built from the first photo. When CheckBatchOutput reports a problem, the
    // problem text takes the example's place.
    if (!Photos.isEmpty())
        ExampleLabel->setText(problem.isEmpty() ? QStringLiteral("e.g. ") +
                                                      QFileInfo(ResultPathFor(Photos.first(), output)).fileName()
                                                : problem);
    else
        ExampleLabel->clear();
    // OK requires all three at once: no run in progress, a non-empty list and output choices with
    // no problem. The tooltip below states which of these is missing.
    StartButton->setEnabled(!BatchRunning && !Photos.isEmpty() && problem.isEmpty());
    if (Photos.isEmpty())
        StartButton->setToolTip(QStringLiteral("Add photos or a folder to the list first"));
    else if (!problem.isEmpty())
        StartButton->setToolTip(problem);
    else
        StartButton->setToolTip(
            QStringLiteral("Corrects every photo of the list with the main window's settings and writes the results"));
}

void BatchDialog::ChooseOutputFolder() {
    // The chooser opens in the folder already typed, or in the host's folder when the edit is
    // empty.
    const QString start = OutputFolderEdit->text().isEmpty() ? Host.ChooserFolder() : OutputFolderEdit->text();
    const QString folder = Host.BatchQuestions().AskFolder(this, start);
    if (!folder.isEmpty()) OutputFolderEdit->setText(folder);
}

// The folder edit, its chooser, the pattern edit, Remove and OK are not in this list. Their state
// comes from ShowQueue and ShowOutputChoices, which also check BatchRunning.
void BatchDialog::SetControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{AddPhotosButton, AddFolderButton, BesidePhotosRadio,
                                                      ChosenFolderRadio, FormatCombo, NamingCombo, SkipExistingCheck,
                                                      RescaleCheck, DetectLensCheck, CopyMetadataCheck})
        w->setEnabled(enabled);
    ShowQueue();
}

// A running batch stops at once, the file in progress given up and left unwritten;
// the dialog then shows the run's end and stays open.
void BatchDialog::CancelClicked() {
    // The first Cancel during a run asks the host to stop the current file. Further presses while
    // the stop is pending do nothing.
    if (BatchRunning) {
        if (AbortRequested) return;
        AbortRequested = true;
        Host.StopBatchFile();
        StatusLabel->setText(QStringLiteral("Stopping..."));
        return;
    }
    // With no run in progress, the answer is Cancelled only if nothing has been written and
    // nothing has failed. For example, a run with one failure and no writes still answers
    // Confirmed.
    Answer(Progress.Writes.empty() && Progress.Counts.Failed == 0 ? DialogAnswer::Cancelled : DialogAnswer::Confirmed);
}

// Escape and closing the window both come here. During a run they therefore stop the batch instead
// of closing the dialog.
void BatchDialog::reject() { CancelClicked(); }

}  // namespace kelvaro
