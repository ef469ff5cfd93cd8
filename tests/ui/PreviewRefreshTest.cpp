// The refresh cycle on a loaded photo: "After" renders only when something
// changed, "Before" never renders, input during a render restarts it until
// the preview shows the last values, and the enabled states follow the choices.

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "WrittenFiles.h"
#include "TestPhotos.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/UnsavedWorkDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {


}  // namespace

class PreviewRefreshTest : public WindowTest {
    Q_OBJECT


    void ShowAfter() {
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
    }
    // "After" clicked, its render still running.
    void StartAfter() { QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton); }
    void ShowBefore() { QTest::mouseClick(BeforeRadio(*Window), Qt::LeftButton); }

    // The preview as a fresh render with the values in force now draws it.
    QImage RenderedAgain() {
        Window->Document().RenderPending = true;
        Window->RefreshPreview();
        if (!SettleRenders(*Window)) return QImage();
        return Window->AfterPicture().copy();
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(Folder.filePath("photo.jpg"), 1200, 800));
    }

    void init() {
        Window = CreateProgramWindows(Questions);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
    }

    void cleanup() { Window.reset(); }

    void afterRendersOnceAndNotAgainWhileNothingChanges() {
        QVERIFY(Window->AfterPicture().isNull());
        ShowAfter();
        QCOMPARE(Window->AfterPicture().size(), Window->BeforePicture().size());
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        QVERIFY(!Window->Document().RenderPending);
        const qint64 rendered = Window->AfterPicture().cacheKey();

        ShowAfter();
        Window->RefreshPreview();
        QCOMPARE(Window->AfterPicture().cacheKey(), rendered);

        // Back and forth without a change re-shows the stored preview.
        ShowBefore();
        QVERIFY(Window->Document().RenderPending);
        ShowAfter();
        QCOMPARE(Window->AfterPicture().cacheKey(), rendered);
        QVERIFY(!Window->Document().RenderPending);
    }

    void projectionChangedUnderBeforeRendersAtAfter() {
        ShowAfter();
        const qint64 first = Window->AfterPicture().cacheKey();
        ShowBefore();
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->AfterPicture().cacheKey(), first);  // "Before" never renders
        QVERIFY(Window->Document().RenderedSignature != Window->CurrentParameterSignature());

        ShowAfter();
        QVERIFY(Window->AfterPicture().cacheKey() != first);
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        QCOMPARE(Window->AfterPicture(), RenderedAgain());
    }

    // A slider dragged with the mouse while the preview renders: every move is
    // handled at once, each stops the running render and shows a quick pass,
    // and the preview that stays is that of the last position.
    void sliderDraggedDuringARenderEndsAtItsLastValue() {
        ShowAfter();
        auto* slider = Named<QSlider>(*Window, "ScaleSlider");
        const QPoint start = SliderHandleCentre(slider);
        QList<QSize> seen;
        connect(Window.get(), &MainWindow::PreviewShown, this, [&] { seen << Window->AfterPicture().size(); });
        HVRatioRow(*Window)->SetValue(5);
        SendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int dx = 6; dx <= 30; dx += 6) {
            SendMouse(slider, QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        SendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::NoButton);
        QVERIFY(SettleRenders(*Window));

        QVERIFY(slider->value() > 0);
        QCOMPARE(ScaleRow(*Window)->Value(), double(slider->value()));
        QVERIFY2(seen.contains(Window->QuickPassSize()), "no quick pass was shown during the drag");
        QCOMPARE(seen.back(), Window->BeforePicture().size());
        QCOMPARE(Window->AfterPicture().size(), Window->BeforePicture().size());
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        QCOMPARE(Window->AfterPicture(), RenderedAgain());
    }

    void quickPassIsShownAsLargeAsAFullPreview() {
        ShowAfter();
        const PixelRect full = Window->Document().DisplayRect;
        PixelRect quick;
        connect(Window.get(), &MainWindow::PreviewShown, this, [&] {
            if (Window->AfterPicture().size() == Window->QuickPassSize()) quick = Window->Document().DisplayRect;
        });
        ScaleRow(*Window)->SetValue(10);
        ScaleRow(*Window)->SetValue(20);  // while the render of 10 runs: the quick pass shows 20 at once
        QVERIFY(SettleRenders(*Window));
        // 300 x 200 shown at round(300 x 800 / 300) x round(200 x 800 / 300) = 800 x 533.
        QCOMPARE(Window->PreviewSide(), 800);
        QCOMPARE(quick.Right - quick.Left, 800);
        QCOMPARE(quick.Bottom - quick.Top, 532);  // halves of 533 taken on both sides of the centre
        QCOMPARE(full.Right - full.Left, 800);
        QCOMPARE(full.Bottom - full.Top, 534);
    }

    // "Before" chosen while "After" renders: the photo stays on the screen.
    void beforeChosenDuringARenderShowsThePhoto() {
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        StartAfter();
        QTest::mouseClick(BeforeRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QVERIFY(BeforeRadio(*Window)->isChecked());
        QVERIFY(Window->Document().RenderPending);
        // The preview area is what "Before" with the grid shows when nothing else runs.
        const QImage shown = PreviewArea(*Window)->Painted();
        ShowBefore();
        QCOMPARE(PreviewArea(*Window)->Painted(), shown);
    }

    // "Load image" while "After" renders loads at once; the render of the old photo is dropped.
    void loadPressedDuringARenderLoadsAtOnce() {
        QVERIFY(WriteJpg(Folder.filePath("second.jpg"), 900, 900));
        Questions.FileAnswers.push_back(Folder.filePath("second.jpg"));
        StartAfter();
        QVERIFY(!Window->RendersSettled());
        // The frame "After" places is no unsaved work: nothing is asked.
        QTest::mouseClick(LoadButton(*Window), Qt::LeftButton);
        QCOMPARE(Window->BeforePicture().size(), QSize(800, 800));
        QVERIFY(BeforeRadio(*Window)->isChecked());
        QVERIFY(SettleRenders(*Window));
        QVERIFY(Window->AfterPicture().isNull());
    }

    void cylindricalOptionsFollowTheProjection_data() {
        QTest::addColumn<QString>("projection");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no change") << "NoChangeRadio" << false;
        QTest::newRow("rectilinear") << "RectilinearRadio" << false;
        QTest::newRow("cylindrical H") << "CylindricalHRadio" << true;
        QTest::newRow("cylindrical V") << "CylindricalVRadio" << true;
    }

    void cylindricalOptionsFollowTheProjection() {
        QFETCH(QString, projection);
        QFETCH(bool, enabled);
        QTest::mouseClick(FitCornersCheck(*Window), Qt::LeftButton);  // unchecked
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        QTest::mouseClick(Window->findChild<QRadioButton*>(projection), Qt::LeftButton);
        QCOMPARE(LinearCheck(*Window)->isEnabled(), enabled);
        QCOMPARE(FitCornersCheck(*Window)->isEnabled(), enabled);
        QVERIFY(LinearCheck(*Window)->isChecked());
        QVERIFY(!FitCornersCheck(*Window)->isChecked());
    }

    // "Before" is only a look: saved from it, before any "After" was rendered, the file
    // is the one "After" saves, its automatic frame included.
    void processButtonsWorkFromEitherView() {
        QVERIFY(BeforeRadio(*Window)->isChecked());
        QVERIFY(ProcessSaveButton(*Window)->isEnabled());
        QVERIFY(BatchButton(*Window)->isEnabled());
        ScaleRow(*Window)->SetValue(-20);
        Window->UseExifTool("");
        ProcessAndSaveAs(Questions, *Window, Folder.filePath("from-before.jpg"));
        ShowAfter();
        ProcessAndSaveAs(Questions, *Window, Folder.filePath("from-after.jpg"));
        QCOMPARE(FileBytes(Folder.filePath("from-before.jpg")), FileBytes(Folder.filePath("from-after.jpg")));
    }

    void blockedRefreshDrawsNothing() {
        ShowAfter();
        const qint64 rendered = Window->AfterPicture().cacheKey();
        const QImage painted = PreviewArea(*Window)->Painted();
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        MainWindowInternals::Activity(*Window) = WindowActivity::Saving;  // as while a save runs
        ScaleRow(*Window)->SetValue(30);
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        QCOMPARE(refreshes.count(), 0);
        QCOMPARE(Window->AfterPicture().cacheKey(), rendered);
        QCOMPARE(PreviewArea(*Window)->Painted(), painted);
    }

    void autoFramePlacedOverTheCoveredPicture() {
        ScaleRow(*Window)->SetValue(-40);  // shrinks the picture well inside the output
        ShowAfter();
        const PixelRect shown = Window->Document().DisplayRect;
        QVERIFY(CropBar(*Window, "Left").Geometry.width() > shown.Left + 20);
        QVERIFY(CropBar(*Window, "Right").Geometry.x() < PreviewArea(*Window)->x() + shown.Right - 20);
        QVERIFY(CropBar(*Window, "Top").Geometry.height() > shown.Top + 20);
        QVERIFY(CropBar(*Window, "Bottom").Geometry.y() < PreviewArea(*Window)->y() + shown.Bottom - 20);
        QCOMPARE(CropBar(*Window, "Bottom").Geometry.y() + CropBar(*Window, "Bottom").Geometry.height(),
                 Window->height());
        QCOMPARE(CropBar(*Window, "Right").Geometry.x() + CropBar(*Window, "Right").Geometry.width(),
                 PreviewArea(*Window)->width());
    }
};

QTEST_MAIN(PreviewRefreshTest)
#include "PreviewRefreshTest.moc"
