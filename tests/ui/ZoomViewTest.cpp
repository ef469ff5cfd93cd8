// Zoom to 100 % and pan: the 1:1 view's pixels are the full-size save's pixels
// of the same part, "Before" shows the photo itself, the wheel steps between
// the zooms, dragging pans, and the crop frame is back as it was once fitted.

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "imageio/PhotoLoader.h"
#include "ui/window/ZoomAndSplit.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Each test starts from init's state: the photo loaded, scale -10, "After" chosen and every render
// settled. Cleanup closes the window, so the next test opens fresh windows on the same settings
// file.
class ZoomViewTest : public WindowTest {
    Q_OBJECT

    PreviewView* View() const { return PreviewArea(*Window); }

    // A wheel notch is an angle delta of 120, sent at the widget's centre. In
    // beforeShowsThePhotoAndTheWheelAndDragMoveTheView, one notch up from Fit gives zoom 50, two
    // more give 200, and one down gives 100.
    void Wheel(QWidget* target, int notches) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

private slots:
    void initTestCase() {
        // Fixes number formatting to the C locale, so the zoom texts compared below are the same
        // on any machine.
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(Folder.filePath("photo.jpg"), 2400, 1600));
    }

    void init() {
        Window = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Window);
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
        // The compared corner colours in beforeAndAfterAreSplitByALine depend on this -10 scale.
        ScaleRow(*Window)->SetValue(-10);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        // Waits until the renders are finished, so no test begins on a half-drawn picture.
        QVERIFY(SettleRenders(*Window));
    }

    void cleanup() { Window.reset(); }

    // The picture names what it shows and at which zoom, in its corners.
    void theCornersNameTheViewAndTheZoom() {
        const auto labels = [this] {
            const PreviewView::Labels shown = View()->ShownLabels();
            return QStringList{shown.Left, shown.Right, shown.Zoom};
        };
        QCOMPARE(labels(), (QStringList{"After", "", "Fit"}));
        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        // A second click on the zoom button returns to Fit, as the next comparison expects.
        QCOMPARE(labels(), (QStringList{"After", "", "100 %"}));
        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        QTest::mouseClick(BeforeRadio(*Window), Qt::LeftButton);
        QCOMPARE(labels(), (QStringList{"Before", "", "Fit"}));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        // The S key turns the split view on, which names both sides; "Before" stays on the left
        // even though "After" was clicked just before.
        QTest::keyClick(Window.get(), Qt::Key_S);
        QCOMPARE(labels(), (QStringList{"Before", "After", "Fit"}));
    }

    // What the 1:1 view shows is what the save writes at those pixels.
    void oneToOneIsTheSavedResult() {
        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        QCOMPARE(Window->Zoom().ZoomLevel(), 100);
        QVERIFY(SettleRenders(*Window));
        QVERIFY(View()->Zoomed());
        // While zoomed, the crop bars are hidden.
        QVERIFY(!CropBar(*Window, "Left").Shown);
        const CropRect region = Window->Zoom().ZoomPictureRegion();
        const QImage shown = Window->Zoom().ZoomPicture().convertToFormat(QImage::Format_RGB888);
        // At 1:1, the picture is exactly as large as the photo region it covers.
        QCOMPARE(shown.size(), QSize(region.Right - region.Left, region.Bottom - region.Top));

        const QString saved = Folder.filePath("saved.tif");
        // The entire image, 8 bits and no compression, so the saved pixels can be compared byte
        // for byte with the shown ones.
        ProcessAndSaveAs(Questions, *Window, saved, [](SaveChoicesDialog& save) {
            save.EntireImageRadio->setChecked(true);
            save.Bits8Radio->setChecked(true);
            save.NoCompressionRadio->setChecked(true);
        });
        const LoadedPhoto result = LoadPhoto(saved.toStdString());
        QVERIFY(result.Ok());
        const ImageBuffer pixels = result.Image.Pixels();
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const std::uint8_t* line = shown.constScanLine(y);
            for (int x = 0; x < shown.width(); ++x) {
                // The saved buffer holds pixels as blue, green, red and the RGB888 picture as red,
                // green, blue, hence the crossed indices; region.Left and region.Top turn view
                // coordinates into photo coordinates.
                const std::uint8_t* bgr = pixels.Pixel(region.Left + x, region.Top + y);
                // This counts one per pixel where any channel differs.
                differing += line[3 * x] != bgr[2] || line[3 * x + 1] != bgr[1] || line[3 * x + 2] != bgr[0];
            }
        }
        QCOMPARE(differing, 0);
    }

    void beforeShowsThePhotoAndTheWheelAndDragMoveTheView() {
        Wheel(PreviewArea(*Window), 1);
        QCOMPARE(Window->Zoom().ZoomLevel(), 50);
        Wheel(View(), 2);
        QCOMPARE(Window->Zoom().ZoomLevel(), 200);
        Wheel(View(), -1);
        QCOMPARE(Window->Zoom().ZoomLevel(), 100);
        QVERIFY(SettleRenders(*Window));

        const CropRect before = Window->Zoom().ZoomPictureRegion();
        // Dragging by (60, 30) moves the region by (-60, -30): the content follows the mouse.
        Drag(View(), QPoint(200, 200), QPoint(60, 30));
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->Zoom().ZoomPictureRegion().Left, before.Left - 60);
        QCOMPARE(Window->Zoom().ZoomPictureRegion().Top, before.Top - 30);

        QTest::mouseClick(BeforeRadio(*Window), Qt::LeftButton);
        // QTRY retries until the "Before" render arrives. Row 800 is half the photo's 1600-pixel
        // height, so the region's top decides which colour pixel (5, 5) should show.
        QTRY_VERIFY(CloseColour(Window->Zoom().ZoomPicture().pixelColor(5, 5),
                                Window->Zoom().ZoomPictureRegion().Top < 800 ? kPhotoTop : kPhotoBottom));

        const int leftBar = CropBar(*Window, "Left").Geometry.width();
        // The 0 key goes back to Fit, where the crop bar must return with the width it had before
        // zooming.
        QTest::keyClick(Window.get(), Qt::Key_0);
        QCOMPARE(Window->Zoom().ZoomLevel(), 0);
        QVERIFY(!View()->Zoomed());
        QVERIFY(CropBar(*Window, "Left").Shown);
        QCOMPARE(CropBar(*Window, "Left").Geometry.width(), leftBar);
    }

    // "Before | After": the photo left of the line, the correction right of it,
    // fitted and zoomed; the line moves where it is dragged.
    void beforeAndAfterAreSplitByALine() {
        // The frame around the whole picture, so that its bars leave the picture's corners to be seen.
        if (AutoCropCheck(*Window)->isChecked()) AutoCropCheck(*Window)->click();
        // The render after turning auto crop off is settled before the frame is reset.
        QVERIFY(SettleRenders(*Window));
        QTest::mouseClick(ResetFrameButton(*Window), Qt::LeftButton);
        QTest::keyClick(Window.get(), Qt::Key_S);
        QVERIFY(Window->Zoom().SplitViewShown());
        const auto line = [this] { return View()->SplitLine(); };
        QVERIFY(line());
        const PixelRect shown = Window->Document().DisplayRect;
        // The line starts at the middle of the displayed picture: a DisplayRect from 100 to 900
        // puts it at x 500.
        const QRect middle((shown.Left + shown.Right) / 2, 0, 1, 1);
        QCOMPARE(line()->center().x(), middle.x());

        // Scale -10 leaves black borders in "After" only: the left corner shows the photo, the right one not.
        const QImage shownArea = PreviewArea(*Window)->grab().toImage();
        // Both samples lie 12 pixels in from the displayed picture's top corners.
        const QColor leftCorner = shownArea.pixelColor(shown.Left + 12, shown.Top + 12);
        const QColor rightCorner = shownArea.pixelColor(shown.Right - 13, shown.Top + 12);
        QVERIFY2(CloseColour(leftCorner, kPhotoTop), qPrintable(leftCorner.name()));
        QVERIFY2(!CloseColour(rightCorner, kPhotoTop), qPrintable(rightCorner.name()));

        // The line is grabbed 2 pixels right of its left edge and 50 down, then dragged 100 left;
        // QTRY waits until it has moved more than 80 pixels.
        Drag(View(), line()->topLeft() + QPoint(2, 50), QPoint(-100, 0));
        QTRY_VERIFY(line()->center().x() < middle.x() - 80);

        QTest::mouseClick(ZoomButton(*Window), Qt::LeftButton);
        // The line stays while zoomed, and S takes it away again.
        QVERIFY(line());
        QTest::keyClick(Window.get(), Qt::Key_S);
        QVERIFY(!line());
    }
};

// Creates the application and runs the private slots as tests, initTestCase once and init and
// cleanup around each.
QTEST_MAIN(ZoomViewTest)
#include "ZoomViewTest.moc"
