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
#include "ui/ProgramWindows.h"
#include "ui/TFormOptions.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

// Opens the options through the main window's button, changes the grid and
// answers with the given button; returns the dialog's modal result.
int ChangeGridAndAnswer(ScriptedQuestions& questions, TForm1& form, int grid, bool ok) {
    int result = mrNone;
    questions.DialogAnswers.push_back([&](QDialog& dialog) {
        auto& options = static_cast<TFormOptions&>(dialog);
        options.SpinGrid->setValue(grid);
        QTest::mouseClick(ok ? options.BitBtn1 : options.BitBtn2, Qt::LeftButton);
        result = options.result();
        return result;
    });
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    return result;
}

}  // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<TForm1> Form;
    TFormOptions* Options = nullptr;

private slots:
    void init() {
        Form = CreateProgramWindows(Questions);
        Options = Form->FormOptions;
    }
    void cleanup() { Form.reset(); }

    void startValues() {
        QCOMPARE(Options->SpinGrid->value(), 20);
        QCOMPARE(Options->SpinGrid->minimum(), 3);
        QCOMPARE(Options->SpinGrid->maximum(), 100);
        QVERIFY(Options->Check1v1->isChecked() && Options->Check3v2->isChecked() && Options->Check4v3->isChecked());
        QVERIFY(!Options->Check16v9->isChecked() && !Options->Check7v5->isChecked() && !Options->Check5v4->isChecked());
        QCOMPARE(Options->QualityTrack->value(), 90);
        QCOMPARE(Options->QualitySpin->value(), 90);
        QCOMPARE(Options->QualitySpin->minimum(), 80);
        QVERIFY(Options->RadioOriginal->isChecked());
        QVERIFY(Options->RadioLZW->isChecked());
        QVERIFY(Options->RadioFast->isChecked());
        QVERIFY(!Options->Record.CarriesMagic());
    }

    void cancelBringsBackTheStoredGrid() {
        QCOMPARE(ChangeGridAndAnswer(Questions, *Form, 30, true), mrOk);
        QCOMPARE(ChangeGridAndAnswer(Questions, *Form, 50, false), mrCancel);
        QCOMPARE(Options->SpinGrid->value(), 30);
        QVERIFY(Options->isHidden());
    }

    void cancelWithoutAStoredRecordKeepsTheEdits() {
        QCOMPARE(ChangeGridAndAnswer(Questions, *Form, 50, false), mrCancel);
        QCOMPARE(Options->SpinGrid->value(), 50);
        QVERIFY(!Options->Record.CarriesMagic());
    }

    void escapeAnswersLikeCancel() {
        Options->CollectSettings();
        Options->show();
        Options->SpinGrid->setValue(77);
        QTest::keyClick(Options, Qt::Key_Escape);
        QCOMPARE(Options->result(), mrCancel);
        QCOMPARE(Options->SpinGrid->value(), 20);
    }

    void okRebuildsTheRecordFromControlsAndMainWindow() {
        auto& b = Options->Record.Bytes;
        std::fill(b.begin(), b.end(), std::uint8_t{0xAB});  // stale bytes everywhere
        Form->ComboBox1->setCurrentIndex(15);
        Form->ComboBox2->setCurrentIndex(7);
        Form->FocalEdit->setValue(1000);
        Form->SpinWarp->setValue(-1);
        Options->Check3v2->setChecked(false);
        Options->Check5v4->setChecked(true);
        Options->Radio16->setChecked(true);
        Options->RadioNone->setChecked(true);
        Options->RadioSlow->setChecked(true);
        Options->QualityTrack->setValue(95);

        QCOMPARE(ChangeGridAndAnswer(Questions, *Form, 42, true), mrOk);

        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 6), QByteArray("KV1010"));
        const std::pair<std::size_t, int> expected[] = {
            {SettingsOffset::Ratio1v1, 1}, {SettingsOffset::Ratio3v2, 0},  {SettingsOffset::Ratio4v3, 1},
            {SettingsOffset::Ratio16v9, 0}, {SettingsOffset::Ratio5v4, 1}, {SettingsOffset::Ratio7v5, 0},
            {SettingsOffset::GridLines, 42}, {SettingsOffset::JpgQuality, 95}, {SettingsOffset::TiffBits, 16},
            {SettingsOffset::TiffCompression, 1}, {SettingsOffset::PreviewInterpolation, 1},
            {SettingsOffset::Lens, 15}, {SettingsOffset::Camera, 7},
            {SettingsOffset::FocalLength, 0xE8}, {SettingsOffset::FocalLength + 1, 0x03},
            {SettingsOffset::Warp, 0xFF},
            {6, 0}, {20, 0}, {105, 0}, {499, 0},  // the rest of the option area is cleared
            {500, 0xAB}, {1023, 0xAB},            // the carried area is not touched
        };
        for (auto [offset, value] : expected)
            QVERIFY2(b[offset] == value, qPrintable(QString("byte %1 is %2").arg(offset).arg(b[offset])));
        QCOMPARE(Options->Record.StoredFocalLength(), 1000);
    }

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
        QTest::newRow("quality 50 held at 80") << int(SettingsOffset::JpgQuality) << 50 << 20 << 80;
        QTest::newRow("quality 95") << int(SettingsOffset::JpgQuality) << 95 << 20 << 95;
        QTest::newRow("quality 101 ignored") << int(SettingsOffset::JpgQuality) << 101 << 20 << 90;
    }

    void applySettingsTakesOnlyValuesInRange() {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(int, grid);
        QFETCH(int, quality);
        Options->Record.ClearOptionArea();
        auto& b = Options->Record.Bytes;
        b[SettingsOffset::GridLines] = 20;
        b[SettingsOffset::JpgQuality] = 90;
        b[offset] = static_cast<std::uint8_t>(value);
        Options->ApplySettings();
        QCOMPARE(Options->SpinGrid->value(), grid);
        QCOMPARE(Options->QualitySpin->value(), quality);
        QCOMPARE(Options->QualityTrack->value(), quality);
    }

    void applySettingsSetsEachChoiceGroup_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("interpolation");
        QTest::addColumn<QString>("checked");  // the buttons expected checked, in order
        QTest::newRow("8, LZW, fast") << 8 << 0 << 0 << "8 LZW fast";
        QTest::newRow("16, none, bicubic") << 16 << 1 << 1 << "16 None slow";
        QTest::newRow("as original") << 0 << 0 << 0 << "original LZW fast";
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
        b[SettingsOffset::Ratio16v9] = 1;
        Options->ApplySettings();

        QStringList seen;
        const std::pair<QRadioButton*, const char*> buttons[] = {
            {Options->Radio8, "8"},      {Options->Radio16, "16"},     {Options->RadioOriginal, "original"},
            {Options->RadioLZW, "LZW"},  {Options->RadioNone, "None"}, {Options->RadioFast, "fast"},
            {Options->RadioSlow, "slow"}};
        for (auto [button, name] : buttons)
            if (button->isChecked()) seen << name;
        QCOMPARE(seen.join(' '), checked);
        QVERIFY(Options->Check16v9->isChecked());
        QVERIFY(!Options->Check1v1->isChecked());  // a ratio byte of 0 unchecks
    }

    void recordWithoutMagicChangesNothing() {
        Options->Record.Bytes[SettingsOffset::GridLines] = 50;
        Options->Record.Bytes[SettingsOffset::TiffBits] = 8;
        Options->ApplySettings();
        QCOMPARE(Options->SpinGrid->value(), 20);
        QVERIFY(Options->RadioOriginal->isChecked());
    }

    void qualityTrackAndSpinFollowEachOther() {
        Options->QualityTrack->setValue(95);
        QCOMPARE(Options->QualitySpin->value(), 95);
        Options->QualitySpin->setValue(82);
        QCOMPARE(Options->QualityTrack->value(), 82);
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
