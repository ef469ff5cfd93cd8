// The window renders off its own thread: whatever the user does while a preview
// or the 1:1 view renders is carried out at once, and what ends up on the screen
// is the render of the values on screen, never of older ones.

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "engine/RegionRender.h"
#include "imageio/PhotoLoader.h"
#include "ui/CorrectionRow.h"
#include "ui/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class RenderWhileWorkingTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;
    QTemporaryDir Folder;

    // The 1:1 view's picture against the save's pass over the same region, for the values on screen.
    bool ZoomShowsCurrentValues() {
        const CropRect region = Form->ZoomPictureRegion();
        const ImageBuffer photo = Form->Document().Pixels();
        const Corrections values = Form->CurrentCorrections();
        QImage expected(region.Right - region.Left, region.Bottom - region.Top, QImage::Format_BGR888);
        const ImageBuffer target{expected.bits(), expected.width(), expected.height(), 3,
                                 static_cast<int>(expected.bytesPerLine())};
        if (!RenderRegion(PreparedLens(LensKeyFor(values, photo.Width, photo.Height)), values, photo, region, target))
            return false;
        return Form->ZoomPicture().convertToFormat(QImage::Format_BGR888) == expected;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(Folder.filePath("first.jpg"), 3000, 2000));
        QVERIFY(WriteJpg(Folder.filePath("second.jpg"), 1200, 800));
    }

    void init() {
        Form = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Form);
        QVERIFY(Form->LoadPhotoFile(Folder.filePath("first.jpg")));
        QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
    }

    void cleanup() {
        Questions.DialogAnswers.clear();
        Questions.FileAnswers.clear();
        Form.reset();
    }

    // Lens, camera, warp and undo while the 1:1 view renders: the view ends on the
    // values on screen (under ThreadSanitizer this is also the race check).
    void changesDuringAOneToOneRenderEndOnTheNewValues() {
        QTest::mouseClick(ZoomButton(*Form), Qt::LeftButton);
        QVERIFY(Form->ZoomLevel() == 100);
        LensCombo(*Form)->setCurrentIndex(4);
        WarpBox(*Form)->setValue(60);
        ScaleRow(*Form)->SetValue(12);
        QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);  // the Scale step undone
        LensCombo(*Form)->setCurrentIndex(1);
        QVERIFY(SettleRenders(*Form));
        QVERIFY(ZoomShowsCurrentValues());
    }

    // A load asked for while a render runs is carried out at once, not parked.
    void loadDuringARenderLoads() {
        QTest::mouseClick(ZoomButton(*Form), Qt::LeftButton);
        ScaleRow(*Form)->SetValue(5);
        QVERIFY(!Form->RendersSettled());
        Questions.DialogAnswers.push_back(Discard());
        Form->OpenPhoto(Folder.filePath("second.jpg"));
        QCOMPARE(Form->Document().Width(), 1200);
        QVERIFY(Form->windowTitle().endsWith("second.jpg"));
        QVERIFY(SettleRenders(*Form));
    }

    // Process and save while the preview renders: the file is written, with the values on screen.
    void saveDuringARenderSaves() {
        ScaleRow(*Form)->SetValue(-20);
        QVERIFY(!Form->RendersSettled());
        const QString saved = Folder.filePath("during-render.jpg");
        ProcessAndSaveAs(Questions, *Form, saved);
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(StatusLabel(*Form)->text(), QString("Image saved"));
        QVERIFY(SettleRenders(*Form));
    }

    // Batch while the preview renders: the batch dialog opens (and the preview renders once it closes).
    void batchDuringARenderOpens() {
        ScaleRow(*Form)->SetValue(-20);
        QVERIFY(!Form->RendersSettled());
        bool shown = false;
        Questions.DialogAnswers.push_back([&shown](QDialog& dialog) {
            shown = dialog.objectName() == "BatchWindow";
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(BatchButton(*Form), Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
    }

    // The save runs beside the window: the click returns while the file is being written,
    // the window hears input meanwhile, and a value changed then is new work, not saved.
    void aSaveRunsBesideTheWindow() {
        const QString saved = Folder.filePath("beside.tif");
        Questions.FileAnswers.push_back(saved);
        Questions.DialogAnswers.push_back(SaveWith());
        const std::string before = Form->CurrentSavedState();
        QTest::mouseClick(ProcessSaveButton(*Form), Qt::LeftButton);
        QVERIFY(Form->Writing());
        ScaleRow(*Form)->SetValue(-25);
        QVERIFY(SettleWriting(*Form));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(Form->Document().SavedSignature, before);
        QVERIFY(Form->CurrentSavedState() != Form->Document().SavedSignature);
        // The preview catches up with the value once the save is done.
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
    }

    // "Save" in the unsaved-work question saves, then loads what was asked for.
    void saveInTheQuestionThenLoads() {
        ScaleRow(*Form)->SetValue(-20);
        QVERIFY(SettleRenders(*Form));
        const QString saved = Folder.filePath("before-load.jpg");
        Questions.DialogAnswers.push_back(Answer(&UnsavedWorkDialog::SaveButton));
        Questions.FileAnswers.push_back(saved);
        Questions.DialogAnswers.push_back(SaveWith());
        Form->OpenPhoto(Folder.filePath("second.jpg"));
        QVERIFY(SettleWriting(*Form));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(Form->Document().Width(), 1200);
    }
};

QTEST_MAIN(RenderWhileWorkingTest)
#include "RenderWhileWorkingTest.moc"
