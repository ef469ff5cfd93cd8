// Undo and redo on the main window: each kind of change one step, a drag one
// step from press to release, "Default" one step, the keys with a box holding
// the focus, more than a hundred steps, a fresh history for a new photo, and
// the unsaved state following undo after a save.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/panels/FrameRatioChoice.h"
#include "ui/window/ProgramWindows.h"
#include "ui/window/UndoControl.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

// Drags a slider's handle by `by` pixels with the mouse, in several moves.
void DragSlider(QSlider* slider, int by) { Drag(slider, SliderHandleCentre(slider), QPoint(by, 0), 6); }

}  // namespace

class UndoRedoTest : public WindowTest {
    Q_OBJECT

    UndoControl& Undo() const { return *Named<UndoControl>(*Window, QStringLiteral("UndoControl")); }
    EditState Now() const { return Window->CurrentEdit(); }
    std::size_t Steps() const { return Undo().History().Steps(); }

    void Keys(int key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    void PressUndo() { Keys(Qt::Key_Z, Qt::ControlModifier); }
    void PressRedo() { Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    void Change(const QString& what) {
        if (what == "typed value")
            TypeInto(Named<QDoubleSpinBox>(*Window, "DistortionBox"), "3.25");
        else if (what == "arrow click")
            ClickUpArrow(Named<QSpinBox>(*Window, "ScaleBox"));
        else if (what == "slider drag")
            DragSlider(Named<QSlider>(*Window, "ScaleSlider"), 60);
        else if (what == "projection")
            QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        else if (what == "check box")
            QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        else if (what == "lens")
            LensCombo(*Window)->setCurrentIndex(2);
        else if (what == "camera")
            CameraCombo(*Window)->setCurrentIndex((CameraCombo(*Window)->currentIndex() + 1) %
                                                  CameraCombo(*Window)->count());
        else if (what == "focal length")
            FocalBox(*Window)->setValue(FocalBox(*Window)->value() + 3);
        else if (what == "warp drag")
            DragSlider(WarpSlider(*Window), 40);
        else if (what == "frame bar drag")
            Drag(CropBar(*Window, "Left"), QPoint(4, 50), QPoint(60, 0), 6);
        else if (what == "frame ratio")
            Named<FrameRatioChoice>(*Window, QStringLiteral("FrameRatioChoice"))->RatioCombo->setCurrentText("16:9");
        else if (what == "move button")
            QTest::mouseClick(MoveLeftButton(*Window), Qt::LeftButton);
        else if (what == "Default")
            QTest::mouseClick(DefaultsButton(*Window), Qt::LeftButton);
        else
            qFatal("no such change %s", qPrintable(what));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(Folder.filePath("first.jpg"), 900, 600));
        QVERIFY(WriteJpg(Folder.filePath("second.jpg"), 600, 600));
    }

    void init() {
        Window = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Window);
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("first.jpg")));
        QCOMPARE(Steps(), std::size_t{0});
    }

    void cleanup() {
        Window.reset();
        Questions.DialogAnswers.clear();
        Questions.FileAnswers.clear();
    }

    void eachChangeIsOneStep_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("after");
        for (const char* what : {"typed value", "arrow click", "slider drag", "projection", "check box", "lens",
                                 "camera", "focal length", "warp drag", "frame bar drag", "frame ratio", "move button"})
            QTest::newRow(what) << QString::fromLatin1(what) << false;
        // Rendered: the frame the render places belongs to the step.
        QTest::newRow("slider drag, After") << "slider drag" << true;
        QTest::newRow("lens, After") << "lens" << true;
    }

    void eachChangeIsOneStep() {
        QFETCH(QString, what);
        QFETCH(bool, after);
        if (after) QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        // A lens with more than one camera to choose from.
        for (int lens = 0; what == "camera" && CameraCombo(*Window)->count() < 2; ++lens) {
            QVERIFY(lens < LensCombo(*Window)->count());
            LensCombo(*Window)->setCurrentIndex(lens);
        }
        const EditState before = Now();
        const std::size_t steps = Steps();
        Change(what);
        const EditState changed = Now();
        QVERIFY(!SameEdit(before, changed));
        QCOMPARE(Steps(), steps + 1);

        PressUndo();
        QVERIFY(SameEdit(Now(), before));
        PressRedo();
        QVERIFY(SameEdit(Now(), changed));
        PressUndo();
        Keys(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(SameEdit(Now(), changed));
        // Walking the history adds no steps of its own.
        QCOMPARE(Steps(), steps + 1);
    }

    // A frame shaped by hand under "Auto" would be replaced by the next change: the drag
    // turns "Auto" off, and one undo gives back both.
    void draggingABarTurnsAutoOffInTheSameStep() {
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QVERIFY(AutoCropCheck(*Window)->isChecked());
        const EditState before = Now();
        const std::size_t steps = Steps();
        Change("frame bar drag");
        QVERIFY(!AutoCropCheck(*Window)->isChecked());
        QCOMPARE(Steps(), steps + 1);
        QVERIFY(SettleRenders(*Window));
        const CropRect shaped = Window->CurrentFramePart();

        ScaleRow(*Window)->SetValue(-20);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->CurrentFramePart(), shaped);

        PressUndo();
        PressUndo();
        QVERIFY(AutoCropCheck(*Window)->isChecked());
        QVERIFY(SameEdit(Now(), before));
    }

    void defaultIsOneStep() {
        ScaleRow(*Window)->SetValue(12);
        QTest::mouseClick(LinearCheck(*Window), Qt::LeftButton);
        QTest::mouseClick(MoveUpButton(*Window), Qt::LeftButton);
        const EditState changed = Now();
        const std::size_t steps = Steps();
        QCOMPARE(steps, std::size_t{3});
        Change("Default");
        QCOMPARE(Steps(), steps + 1);
        QCOMPARE(ScaleRow(*Window)->Value(), 0.0);
        PressUndo();
        QVERIFY(SameEdit(Now(), changed));
        QCOMPARE(ScaleRow(*Window)->Value(), 12.0);
        QVERIFY(!LinearCheck(*Window)->isChecked());
    }

    // Typing a value is one step however many keys it takes; Enter or leaving
    // the box ends it.
    void typingIsOneStepPerValue() {
        const EditState before = Now();
        auto* box = Named<QDoubleSpinBox>(*Window, "DistortionBox");
        box->setFocus();
        TypeInto(box, "3.25");
        QTest::keyClick(box, Qt::Key_Return);
        const EditState first = Now();
        TypeInto(box, "-1.5");
        Named<QSpinBox>(*Window, "ScaleBox")->setFocus();
        QCOMPARE(Steps(), std::size_t{2});
        PressUndo();
        QVERIFY(SameEdit(Now(), first));
        PressUndo();
        QVERIFY(SameEdit(Now(), before));
    }

    // The boxes undo their own typing with these keys; here they go to the window.
    void keysReachTheWindowFromAFocusedBox() {
        const EditState before = Now();
        auto* box = Named<QSpinBox>(*Window, "ScaleBox");
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        TypeInto(box, "7");
        QCOMPARE(ScaleRow(*Window)->Value(), 7.0);
        PressUndo();
        QVERIFY(SameEdit(Now(), before));
    }

    // Two hundred steps are kept; older ones go first.
    void twoHundredStepsBackAndForth() {
        std::vector<EditState> states{Now()};
        for (int i = 1; i <= 250; ++i) {
            ScaleRow(*Window)->SetValue(i % 2 ? i % 80 : -(i % 80));
            states.push_back(Now());
        }
        QCOMPARE(Steps(), UndoHistory::kCapacity - 1);
        for (int i = 0; i < 200; ++i) PressUndo();
        QVERIFY(SameEdit(Now(), states[50]));
        PressUndo();  // nothing older is kept
        QVERIFY(SameEdit(Now(), states[50]));
        for (int i = 0; i < 120; ++i) PressRedo();
        QVERIFY(SameEdit(Now(), states[170]));
        for (int i = 0; i < 100; ++i) PressRedo();
        QVERIFY(SameEdit(Now(), states[250]));
    }

    void aChangeAfterUndoDropsTheStepsAhead() {
        ScaleRow(*Window)->SetValue(10);
        ScaleRow(*Window)->SetValue(20);
        PressUndo();
        DistortionRow(*Window)->SetValue(2);
        QCOMPARE(Steps(), std::size_t{2});
        PressRedo();
        QCOMPARE(ScaleRow(*Window)->Value(), 10.0);
        QCOMPARE(DistortionRow(*Window)->Value(), 2.0);
    }

    void aNewPhotoStartsAFreshHistory() {
        ScaleRow(*Window)->SetValue(10);
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("second.jpg")));
        QCOMPARE(Steps(), std::size_t{0});
        PressUndo();
        QCOMPARE(ScaleRow(*Window)->Value(), 10.0);
    }

    // Undo after a save leaves the saved state: the work is unsaved again, and
    // closing asks; redo back to the saved state and it is saved work again.
    void undoAfterASaveIsUnsavedWork() {
        ScaleRow(*Window)->SetValue(10);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        ProcessAndSaveAs(Questions, *Window, Folder.filePath("first_kv.jpg"));
        QVERIFY(QFile::exists(Folder.filePath("first_kv.jpg")));
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());
        QApplication::setActiveWindow(Window.get());  // back from the save dialog, as the desktop does
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        PressUndo();
        QVERIFY(Window->Document().SavedSignature != Window->CurrentSavedState());
        PressRedo();
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());
        PressUndo();
        Questions.Asked.clear();
        Questions.DialogAnswers.push_back(Answer(&UnsavedWorkDialog::CancelButton));
        QVERIFY(!Window->close());
        QCOMPARE(Questions.Asked, QStringList{"dialog Kelvaro"});
    }
};

QTEST_MAIN(UndoRedoTest)
#include "UndoRedoTest.moc"
