// kelvaro.dat byte for byte: what the first show takes from it, what closing
// writes, files that are not applied, the bytes from 500 on that only pass
// through, where the file lives (and the one an older copy left beside the
// program), and a file that cannot be written.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>

#include "WindowControls.h"
#include "WindowTest.h"
#include "WrittenFiles.h"
#include "ui/window/ProgramWindows.h"
#include "ui/settings/SettingsFile.h"
#include "ui/dialogs/OptionsDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

using Bytes = std::map<int, int>;

// A record with the magic, the options' own start values, and the given bytes.
QByteArray MakeRecord(const Bytes& bytes, bool magic = true, int size = 1024) {
    // Starts as 1024 zero bytes. The start values are written first and `bytes` second, so a given
    // byte overrides a start value. Offsets at or past `size` are dropped, so a 1023-byte record
    // still gets offset 30. Values go through char, so 300 & 0xFF is stored as 44.
    QByteArray record(size, '\0');
    if (magic) record.replace(0, 6, "KV1010");
    const Bytes starts{{10, 1}, {11, 1}, {12, 1}, {30, 20}, {31, 90}};
    for (const Bytes* values : {&starts, &bytes})
        for (auto [offset, value] : *values)
            if (offset < size) record[offset] = static_cast<char>(value);
    return record;
}

// Joins every checked bit-depth radio, so "16" means exactly one choice, "none" means no radio is
// checked, and a comma-joined result would mean more than one is.
QString BitsChecked(const OptionsDialog* options) {
    QStringList checked;
    if (options->Bits8Radio->isChecked()) checked << "8";
    if (options->Bits16Radio->isChecked()) checked << "16";
    if (options->AsOriginalRadio->isChecked()) checked << "original";
    return checked.isEmpty() ? "none" : checked.join(',');
}

}  // namespace

// The tests start and close the program themselves, some more than once, so each keeps
// its windows rather than Window.
class SettingsFileTest : public WindowTest {
    Q_OBJECT

    QString Dat() const { return PathOf("kelvaro.dat"); }

    // Truncate keeps a longer earlier file from leaving its tail behind. QVERIFY and QCOMPARE here
    // return only from this helper.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    void WriteDat(const QByteArray& bytes) { WriteFile(Dat(), bytes); }

    // The settings path is set before the first show, because that show is what reads the file.
    std::unique_ptr<MainWindow> Start() {
        auto window = CreateProgramWindows(Questions);
        window->UseSettingsFile(Dat());
        window->show();
        return window;
    }

    // The options dialog opened from the window, changed, and closed with OK.
    void ChangeOptions(MainWindow& window, std::function<void(OptionsDialog&)> change) {
        // The answer must be queued before the click: Ask takes the front answer, and with none
        // left it returns Cancelled without touching the dialog. After the OK click, result()
        // carries the dialog's own accepted result.
        Questions.DialogAnswers.push_back([change](QDialog& dialog) {
            auto& options = static_cast<OptionsDialog&>(dialog);
            change(options);
            QTest::mouseClick(options.OkButton, Qt::LeftButton);
            return options.result();
        });
        QTest::mouseClick(OptionsButton(window), Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
    }

    // Both files go so that each test starts with no stored settings.
    void init() {
        QFile::remove(Dat());
        QFile::remove(PathOf("kelvaro.ini"));
        Questions.Asked.clear();
    }

    // The lengths sit on either side of 1024, plus no bytes at all.
    void fileOfAnotherLengthIsIgnoredWhole_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("1023 bytes") << 1023;
        QTest::newRow("1025 bytes") << 1025;
        QTest::newRow("empty") << 0;
    }

    // The record asks for grid 50, lens 2 and focal 44. Every value seen here is the control's
    // default instead, showing that no byte of a wrong-length file is used.
    void fileOfAnotherLengthIsIgnoredWhole() {
        QFETCH(int, size);
        WriteDat(MakeRecord({{30, 50}, {100, 2}, {102, 44}}, true, size));
        auto window = Start();
        QCOMPARE(OptionsWindow(*window)->GridSpacingBox->value(), 20);
        QCOMPARE(LensCombo(*window)->currentIndex(), 0);
        QCOMPARE(FocalBox(*window)->value(), 5);  // focal 0 raised to the box's minimum
        QVERIFY(!OptionsWindow(*window)->Record.CarriesMagic());
    }

    // Without the magic no option is applied, but lens, camera and focal length are.
    void recordWithoutMagicRestoresOnlyTheLensChoices() {
        // Focal length is little-endian in bytes 102–103: 300 = 0x012C is stored as 44 then 1.
        // Bytes 30 (grid) and 50 are options, so they are ignored without the magic: grid stays 20
        // and Nearest stays checked.
        WriteDat(MakeRecord({{30, 50}, {50, 1}, {100, 2}, {101, 3}, {102, 300 & 0xFF}, {103, 300 >> 8}}, false));
        auto window = Start();
        QCOMPARE(OptionsWindow(*window)->GridSpacingBox->value(), 20);
        QVERIFY(OptionsWindow(*window)->NearestRadio->isChecked());
        QCOMPARE(LensCombo(*window)->currentIndex(), 2);
        QCOMPARE(CameraCombo(*window)->currentIndex(), 3);
        QCOMPARE(FocalBox(*window)->value(), 300);

        // Cancel in the options puts back nothing either.
        Questions.DialogAnswers.push_back([](QDialog& dialog) {
            // Shows that after Cancel the dialog's box still reads the 50 typed before cancelling.
            auto& options = static_cast<OptionsDialog&>(dialog);
            options.GridSpacingBox->setValue(50);
            QTest::mouseClick(options.CancelButton, Qt::LeftButton);
            return options.result();
        });
        QTest::mouseClick(OptionsButton(*window), Qt::LeftButton);
        QCOMPARE(OptionsWindow(*window)->GridSpacingBox->value(), 50);
    }

    // Each row writes `value` at `offset`, then gives the expected grid box, quality box, quality
    // slider, checked bit radios, and the LZW and no-compression radios. Untouched rows show the
    // start values: grid 20, quality 90, bits byte 0 showing "original", compression byte 0
    // showing LZW.
    void bytesOutOfRangeLeaveTheirControls_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("track");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<bool>("lzw");
        QTest::addColumn<bool>("none");
        // Grid 2 and 101 leave the default 20 while grid 3 is applied, so 3 is the lowest grid
        // taken and the highest lies below 101.
        QTest::newRow("grid 2") << 30 << 2 << 20 << 90 << 90 << "original" << true << false;
        QTest::newRow("grid 101") << 30 << 101 << 20 << 90 << 90 << "original" << true << false;
        QTest::newRow("grid 3") << 30 << 3 << 3 << 90 << 90 << "original" << true << false;
        QTest::newRow("quality 49") << 31 << 49 << 20 << 90 << 90 << "original" << true << false;
        QTest::newRow("quality 101") << 31 << 101 << 20 << 90 << 90 << "original" << true << false;
        // 50 passes the test; the controls' own lower limit is 80.
        QTest::newRow("quality 50") << 31 << 50 << 20 << 50 << 50 << "original" << true << false;
        // An unknown bit depth such as 24 leaves every bits radio unchecked rather than falling
        // back to "original".
        QTest::newRow("bits 24") << 40 << 24 << 20 << 90 << 90 << "none" << true << false;
        QTest::newRow("bits 16") << 40 << 16 << 20 << 90 << 90 << "16" << true << false;
        // An unknown compression value unchecks LZW without checking no compression; only value 1
        // selects no compression.
        QTest::newRow("compression 7") << 41 << 7 << 20 << 90 << 90 << "original" << false << false;
        QTest::newRow("compression none") << 41 << 1 << 20 << 90 << 90 << "original" << false << true;
    }

    // QTEST compares each value with the column of that name in the current row.
    void bytesOutOfRangeLeaveTheirControls() {
        QFETCH(int, offset);
        QFETCH(int, value);
        WriteDat(MakeRecord({{offset, value}}));
        auto window = Start();
        const OptionsDialog* options = OptionsWindow(*window);
        QTEST(options->GridSpacingBox->value(), "grid");
        QTEST(options->QualityBox->value(), "quality");
        QTEST(options->QualitySlider->value(), "track");
        QTEST(BitsChecked(options), "bits");
        QTEST(options->LzwRadio->isChecked(), "lzw");
        QTEST(options->NoCompressionRadio->isChecked(), "none");
    }

    // Options take effect after OK; closing writes them with lens, camera and
    // focal length; the warp is written but never read back.
    void optionsAndLensChoicesSurviveARestart() {
        {
            auto window = Start();
            LensCombo(*window)->setCurrentIndex(2);
            FocalBox(*window)->setValue(1000);
            CameraCombo(*window)->setCurrentIndex(4);
            // -1 is written as 0xFF in byte 104, but a restart shows 0, because that byte is never
            // read.
            WarpBox(*window)->setValue(-1);
            ChangeOptions(*window, [](OptionsDialog& options) {
                options.GridSpacingBox->setValue(50);
                options.Ratio16x9Check->setChecked(true);
                options.Ratio1x1Check->setChecked(false);
                options.QualitySlider->setValue(95);
                options.Bits16Radio->setChecked(true);
                options.NoCompressionRadio->setChecked(true);
                options.BicubicRadio->setChecked(true);
                options.DetectLensCheck->setChecked(false);  // kept beside the file, not in it
            });
            QVERIFY(window->close());
        }
        const QByteArray file = FileBytes(Dat());
        QCOMPARE(file.size(), 1024);
        QCOMPARE(file.left(6), QByteArray("KV1010"));
        // After this OK, offset 10 holds 0 and offsets 11–13 hold 1, where the start record had 1
        // at offsets 10–12.
        QCOMPARE(file.mid(10, 6), QByteArray::fromHex("000101010000"));
        // Focal 1000 = 0x03E8 is stored low byte first, as E8 then 03.
        const std::pair<int, int> stored[] = {{30, 50}, {31, 95}, {40, 16},    {41, 1},     {50, 1},
                                              {100, 2}, {101, 4}, {102, 0xE8}, {103, 0x03}, {104, 0xFF}};
        for (auto [offset, value] : stored) QCOMPARE(quint8(file[offset]), quint8(value));
        // The 395 bytes from 105 to 499 must all be zero.
        QCOMPARE(file.mid(105, 395).count('\0'), 395);  // nothing else below 500

        auto window = Start();
        const OptionsDialog* options = OptionsWindow(*window);
        QCOMPARE(options->GridSpacingBox->value(), 50);
        QVERIFY(options->Ratio16x9Check->isChecked() && !options->Ratio1x1Check->isChecked());
        QCOMPARE(options->QualityBox->value(), 95);
        QCOMPARE(options->QualitySlider->value(), 95);
        QCOMPARE(BitsChecked(options), QString("16"));
        QVERIFY(options->NoCompressionRadio->isChecked() && options->BicubicRadio->isChecked());
        // The lens-detection choice comes back although the record does not carry it; it is stored
        // beside the record, outside it.
        QVERIFY(!options->DetectLensCheck->isChecked());
        QCOMPARE(LensCombo(*window)->currentIndex(), 2);
        QCOMPARE(FocalBox(*window)->value(), 1000);
        QCOMPARE(CameraCombo(*window)->currentIndex(), 4);
        QCOMPARE(WarpBox(*window)->value(), 0);
    }

    // Until the first OK a file written at closing has no magic: the next
    // start restores lens and focal length but no option.
    void closingWithoutOkWritesOnlyTheLensChoices() {
        {
            auto window = Start();
            LensCombo(*window)->setCurrentIndex(2);
            FocalBox(*window)->setValue(35);
            // The grid is set on the options window directly, with no OK, so it counts as an
            // unconfirmed option.
            OptionsWindow(*window)->GridSpacingBox->setValue(60);
            QVERIFY(window->close());
        }
        const QByteArray file = FileBytes(Dat());
        QCOMPARE(file.size(), 1024);
        // Neither the magic nor the grid is written, not even the start value 20: the option bytes
        // are left zero.
        QCOMPARE(file[0], '\0');
        QCOMPARE(file[30], '\0');
        QCOMPARE(quint8(file[100]), quint8(2));
        QCOMPARE(quint8(file[102]), quint8(35));

        auto window = Start();
        QCOMPARE(FocalBox(*window)->value(), 35);
        QCOMPARE(LensCombo(*window)->currentIndex(), 2);
        QCOMPARE(OptionsWindow(*window)->GridSpacingBox->value(), 20);
    }

    void bytesFrom500OnPassThroughUnchanged() {
        QByteArray original = MakeRecord({});
        // A pattern is written from byte 500 on (i * 7 + 3, cut to a char), so any byte the
        // program rewrote there would show.
        for (int i = 500; i < 1024; ++i) original[i] = static_cast<char>(i * 7 + 3);
        WriteDat(original);
        // Run 1 confirms grid 40 with OK; runs 0 and 2 close without OK. Each run picks a
        // different lens, so every close writes a changed record.
        for (int run = 0; run < 3; ++run) {
            auto window = Start();
            if (run == 1) ChangeOptions(*window, [](OptionsDialog& options) { options.GridSpacingBox->setValue(40); });
            LensCombo(*window)->setCurrentIndex(run);
            QVERIFY(window->close());
            QCOMPARE(FileBytes(Dat()).mid(500), original.mid(500));
        }
        // Run 2, closed without OK after starting from run 1's file, still writes the grid of 40
        // that run 1 confirmed.
        QCOMPARE(quint8(FileBytes(Dat())[30]), quint8(40));
    }

    void fileLivesInTheSettingsFolder_data() {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("expected");
        // A relative XDG_CONFIG_HOME is ignored, and the path falls back to HOME plus "/.config",
        // exactly as when the variable is unset.
        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/srv/config") << "/srv/config/Kelvaro/kelvaro.dat";
        QTest::newRow("unset") << QByteArray() << "/home/someone/.config/Kelvaro/kelvaro.dat";
        QTest::newRow("relative, ignored") << QByteArray("config") << "/home/someone/.config/Kelvaro/kelvaro.dat";
    }

    void fileLivesInTheSettingsFolder() {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, expected);
        // Both variables are put back before the QCOMPAREs, because a failing compare returns at
        // once and would otherwise leave the environment changed for later tests.
        const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", "/home/someone");
        if (xdgConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        const QString path = SettingsFilePath();
        // A window built with no settings path must pick the same file as the free function.
        const QString windowPath = MainWindow(Questions).SettingsFile();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(path, expected);
        QCOMPARE(windowPath, expected);
    }

    // A run in a fresh home writes its settings into the settings folder and
    // nothing beside the program, even where the program's folder is writable.
    void aCleanHomeGetsCleanSettings() {
        const QString programFolder = QCoreApplication::applicationDirPath();
        // The files beside the program, hidden ones included, are listed before the run, so that
        // anything the run adds there shows up in the comparison.
        const QStringList besideBefore = QDir(programFolder).entryList(QDir::Files | QDir::Hidden);
        QTemporaryDir home;
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        // Points the settings folder into a temporary home; the variable is restored right after
        // the close, before the checks.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        auto window = CreateProgramWindows(Questions);
        window->show();
        LensCombo(*window)->setCurrentIndex(3);
        QVERIFY(window->close());
        qputenv("XDG_CONFIG_HOME", config);

        const QDir settings(home.filePath("config/Kelvaro"));
        QCOMPARE(window->SettingsFile(), settings.filePath("kelvaro.dat"));
        QCOMPARE(FileBytes(settings.filePath("kelvaro.dat")).size(), 1024);
        // Byte 100 holds the lens index chosen above, 3.
        QCOMPARE(quint8(FileBytes(settings.filePath("kelvaro.dat"))[100]), quint8(3));
        // The ini file sits in the same Kelvaro folder as the dat file.
        QVERIFY(QFileInfo::exists(settings.filePath("kelvaro.ini")));
        QCOMPARE(QDir(programFolder).entryList(QDir::Files | QDir::Hidden), besideBefore);
    }

    // A kelvaro.dat that a copy run from its own folder left beside the program
    // is the settings of the first start, copied byte for byte, and never read
    // again once the user has a file of their own.
    void fileBesideTheProgramIsCopiedOnce_data() {
        // A besideSize of -1 means no file beside the program; `read` names which path
        // SettingsFileToRead must return.
        QTest::addColumn<int>("besideSize");
        QTest::addColumn<bool>("userFileFirst");
        QTest::addColumn<bool>("userFolderBlocked");
        QTest::addColumn<QString>("read");       // "user" or "beside"
        QTest::addColumn<bool>("userGetsBeside");
        QTest::newRow("first start") << 1024 << false << false << "user" << true;
        QTest::newRow("user already has one") << 1024 << true << false << "user" << false;
        QTest::newRow("beside of another length") << 1000 << false << false << "user" << false;
        QTest::newRow("none beside") << -1 << false << false << "user" << false;
        QTest::newRow("settings folder cannot be made") << 1024 << false << true << "beside" << false;
    }

    void fileBesideTheProgramIsCopiedOnce() {
        QFETCH(int, besideSize);
        QFETCH(bool, userFileFirst);
        QFETCH(bool, userFolderBlocked);
        QFETCH(QString, read);
        QFETCH(bool, userGetsBeside);
        QTemporaryDir program, home;
        const QString beside = QDir(program.path()).filePath("kelvaro.dat");
        // std::max turns -1 into an empty record. The i * 13 pattern from byte 500 on makes the
        // byte-for-byte copy check below meaningful.
        QByteArray besideBytes = MakeRecord({{100, 5}}, true, std::max(besideSize, 0));
        for (int i = 500; i < besideBytes.size(); ++i) besideBytes[i] = static_cast<char>(i * 13);
        if (besideSize >= 0) WriteFile(beside, besideBytes);
        // A plain file named Kelvaro stands where the settings folder would go, so that folder
        // cannot be made and the file beside the program is read in place.
        if (userFolderBlocked) WriteFile(home.filePath("Kelvaro"), "a file where the folder would be");
        const QString user = home.filePath("Kelvaro/kelvaro.dat");
        const QByteArray userBytes = MakeRecord({{100, 2}});
        if (userFileFirst) {
            QVERIFY(QDir().mkpath(home.filePath("Kelvaro")));
            WriteFile(user, userBytes);
        }

        // Called with the program's folder and the user's path, it returns the file to read. On a
        // first start with a 1024-byte file beside the program it copies that file to the user's
        // path. A 1000-byte file is not copied, and the user's path is returned anyway.
        QCOMPARE(SettingsFileToRead(program.path(), user), read == "user" ? user : beside);
        // The file beside the program is never changed or removed.
        QCOMPARE(FileBytes(beside), besideSize >= 0 ? besideBytes : QByteArray());
        if (userGetsBeside)
            QCOMPARE(FileBytes(user), besideBytes);
        else if (userFileFirst)
            QCOMPARE(FileBytes(user), userBytes);
        else if (!userFolderBlocked)
            QVERIFY(!QFileInfo::exists(user));

        // Read once: a later change beside the program no longer reaches the user's file.
        if (userGetsBeside) {
            // The new file beside the program carries lens 7, yet the user's file keeps the copied
            // bytes.
            WriteFile(beside, MakeRecord({{100, 7}}));
            QCOMPARE(SettingsFileToRead(program.path(), user), user);
            QCOMPARE(FileBytes(user), besideBytes);
        }
    }

    // A folder for the user's settings is made when it does not exist yet; a
    // file that cannot be written is reported and the window still closes.
    void settingsThatCannotBeWrittenAreReported() {
        auto window = Start();
        // Start has already set Dat; this overrides it with a path two folders deep that does not
        // exist yet, which the close must create.
        window->UseSettingsFile(PathOf("new folder/deeper/kelvaro.dat"));
        QVERIFY(window->close());
        QCOMPARE(FileBytes(window->SettingsFile()).size(), 1024);

        // An empty file named "a file" cannot serve as a folder, so writing "a file/kelvaro.dat"
        // fails.
        QFile blocker(PathOf("a file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Assigning the new window destroys the first one.
        window = Start();
        window->UseSettingsFile(PathOf("a file/kelvaro.dat"));
        QVERIFY(window->close());
        // The failure produces exactly one question, a message, and the close still succeeds.
        QCOMPARE(Questions.Asked.size(), 1);
        QVERIFY2(Questions.Asked[0].startsWith("message The settings were not saved.\n\n") &&
                     Questions.Asked[0].contains(window->SettingsFile()),
                 qPrintable(Questions.Asked[0]));
    }
};

QTEST_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
