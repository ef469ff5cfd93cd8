// The options dialog: start values, OK and Cancel over the settings record,
// and which record byte drives which control.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowControls.h"
#include "WindowTest.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/OptionsDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

// Opens the options through the main window's button, changes the grid and
// answers with the given button; returns the dialog's modal result.
DialogAnswer ChangeGridAndAnswer(ScriptedQuestions& questions, MainWindow& window, int grid, bool ok) {
    // Stays None when no dialog takes the scripted answer, so a test comparing against Confirmed
    // or Cancelled fails rather than passing on a stale value.
    DialogAnswer result = DialogAnswer::None;
    // The lambda captures result, grid and ok by reference, so the dialog must take this answer
    // during the click below, while this function is still running.
    questions.DialogAnswers.push_back([&](QDialog& dialog) {
        auto& options = static_cast<OptionsDialog&>(dialog);
        options.GridSpacingBox->setValue(grid);
        QTest::mouseClick(ok ? options.OkButton : options.CancelButton, Qt::LeftButton);
        // Read after the click, so it holds whatever OK or Cancel has already stored.
        result = options.Answered();
        return static_cast<int>(result);
    });
    // Opening the options runs the queued answer; by the time the click returns, result is set.
    QTest::mouseClick(OptionsButton(window), Qt::LeftButton);
    return result;
}

}  // namespace

// Each test gets fresh program windows in init, and Options points at their options dialog, so no
// record or control value carries over from an earlier test.
class OptionsDialogTest : public WindowTest {
    Q_OBJECT

    OptionsDialog* Options = nullptr;

private slots:
    // The main window is never shown, so no settings file is read: the dialog starts
    // from its own values.
    void init() {
        // A new window per test means the record starts without its magic, which the start values
        // and the cancel tests depend on.
        Window = CreateProgramWindows(Questions);
        Options = OptionsWindow(*Window);
    }
    void cleanup() { Window.reset(); }

    // The grid spacing range 3 to 100 and the quality minimum of 50 are the same bounds that
    // ApplySettings enforces when reading a record.
    void startValues() {
        QCOMPARE(Options->GridSpacingBox->value(), 20);
        QCOMPARE(Options->GridSpacingBox->minimum(), 3);
        QCOMPARE(Options->GridSpacingBox->maximum(), 100);
        QVERIFY(Options->Ratio1x1Check->isChecked() && Options->Ratio3x2Check->isChecked() &&
                Options->Ratio4x3Check->isChecked());
        QVERIFY(!Options->Ratio16x9Check->isChecked() && !Options->Ratio7x5Check->isChecked() &&
                !Options->Ratio5x4Check->isChecked());
        QCOMPARE(Options->QualitySlider->value(), 90);
        QCOMPARE(Options->QualityBox->value(), 90);
        QCOMPARE(Options->QualityBox->minimum(), 50);
        QCOMPARE(Options->QualitySlider->minimum(), 50);  // one range, as the save dialog has
        QVERIFY(Options->AsOriginalRadio->isChecked());
        QVERIFY(Options->LzwRadio->isChecked());
        QVERIFY(Options->NearestRadio->isChecked());
        // Nothing has been confirmed yet, so the record holds no stored settings.
        QVERIFY(!Options->Record.CarriesMagic());
    }

    // The first OK stores 30. The second run edits the grid to 50 and cancels, and Cancel
    // reapplies the stored record, so the box returns to 30 and the dialog hides.
    void cancelBringsBackTheStoredGrid() {
        QCOMPARE(ChangeGridAndAnswer(Questions, *Window, 30, true), DialogAnswer::Confirmed);
        QCOMPARE(ChangeGridAndAnswer(Questions, *Window, 50, false), DialogAnswer::Cancelled);
        QCOMPARE(Options->GridSpacingBox->value(), 30);
        QVERIFY(Options->isHidden());
    }

    // With no OK before it, the record lacks its magic, so Cancel has nothing to restore and the
    // edited 50 remains.
    void cancelWithoutAStoredRecordKeepsTheEdits() {
        QCOMPARE(ChangeGridAndAnswer(Questions, *Window, 50, false), DialogAnswer::Cancelled);
        QCOMPARE(Options->GridSpacingBox->value(), 50);
        QVERIFY(!Options->Record.CarriesMagic());
    }

    void escapeAnswersLikeCancel() {
        // Collecting the controls first gives Cancel a stored record holding the start grid of 20,
        // which Escape then brings back.
        Options->CollectSettings();
        Options->show();
        Options->GridSpacingBox->setValue(77);
        QTest::keyClick(Options, Qt::Key_Escape);
        QCOMPARE(Options->Answered(), DialogAnswer::Cancelled);
        QCOMPARE(Options->GridSpacingBox->value(), 20);
    }

    void okRebuildsTheRecordFromControlsAndMainWindow() {
        auto& b = Options->Record.Bytes;
        std::fill(b.begin(), b.end(), std::uint8_t{0xAB});  // stale bytes everywhere
        // These controls belong to the main window, yet OK writes them into the record too.
        LensCombo(*Window)->setCurrentIndex(15);
        CameraCombo(*Window)->setCurrentIndex(7);
        // 1000 does not fit in one byte. It is stored low byte first as 0xE8, 0x03, because 3 *
        // 256 + 232 = 1000.
        FocalBox(*Window)->setValue(1000);
        // A warp of -1 lands in its byte as 0xFF, its two's-complement form.
        WarpBox(*Window)->setValue(-1);
        Options->Ratio3x2Check->setChecked(false);
        Options->Ratio5x4Check->setChecked(true);
        Options->Bits16Radio->setChecked(true);
        Options->NoCompressionRadio->setChecked(true);
        Options->BicubicRadio->setChecked(true);
        Options->QualitySlider->setValue(95);

        // A grid value of 42 is set in the dialog just before OK, so it appears at the GridLines
        // offset.
        QCOMPARE(ChangeGridAndAnswer(Questions, *Window, 42, true), DialogAnswer::Confirmed);

        // The record's first six bytes hold the header text that CarriesMagic looks for.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 6), QByteArray("KV1010"));
        // Checkboxes are written as 1 or 0. No compression and bicubic are each written as 1,
        // against 0 for LZW and nearest.
        const std::pair<std::size_t, int> expected[] = {
            {SettingsOffset::Ratio1v1, 1},
            {SettingsOffset::Ratio3v2, 0},
            {SettingsOffset::Ratio4v3, 1},
            {SettingsOffset::Ratio16v9, 0},
            {SettingsOffset::Ratio5v4, 1},
            {SettingsOffset::Ratio7v5, 0},
            {SettingsOffset::GridLines, 42},
            {SettingsOffset::JpgQuality, 95},
            {SettingsOffset::TiffBits, 16},
            {SettingsOffset::TiffCompression, 1},
            {SettingsOffset::PreviewInterpolation, 1},
            {SettingsOffset::Lens, 15},
            {SettingsOffset::Camera, 7},
            {SettingsOffset::FocalLength, 0xE8},
            {SettingsOffset::FocalLength + 1, 0x03},
            {SettingsOffset::Warp, 0xFF},
            {6, 0},
            {20, 0},
            {105, 0},
            {499, 0},  // the rest of the option area is cleared
            {500, 0xAB},
            {1023, 0xAB},  // the carried area is not touched
        };
        // On a failure the message names the offset and the byte actually found there.
        for (auto [offset, value] : expected)
            QVERIFY2(b[offset] == value, qPrintable(QString("byte %1 is %2").arg(offset).arg(b[offset])));
        // StoredFocalLength rebuilds the value from the two bytes: 0xE8 + 0x03 * 256 = 1000.
        QCOMPARE(Options->Record.StoredFocalLength(), 1000);
    }

    // Each row overwrites one byte of a record that otherwise holds grid 20 and quality 90. A
    // value outside the control's range is skipped, so that control keeps 20 or 90. Both ends, 3
    // and 100 for the grid and 50 for quality, are accepted.
    void applySettingsTakesOnlyValuesInRange_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("quality");
        QTest::newRow("grid 2 ignored") << int(SettingsOffset::GridLines) << 2 << 20 << 90;
        QTest::newRow("grid 3") << int(SettingsOffset::GridLines) << 3 << 3 << 90;
        QTest::newRow("grid 100") << int(SettingsOffset::GridLines) << 100 << 100 << 90;
        QTest::newRow("grid 101 ignored") << int(SettingsOffset::GridLines) << 101 << 20 << 90;
        QTest::newRow("quality 49 ignored") << int(SettingsOffset::JpgQuality) << 49 << 20 << 90;
        QTest::newRow("quality 50") << int(SettingsOffset::JpgQuality) << 50 << 20 << 50;
        QTest::newRow("quality 95") << int(SettingsOffset::JpgQuality) << 95 << 20 << 95;
        QTest::newRow("quality 101 ignored") << int(SettingsOffset::JpgQuality) << 101 << 20 << 90;
    }

    void applySettingsTakesOnlyValuesInRange() {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(int, grid);
        QFETCH(int, quality);
        // ApplySettings does act on this cleared record, unlike in
        // recordWithoutMagicChangesNothing.
        Options->Record.ClearOptionArea();
        auto& b = Options->Record.Bytes;
        // These baselines match the start values, so a skipped byte reads back as 20 or 90.
        b[SettingsOffset::GridLines] = 20;
        b[SettingsOffset::JpgQuality] = 90;
        b[offset] = static_cast<std::uint8_t>(value);
        Options->ApplySettings();
        QCOMPARE(Options->GridSpacingBox->value(), grid);
        QCOMPARE(Options->QualityBox->value(), quality);
        // The slider is checked alongside the box because the two are kept in step.
        QCOMPARE(Options->QualitySlider->value(), quality);
    }

    // Bits 8, 16 and 0 select 8, 16 and "as original". Compression 0 is LZW and 1 is none.
    // Interpolation 0 is nearest ("fast") and 1 is bicubic ("slow").
    void applySettingsSetsEachChoiceGroup_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("interpolation");
        QTest::addColumn<QString>("checked");  // the buttons expected checked, in order
        QTest::newRow("8, LZW, fast") << 8 << 0 << 0 << "8 LZW fast";
        QTest::newRow("16, none, bicubic") << 16 << 1 << 1 << "16 None slow";
        QTest::newRow("as original") << 0 << 0 << 0 << "original LZW fast";
        // An unknown value leaves every button of its group unchecked rather than keeping the
        // default choice.
        QTest::newRow("unknown values check nothing") << 24 << 7 << 9 << "";
    }

    void applySettingsSetsEachChoiceGroup() {
        QFETCH(int, bits);
        QFETCH(int, compression);
        QFETCH(int, interpolation);
        QFETCH(QString, checked);
        Options->Record.ClearOptionArea();
        auto& b = Options->Record.Bytes;
        b[SettingsOffset::TiffBits] = static_cast<std::uint8_t>(bits);
        b[SettingsOffset::TiffCompression] = static_cast<std::uint8_t>(compression);
        b[SettingsOffset::PreviewInterpolation] = static_cast<std::uint8_t>(interpolation);
        // This is the only ratio byte set; the others stay 0 after the clear.
        b[SettingsOffset::Ratio16v9] = 1;
        Options->ApplySettings();

        QStringList seen;
        // This order matches the order of the names in the expected strings.
        const std::pair<QRadioButton*, const char*> buttons[] = {{Options->Bits8Radio, "8"},
                                                                 {Options->Bits16Radio, "16"},
                                                                 {Options->AsOriginalRadio, "original"},
                                                                 {Options->LzwRadio, "LZW"},
                                                                 {Options->NoCompressionRadio, "None"},
                                                                 {Options->NearestRadio, "fast"},
                                                                 {Options->BicubicRadio, "slow"}};
        for (auto [button, name] : buttons)
            if (button->isChecked()) seen << name;
        QCOMPARE(seen.join(' '), checked);
        QVERIFY(Options->Ratio16x9Check->isChecked());
        QVERIFY(!Options->Ratio1x1Check->isChecked());  // a ratio byte of 0 unchecks
    }

    // The bytes are written into a record that never received its magic, so ApplySettings ignores
    // them and the start values stay.
    void recordWithoutMagicChangesNothing() {
        Options->Record.Bytes[SettingsOffset::GridLines] = 50;
        Options->Record.Bytes[SettingsOffset::TiffBits] = 8;
        Options->ApplySettings();
        QCOMPARE(Options->GridSpacingBox->value(), 20);
        QVERIFY(Options->AsOriginalRadio->isChecked());
    }

    // Changing either control moves the other to the same value.
    void qualityTrackAndSpinFollowEachOther() {
        Options->QualitySlider->setValue(95);
        QCOMPARE(Options->QualityBox->value(), 95);
        Options->QualityBox->setValue(82);
        QCOMPARE(Options->QualitySlider->value(), 82);
    }
};

// The moc include is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
