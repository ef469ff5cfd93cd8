// The unsaved-work question on loading another photo and on closing the
// window, each of its answers, and when it is not asked at all.

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "WrittenFiles.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Each test starts from a window with first.jpg loaded, no settings file and no earlier
// first_kv.jpg. `Questions.Asked` records, in order, each question the window asked. `FileAnswers`
// and `DialogAnswers` are the scripted replies, queued in the order the window will ask for them.
class UnsavedWorkTest : public WindowTest {
    Q_OBJECT


    QString Dat() const { return PathOf("kelvaro.dat"); }

    // Queues the path as the reply to the open-file question, then waits until nothing is being
    // written. When "Save" answers the unsaved-work question, the write runs beside the window and
    // the load only follows once it ends, so checks made before the wait would see the old photo.
    void Load(const QString& name) {
        Questions.FileAnswers.push_back(PathOf(name));
        QTest::mouseClick(LoadButton(*Window), Qt::LeftButton);
        QVERIFY(SettleWriting(*Window));  // "Save" in the question loads once the file is written
    }

private slots:
    // The C locale keeps number text independent of the machine. The two photos differ in size, so
    // a successful load is visible in the picture.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(PathOf("first.jpg"), 600, 400));
        QVERIFY(WriteJpg(PathOf("second.jpg"), 500, 500));
    }

    // Removing the settings file and the output lets each test check their existence from scratch.
    // `Asked` is cleared after the first load, so counts cover only the test's own steps.
    void init() {
        QFile::remove(Dat());
        QFile::remove(PathOf("first_kv.jpg"));
        Window = OpenProgramWindows(Questions, Dat());
        QVERIFY(Window);
        QVERIFY(Window->LoadPhotoFile(PathOf("first.jpg")));
        Questions.Asked.clear();
    }

    // An answer left in `DialogAnswers` means the window never asked a question the test expected,
    // and this check fails. File answers are cleared instead, because a cancelled load leaves its
    // path unused.
    void cleanup() {
        Window.reset();
        QVERIFY(Questions.DialogAnswers.empty());
        Questions.FileAnswers.clear();
    }

    // With nothing changed, the one question asked is the open-file one. Closing adds none, yet
    // still writes the settings file at its fixed size.
    void nothingChangedAsksNothing() {
        Load("second.jpg");
        QCOMPARE(Questions.Asked.size(), 1);
        QCOMPARE(Window->BeforePicture().size(), QSize(800, 800));
        QVERIFY(Window->close());
        QCOMPARE(Questions.Asked.size(), 1);
        QCOMPARE(FileBytes(Dat()).size(), 1024);
    }

    // Looking is not work: "After" places the frame over the covered area by
    // itself, the grid and "Before" change nothing of the result.
    void onlyLookingAsksNothing() {
        // Taken before "After" is chosen, to show below that the bars do move while the saved
        // state stays equal.
        const QList<int> loaded = BarThicknesses(*Window);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(AfterRadio(*Window)->isChecked());
        QVERIFY(SettleRenders(*Window));
        QVERIFY(BarThicknesses(*Window) != loaded);
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QTest::mouseClick(BeforeRadio(*Window), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        // Equal signatures mean the bar move caused by "After", the grid and "Before" are not
        // counted as work.
        QCOMPARE(Window->CurrentSavedState(), Window->Document().SavedSignature);
        Load("second.jpg");
        QCOMPARE(Questions.Asked.size(), 1);
        // The single question is the file dialog's, so the unsaved-work question was skipped.
        QVERIFY(Questions.Asked.first().startsWith("open "));

        // A value the user changes, even on "After", still counts.
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        // The test ends without loading or closing, so no unsaved-work question is asked, and
        // cleanup finds no queued dialog answer.
        ScaleRow(*Window)->SetValue(10);
        QVERIFY(Window->CurrentSavedState() != Window->Document().SavedSignature);
    }

    // A window made without any photo: closing asks nothing but still writes the full settings
    // file.
    void closingWithoutAPhotoAsksNothing() {
        auto empty = CreateProgramWindows(Questions);
        empty->UseSettingsFile(Dat());
        empty->show();
        QVERIFY(empty->close());
        QVERIFY(Questions.Asked.isEmpty());
        QCOMPARE(FileBytes(Dat()).size(), 1024);
    }

    // A changed correction or a moved frame bar are both unsaved work.
    void loadingAsksAndFollowsTheAnswer_data() {
        // One column gives the reply to the unsaved-work question. Another says whether the work
        // is a frame-bar drag instead of a scale change. The last two give the expected questions,
        // in order, and the file expected in the title.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("moveFrame");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("shown");
        const QString first = PathOf("first.jpg");
        const QString second = PathOf("second.jpg");
        // "Cancel" stops at the question: the file dialog never opens and first.jpg stays shown.
        QTest::newRow("Cancel") << "Cancel" << false << QStringList{"dialog Kelvaro"} << first;
        QTest::newRow("Discard") << "Discard" << true
                                 << QStringList{"dialog Kelvaro",
                                                "open " + QStringLiteral("JPG and TIFF images (*.jpg *.jpeg "
                                                                         "*.tif *.tiff *.JPG *.JPEG *.TIF "
                                                                         "*.TIFF)")}
                                 << second;
        // "Save" writes the result, then loads what was asked for.
        QTest::newRow("Save") << "Save" << false
                              << QStringList{"dialog Kelvaro", "save " + PathOf("first_kv.jpg"),
                                             "dialog Process and save image",
                                             "open " + QStringLiteral("JPG and TIFF images (*.jpg *.jpeg "
                                                                      "*.tif *.tiff *.JPG *.JPEG *.TIF "
                                                                      "*.TIFF)")}
                              << second;
    }

    // Rows share one script. Only the kind of work and the queued replies differ.
    void loadingAsksAndFollowsTheAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, moveFrame);
        QFETCH(QStringList, asked);
        QFETCH(QString, shown);
        // The "Discard" row drags the left bar, and the others change the scale, so both kinds of
        // work are shown to trigger the question.
        if (moveFrame)
            Drag(CropBar(*Window, "Left"), QPoint(4, 50), QPoint(30, 0));
        else
            ScaleRow(*Window)->SetValue(10);
        // Maps the row's text to the dialog button that the scripted click presses.
        Questions.DialogAnswers.push_back(answer == "Save"      ? Answer(&UnsavedWorkDialog::SaveButton)
                                          : answer == "Discard" ? Answer(&UnsavedWorkDialog::DiscardButton)
                                                                : Answer(&UnsavedWorkDialog::CancelButton));
        // "Save" also asks for the output name and then the save choices, so their replies are
        // queued behind the button reply, in the order the window asks.
        if (answer == "Save") {
            Questions.FileAnswers.push_back(PathOf("first_kv.jpg"));
            Questions.DialogAnswers.push_back(SaveWith());
        }
        // With "Cancel" the queued second.jpg is never taken; cleanup drops it.
        Load("second.jpg");
        QCOMPARE(Questions.Asked, asked);
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + shown);
        // The output exists only after "Save", because init removed any earlier one.
        QCOMPARE(QFile::exists(PathOf("first_kv.jpg")), answer == "Save");
        // The photo loaded last has no unsaved work.
        if (answer != "Cancel") QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());
    }

    // The question is made once and asked again: whichever button answered it
    // last time, Enter means "Save" and Escape "Cancel" the next time it opens.
    void keysAnswerTheSameEveryTime() {
        // Sends the key to whatever holds focus in the dialog, or to the dialog itself when
        // nothing does. It then returns the dialog's result as the scripted answer.
        const auto press = [](Qt::Key key) {
            return [key](QDialog& dialog) {
                QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
                return dialog.result();
            };
        };
        // The first round is answered by the Discard button, so the key rounds that follow run
        // after a different button answered last.
        ScaleRow(*Window)->SetValue(10);
        Questions.DialogAnswers.push_back(Discard());
        Load("second.jpg");
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("second.jpg"));

        ScaleRow(*Window)->SetValue(20);
        // Return counts as "Save", so the name question and the save choices follow, answered by
        // the replies queued next.
        Questions.DialogAnswers.push_back(press(Qt::Key_Return));
        Questions.DialogAnswers.push_back(SaveWith());
        Questions.FileAnswers.push_back(PathOf("second_kv.jpg"));
        Questions.Asked.clear();
        Load("first.jpg");
        // Only the first two questions are compared: the unsaved-work question, then the save
        // name.
        QCOMPARE(Questions.Asked.mid(0, 2), (QStringList{"dialog Kelvaro", "save " + PathOf("second_kv.jpg")}));
        QVERIFY(QFile::exists(PathOf("second_kv.jpg")));
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("first.jpg"));  // and then loaded
        // Drops any file reply left over before the Escape round.
        Questions.FileAnswers.clear();

        ScaleRow(*Window)->SetValue(30);
        Questions.DialogAnswers.push_back(press(Qt::Key_Escape));
        Questions.Asked.clear();
        // Escape cancels, so only the unsaved-work question is asked and first.jpg stays shown.
        Load("first.jpg");
        QCOMPARE(Questions.Asked, QStringList{"dialog Kelvaro"});
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("first.jpg"));
        // init removes only first_kv.jpg, so this output is removed here.
        QFile::remove(PathOf("second_kv.jpg"));
    }

    // "saveDialogCancelled" rows queue no reply for the save name or the choices, and such a row
    // expects the window to stay open.
    void closingAsksAndFollowsTheAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saveDialogCancelled");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Cancel") << "Cancel" << false << false;
        QTest::newRow("Discard") << "Discard" << false << true;
        QTest::newRow("Save") << "Save" << false << true;
        QTest::newRow("Save, then the save dialog cancelled") << "Save" << true << false;
    }

    // "Save" while "Before" is shown renders "After" first. The window closes
    // only once the file is written, and the settings are written whenever it closes.
    void closingAsksAndFollowsTheAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, saveDialogCancelled);
        QFETCH(bool, closes);
        // Two changes of different kinds make the work. "Before" is still shown, so "Save" has to
        // render "After" before writing.
        ScaleRow(*Window)->SetValue(-15);
        LensCombo(*Window)->setCurrentIndex(2);
        QVERIFY(BeforeRadio(*Window)->isChecked());
        Questions.DialogAnswers.push_back(answer == "Save"      ? Answer(&UnsavedWorkDialog::SaveButton)
                                          : answer == "Discard" ? Answer(&UnsavedWorkDialog::DiscardButton)
                                                                : Answer(&UnsavedWorkDialog::CancelButton));
        if (answer == "Save" && !saveDialogCancelled) {
            Questions.FileAnswers.push_back(PathOf("first_kv.jpg"));
            Questions.DialogAnswers.push_back(SaveWith());
        }

        // "Save" closes once the file is written beside the window.
        Window->close();
        QVERIFY(SettleWriting(*Window));
        QCOMPARE(Window->isVisible(), !closes);
        QCOMPARE(Questions.Asked.first(), QString("dialog Kelvaro"));
        QCOMPARE(QFile::exists(PathOf("first_kv.jpg")), answer == "Save" && !saveDialogCancelled);
        // The settings file exists only when the window really closed, since init removed it.
        QCOMPARE(QFile::exists(Dat()), closes);
        if (closes) QCOMPARE(quint8(FileBytes(Dat())[100]), quint8(2));
        // Any "Save" reply switches to "After", even when the save dialog is then cancelled. The
        // settled render must match the current parameters.
        if (answer == "Save") {
            QVERIFY(AfterRadio(*Window)->isChecked());
            QVERIFY(SettleRenders(*Window));
            QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        }
    }
};

// Runs every private slot in turn, wrapping each with `init` and `cleanup`, and runs the
// data-driven tests once per row.
QTEST_MAIN(UnsavedWorkTest)
#include "UnsavedWorkTest.moc"
