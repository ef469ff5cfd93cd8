// Working through a shoot in the window: the folder's next and previous photo by key
// and button, with the corrections kept or started afresh and the view kept; the
// unsaved-work question before moving on; copy and paste of the corrections, with or
// without the lens and frame, as one undo step.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "ScriptedQuestions.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "session/UndoHistory.h"
#include "ui/batch/BatchDialog.h"
#include "ui/dialogs/SaveChoicesDialog.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/panels/FrameRatioChoice.h"
#include "ui/panels/ShootPanel.h"
#include "ui/window/ProgramWindows.h"
#include "ui/window/UndoControl.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class ShootTest : public WindowTest {
    Q_OBJECT

    ShootPanel& Shoot() const { return *Named<ShootPanel>(*Window, QStringLiteral("ShootPanel")); }
    const UndoHistory& History() const { return Named<UndoControl>(*Window, QStringLiteral("UndoControl"))->History(); }
    QString Shown() const { return QFileInfo(Window->Document().Path).fileName(); }

    // The window's keys reach it while it is the active window, as after a question it is again.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(Window.get());
        QTest::keyClick(Window.get(), static_cast<Qt::Key>(key), modifiers);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        for (const char* name : {"a.jpg", "B.JPG", "c.jpeg"}) QVERIFY(WriteJpg(PathOf(name), 360, 240));
        QVERIFY(WriteTiff48(PathOf("d.tif"), 240, 360));
        QVERIFY(QDir(Folder.path()).mkdir("sub"));
        QVERIFY(WriteJpg(PathOf("sub/e.jpg"), 300, 200));
        QFile text(PathOf("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
    }

    void init() {
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
        Questions.Asked.clear();
    }

    void cleanup() {
        Window.reset();
        QVERIFY(Questions.DialogAnswers.empty());
    }

    // In the folder's order (letter case ignored), JPG and TIFF alike, its sub-folders
    // not; past either end the photo stays and the status line says why.
    void pageKeysWalkTheFolder() {
        QVERIFY(!Shoot().NextButton->isEnabled());
        QVERIFY(Window->LoadPhotoFile(PathOf("a.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QStringList walked{Shown()};
        for (int i = 0; i < 4; ++i) {
            Key(Qt::Key_PageDown);
            walked << Shown();
            QVERIFY(AfterRadio(*Window)->isChecked());  // the view stays as chosen
        }
        QCOMPARE(walked, QStringList({"a.jpg", "B.JPG", "c.jpeg", "d.tif", "d.tif"}));
        QCOMPARE(StatusLabel(*Window)->text(), QString("The last photo of the folder"));
        QTest::mouseClick(Shoot().PreviousButton, Qt::LeftButton);
        QCOMPARE(Shown(), QString("c.jpeg"));
        QTest::mouseClick(BeforeRadio(*Window), Qt::LeftButton);
        Key(Qt::Key_PageUp);
        Key(Qt::Key_PageUp);
        Key(Qt::Key_PageUp);
        QCOMPARE(Shown(), QString("a.jpg"));
        QVERIFY(BeforeRadio(*Window)->isChecked());
        QCOMPARE(StatusLabel(*Window)->text(), QString("The first photo of the folder"));
        QVERIFY(Questions.Asked.isEmpty());
    }

    // Kept, the next photo starts from the corrections on screen; reset, from the
    // defaults. Either way it starts unchanged: moving on again asks nothing, while
    // work of its own is asked about, and "Cancel" stays.
    void correctionsKeptOrResetAndTheQuestionFirst_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("reset") << false;
    }

    void correctionsKeptOrResetAndTheQuestionFirst() {
        QFETCH(bool, keep);
        QVERIFY(Window->LoadPhotoFile(PathOf("a.jpg")));
        Shoot().KeepCorrectionsCheck->setChecked(keep);
        ScaleRow(*Window)->SetValue(12);
        Questions.DialogAnswers.push_back(Discard());
        Key(Qt::Key_PageDown);
        QCOMPARE(Questions.Asked, QStringList{"dialog Kelvaro"});
        QCOMPARE(Shown(), QString("B.JPG"));
        QCOMPARE(Window->CurrentCorrections().Scale, keep ? 12 : 0);

        Questions.Asked.clear();
        Key(Qt::Key_PageDown);
        QVERIFY(Questions.Asked.isEmpty());
        QCOMPARE(Shown(), QString("c.jpeg"));

        ScaleRow(*Window)->SetValue(5);
        Questions.DialogAnswers.push_back(Answer(&UnsavedWorkDialog::CancelButton));
        Key(Qt::Key_PageUp);
        QCOMPARE(Questions.Asked, QStringList{"dialog Kelvaro"});
        QCOMPARE(Shown(), QString("c.jpeg"));
        QCOMPARE(Window->CurrentCorrections().Scale, 5);
    }

    // The corrections go over as one step that undo takes back whole; the lens and a
    // hand-made frame only with "With lens and frame", the frame then on the same share
    // of the other photo.
    void pasteIsOneStep_data() {
        QTest::addColumn<bool>("lensAndFrame");
        QTest::newRow("corrections") << false;
        QTest::newRow("with lens and frame") << true;
    }

    void pasteIsOneStep() {
        QFETCH(bool, lensAndFrame);
        QVERIFY(Window->LoadPhotoFile(PathOf("a.jpg")));
        QVERIFY(!Shoot().PasteButton->isEnabled());  // nothing copied yet
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);  // the frame as the user drags it
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        ScaleRow(*Window)->SetValue(-8);
        FinalRotationRow(*Window)->SetValue(3.5);
        LensCombo(*Window)->setCurrentIndex(4);
        QVERIFY(SettleRenders(*Window));
        Drag(CropBar(*Window, "Left"), QPoint(4, 50), QPoint(60, 0), 6);
        const Corrections copied = Window->CurrentCorrections();
        const FrameFractions copiedFrame =
            FrameOf(Window->CurrentFramePart(), Window->Document().Width(), Window->Document().Height());
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(StatusLabel(*Window)->text(), QString("Corrections copied"));

        Shoot().KeepCorrectionsCheck->setChecked(false);
        Questions.DialogAnswers.push_back(Discard());
        Key(Qt::Key_PageDown);
        QCOMPARE(Shown(), QString("B.JPG"));
        QVERIFY(SettleRenders(*Window));
        Shoot().WithLensAndFrame->setChecked(lensAndFrame);
        const EditState before = Window->CurrentEdit();
        const std::size_t steps = History().Steps();
        Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(SettleRenders(*Window));

        const Corrections pasted = Window->CurrentCorrections();
        QCOMPARE(pasted.Scale, -8);
        QCOMPARE(pasted.RotationFinal, 3.5);
        QVERIFY(pasted.Projection == ProjectionKind::Rectilinear);
        QCOMPARE(pasted.LensPosition, lensAndFrame ? 4 : before.Values.LensPosition);
        QCOMPARE(pasted.AutoCrop, lensAndFrame ? copied.AutoCrop : before.Values.AutoCrop);
        if (lensAndFrame) {
            const FrameFractions frame =
                FrameOf(Window->CurrentFramePart(), Window->Document().Width(), Window->Document().Height());
            QVERIFY2(std::abs(frame.Left - copiedFrame.Left) < 0.01, qPrintable(QString::number(frame.Left)));
        }
        QCOMPARE(History().Steps(), steps + 1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(SameEdit(Window->CurrentEdit(), before));
    }

    // A photographer's run through a shoot of twenty photos: the first corrected and copied,
    // each next one pasted on, a 3:2 frame, then the batch over the folder. Nothing but the
    // questions (unsaved work, the save's choices, the batch itself) stops the work.
    void aShootOfTwentyAsksOnlyQuestions() {
        QTemporaryDir shoot;
        QVERIFY(shoot.isValid());
        for (int i = 1; i <= 20; ++i)
            QVERIFY(WriteJpg(shoot.filePath(QString("DSC_%1.JPG").arg(i, 4, 10, QChar('0'))), 300, 200));
        QVERIFY(Window->LoadPhotoFile(shoot.filePath("DSC_0001.JPG")));
        Shoot().KeepCorrectionsCheck->setChecked(false);  // each photo starts afresh, then takes the paste
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        ScaleRow(*Window)->SetValue(-6);
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        for (int i = 2; i <= 20; ++i) {
            Questions.DialogAnswers.push_back(Discard());
            Key(Qt::Key_PageDown);
            Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(Shown(), QString("DSC_0020.JPG"));
        QCOMPARE(Window->CurrentCorrections().Scale, -6);
        Named<FrameRatioChoice>(*Window, QStringLiteral("FrameRatioChoice"))->RatioCombo->setCurrentText("3:2");
        QVERIFY(SettleRenders(*Window));

        QString summary;
        Questions.DialogAnswers.push_back([&](QDialog& dialog) {
            auto& batch = static_cast<BatchDialog&>(dialog);
            batch.CopyMetadataCheck->setChecked(false);
            Questions.DialogAnswers.push_front(SaveWith());
            QTest::mouseClick(batch.StartButton, Qt::LeftButton);
            WaitUntil([&batch] { return !batch.Running(); });
            summary = batch.StatusLabel->text();
            QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
            return batch.result();
        });
        Key(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(summary, QString("Batch done: 20 written, 0 skipped, 0 failed."));
        QCOMPARE(QDir(shoot.filePath("Kelvaro")).entryList(QDir::Files).size(), 20);
        QVERIFY2(Questions.Asked.filter(QRegularExpression("^(message|confirm)")).isEmpty(),
                 qPrintable(Questions.Asked.join('|')));
    }
};

QTEST_MAIN(ShootTest)
#include "ShootTest.moc"
