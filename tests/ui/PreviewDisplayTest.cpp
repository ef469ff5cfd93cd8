// The display fit of a preview picture and the grid laid over the preview area.

#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "WindowControls.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "ui/preview/PreviewDisplay.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/OptionsDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

Q_DECLARE_METATYPE(kelvaro::PixelRect)

// Only the tests that paint open the program's windows; the fit and the grid's lines are
// worked out without them.
class PreviewDisplayTest : public WindowTest {
    Q_OBJECT

    static bool IsBlack(const QImage& painted, int x, int y) { return painted.pixel(x, y) == qRgb(0, 0, 0); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(PathOf("photo.jpg"), 600, 400));
    }

    void cleanup() { Window.reset(); }

    void pictureIsFittedAndCentred_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("previewSize");
        QTest::addColumn<QRect>("expected");  // left, top, right, bottom
        QTest::newRow("full preview fits") << QSize(800, 534) << QSize(826, 631) << 800 << QRect(13, 48, 813, 582);
        // 300 x 200 shows as 800 x 533 before the halves are taken about the centre.
        QTest::newRow("quick pass enlarged") << QSize(300, 200) << QSize(826, 631) << 800 << QRect(13, 49, 813, 581);
        QTest::newRow("side equal to the preview size is not enlarged")
            << QSize(800, 200) << QSize(826, 631) << 800 << QRect(13, 215, 813, 415);
        // 1024 high does not fit 800 - 24: 776 high, 776 / 1024 x 683 = 517.58 wide.
        QTest::newRow("tall picture fitted to the height")
            << QSize(683, 1024) << QSize(1046, 800) << 1024 << QRect(265, 12, 781, 788);
        QTest::newRow("wide picture keeps its width and is cut at the sides")
            << QSize(1024, 300) << QSize(826, 631) << 1024 << QRect(-99, 165, 925, 465);
    }

    void pictureIsFittedAndCentred() {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(int, previewSize);
        QFETCH(QRect, expected);
        const PixelRect r = DisplayRectangle(picture, area, previewSize);
        QCOMPARE(QRect(r.Left, r.Top, r.Right, r.Bottom), expected);
    }

    void gridLinesDivideTheWidthIntoSquareCells() {
        const std::vector<int> columns = GridLinePositions(826, 826, 20);
        QCOMPARE(columns.size(), std::size_t{20});
        QCOMPARE(columns.front(), 39);
        QCOMPARE(columns.back(), 787);
        // The rows use the same step and stop where the height ends.
        const std::vector<int> rows = GridLinePositions(631, 826, 20);
        QCOMPARE(rows.size(), std::size_t{16});
        QCOMPARE(rows[1], 79);
        QCOMPARE(GridLinePositions(100, 100, 3), (std::vector<int>{25, 50, 75}));
    }

    void gridButtonDrawsAndRemovesTheGrid() {
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
        OptionsWindow(*Window)->GridSpacingBox->setValue(9);
        const auto painted = [this] { return PreviewArea(*Window)->Painted(); };
        QCOMPARE(painted().width(), 826);
        const int step = 83;                       // 826 / 10 = 82.6, the first vertical line
        const int y = painted().height() / 2 + 7;  // between two horizontal lines

        // Without a photo the grid lies over the plain background.
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QVERIFY(IsBlack(painted(), step, y));
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QCOMPARE(painted().pixel(step, y), Window->PreviewBackground().rgb());

        // A load puts the grid back over the new picture.
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QVERIFY(Window->LoadPhotoFile(PathOf("photo.jpg")));
        QVERIFY(IsBlack(painted(), step, y));
        QVERIFY(!IsBlack(painted(), step + 2, y));

        // So does a refresh after rendering "After".
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(IsBlack(painted(), step, y));

        // Off again: the picture without lines.
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QVERIFY(!IsBlack(painted(), step, y));
        const QRgb pictureBeside = painted().pixel(step + 2, y);
        QVERIFY(qAbs(qRed(painted().pixel(step, y)) - qRed(pictureBeside)) < 40);
    }

    // The grid lies over the picture and takes nothing of it: switched off, the
    // view paints what it painted before, whatever view was chosen meanwhile.
    void theGridIsAnOverlay() {
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        QVERIFY(Window);
        QVERIFY(Window->LoadPhotoFile(PathOf("photo.jpg")));
        const QImage before = PreviewArea(*Window)->Painted();
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QVERIFY(PreviewArea(*Window)->Painted() != before);
        AfterRadio(*Window)->setChecked(true);  // chosen without a render yet
        QTest::mouseClick(GridButton(*Window), Qt::LeftButton);
        QCOMPARE(PreviewArea(*Window)->Painted(), before);
    }
};

QTEST_MAIN(PreviewDisplayTest)
#include "PreviewDisplayTest.moc"
