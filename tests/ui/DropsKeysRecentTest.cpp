// Loading without the open dialog and working from the keyboard: photos
// dropped on the window (and what is refused), the window's keys and their
// tooltips, and "Load image"'s recent photos kept between runs.

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "WrittenFiles.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/window/RecentPhotosMenu.h"

using namespace kelvaro;
using namespace Qt::StringLiterals;
using namespace kelvaro::testing;

// Each test gets a fresh window from init, with both settings files deleted first, and Questions
// records every dialog the window asks; cleanup fails a test that leaves a scripted dialog answer
// unused, so each test must push exactly the answers its questions take.
class DropsKeysRecentTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<MainWindow> OpenWindow() {
        // The window is shown and made active before it is returned because the key tests send
        // shortcuts straight to it; qFatal stands in for QVERIFY, which returns from the function
        // and so only works in functions returning void.
        auto window = CreateProgramWindows(Questions);
        window->UseSettingsFile(PathOf("kelvaro.dat"));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not shown");
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) qFatal("window not active");
        return window;
    }

    // Drags the data over the window and drops it there, as the desktop does.
    bool DropOnWindow(QMimeData* data) {
        // Sends a drag-enter and then a drop at the preview's centre, as the desktop would; when
        // the enter event is refused no drop is sent and the result is false, so a refusal can
        // come from either step. The events only point to the data and do not keep it.
        const QPoint at = PreviewArea(*Window)->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Window.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Window.get(), &drop);
        return drop.isAccepted();
    }

    // One local-file URL per path; an empty list gives mime data with no URLs at all.
    static QMimeData* Files(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    // Fill rebuilds the menu from the stored list before it is read. Entries read "name  —
    // folder", and section keeps the part before the dash; "No recent photos" has no dash, so
    // section returns the whole text.
    QStringList MenuEntries(MainWindow& window) {
        auto* recent = Named<RecentPhotosMenu>(window, QStringLiteral("RecentPhotosMenu"));
        recent->Fill();
        QStringList names;
        // Each entry names its folder after the photo's name.
        for (QAction* action : recent->Menu()->actions()) names << action->text().section(u"  \u2014  "_s, 0, 0);
        return names;
    }

    // The key goes to the window itself, so it reaches the window's shortcuts, whatever child has
    // focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Window.get(), static_cast<Qt::Key>(key), modifiers);
    }

private slots:
    // Four JPGs whose extensions differ in case and spelling, one 16-bit TIFF, and two empty
    // files; opening notes.txt and picture.png for writing is enough to create them, so the PNG
    // holds no image data.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        for (const char* name : {"a.jpg", "b.jpg", "c.JPG", "d.jpeg"}) QVERIFY(WriteJpg(PathOf(name), 300, 200));
        QVERIFY(WriteTiff48(PathOf("e.tiff"), 300, 200));
        QFile text(PathOf("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        QFile png(PathOf("picture.png"));
        QVERIFY(png.open(QIODevice::WriteOnly));
    }

    // Removing both settings files makes the recent list start empty, which
    // recentPhotosOutliveTheWindow's first check needs; Asked is cleared so anything asked while
    // opening is not counted.
    void init() {
        QFile::remove(PathOf("kelvaro.dat"));
        QFile::remove(PathOf("kelvaro.ini"));
        Window = OpenWindow();
        Questions.Asked.clear();
    }

    // FileAnswers is cleared rather than checked, because a test may leave file answers unused.
    void cleanup() {
        Window.reset();
        QVERIFY(Questions.DialogAnswers.empty());
        Questions.FileAnswers.clear();
    }

    void aDroppedPhotoLoads_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("JPG") << "a.jpg";
        QTest::newRow("JPG in capitals") << "c.JPG";
        QTest::newRow("16-bit TIFF") << "e.tiff";
    }

    // QTRY_COMPARE waits because the dropped photo may load after the drop event returns; the
    // title carries the full path.
    void aDroppedPhotoLoads() {
        QFETCH(QString, name);
        QVERIFY(DropOnWindow(Files({PathOf(name)})));
        QTRY_COMPARE(Window->windowTitle(), "Kelvaro - " + PathOf(name));
        QVERIFY(Window->PhotoLoaded());
        QVERIFY(Questions.Asked.isEmpty());  // no open dialog
    }

    void otherDropsAreRefused_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("status");
        QTest::newRow("text file") << QStringList{"notes.txt"} << "Not a JPG or TIFF: notes.txt";
        QTest::newRow("PNG") << QStringList{"picture.png"} << "Not a JPG or TIFF: picture.png";
        QTest::newRow("folder") << QStringList{""} << "Not a JPG or TIFF: ";
        QTest::newRow("two photos") << QStringList{"a.jpg", "b.jpg"} << "Drop one photo at a time";
        QTest::newRow("no file") << QStringList{} << "Only JPG and TIFF files can be dropped here";
    }

    // b.jpg is loaded first so the final title check shows that nothing replaced it. An empty name
    // stands for the folder itself, and the "no file" row sends text only. The status is compared
    // on the expected text's length, so for the folder row "Not a JPG or TIFF: " matches whatever
    // path follows it. The short wait gives a deferred load time to happen if one was started.
    void otherDropsAreRefused() {
        QFETCH(QStringList, files);
        QFETCH(QString, status);
        QVERIFY(Window->LoadPhotoFile(PathOf("b.jpg")));
        QStringList paths;
        for (const QString& f : files) paths << (f.isEmpty() ? Folder.path() : PathOf(f));
        std::unique_ptr<QMimeData> data(files.isEmpty() ? new QMimeData : Files(paths));
        if (files.isEmpty()) data->setText(QStringLiteral("some text"));
        QVERIFY(!DropOnWindow(data.get()));
        QCOMPARE(StatusLabel(*Window)->text().left(status.size()), status);
        QTest::qWait(20);
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("b.jpg"));
    }

    // The unsaved-work question comes first, as for "Load image"; Cancel keeps the photo.
    void aDropOnUnsavedWorkAsksFirst() {
        // The scale change makes the work unsaved; the drop itself is accepted even when the
        // question is cancelled, and only the title shows that b.jpg stayed. With Discard the
        // second drop loads a.jpg.
        QVERIFY(Window->LoadPhotoFile(PathOf("b.jpg")));
        ScaleRow(*Window)->SetValue(10);
        Questions.DialogAnswers.push_back(Answer(&UnsavedWorkDialog::CancelButton));
        QVERIFY(DropOnWindow(Files({PathOf("a.jpg")})));
        QTRY_COMPARE(Questions.Asked, QStringList{"dialog Kelvaro"});
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("b.jpg"));
        Questions.DialogAnswers.push_back(Discard());
        QVERIFY(DropOnWindow(Files({PathOf("a.jpg")})));
        QTRY_COMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("a.jpg"));
    }

    // The pattern accepts tooltips ending in, for example, "(Ctrl+O)", "(G)", "(F1)" or "(Space)".
    // The six questions expected below come from Ctrl+S, Ctrl+O, Ctrl+comma, F1, Ctrl+B and Ctrl+S
    // again in that order; G and Space ask nothing.
    void keysActAndShowInTooltips() {
        QVERIFY(Window->LoadPhotoFile(PathOf("a.jpg")));
        for (QWidget* control : std::initializer_list<QWidget*>{
                 LoadButton(*Window), ProcessSaveButton(*Window), BatchButton(*Window), GridButton(*Window),
                 OptionsButton(*Window), AboutButton(*Window), BeforeRadio(*Window)})
            QVERIFY2(control->toolTip().contains(QRegularExpression(R"(\((Ctrl\+[OSB,]|G|F1|Space)\))")),
                     qPrintable(control->toolTip()));

        Key(Qt::Key_S, Qt::ControlModifier);  // "Before" is only a look: the corrected photo is saved
        Key(Qt::Key_O, Qt::ControlModifier);
        Key(Qt::Key_Comma, Qt::ControlModifier);
        Key(Qt::Key_F1);
        const bool grid = GridButton(*Window)->isChecked();
        Key(Qt::Key_G);
        QCOMPARE(GridButton(*Window)->isChecked(), !grid);
        Key(Qt::Key_Space);
        QVERIFY(AfterRadio(*Window)->isChecked());
        QVERIFY(SettleRenders(*Window));
        QVERIFY(!Window->AfterPicture().isNull());
        Key(Qt::Key_B, Qt::ControlModifier);
        Key(Qt::Key_S, Qt::ControlModifier);
        Key(Qt::Key_Space);
        QVERIFY(BeforeRadio(*Window)->isChecked());
        QCOMPARE(Questions.Asked.size(), 6);
        QCOMPARE(Questions.Asked[0], "save " + PathOf("a_kv.jpg"));
        QVERIFY(Questions.Asked[1].startsWith("open "));
        QCOMPARE(Questions.Asked.mid(2), (QStringList{"dialog Options", "dialog About", "dialog Batch processing",
                                                      "save " + PathOf("a_kv.jpg")}));
    }

    // Cancel leaves the window open; Discard lets it close; the question is asked both times.
    void ctrlQClosesAfterTheQuestion() {
        QVERIFY(Window->LoadPhotoFile(PathOf("a.jpg")));
        ScaleRow(*Window)->SetValue(10);
        Questions.DialogAnswers.push_back(Answer(&UnsavedWorkDialog::CancelButton));
        Key(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(Window->isVisible());
        Questions.DialogAnswers.push_back(Discard());
        Key(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!Window->isVisible());
        QCOMPARE(Questions.Asked, (QStringList{"dialog Kelvaro", "dialog Kelvaro"}));
    }

    // Newest first, each once, ten at most, in kelvaro.ini beside the settings
    // file, whose 1024 bytes stay as they are.
    void recentPhotosOutliveTheWindow() {
        // Loading a.jpg again moves it to the front instead of adding it twice, giving d, a, c, b.
        // The settings file keeps its 1024 bytes after close, so the list is read back from
        // kelvaro.ini when the window opens again.
        QCOMPARE(MenuEntries(*Window), QStringList{"No recent photos"});
        for (const char* name : {"a.jpg", "b.jpg", "c.JPG", "a.jpg"}) QVERIFY(Window->LoadPhotoFile(PathOf(name)));
        QVERIFY(DropOnWindow(Files({PathOf("d.jpeg")})));
        QTRY_COMPARE(MenuEntries(*Window), (QStringList{"d.jpeg", "a.jpg", "c.JPG", "b.jpg"}));
        const QList<QAction*> entries =
            Named<RecentPhotosMenu>(*Window, QStringLiteral("RecentPhotosMenu"))->Menu()->actions();
        QCOMPARE(entries.front()->text(), "d.jpeg  \u2014  " + Folder.path());
        QVERIFY(Window->close());
        QCOMPARE(FileBytes(PathOf("kelvaro.dat")).size(), 1024);

        Window = OpenWindow();
        QCOMPARE(MenuEntries(*Window), (QStringList{"d.jpeg", "a.jpg", "c.JPG", "b.jpg"}));
        // QFile::copy fails when the target exists, so a copy left by an earlier run of this test
        // still counts. Twelve loads, newest first, keep copy11 down to copy2: copy1, copy0 and
        // the four older photos fall off the ten.
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("copy%1.jpg").arg(i);
            QVERIFY(QFile::copy(PathOf("a.jpg"), PathOf(name)) || QFile::exists(PathOf(name)));
            QVERIFY(Window->LoadPhotoFile(PathOf(name)));
        }
        const QStringList ten = MenuEntries(*Window);
        QCOMPARE(ten.size(), 10);
        QCOMPARE(ten.front(), "copy11.jpg");
        QCOMPARE(ten.back(), "copy2.jpg");
    }

    // Chosen from the context menu, a listed photo loads (after the question);
    // one deleted since leaves the list with a status text.
    void choosingARecentPhoto() {
        // The list becomes b, gone, a with gone.jpg deleted, and the scale change leaves unsaved
        // work.
        QVERIFY(Window->LoadPhotoFile(PathOf("a.jpg")));
        QVERIFY(QFile::copy(PathOf("b.jpg"), PathOf("gone.jpg")));
        QVERIFY(Window->LoadPhotoFile(PathOf("gone.jpg")));
        QVERIFY(QFile::remove(PathOf("gone.jpg")));
        QVERIFY(Window->LoadPhotoFile(PathOf("b.jpg")));
        ScaleRow(*Window)->SetValue(10);

        // A context-menu event on the Load button opens the recent menu; QTRY_VERIFY waits in case
        // it is shown later.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), LoadButton(*Window)->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(LoadButton(*Window), &click);
        auto* recent = Named<RecentPhotosMenu>(*Window, QStringLiteral("RecentPhotosMenu"));
        QTRY_VERIFY(recent->Menu()->isVisible());
        const QList<QAction*> entries = recent->Menu()->actions();
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[1]->text().startsWith("gone.jpg  \u2014  "));
        // Choosing the missing photo removes it and asks no question even though work is unsaved;
        // the entry at index 1 is then a.jpg, which asks first and, once loaded, moves to the
        // front.
        entries[1]->trigger();
        QCOMPARE(StatusLabel(*Window)->text(), "Not found, removed from the list: gone.jpg");
        QCOMPARE(MenuEntries(*Window), (QStringList{"b.jpg", "a.jpg"}));
        QVERIFY(Questions.Asked.isEmpty());

        Questions.DialogAnswers.push_back(Discard());
        recent->Menu()->actions()[1]->trigger();
        QCOMPARE(Questions.Asked, QStringList{"dialog Kelvaro"});
        QCOMPARE(Window->windowTitle(), "Kelvaro - " + PathOf("a.jpg"));
        QCOMPARE(MenuEntries(*Window), (QStringList{"a.jpg", "b.jpg"}));
    }
};

QTEST_MAIN(DropsKeysRecentTest)
#include "DropsKeysRecentTest.moc"
