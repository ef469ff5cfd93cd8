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
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "engine/RegionRender.h"
#include "imageio/PhotoLoader.h"
#include "ui/window/ZoomAndSplit.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class RenderWhileWorkingTest : public WindowTest {
    Q_OBJECT


    // The 1:1 view's picture against the save's pass over the same region, for the values on screen.
    bool ZoomShowsCurrentValues() {
        const CropRect region = Window->Zoom().ZoomPictureRegion();
        const ImageBuffer photo = Window->Document().Pixels();
        const Corrections values = Window->CurrentCorrections();
        QImage expected(region.Right - region.Left, region.Bottom - region.Top, QImage::Format_BGR888);
        const ImageBuffer target{expected.bits(), expected.width(), expected.height(), 3,
                                 static_cast<int>(expected.bytesPerLine())};
        if (!RenderRegion(PreparedLens(LensKeyFor(values, photo.Width, photo.Height)), values, photo, region, target))
            return false;
        return Window->Zoom().ZoomPicture().convertToFormat(QImage::Format_BGR888) == expected;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(Folder.filePath("first.jpg"), 3000, 2000));
        QVERIFY(WriteJpg(Folder.filePath("second.jpg"), 1200, 800));
    }

    void init() {
        Window = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Window);
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("first.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
    }

    void cleanup() {
        Questions.DialogAnswers.clear();
        Questions.FileAnswers.clear();
        Window.reset();
    }

    // Lens, camera, warp and undo while the 1:1 view renders: the view ends on the
    // values on screen (under ThreadSanitizer this is also the race check).
    void changesDuringAOneToOneRenderEndOnTheNewValues() {
        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        QVERIFY(Window->Zoom().ZoomLevel() == 100);
        LensCombo(*Window)->setCurrentIndex(4);
        WarpBox(*Window)->setValue(60);
        ScaleRow(*Window)->SetValue(12);
        QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);  // the Scale step undone
        LensCombo(*Window)->setCurrentIndex(1);
        QVERIFY(SettleRenders(*Window));
        QVERIFY(ZoomShowsCurrentValues());
    }

    // A load asked for while a render runs is carried out at once, not parked.
    void loadDuringARenderLoads() {
        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        ScaleRow(*Window)->SetValue(5);
        QVERIFY(!Window->RendersSettled());
        Questions.DialogAnswers.push_back(Discard());
        Window->OpenPhoto(Folder.filePath("second.jpg"));
        QCOMPARE(Window->Document().Width(), 1200);
        QVERIFY(Window->windowTitle().endsWith("second.jpg"));
        QVERIFY(SettleRenders(*Window));
    }

    // Process and save while the preview renders: the file is written, with the values on screen.
    void saveDuringARenderSaves() {
        ScaleRow(*Window)->SetValue(-20);
        QVERIFY(!Window->RendersSettled());
        const QString saved = Folder.filePath("during-render.jpg");
        ProcessAndSaveAs(Questions, *Window, saved);
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(StatusLabel(*Window)->text(), QString("Image saved"));
        QVERIFY(SettleRenders(*Window));
    }

    // Batch while the preview renders: the batch dialog opens (and the preview renders once it closes).
    void batchDuringARenderOpens() {
        ScaleRow(*Window)->SetValue(-20);
        QVERIFY(!Window->RendersSettled());
        bool shown = false;
        Questions.DialogAnswers.push_back([&shown](QDialog& dialog) {
            shown = dialog.objectName() == "BatchWindow";
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(BatchButton(*Window), Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
    }

    // The save runs beside the window: the click returns while the file is being written,
    // the window hears input meanwhile, and a value changed then is new work, not saved.
    void aSaveRunsBesideTheWindow() {
        const QString saved = Folder.filePath("beside.tif");
        Questions.FileAnswers.push_back(saved);
        Questions.DialogAnswers.push_back(SaveWith());
        const std::string before = Window->CurrentSavedState();
        QTest::mouseClick(ProcessSaveButton(*Window), Qt::LeftButton);
        QVERIFY(Window->Writing());
        ScaleRow(*Window)->SetValue(-25);
        QVERIFY(SettleWriting(*Window));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(Window->Document().SavedSignature, before);
        QVERIFY(Window->CurrentSavedState() != Window->Document().SavedSignature);
        // The preview catches up with the value once the save is done.
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
    }

    // "Save" in the unsaved-work question saves, then loads what was asked for.
    void saveInTheQuestionThenLoads() {
        ScaleRow(*Window)->SetValue(-20);
        QVERIFY(SettleRenders(*Window));
        const QString saved = Folder.filePath("before-load.jpg");
        Questions.DialogAnswers.push_back(Answer(&UnsavedWorkDialog::SaveButton));
        Questions.FileAnswers.push_back(saved);
        Questions.DialogAnswers.push_back(SaveWith());
        Window->OpenPhoto(Folder.filePath("second.jpg"));
        QVERIFY(SettleWriting(*Window));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(Window->Document().Width(), 1200);
    }
};

QTEST_MAIN(RenderWhileWorkingTest)
#include "RenderWhileWorkingTest.moc"
