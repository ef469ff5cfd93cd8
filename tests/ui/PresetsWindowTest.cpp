// The windows' presets: saved from the correction on screen, applied as one
// undo step, renamed, deleted and tied to a lens through the real widgets;
// and a preset saved here gives kelvaro-cli the window's own result, byte for
// byte.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "WrittenFiles.h"
#include "presets/PresetFolder.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Each test starts with an empty preset folder, named in KELVARO_PRESETS_DIR before the windows
// open, so the window sees only the presets the test saves; the helpers drive the preset menu and
// the preset list the way a user would.
class PresetsWindowTest : public WindowTest {
    Q_OBJECT

    QString Presets() const { return PathOf("presets"); }

    // Index 0 of this list is the "No preset" entry, which is why it counts 1 when nothing is
    // saved and why Choose requires an index above 0.
    QComboBox* PresetList() const { return Named<QComboBox>(*Window, "PresetCombo"); }

    // Emits aboutToShow first, as opening the menu would, so entries that depend on the current
    // state are in place before the search; the action is matched by its exact text and must be
    // enabled.
    void Trigger(const QString& actionText) {
        auto* menu = Named<QMenu>(*Window, "PresetMenu");
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == actionText) {
                QVERIFY2(action->isEnabled(), qPrintable(actionText));
                action->trigger();
                return;
            }
        // Reached only when no action's text matched, so a renamed or missing entry fails here
        // rather than silently doing nothing.
        QFAIL(qPrintable("no action " + actionText));
    }

    // The name is queued as the answer to the text question the save action asks, so it has to be
    // pushed before Trigger runs.
    void SaveAs(const QString& name) {
        Questions.TextAnswers.push_back(name);
        Trigger("Save current as...");
    }

    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's pick, so the
    // signal is emitted by hand to make the window apply the preset.
    void Choose(const QString& name) {
        const int at = PresetList()->findText(name);
        QVERIFY2(at > 0, qPrintable(name));
        PresetList()->setCurrentIndex(at);
        emit PresetList()->activated(at);
    }

    // Loads the photo and then clicks "After", so the corrected view is the one on screen.
    void OpenAfter(const QString& path) {
        QVERIFY(Window->LoadPhotoFile(path));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() {
        QVERIFY(RenewFolder());  // each test starts with no presets saved
        // Set before OpenProgramWindows, so the window looks for presets in this test's own
        // folder.
        qputenv("KELVARO_PRESETS_DIR", QFile::encodeName(Presets()));
        // Cleared so that first() and last() refer to questions asked during this test only.
        Questions.Asked.clear();
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
    }

    void cleanup() { Window.reset(); }

    void savedPresetComesBackAsOneUndoStep() {
        QVERIFY(WriteJpg(PathOf("photo.jpg"), 600, 400));
        OpenAfter(PathOf("photo.jpg"));
        ScaleRow(*Window)->SetValue(-12);
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        LensCombo(*Window)->setCurrentIndex(4);
        // Captured before saving, so the signature of exactly these values can be compared after
        // the preset is applied.
        const Corrections saved = Window->CurrentCorrections();
        SaveAs("room 12");
        QVERIFY(QFile::exists(Presets() + "/room 12.preset"));
        QCOMPARE(PresetList()->currentText(), QString("room 12"));

        // Defaults and a different lens move the values away from the preset; the check below
        // ensures that applying it is a real change.
        QTest::mouseClick(DefaultsButton(*Window), Qt::LeftButton);
        LensCombo(*Window)->setCurrentIndex(1);
        const std::string before = Window->CurrentParameterSignature();
        QVERIFY(before != ParameterSignature(saved));
        Choose("room 12");
        QCOMPARE(Window->CurrentParameterSignature(), ParameterSignature(saved));
        QVERIFY(SettleRenders(*Window));
        // The settled render matches the preset too, not only the controls.
        QCOMPARE(Window->Document().RenderedSignature, ParameterSignature(saved));
        QCOMPARE(StatusLabel(*Window)->text(), QString("Preset applied: room 12"));
        // A single Ctrl+Z returns everything to its state before the preset, lens included, which
        // shows the preset was applied as one undo step.
        QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Window->CurrentParameterSignature(), before);
        // The word spoke of the preset's edit: gone with it, the line as the load left it.
        QCOMPARE(StatusLabel(*Window)->text(), QString("600 x 400, 8 bits"));
    }

    void renameDeleteAndBadNames() {
        SaveAs("first");
        // The answer for the rename question, queued before the action that asks it.
        Questions.TextAnswers.push_back("second");
        Trigger("Rename...");
        // Only the new name remains in the folder, so the rename leaves no copy under the old
        // name.
        QCOMPARE(ListPresets(Presets().toStdString()), std::vector<std::string>{"second"});
        QCOMPARE(PresetList()->currentText(), QString("second"));

        // From the presets folder, "../outside" would lead one folder up, to
        // PathOf("outside.preset"); the save is refused with a message and nothing appears there.
        SaveAs("../outside");
        QVERIFY(Questions.Asked.last().startsWith("message The preset was not saved."));
        QVERIFY(!QFile::exists(PathOf("outside.preset")));

        // Deleting asks first; "Cancel" keeps the preset.
        const QByteArray kept = FileBytes(Presets() + "/second.preset");
        Trigger("Delete");
        QCOMPARE(Questions.Asked.last(), QString("confirm Delete: Delete the preset \"second\"?"));
        QCOMPARE(ListPresets(Presets().toStdString()), std::vector<std::string>{"second"});
        // Queued only now, so the first Delete had no true answer and kept the preset.
        Questions.ConfirmAnswers.push_back(true);
        Trigger("Delete");
        QVERIFY(ListPresets(Presets().toStdString()).empty());
        QCOMPARE(PresetList()->count(), 1);  // "No preset" alone
        QVERIFY(StatusLabel(*Window)->text().startsWith("Preset deleted: second"));

        // "Undo delete" writes it back as it was, and is then spent.
        Trigger("Undo delete of \"second\"");
        // The bytes are compared with those kept before the delete, so the restored file is the
        // deleted one, not a fresh save.
        QCOMPARE(FileBytes(Presets() + "/second.preset"), kept);
        QCOMPARE(PresetList()->currentText(), QString("second"));
        QVERIFY(!Window->findChild<QAction*>("UndoDeletePreset")->isEnabled());
    }

    // Tied to a lens, a preset applies whenever that lens is chosen.
    void aPresetForTheLensAppliesWhenItIsChosen() {
        // Index 6 in the lens list is lens 7, as the UseForLens check below bears out.
        LensCombo(*Window)->setCurrentIndex(6);
        ScaleRow(*Window)->SetValue(25);
        SaveAs("for lens 7");
        // Acts on the preset that is current, which SaveAs has just made "for lens 7".
        Trigger("Use for this lens");
        QVERIFY(ReadNamedPreset(Presets().toStdString(), "for lens 7").Value.UseForLens == 7);

        // The lens is changed before Defaults so that the 0 comes from Defaults; choosing index 6
        // again must then bring back 25 and show the preset's name.
        LensCombo(*Window)->setCurrentIndex(2);
        QTest::mouseClick(DefaultsButton(*Window), Qt::LeftButton);
        QCOMPARE(ScaleRow(*Window)->Value(), 0.0);
        LensCombo(*Window)->setCurrentIndex(6);
        QCOMPARE(ScaleRow(*Window)->Value(), 25.0);
        QCOMPARE(PresetList()->currentText(), QString("for lens 7"));
    }

    // The window's save of a cropped photo and kelvaro-cli with the preset saved
    // from that window: the same file.
    void kelvaroCliWithTheWindowsPresetWritesTheWindowsResult() {
        QVERIFY(WriteJpg(PathOf("photo.jpg"), 900, 600));
        OpenAfter(PathOf("photo.jpg"));
        // The click leaves the frame where the drags below place it instead of where the automatic
        // crop would put it.
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        LensCombo(*Window)->setCurrentIndex(14);
        PerspectiveVRow(*Window)->SetValue(3.5);
        DistortionRow(*Window)->SetValue(2.2);
        // The left and top bars are dragged inward, so the frame really cuts the picture.
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(90, 0));
        Drag(CropBar(*Window, "Top"), QPoint(100, 4), QPoint(0, 40));
        SaveAs("shoot");

        const QString windowResult = PathOf("window.jpg");
        ProcessAndSaveAs(Questions, *Window, windowResult,
                         [](SaveChoicesDialog& save) { save.CroppedAreaRadio->setChecked(true); });
        const QString cliResult = PathOf("cli.jpg");
        QProcess cli;
        // KELVARO_CLI is a string literal supplied at build time with the program's path.
        cli.start(QStringLiteral(KELVARO_CLI), {"--preset", "shoot", PathOf("photo.jpg"), "-o", cliResult});
        QVERIFY(cli.waitForFinished(120000));
        // On failure, the tool's error output becomes the failure message.
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        const QByteArray fromWindow = FileBytes(windowResult);
        QVERIFY(!fromWindow.isEmpty());
        // The width must match and be under 900 before the byte comparison, so equal bytes cannot
        // come from two uncropped files.
        QCOMPARE(ReadBack(cliResult).Width, ReadBack(windowResult).Width);
        QVERIFY(ReadBack(windowResult).Width < 900);  // the frame really cuts
        QVERIFY(FileBytes(cliResult) == fromWindow);
    }
};

QTEST_MAIN(PresetsWindowTest)
#include "PresetsWindowTest.moc"
