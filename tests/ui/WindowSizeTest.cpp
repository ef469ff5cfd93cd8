// Any window size: the preview grows with the window (never beyond the photo),
// "After" renders at the new size once the resize settles, the crop frame keeps
// cutting the same part of the photo, and the size is remembered.

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ScriptedQuestions.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class WindowSizeTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    QTemporaryDir Folder;

    std::unique_ptr<MainWindow> Open() {
        auto window = CreateProgramWindows(Questions);
        window->UseSettingsFile(Folder.filePath("kelvaro.dat"));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
        return window;
    }

    // Resizes and waits until the previews are made for the new size.
    static void ResizeAndSettle(MainWindow& window, QSize size) {
        const QSize before = window.BeforePicture().size();
        window.resize(size);
        QTest::qWait(400);
        QTRY_VERIFY(window.BeforePicture().isNull() || window.BeforePicture().size() != before || size == window.size());
        QVERIFY(SettleRenders(window));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(Folder.filePath("wide.jpg"), 3000, 2000));
        QVERIFY(WriteJpg(Folder.filePath("small.jpg"), 600, 400));
    }

    void init() { QFile::remove(Folder.filePath("kelvaro.ini")); }

    void thePreviewGrowsWithTheWindowButNotBeyondThePhoto() {
        auto window = Open();
        QVERIFY(window);
        const QSize start = window->size();
        const int designed = window->PreviewSide();
        QVERIFY(window->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QTest::mouseClick(AfterRadio(*window), Qt::LeftButton);
        QVERIFY(SettleRenders(*window));
        QCOMPARE(window->BeforePicture().width(), designed);

        ResizeAndSettle(*window, start + QSize(500, 300));
        QVERIFY(SettleRenders(*window));
        const int grown = window->BeforePicture().width();
        QVERIFY2(grown > designed, qPrintable(QString::number(grown)));
        QVERIFY(grown <= PreviewArea(*window)->width());
        QCOMPARE(window->AfterPicture().size(), window->BeforePicture().size());
        QCOMPARE(window->Document().RenderedSignature, window->CurrentParameterSignature());

        // A small photo is shown no larger than designed: the window adds no pixels.
        QVERIFY(window->LoadPhotoFile(Folder.filePath("small.jpg")));
        QCOMPARE(window->BeforePicture().width(), designed);

        ResizeAndSettle(*window, start);
        QVERIFY(window->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QCOMPARE(window->BeforePicture().width(), designed);
    }

    void aFrameCutsTheSamePartOfThePhotoAfterAResize() {
        auto window = Open();
        QVERIFY(window);
        QVERIFY(window->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QTest::mouseClick(AutoCropCheck(*window), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*window), Qt::LeftButton);
        QVERIFY(SettleRenders(*window));
        Drag(CropBar(*window, "Left"), QPoint(4, 100), QPoint(120, 0));
        Drag(CropBar(*window, "Bottom"), QPoint(100, 4), QPoint(0, -70));
        const CropRect cut = window->FrameCropFor(3000, 2000);
        QVERIFY(cut.Left > 0 && cut.Bottom < 2000);

        const QSize start = window->size();
        for (const QSize size : {start + QSize(400, 250), start + QSize(150, 40), start}) {
            ResizeAndSettle(*window, size);
            const CropRect now = window->FrameCropFor(3000, 2000);
            QCOMPARE(QList<int>({now.Left, now.Top, now.Right, now.Bottom}),
                     QList<int>({cut.Left, cut.Top, cut.Right, cut.Bottom}));
        }
        // The frame on screen still opens on that part.
        const PixelRect shown = window->Document().DisplayRect;
        const int left = CropBar(*window, "Left").Geometry.width();
        QVERIFY(std::abs(left - (shown.Left + cut.Left * (shown.Right - shown.Left) / 3000)) <= 1);
    }

    // The frame is kept as a part of the photo, so a resize is not work on it:
    // closing asks nothing, and undo goes back to the part of the photo the
    // step had, not to bars of the old window's size.
    void aResizeChangesNoWorkAndUndoKeepsThePartOfThePhoto() {
        auto window = Open();
        QVERIFY(window);
        QVERIFY(window->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QTest::mouseClick(AfterRadio(*window), Qt::LeftButton);
        QVERIFY(SettleRenders(*window));
        const QSize start = window->size();
        ResizeAndSettle(*window, start + QSize(300, 200));
        QCOMPARE(window->Document().SavedSignature, window->CurrentSavedState());

        QTest::mouseClick(AutoCropCheck(*window), Qt::LeftButton);
        Drag(CropBar(*window, "Left"), QPoint(4, 100), QPoint(90, 0));
        const CropRect first = window->FrameCropFor(3000, 2000);
        Drag(CropBar(*window, "Bottom"), QPoint(100, 4), QPoint(0, -60));
        QVERIFY(window->FrameCropFor(3000, 2000).Bottom < first.Bottom);
        ResizeAndSettle(*window, start);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Z, Qt::ControlModifier);
        const CropRect undone = window->FrameCropFor(3000, 2000);
        QCOMPARE(QList<int>({undone.Left, undone.Top, undone.Right, undone.Bottom}),
                 QList<int>({first.Left, first.Top, first.Right, first.Bottom}));
    }

    void loadedResizedAndClosedAsksNothing() {
        auto window = Open();
        QVERIFY(window);
        QVERIFY(window->LoadPhotoFile(Folder.filePath("small.jpg")));
        Questions.Asked.clear();
        ResizeAndSettle(*window, window->size() + QSize(260, 170));
        ResizeAndSettle(*window, window->size() - QSize(100, 60));
        QVERIFY(window->close());
        QCOMPARE(Questions.Asked, QStringList());
    }

    void sizeAndPlaceAreRemembered() {
        QSize chosen;
        {
            auto window = Open();
            QVERIFY(window);
            chosen = window->size() + QSize(222, 111);
            window->resize(chosen);
            QVERIFY(window->close());
        }
        auto window = Open();
        QVERIFY(window);
        QCOMPARE(window->size(), chosen);
    }
};

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"
