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
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "TestPhotos.h"
#include "ui/CorrectionRow.h"
#include "ui/PreviewImage.h"
#include "ui/ProgramWindows.h"
#include "ui/UnsavedWorkDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {


}  // namespace

class PreviewRefreshTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;
    QTemporaryDir Folder;

    void ShowAfter() {
        QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
    }
    // "After" clicked, its render still running.
    void StartAfter() { QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton); }
    void ShowBefore() { QTest::mouseClick(BeforeRadio(*Form), Qt::LeftButton); }

    // The preview as a fresh render with the values in force now draws it.
    QImage RenderedAgain() {
        Form->Document().RenderPending = true;
        Form->RefreshPreview();
        if (!SettleRenders(*Form)) return QImage();
        return Form->AfterPicture().copy();
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(Folder.filePath("photo.jpg"), 1200, 800));
    }

    void init() {
        Form = CreateProgramWindows(Questions);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QVERIFY(Form->LoadPhotoFile(Folder.filePath("photo.jpg")));
    }

    void cleanup() { Form.reset(); }

    void afterRendersOnceAndNotAgainWhileNothingChanges() {
        QVERIFY(Form->AfterPicture().isNull());
        ShowAfter();
        QCOMPARE(Form->AfterPicture().size(), Form->BeforePicture().size());
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
        QVERIFY(!Form->Document().RenderPending);
        const qint64 rendered = Form->AfterPicture().cacheKey();

        ShowAfter();
        Form->RefreshPreview();
        QCOMPARE(Form->AfterPicture().cacheKey(), rendered);

        // Back and forth without a change re-shows the stored preview.
        ShowBefore();
        QVERIFY(Form->Document().RenderPending);
        ShowAfter();
        QCOMPARE(Form->AfterPicture().cacheKey(), rendered);
        QVERIFY(!Form->Document().RenderPending);
    }

    void projectionChangedUnderBeforeRendersAtAfter() {
        ShowAfter();
        const qint64 first = Form->AfterPicture().cacheKey();
        ShowBefore();
        QTest::mouseClick(RectilinearRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->AfterPicture().cacheKey(), first);  // "Before" never renders
        QVERIFY(Form->Document().RenderedSignature != Form->CurrentParameterSignature());

        ShowAfter();
        QVERIFY(Form->AfterPicture().cacheKey() != first);
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
        QCOMPARE(Form->AfterPicture(), RenderedAgain());
    }

    // A slider dragged with the mouse while the preview renders: every move is
    // handled at once, each stops the running render and shows a quick pass,
    // and the preview that stays is that of the last position.
    void sliderDraggedDuringARenderEndsAtItsLastValue() {
        ShowAfter();
        auto* slider = Named<QSlider>(*Form, "ScaleSlider");
        const QPoint start = SliderHandleCentre(slider);
        QList<QSize> seen;
        connect(Form.get(), &MainWindow::PreviewShown, this, [&] { seen << Form->AfterPicture().size(); });
        HVRatioRow(*Form)->SetValue(5);
        SendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int dx = 6; dx <= 30; dx += 6) {
            SendMouse(slider, QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        SendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::NoButton);
        QVERIFY(SettleRenders(*Form));

        QVERIFY(slider->value() > 0);
        QCOMPARE(ScaleRow(*Form)->Value(), double(slider->value()));
        QVERIFY2(seen.contains(Form->QuickPassSize()), "no quick pass was shown during the drag");
        QCOMPARE(seen.back(), Form->BeforePicture().size());
        QCOMPARE(Form->AfterPicture().size(), Form->BeforePicture().size());
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
        QCOMPARE(Form->AfterPicture(), RenderedAgain());
    }

    void quickPassIsShownAsLargeAsAFullPreview() {
        ShowAfter();
        const PixelRect full = Form->Document().DisplayRect;
        PixelRect quick;
        connect(Form.get(), &MainWindow::PreviewShown, this, [&] {
            if (Form->AfterPicture().size() == Form->QuickPassSize()) quick = Form->Document().DisplayRect;
        });
        ScaleRow(*Form)->SetValue(10);
        ScaleRow(*Form)->SetValue(20);  // while the render of 10 runs: the quick pass shows 20 at once
        QVERIFY(SettleRenders(*Form));
        // 300 x 200 shown at round(300 x 800 / 300) x round(200 x 800 / 300) = 800 x 533.
        QCOMPARE(Form->PreviewSide(), 800);
        QCOMPARE(quick.Right - quick.Left, 800);
        QCOMPARE(quick.Bottom - quick.Top, 532);  // halves of 533 taken on both sides of the centre
        QCOMPARE(full.Right - full.Left, 800);
        QCOMPARE(full.Bottom - full.Top, 534);
    }

    // "Before" chosen while "After" renders: the photo stays on the screen.
    void beforeChosenDuringARenderShowsThePhoto() {
        QTest::mouseClick(GridButton(*Form), Qt::LeftButton);
        StartAfter();
        QTest::mouseClick(BeforeRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
        QVERIFY(BeforeRadio(*Form)->isChecked());
        QVERIFY(!ProcessSaveButton(*Form)->isEnabled());
        QVERIFY(Form->Document().RenderPending);
        // The canvas is what "Before" with the grid shows when nothing else runs.
        const QImage shown = PreviewCanvas(*Form)->Canvas.copy();
        ShowBefore();
        QCOMPARE(PreviewCanvas(*Form)->Canvas, shown);
    }

    // "Load image" while "After" renders loads at once; the render of the old photo is dropped.
    void loadPressedDuringARenderLoadsAtOnce() {
        QVERIFY(WriteJpg(Folder.filePath("second.jpg"), 900, 900));
        Questions.FileAnswers.push_back(Folder.filePath("second.jpg"));
        StartAfter();
        QVERIFY(!Form->RendersSettled());
        // The frame "After" places is no unsaved work: nothing is asked.
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);
        QCOMPARE(Form->BeforePicture().size(), QSize(800, 800));
        QVERIFY(BeforeRadio(*Form)->isChecked());
        QVERIFY(SettleRenders(*Form));
        QVERIFY(Form->AfterPicture().isNull());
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
        QTest::mouseClick(FitCornersCheck(*Form), Qt::LeftButton);  // unchecked
        QTest::mouseClick(RectilinearRadio(*Form), Qt::LeftButton);
        QTest::mouseClick(Form->findChild<QRadioButton*>(projection), Qt::LeftButton);
        QCOMPARE(LinearCheck(*Form)->isEnabled(), enabled);
        QCOMPARE(FitCornersCheck(*Form)->isEnabled(), enabled);
        QVERIFY(LinearCheck(*Form)->isChecked());
        QVERIFY(!FitCornersCheck(*Form)->isChecked());
    }

    void processButtonsNeedAfter() {
        ShowAfter();
        QVERIFY(ProcessSaveButton(*Form)->isEnabled());
        QVERIFY(BatchButton(*Form)->isEnabled());
        ShowBefore();
        QVERIFY(!ProcessSaveButton(*Form)->isEnabled());
        QVERIFY(!BatchButton(*Form)->isEnabled());
    }

    void blockedRefreshDrawsNothing() {
        ShowAfter();
        const qint64 rendered = Form->AfterPicture().cacheKey();
        const QImage canvas = PreviewCanvas(*Form)->Canvas.copy();
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        MainWindowInternals::Activity(*Form) = WindowActivity::Saving;  // as while a save runs
        ScaleRow(*Form)->SetValue(30);
        QTest::mouseClick(RectilinearRadio(*Form), Qt::LeftButton);
        QCOMPARE(refreshes.count(), 0);
        QCOMPARE(Form->AfterPicture().cacheKey(), rendered);
        QCOMPARE(PreviewCanvas(*Form)->Canvas, canvas);
    }

    void autoFramePlacedOverTheCoveredPicture() {
        ScaleRow(*Form)->SetValue(-40);  // shrinks the picture well inside the output
        ShowAfter();
        const PixelRect shown = Form->Document().DisplayRect;
        QVERIFY(CropBar(*Form, "Left")->width() > shown.Left + 20);
        QVERIFY(CropBar(*Form, "Right")->x() < PreviewCanvas(*Form)->x() + shown.Right - 20);
        QVERIFY(CropBar(*Form, "Top")->height() > shown.Top + 20);
        QVERIFY(CropBar(*Form, "Bottom")->y() < PreviewCanvas(*Form)->y() + shown.Bottom - 20);
        QCOMPARE(CropBar(*Form, "Bottom")->y() + CropBar(*Form, "Bottom")->height(), Form->height());
        QCOMPARE(CropBar(*Form, "Right")->x() + CropBar(*Form, "Right")->width(), PreviewCanvas(*Form)->width());
    }
};

QTEST_MAIN(PreviewRefreshTest)
#include "PreviewRefreshTest.moc"
