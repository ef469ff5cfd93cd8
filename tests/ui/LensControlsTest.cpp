// The top bar: lens list, focal-length box, camera list and warp, and what
// each tells the lens model.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "WindowTest.h"
#include "ScriptedQuestions.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "ui/panels/ControlHelpers.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Each test gets a new MainWindow from init and loses it in cleanup, so no lens, camera, focal
// length or warp chosen in one test carries into the next.
class LensControlsTest : public WindowTest {
    Q_OBJECT

    void PickLens(const QString& name) {
        // findText matches the whole entry text, case included, so names must be spelled as the
        // list shows them; a name not in the list records a failure naming it and returns before
        // the selection changes.
        const int position = LensCombo(*Window)->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        // setCurrentIndex emits the combo's change signals only when the position really changes,
        // so picking the lens already shown reaches no handler and refreshes nothing.
        LensCombo(*Window)->setCurrentIndex(position);
    }

    void PickCamera(const QString& name) {
        const int position = CameraCombo(*Window)->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        CameraCombo(*Window)->setCurrentIndex(position);
    }

    double RectilinearHalfAngle() const { return Window->Lens().LensTable[Window->Lens().LensIndex].HalfAngle; }

private slots:
    // Fixes number formatting to the C locale so typed and compared numbers do not depend on the
    // language settings of the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { Window = std::make_unique<MainWindow>(Questions); }
    void cleanup() { Window.reset(); }

    // Only the rectilinear lens and the zoom fisheye show the box; the zoom narrows the range to
    // 10–17 and brings 18 down to 17, while each fisheye named by a type number leaves it hidden
    // with the rectilinear range 5–1000 and value 18 untouched.
    void lensDecidesTheFocalLengthBox_data() {
        QTest::addColumn<QString>("lens");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("focal");
        QTest::newRow("rectilinear") << "Default rectilinear lens" << true << 5 << 1000 << 18;
        QTest::newRow("zoom fisheye") << "Pentax SMC DA 10-17mm f/3.5-4.5 ED(IF) Fisheye" << true << 10 << 17 << 17;
        QTest::newRow("type 1") << "Bower 7.5/3.5 FISH-EYE MFT" << false << 5 << 1000 << 18;
        QTest::newRow("type 2") << "Olympus 9mm F8 FISHEYE Body Cap Lens" << false << 5 << 1000 << 18;
        QTest::newRow("type 3") << "Nikon Nikkor AF DX 10.5mm F/2.8G ED" << false << 5 << 1000 << 18;
        QTest::newRow("type 5") << "Sigma 8mm f/3.5 EX DG Circular Fisheye" << false << 5 << 1000 << 18;
        QTest::newRow("type 100") << "Sony E 16mm f/2.8 with VCF-ECU1 wide converter" << false << 5 << 1000 << 18;
    }

    void lensDecidesTheFocalLengthBox() {
        QFETCH(QString, lens);
        QFETCH(bool, shown);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, focal);
        // Start from the opposite state so the change is visible.
        if (!shown) PickLens("Default rectilinear lens");
        // Hidden is true exactly when the row expects the box to become shown, so this checks the
        // starting state is the opposite one.
        QCOMPARE(FocalBox(*Window)->isHidden(), shown);
        // The spy is made after any set-up pick, so only refreshes caused by the pick under test
        // are counted; a lens change may refresh more than once, hence at least one below.
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);

        PickLens(lens);
        QCOMPARE(!FocalBox(*Window)->isHidden(), shown);
        QCOMPARE(!FocalUnitLabel(*Window)->isHidden(), shown);
        QCOMPARE(FocalBox(*Window)->minimum(), minimum);
        QCOMPARE(FocalBox(*Window)->maximum(), maximum);
        QCOMPARE(FocalBox(*Window)->value(), focal);
        QVERIFY(refreshes.count() >= 1);
        // The model counts lenses from one: combo position 0 is LensIndex 1, position 2 is
        // LensIndex 3.
        QCOMPARE(Window->Lens().LensIndex, LensCombo(*Window)->currentIndex() + 1);
    }

    // Without lifting the range back to 5–1000 after the 10–17 zoom, setting 300 would be clamped
    // to 17 and the last comparison would fail.
    void zoomRangeIsLiftedAgainForTheRectilinearLens() {
        PickLens("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
        QCOMPARE(FocalBox(*Window)->maximum(), 17);
        PickLens("Default rectilinear lens");
        QCOMPARE(FocalBox(*Window)->minimum(), 5);
        QCOMPARE(FocalBox(*Window)->maximum(), 1000);
        FocalBox(*Window)->setValue(300);
        QCOMPARE(FocalBox(*Window)->value(), 300);
    }

    void lensRebuildsTheCameraList() {
        PickLens("Samyang 8mm f/2.8 UMC");
        QVERIFY(CameraCombo(*Window)->isEnabled());
        // CameraIndex equals the combo position with no offset, unlike LensIndex; this lens offers
        // 119 cameras and starts on the DX default.
        QCOMPARE(CameraCombo(*Window)->count(), 119);
        QCOMPARE(CameraCombo(*Window)->currentText(), QString("Default DX camera - Nikon, Pentax, Sony"));
        QCOMPARE(Window->Lens().CameraIndex, CameraCombo(*Window)->currentIndex());

        // A lens without cameras collapses the list to its single "Any camera" entry, disables it
        // and sets CameraIndex back to 0.
        PickLens("Default full-frame (diagonal) fisheye");
        QVERIFY(!CameraCombo(*Window)->isEnabled());
        QCOMPARE(CameraCombo(*Window)->count(), 1);
        QCOMPARE(CameraCombo(*Window)->currentText(), QString("--- Any camera ---"));
        QCOMPARE(Window->Lens().CameraIndex, 0);
    }

    // Open, the lens list shows 15 lines and the camera list 20, however long
    // they are; the camera box is wide enough for the chosen name.
    void listsOpenAtTheirLineLimits() {
        // The window must be shown and exposed before a popup can open and its rows be measured.
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        PickLens("Samyang 8mm f/2.8 UMC");
        for (auto [box, limit] : {std::pair{LensCombo(*Window), 15}, std::pair{CameraCombo(*Window), 20}}) {
            // A list no longer than its limit would open short anyway and prove nothing about the
            // limit.
            QVERIFY(box->count() > limit);
            box->showPopup();
            QAbstractItemView* list = box->view();
            QTRY_VERIFY(list->isVisible());
            // Visible lines are the viewport height divided by the first row's height, rounded
            // down; for example 300 pixels of 20-pixel rows give 15, and one line fewer is also
            // accepted.
            const int lines = list->viewport()->height() / list->visualRect(list->model()->index(0, 0)).height();
            QVERIFY2(lines >= limit - 1 && lines <= limit, qPrintable(QString::number(lines)));
            box->hidePopup();
        }
        // Renders must settle first, and QTRY_VERIFY polls because the box's width may be laid out
        // only after later events.
        QVERIFY(SettleRenders(*Window));
        QTRY_VERIFY(CameraCombo(*Window)->width() >= CameraCombo(*Window)->sizeHint().width());
    }

    void cameraChoiceLastsUntilTheNextLensChange() {
        PickLens("Samyang 8mm f/2.8 UMC");
        const int lensDefault = CameraCombo(*Window)->currentIndex();
        // The Canon default is position 1 in this lens's camera list.
        PickCamera("Default DX camera - Canon");
        QCOMPARE(Window->Lens().CameraIndex, 1);
        QCOMPARE(Window->Lens().LensIndex, LensCombo(*Window)->currentIndex() + 1);

        // Warp and focal length keep both lens and camera.
        WarpBox(*Window)->setValue(30);
        FocalBox(*Window)->setValue(24);
        QCOMPARE(CameraCombo(*Window)->currentIndex(), 1);
        QCOMPARE(Window->Lens().CameraIndex, 1);

        // Changing lens and coming back gives the lens's default camera again, so the Canon choice
        // does not survive the round trip.
        PickLens("Samyang 8mm f/3.5 UMC CS II");
        PickLens("Samyang 8mm f/2.8 UMC");
        QCOMPARE(CameraCombo(*Window)->currentIndex(), lensDefault);
    }

    void rectilinearAngleFollowsFocalLengthAndCamera() {
        PickLens("Default rectilinear lens");
        QCOMPARE(FocalBox(*Window)->value(), 18);
        // After the camera pick the expected angle is atan(11.15 / 18) in degrees, about 31.8°,
        // and at 36 mm atan(11.15 / 36), about 17.2°: doubling the focal length does not halve the
        // angle.
        QVERIFY(std::fabs(RectilinearHalfAngle() - 45.0) < 1e-4);

        PickCamera("Default DX camera - Canon");
        const double canon = std::atan(11.15 / 18.0) * 180.0 / M_PI;
        QVERIFY2(std::fabs(RectilinearHalfAngle() - canon) < 1e-3, qPrintable(QString::number(RectilinearHalfAngle())));

        FocalBox(*Window)->setValue(36);
        const double longer = std::atan(11.15 / 36.0) * 180.0 / M_PI;
        QVERIFY(std::fabs(RectilinearHalfAngle() - longer) < 1e-3);
    }

    // The focal box is hidden for the window's first lens, yet its value still enters the
    // corrections and the parameter signature.
    void focalLengthCountsWhileHidden() {
        QVERIFY(FocalBox(*Window)->isHidden());
        const std::string before = Window->CurrentParameterSignature();
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        FocalBox(*Window)->setValue(30);
        // Exactly one refresh for one changed value.
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(Window->CurrentParameterSignature() != before);
        QCOMPARE(Window->CurrentCorrections().FocalLength, 30);
    }

    void warpBoxAndSliderStayInStep() {
        // Slider and box share the range −240 to 240.
        QCOMPARE(WarpSlider(*Window)->minimum(), -240);
        QCOMPARE(WarpBox(*Window)->maximum(), 240);
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);

        TypeInto(WarpBox(*Window), "120");
        QCOMPARE(WarpSlider(*Window)->value(), 120);
        QCOMPARE(BoxColour(WarpBox(*Window)), kNonZeroBoxColour);
        const int afterTyping = refreshes.count();
        // Typing may refresh more than once, so the later counts are taken relative to this one.
        QVERIFY(afterTyping >= 1);

        WarpSlider(*Window)->setValue(-240);
        QCOMPARE(WarpBox(*Window)->value(), -240);
        // A slider move mirrored into the box adds exactly one refresh, not one for each control.
        QCOMPARE(refreshes.count(), afterTyping + 1);

        // The zero button sets both controls to 0, gives the box its default colour back and adds
        // one more refresh.
        QTest::mouseClick(WarpZeroButton(*Window), Qt::LeftButton);
        QCOMPARE(WarpBox(*Window)->value(), 0);
        QCOMPARE(WarpSlider(*Window)->value(), 0);
        QCOMPARE(BoxColour(WarpBox(*Window)), DefaultBoxColour(WarpBox(*Window)));
        QCOMPARE(refreshes.count(), afterTyping + 2);
    }

    void warpHoldsBackWhileProgramCodeSetsControls() {
        PickLens("Samyang 8mm f/2.8 UMC");
        PickCamera("Default DX camera - Canon");
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        // With the flag on, the slider still mirrors into the box and recolours it, but asks for
        // no refresh; the flag stays on for the rest of this test.
        MainWindowInternals::SetUpdatingControls(*Window, true);
        WarpSlider(*Window)->setValue(60);
        QCOMPARE(WarpBox(*Window)->value(), 60);
        QCOMPARE(BoxColour(WarpBox(*Window)), kNonZeroBoxColour);
        QCOMPARE(refreshes.count(), 0);

        // Lens handlers refresh whatever the flag says.
        PickLens("Default rectilinear lens");
        // The flag is still on here, so this shows lens changes refresh regardless of it.
        QVERIFY(refreshes.count() >= 1);
    }
};

// Creates the application and runs the private slots in order, with init before and cleanup after
// each test.
QTEST_MAIN(LensControlsTest)
#include "LensControlsTest.moc"
