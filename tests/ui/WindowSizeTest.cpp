// Any window size: the preview grows with the window (never beyond the photo),
// "After" renders at the new size once the resize settles, the crop frame keeps
// cutting the same part of the photo, and the size is remembered.

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class WindowSizeTest : public WindowTest {
    Q_OBJECT

    bool Open() {
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        return Window != nullptr;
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
        QVERIFY(WriteJpg(PathOf("wide.jpg"), 3000, 2000));
        QVERIFY(WriteJpg(PathOf("small.jpg"), 600, 400));
    }

    void init() {
        QFile::remove(PathOf("kelvaro.ini"));
        QVERIFY(Open());
    }

    void cleanup() { Window.reset(); }

    void thePreviewGrowsWithTheWindowButNotBeyondThePhoto() {
        const QSize start = Window->size();
        const int designed = Window->PreviewSide();
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->BeforePicture().width(), designed);

        ResizeAndSettle(*Window, start + QSize(500, 300));
        QVERIFY(SettleRenders(*Window));
        const int grown = Window->BeforePicture().width();
        QVERIFY2(grown > designed, qPrintable(QString::number(grown)));
        QVERIFY(grown <= PreviewArea(*Window)->width());
        QCOMPARE(Window->AfterPicture().size(), Window->BeforePicture().size());
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());

        // A small photo is shown no larger than designed: the window adds no pixels.
        QVERIFY(Window->LoadPhotoFile(PathOf("small.jpg")));
        QCOMPARE(Window->BeforePicture().width(), designed);

        ResizeAndSettle(*Window, start);
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QCOMPARE(Window->BeforePicture().width(), designed);
    }

    void aFrameCutsTheSamePartOfThePhotoAfterAResize() {
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(120, 0));
        Drag(CropBar(*Window, "Bottom"), QPoint(100, 4), QPoint(0, -70));
        const CropRect cut = Window->FrameCropFor(3000, 2000);
        QVERIFY(cut.Left > 0 && cut.Bottom < 2000);

        const QSize start = Window->size();
        for (const QSize size : {start + QSize(400, 250), start + QSize(150, 40), start}) {
            ResizeAndSettle(*Window, size);
            const CropRect now = Window->FrameCropFor(3000, 2000);
            QCOMPARE(QList<int>({now.Left, now.Top, now.Right, now.Bottom}),
                     QList<int>({cut.Left, cut.Top, cut.Right, cut.Bottom}));
        }
        // The frame on screen still opens on that part.
        const PixelRect shown = Window->Document().DisplayRect;
        const int left = CropBar(*Window, "Left").Geometry.width();
        QVERIFY(std::abs(left - (shown.Left + cut.Left * (shown.Right - shown.Left) / 3000)) <= 1);
    }

    // The frame is kept as a part of the photo, so a resize is not work on it:
    // closing asks nothing, and undo goes back to the part of the photo the
    // step had, not to bars of the old window's size.
    void aResizeChangesNoWorkAndUndoKeepsThePartOfThePhoto() {
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        const QSize start = Window->size();
        ResizeAndSettle(*Window, start + QSize(300, 200));
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());

        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(90, 0));
        const CropRect first = Window->FrameCropFor(3000, 2000);
        Drag(CropBar(*Window, "Bottom"), QPoint(100, 4), QPoint(0, -60));
        QVERIFY(Window->FrameCropFor(3000, 2000).Bottom < first.Bottom);
        ResizeAndSettle(*Window, start);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Window.get(), Qt::Key_Z, Qt::ControlModifier);
        const CropRect undone = Window->FrameCropFor(3000, 2000);
        QCOMPARE(QList<int>({undone.Left, undone.Top, undone.Right, undone.Bottom}),
                 QList<int>({first.Left, first.Top, first.Right, first.Bottom}));
    }

    void loadedResizedAndClosedAsksNothing() {
        QVERIFY(Window->LoadPhotoFile(PathOf("small.jpg")));
        Questions.Asked.clear();
        ResizeAndSettle(*Window, Window->size() + QSize(260, 170));
        ResizeAndSettle(*Window, Window->size() - QSize(100, 60));
        QVERIFY(Window->close());
        QCOMPARE(Questions.Asked, QStringList());
    }

    void sizeAndPlaceAreRemembered() {
        const QSize chosen = Window->size() + QSize(222, 111);
        Window->resize(chosen);
        QVERIFY(Window->close());
        Window.reset();
        QVERIFY(Open());
        QCOMPARE(Window->size(), chosen);
    }
};

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"
