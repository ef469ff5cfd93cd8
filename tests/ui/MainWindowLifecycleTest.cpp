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
#include "ui/CorrectionRow.h"
#include "ui/PreviewImage.h"
#include "ui/CommandLine.h"
#include "ui/ProgramWindows.h"
#include "ui/AboutDialog.h"
#include "ui/BatchDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/UnsavedWorkDialog.h"
#include "ui/SaveChoicesDialog.h"
#include "ui/WindowGeometry.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Catches what the about box asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

class MainWindowLifecycleTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;

    std::unique_ptr<MainWindow> ShowWithRecord(const std::map<std::size_t, std::uint8_t>& bytes) {
        auto form = CreateProgramWindows(Questions);
        for (auto [offset, value] : bytes) OptionsWindow(*form)->Record.Bytes[offset] = value;
        form->show();
        return form;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void createdWindowStartsFromItsDefaults() {
        MainWindow form(Questions);
        QCOMPARE(form.CurrentParameterSignature(), std::string("0;0;0;0;0;0;0;0;0;1;0;1;1;0;0;1;0;0;0;18;0;0;0;0;"));
        QCOMPARE(form.windowTitle(), QString("Kelvaro"));
        QCOMPARE(StatusLabel(form)->text(), QString("No image"));
        QVERIFY(!ProcessSaveButton(form)->isEnabled());
        QVERIFY(!BatchButton(form)->isEnabled());
        QVERIFY(BeforeRadio(form)->isChecked());
        QVERIFY(FocalBox(form)->isHidden());
        QVERIFY(FocalUnitLabel(form)->isHidden());
        QCOMPARE(LensCombo(form)->count(), 23);
        QCOMPARE(LensCombo(form)->currentIndex(), 0);
        QVERIFY(!CameraCombo(form)->isEnabled());
        QCOMPARE(CameraCombo(form)->currentText(), QString("--- Any camera ---"));
        QVERIFY(CropRatioLabel(form)->text().isEmpty());
        QVERIFY(ProgressBar(form)->isHidden());
        QVERIFY(form.BeforePicture().isNull());
        QVERIFY(!GridButton(form)->isChecked());
        QVERIFY(GridButton(form)->isCheckable());
        QCOMPARE(form.Lens().LensIndex, 1);
        QCOMPARE(form.Lens().CameraIndex, 0);
        QCOMPARE(FieldScale(MainWindowInternals::Lens(form), 6000, 4000, form.CurrentCorrections().Warp), 1.0f);
        QVERIFY(MainWindowInternals::FirstShow(form));
        QVERIFY(MainWindowInternals::ProgramFolder(form).endsWith(QDir::separator()));
        QCOMPARE(DefaultsButton(form)->toolTip(), QString("Default settings"));
        QCOMPARE(GridButton(form)->toolTip(), QString("Show/hide grid"));
        QCOMPARE(OptionsButton(form)->toolTip(), QString("Options"));
        QCOMPARE(BatchButton(form)->toolTip(), QString("Batch processing"));
        QCOMPARE(AboutButton(form)->toolTip(), QString("About Kelvaro"));
    }

    void programCreatesAllSixWindows() {
        auto form = CreateProgramWindows(Questions);
        QCOMPARE(AboutWindow(*form)->windowTitle(), QString("About"));
        QCOMPARE(OptionsWindow(*form)->windowTitle(), QString("Options"));
        QCOMPARE(SaveChoicesWindow(*form)->windowTitle(), QString("Process and save image"));
        QCOMPARE(UnsavedWorkQuestion(*form)->windowTitle(), QString("Kelvaro"));
        QCOMPARE(BatchWindow(*form)->windowTitle(), QString("Batch processing"));
        // Each dialog is at least its described size and shows every text whole.
        QVERIFY(OptionsWindow(*form)->width() >= 478 && OptionsWindow(*form)->height() >= 268);
        for (QDialog* dialog : std::initializer_list<QDialog*>{OptionsWindow(*form), SaveChoicesWindow(*form)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (QWidget* text : dialog->findChildren<QWidget*>()) {
                if (!qobject_cast<QLabel*>(text) && !qobject_cast<QAbstractButton*>(text)) continue;
                if (text->isVisible())
                    QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(text->property("text").toString()));
            }
            QVERIFY(dialog->width() > dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 60);
            dialog->hide();
        }

        // The preview sampler is the options window's choice.
        QVERIFY(form->CurrentCorrections().NearestPreview);
        OptionsWindow(*form)->BicubicRadio->setChecked(true);
        QVERIFY(!form->CurrentCorrections().NearestPreview);
    }

    void firstShowRestoresFocalLensAndCamera() {
        // Lens 2 of the list is the rectilinear lens; 300 mm needs both focal bytes.
        auto form = ShowWithRecord({{SettingsOffset::Lens, 2},
                                    {SettingsOffset::Camera, 5},
                                    {SettingsOffset::FocalLength, 300 & 0xFF},
                                    {SettingsOffset::FocalLength + 1, 300 >> 8}});
        QVERIFY(!MainWindowInternals::FirstShow(*form));
        QCOMPARE(FocalBox(*form)->value(), 300);
        QVERIFY(!FocalBox(*form)->isHidden());
        QCOMPARE(LensCombo(*form)->currentIndex(), 2);
        QCOMPARE(form->Lens().LensIndex, 3);
        QCOMPARE(CameraCombo(*form)->currentIndex(), 5);  // the stored camera beats the lens's default
        QCOMPARE(form->Lens().CameraIndex, 5);
        QCOMPARE(form->Document().SavedSignature, form->CurrentSavedState());
    }

    void firstShowWithoutSettingsRaisesFocalToItsMinimum() {
        auto form = ShowWithRecord({});
        QCOMPARE(FocalBox(*form)->value(), 5);
        QCOMPARE(LensCombo(*form)->currentIndex(), 0);
        QCOMPARE(CameraCombo(*form)->currentIndex(), 0);
        QCOMPARE(form->CurrentParameterSignature(), std::string("0;0;0;0;0;0;0;0;0;1;0;1;1;0;0;1;0;0;0;5;0;0;0;0;"));
    }

    void positionsTheListsDoNotHaveFallBack() {
        auto form = ShowWithRecord({{SettingsOffset::Lens, 255}, {SettingsOffset::Camera, 255}});
        QCOMPARE(LensCombo(*form)->currentIndex(), 0);
        QCOMPARE(form->Lens().LensIndex, 1);
        QCOMPARE(CameraCombo(*form)->currentIndex(), 0);

        auto samyang = ShowWithRecord({{SettingsOffset::Lens, 15}, {SettingsOffset::Camera, 200}});
        QCOMPARE(CameraCombo(*samyang)->currentText(), QString("Default DX camera - Nikon, Pentax, Sony"));
    }

    void restoringRunsOnlyAtTheFirstShow() {
        auto form = ShowWithRecord({{SettingsOffset::Lens, 15}});
        LensCombo(*form)->setCurrentIndex(4);
        ScaleRow(*form)->SetValue(10);
        form->hide();
        form->show();
        QCOMPARE(LensCombo(*form)->currentIndex(), 4);
        QCOMPARE(form->Document().SavedSignature, form->CurrentSavedState());  // recorded on every show
    }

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
        QCOMPARE(size.ClientSize, client);
        const QPoint at = MainWindowPosition(QRect(QPoint(0, 0), screen), size);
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
        MainWindow form(Questions);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SizeToScreen(QRect(QPoint(0, 0), screen));
        form.LayCropFrameAroundPreview();
        const QSize client = ChooseMainWindowSize(screen).ClientSize;
        QCOMPARE(form.size(), client);

        const QRect preview(0, 40, client.width() - kRightColumnWidth, client.height() - 40);
        QCOMPARE(PreviewCanvas(form)->geometry(), preview);
        QCOMPARE(RightColumn(form)->geometry(), QRect(preview.right() + 1, 40, kRightColumnWidth, preview.height()));
        // Sliders long enough for fine steps, and the preview as large as before.
        const int shortest = screen.width() >= 1920 ? 180 : 120;
        for (QSlider* slider : RightColumn(form)->findChildren<QSlider*>())
            QVERIFY2(slider->width() >= shortest, qPrintable(slider->objectName() + QString::number(slider->width())));
        QCOMPARE(preview.width(), screen.width() >= 1920 ? 1046 : 826);
        for (QWidget* child : RightColumn(form)->findChildren<QWidget*>()) {
            if (child->isHidden()) continue;
            const QRect inColumn(child->mapTo(RightColumn(form), QPoint(0, 0)), child->size());
            QVERIFY2(RightColumn(form)->rect().contains(inColumn), qPrintable(child->objectName()));
        }
        QVERIFY(StatusFrame(form)->geometry().bottom() < RightColumn(form)->height());

        QCOMPARE(CropBar(form, "Left")->geometry().topLeft(), preview.topLeft());
        QCOMPARE(CropBar(form, "Right")->geometry().right(), preview.right());
        QCOMPARE(CropBar(form, "Bottom")->geometry().bottom(), preview.bottom());
        QCOMPARE(CropBar(form, "Top")->width(), preview.width());
        QCOMPARE(CropBar(form, "Left")->height(), preview.height());
        QCOMPARE(BarThicknesses(form), QList<int>({8, 8, 8, 8}));
    }

    void firstShowFillsThePreviewCanvas() {
        MainWindow form(Questions);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(PreviewCanvas(form)->Canvas.size(), PreviewCanvas(form)->size());
        QCOMPARE(PreviewCanvas(form)->Canvas.pixelColor(10, 10).rgb(), form.palette().color(QPalette::Dark).rgb());
        QVERIFY(form.PreviewSide() == 800 || form.PreviewSide() == 1024);
    }

    void aboutBoxShowsVersionAndOpensTheWebAddress() {
        auto form = CreateProgramWindows(Questions);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "Open");
        QString version;
        Questions.DialogAnswers.push_back([&](QDialog& dialog) {
            auto& about = static_cast<AboutDialog&>(dialog);
            version = about.VersionLabel->text();
            QTest::mouseClick(about.WebAddressLabel, Qt::LeftButton);
            QTest::mouseClick(about.OkButton, Qt::LeftButton);
            return about.result();
        });
        Questions.Asked.clear();
        QTest::mouseClick(AboutButton(*form), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");

        QCOMPARE(Questions.Asked, QStringList{"dialog About"});
        QCOMPARE(version, QString("v " KELVARO_VERSION));
        QCOMPARE(catcher.Opened, QList<QUrl>{QUrl(kProductWebAddress)});
        QVERIFY(AboutWindow(*form)->isHidden());
    }

    void unsavedWorkQuestionGivesItsThreeAnswers() {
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
        QTest::keyClick(&question, Qt::Key_Escape);
        QCOMPARE(question.Answered(), DialogAnswer::Cancelled);
    }

    void photoOnTheCommandLineIsKept() {
        QCOMPARE(StartupPhotoFromArguments({"kelvaro"}), QString());
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "trip/IMG_1.JPG"}),
                 QDir::current().absoluteFilePath("trip/IMG_1.JPG"));
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "/photos/a b.tif"}), QString("/photos/a b.tif"));
        // Several photos open the first; options are never taken for a photo,
        // unless "--" says that what follows is one.
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "/p/1.jpg", "/p/2.jpg"}), QString("/p/1.jpg"));
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "--unknown", "/p/1.jpg"}), QString("/p/1.jpg"));
        QCOMPARE(StartupPhotoFromArguments({"kelvaro", "--", "-dash.jpg"}),
                 QDir::current().absoluteFilePath("-dash.jpg"));
    }

    void commandLineAsksForHelpVersionOrPhotos_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QStringList>("unknown");
        QTest::addColumn<QStringList>("photos");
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
        QTest::newRow("empty and -") << QStringList{"", "-"} << false << false << QStringList{}
                                     << QStringList{"-"};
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
        QCOMPARE(VersionText(), QString("kelvaro " KELVARO_VERSION "\n"));
    }
};

QTEST_MAIN(MainWindowLifecycleTest)
#include "MainWindowLifecycleTest.moc"
