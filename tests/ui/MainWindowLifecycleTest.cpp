// Start-up: the windows and their order, the main window's start state, the
// first show's restoring and sizing, the about box and the command line.

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "ScriptedQuestions.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "engine/LensPreparation.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/CommandLine.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/batch/BatchDialog.h"
#include "ui/dialogs/OptionsDialog.h"
#include "ui/dialogs/UnsavedWorkDialog.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/settings/WindowGeometry.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Catches what the about box asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to the catcher, in the order received.
    QList<QUrl> Opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so the name must stay
    // "Open" and it must remain a slot.
    void Open(const QUrl& url) { Opened << url; }
};

// A plain QObject: each test builds its own windows, and only the scripted Questions object lasts
// from one test to the next.
class MainWindowLifecycleTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;

    // Writes the given bytes into the options window's settings record before the first show, so
    // that show restores from them; offsets not named keep what the record already held.
    std::unique_ptr<MainWindow> ShowWithRecord(const std::map<std::size_t, std::uint8_t>& bytes) {
        auto window = CreateProgramWindows(Questions);
        for (auto [offset, value] : bytes) OptionsWindow(*window)->Record.Bytes[offset] = value;
        window->show();
        return window;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void createdWindowStartsFromItsDefaults() {
        // A MainWindow built alone, without the other program windows, and never shown.
        MainWindow window(Questions);
        QCOMPARE(window.CurrentParameterSignature(),
                 std::string("0;0;0;0;0;0;0;0;0;1;0;1;1;0;0;1;0;0;0;18;0;0;0;0;1;"));
        QCOMPARE(window.windowTitle(), QString("Kelvaro"));
        QCOMPARE(StatusLabel(window)->text(), QString("No image"));
        QVERIFY(!ProcessSaveButton(window)->isEnabled());
        QVERIFY(!BatchButton(window)->isEnabled());
        QVERIFY(BeforeRadio(window)->isChecked());
        QVERIFY(FocalBox(window)->isHidden());
        QVERIFY(FocalUnitLabel(window)->isHidden());
        // 23 lens entries; combo position 0 is LensIndex 1.
        QCOMPARE(LensCombo(window)->count(), 23);
        QCOMPARE(LensCombo(window)->currentIndex(), 0);
        QVERIFY(!CameraCombo(window)->isEnabled());
        QCOMPARE(CameraCombo(window)->currentText(), QString("--- Any camera ---"));
        QVERIFY(CropRatioLabel(window)->text().isEmpty());
        QVERIFY(ProgressBar(window)->isHidden());
        QVERIFY(window.BeforePicture().isNull());
        QVERIFY(!GridButton(window)->isChecked());
        QVERIFY(GridButton(window)->isCheckable());
        QCOMPARE(window.Lens().LensIndex, 1);
        QCOMPARE(window.Lens().CameraIndex, 0);
        // The default lens with no warp scales the field by exactly 1 for a 6000 by 4000 photo.
        QCOMPARE(FieldScale(window.Lens(), 6000, 4000, window.CurrentCorrections().Warp), 1.0f);
        QVERIFY(MainWindowInternals::FirstShow(window));
        QVERIFY(MainWindowInternals::ProgramFolder(window).endsWith(QDir::separator()));
        QCOMPARE(DefaultsButton(window)->toolTip(), QString("Default settings"));
        QCOMPARE(GridButton(window)->toolTip(), QString("Show/hide grid"));
        QCOMPARE(OptionsButton(window)->toolTip(), QString("Options"));
        QCOMPARE(BatchButton(window)->toolTip(), QString("Batch processing"));
        QCOMPARE(AboutButton(window)->toolTip(), QString("About Kelvaro"));
    }

    void programCreatesAllSixWindows() {
        auto window = CreateProgramWindows(Questions);
        QCOMPARE(AboutWindow(*window)->windowTitle(), QString("About"));
        QCOMPARE(OptionsWindow(*window)->windowTitle(), QString("Options"));
        QCOMPARE(SaveChoicesWindow(*window)->windowTitle(), QString("Process and save image"));
        QCOMPARE(UnsavedWorkQuestion(*window)->windowTitle(), QString("Kelvaro"));
        QCOMPARE(BatchWindow(*window)->windowTitle(), QString("Batch processing"));
        // Each dialog is at least its described size and shows every text whole.
        QVERIFY(OptionsWindow(*window)->width() >= 478 && OptionsWindow(*window)->height() >= 268);
        // Each dialog is shown so its layout takes effect; every visible label or button must be
        // at least as wide as its size hint, so no text is cut.
        for (QDialog* dialog : std::initializer_list<QDialog*>{OptionsWindow(*window), SaveChoicesWindow(*window)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (QWidget* text : dialog->findChildren<QWidget*>()) {
                if (!qobject_cast<QLabel*>(text) && !qobject_cast<QAbstractButton*>(text)) continue;
                if (text->isVisible())
                    QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(text->property("text").toString()));
            }
            // The title must fit with 60 pixels to spare.
            QVERIFY(dialog->width() > dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 60);
            dialog->hide();
        }

        // The preview sampler is the options window's choice.
        QVERIFY(window->CurrentCorrections().NearestPreview);
        OptionsWindow(*window)->BicubicRadio->setChecked(true);
        QVERIFY(!window->CurrentCorrections().NearestPreview);
    }

    void firstShowRestoresFocalLensAndCamera() {
        // Lens 2 of the list is the rectilinear lens; 300 mm needs both focal bytes.
        auto window = ShowWithRecord({{SettingsOffset::Lens, 2},
                                      {SettingsOffset::Camera, 5},
                                      {SettingsOffset::FocalLength, 300 & 0xFF},
                                      {SettingsOffset::FocalLength + 1, 300 >> 8}});
        QVERIFY(!MainWindowInternals::FirstShow(*window));
        QCOMPARE(FocalBox(*window)->value(), 300);
        QVERIFY(!FocalBox(*window)->isHidden());
        QCOMPARE(LensCombo(*window)->currentIndex(), 2);
        // Combo position 2 is LensIndex 3.
        QCOMPARE(window->Lens().LensIndex, 3);
        QCOMPARE(CameraCombo(*window)->currentIndex(), 5);  // the stored camera beats the lens's default
        QCOMPARE(window->Lens().CameraIndex, 5);
        // Restoring settings does not count as unsaved work.
        QCOMPARE(window->Document().SavedSignature, window->CurrentSavedState());
    }

    void firstShowWithoutSettingsRaisesFocalToItsMinimum() {
        // With nothing written the restored focal length is raised to the box's minimum 5, not the
        // created window's 18.
        auto window = ShowWithRecord({});
        QCOMPARE(FocalBox(*window)->value(), 5);
        QCOMPARE(LensCombo(*window)->currentIndex(), 0);
        QCOMPARE(CameraCombo(*window)->currentIndex(), 0);
        QCOMPARE(window->CurrentParameterSignature(),
                 std::string("0;0;0;0;0;0;0;0;0;1;0;1;1;0;0;1;0;0;0;5;0;0;0;0;1;"));
    }

    void positionsTheListsDoNotHaveFallBack() {
        // 255 lies beyond both lists, so lens and camera fall back to position 0 and LensIndex 1.
        auto window = ShowWithRecord({{SettingsOffset::Lens, 255}, {SettingsOffset::Camera, 255}});
        QCOMPARE(LensCombo(*window)->currentIndex(), 0);
        QCOMPARE(window->Lens().LensIndex, 1);
        QCOMPARE(CameraCombo(*window)->currentIndex(), 0);

        // An out-of-range camera with a valid lens falls back to that lens's default camera, not
        // to position 0.
        auto samyang = ShowWithRecord({{SettingsOffset::Lens, 15}, {SettingsOffset::Camera, 200}});
        QCOMPARE(CameraCombo(*samyang)->currentText(), QString("Default DX camera - Nikon, Pentax, Sony"));
    }

    // Restoring would put lens 15 back; after hide and show the user's position 4 stays.
    void restoringRunsOnlyAtTheFirstShow() {
        auto window = ShowWithRecord({{SettingsOffset::Lens, 15}});
        LensCombo(*window)->setCurrentIndex(4);
        ScaleRow(*window)->SetValue(10);
        window->hide();
        window->show();
        QCOMPARE(LensCombo(*window)->currentIndex(), 4);
        // The saved state is taken again at every show, so the scale change made before hiding no
        // longer counts as unsaved.
        QCOMPARE(window->Document().SavedSignature, window->CurrentSavedState());  // recorded on every show
    }

    // The rows bracket the large size: 1440 wide passes and 1439 fails, 1024 high passes and 900
    // fails; each failing screen gets the 800 preview and the 1220 by 671 window.
    void screenSizeChoosesTheWindowSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("previewSize");
        QTest::addColumn<QSize>("client");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1024 << QSize(1440, 840);
        QTest::newRow("1440x1024") << QSize(1440, 1024) << 1024 << QSize(1440, 840);
        QTest::newRow("1440x900 too low") << QSize(1440, 900) << 800 << QSize(1220, 671);
        QTest::newRow("1366x1024 too narrow") << QSize(1366, 1024) << 800 << QSize(1220, 671);
        QTest::newRow("1439x1200") << QSize(1439, 1200) << 800 << QSize(1220, 671);
    }

    void screenSizeChoosesTheWindowSize() {
        QFETCH(QSize, screen);
        QFETCH(int, previewSize);
        QFETCH(QSize, client);
        const MainWindowSize size = ChooseMainWindowSize(screen);
        QCOMPARE(size.PreviewSize, previewSize);
        QCOMPARE(size.WindowSize, client);
        const QPoint at = MainWindowPosition(QRect(QPoint(0, 0), screen), size);
        // Every row places the window 20 pixels from the top and wholly within the screen's width.
        QCOMPARE(at.y(), 20);
        QVERIFY(at.x() >= 0 && at.x() + client.width() <= screen.width());
    }

    // The preview takes everything but the 40-pixel bar and the 254-pixel
    // column, the column's controls fit in it, and the crop frame lies around
    // the preview, at both window sizes.
    void layoutFitsBothWindowSizes_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("large") << QSize(1920, 1080);
        QTest::newRow("small") << QSize(1366, 768);
    }

    void layoutFitsBothWindowSizes() {
        QFETCH(QSize, screen);
        // The window must be shown and exposed before SizeToScreen and the geometry checks.
        MainWindow window(Questions);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SizeToScreen(QRect(QPoint(0, 0), screen));
        // Called directly so the crop bars follow the new preview geometry before they are read.
        PreviewArea(window)->Frame().LayAroundPreview();
        const QSize client = ChooseMainWindowSize(screen).WindowSize;
        QCOMPARE(window.size(), client);

        // The preview starts below the 40-pixel bar and takes the width left beside the right
        // column.
        const QRect preview(0, 40, client.width() - kRightColumnWidth, client.height() - 40);
        QCOMPARE(PreviewArea(window)->geometry(), preview);
        // QRect::right is left + width − 1, so the column starts one pixel past it.
        QCOMPARE(RightColumn(window)->geometry(), QRect(preview.right() + 1, 40, kRightColumnWidth, preview.height()));
        // Sliders long enough for fine steps, and the preview as large as before.
        const int shortest = screen.width() >= 1920 ? 180 : 120;
        for (QSlider* slider : RightColumn(window)->findChildren<QSlider*>())
            QVERIFY2(slider->width() >= shortest, qPrintable(slider->objectName() + QString::number(slider->width())));
        // The preview width is 1046 at the large size and 826 at the small one.
        QCOMPARE(preview.width(), screen.width() >= 1920 ? 1046 : 826);
        // Hidden children are skipped; each visible child, mapped into column coordinates, must
        // lie wholly inside the column.
        for (QWidget* child : RightColumn(window)->findChildren<QWidget*>()) {
            if (child->isHidden()) continue;
            const QRect inColumn(child->mapTo(RightColumn(window), QPoint(0, 0)), child->size());
            QVERIFY2(RightColumn(window)->rect().contains(inColumn), qPrintable(child->objectName()));
        }
        QVERIFY(StatusFrame(window)->geometry().bottom() < RightColumn(window)->height());

        // The four crop bars run along the preview's edges, each 8 pixels thick.
        QCOMPARE(CropBar(window, "Left").Geometry.topLeft(), preview.topLeft());
        QCOMPARE(CropBar(window, "Right").Geometry.right(), preview.right());
        QCOMPARE(CropBar(window, "Bottom").Geometry.bottom(), preview.bottom());
        QCOMPARE(CropBar(window, "Top").Geometry.width(), preview.width());
        QCOMPARE(CropBar(window, "Left").Geometry.height(), preview.height());
        QCOMPARE(BarThicknesses(window), QList<int>({8, 8, 8, 8}));
    }

    void firstShowPaintsThePreviewArea() {
        MainWindow window(Questions);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Before any photo the preview is filled with the palette's dark colour over its whole
        // size.
        QCOMPARE(PreviewArea(window)->Painted().size(), PreviewArea(window)->size());
        QCOMPARE(PreviewArea(window)->Painted().pixelColor(10, 10).rgb(), window.palette().color(QPalette::Dark).rgb());
        // Either size, since the shown window is sized for whatever screen the test runs on.
        QVERIFY(window.PreviewSide() == 800 || window.PreviewSide() == 1024);
    }

    void aboutBoxShowsVersionAndOpensTheWebAddress() {
        auto window = CreateProgramWindows(Questions);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "Open");
        QString version;
        // The scripted answer reads the version, clicks the web address and closes the modal about
        // box with OK.
        Questions.DialogAnswers.push_back([&](QDialog& dialog) {
            auto& about = static_cast<AboutDialog&>(dialog);
            version = about.VersionLabel->text();
            QTest::mouseClick(about.WebAddressLabel, Qt::LeftButton);
            QTest::mouseClick(about.OkButton, Qt::LeftButton);
            return about.result();
        });
        // Questions is shared by all tests, so only this click's questions are compared.
        Questions.Asked.clear();
        QTest::mouseClick(AboutButton(*window), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");

        QCOMPARE(Questions.Asked, QStringList{"dialog About"});
        // The version text is the literal "v " joined to the build's version macro at compile
        // time.
        QCOMPARE(version, QString("v " KELVARO_VERSION));
        QCOMPARE(catcher.Opened, QList<QUrl>{QUrl(kProductWebAddress)});
        QVERIFY(AboutWindow(*window)->isHidden());
    }

    void unsavedWorkQuestionGivesItsThreeAnswers() {
        // A standalone dialog with no parent, reshown for each answer.
        UnsavedWorkDialog question(nullptr);
        QCOMPARE(question.QuestionLabel->text(), QString("Current image was not saved."));
        const std::pair<QPushButton*, DialogAnswer> answers[] = {{question.SaveButton, DialogAnswer::Confirmed},
                                                                 {question.DiscardButton, DialogAnswer::Discarded},
                                                                 {question.CancelButton, DialogAnswer::Cancelled}};
        for (auto [button, result] : answers) {
            question.show();
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(question.Answered(), result);
        }
        question.show();
        // Escape counts as Cancel.
        QTest::keyClick(&question, Qt::Key_Escape);
        QCOMPARE(question.Answered(), DialogAnswer::Cancelled);
    }

    void photoOnTheCommandLineIsKept() {
        // Without arguments there is no photo; a relative path is made absolute against the
        // current folder, and an absolute one is kept as written, spaces included.
        QCOMPARE(StartupPhotoFromArguments({"kelvaro"}), QString());
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "trip/IMG_1.JPG"}),
                 QDir::current().absoluteFilePath("trip/IMG_1.JPG"));
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "/photos/a b.tif"}), QString("/photos/a b.tif"));
        // Several photos open the first; options are never taken for a photo,
        // unless "--" says that what follows is one.
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "/p/1.jpg", "/p/2.jpg"}), QString("/p/1.jpg"));
        // An unknown option is skipped and the photo after it is taken.
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "--unknown", "/p/1.jpg"}), QString("/p/1.jpg"));
        // After "--" even a name beginning with a dash is a photo.
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "--", "-dash.jpg"}),
                 QDir::current().absoluteFilePath("-dash.jpg"));
    }

    void commandLineAsksForHelpVersionOrPhotos_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QStringList>("unknown");
        QTest::addColumn<QStringList>("photos");
        // Unlike StartupPhotoFromArguments, these lists leave out the program name; options count
        // wherever they stand, an empty argument is dropped and a lone "-" is a photo.
        QTest::newRow("nothing") << QStringList{} << false << false << QStringList{} << QStringList{};
        QTest::newRow("--version") << QStringList{"--version"} << false << true << QStringList{} << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"} << false << true << QStringList{} << QStringList{};
        QTest::newRow("--help after a photo")
            << QStringList{"a.jpg", "--help"} << true << false << QStringList{} << QStringList{"a.jpg"};
        QTest::newRow("-h") << QStringList{"-h"} << true << false << QStringList{} << QStringList{};
        QTest::newRow("unknown") << QStringList{"--frobnicate", "a.jpg"} << false << false
                                 << QStringList{"--frobnicate"} << QStringList{"a.jpg"};
        QTest::newRow("after --") << QStringList{"--", "--version", "-h"} << false << false << QStringList{}
                                  << QStringList{"--version", "-h"};
        QTest::newRow("empty and -") << QStringList{"", "-"} << false << false << QStringList{} << QStringList{"-"};
    }

    void commandLineAsksForHelpVersionOrPhotos() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(QStringList, unknown);
        QFETCH(QStringList, photos);
        const CommandLine line = ReadCommandLine(arguments);
        QCOMPARE(line.Help, help);
        QCOMPARE(line.Version, version);
        QCOMPARE(line.UnknownOptions, unknown);
        QCOMPARE(line.Photos, photos);
        // The version text ends with a newline.
        QCOMPARE(VersionText(), QString("kelvaro " KELVARO_VERSION "\n"));
    }
};

// Creates the application and runs the private slots in order.
QTEST_MAIN(MainWindowLifecycleTest)
#include "MainWindowLifecycleTest.moc"
