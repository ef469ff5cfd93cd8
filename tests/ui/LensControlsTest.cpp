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

#include "ScriptedQuestions.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "ui/ControlHelpers.h"
#include "ui/MainWindow.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class LensControlsTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;

    void PickLens(const QString& name) {
        const int position = LensCombo(*Form)->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        LensCombo(*Form)->setCurrentIndex(position);
    }

    void PickCamera(const QString& name) {
        const int position = CameraCombo(*Form)->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        CameraCombo(*Form)->setCurrentIndex(position);
    }

    double RectilinearHalfAngle() const { return Form->Lens().LensTable[Form->Lens().LensIndex].HalfAngle; }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { Form = std::make_unique<MainWindow>(Questions); }
    void cleanup() { Form.reset(); }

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
        QCOMPARE(FocalBox(*Form)->isHidden(), shown);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        PickLens(lens);
        QCOMPARE(!FocalBox(*Form)->isHidden(), shown);
        QCOMPARE(!FocalUnitLabel(*Form)->isHidden(), shown);
        QCOMPARE(FocalBox(*Form)->minimum(), minimum);
        QCOMPARE(FocalBox(*Form)->maximum(), maximum);
        QCOMPARE(FocalBox(*Form)->value(), focal);
        QVERIFY(refreshes.count() >= 1);
        QCOMPARE(Form->Lens().LensIndex, LensCombo(*Form)->currentIndex() + 1);
    }

    void zoomRangeIsLiftedAgainForTheRectilinearLens() {
        PickLens("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
        QCOMPARE(FocalBox(*Form)->maximum(), 17);
        PickLens("Default rectilinear lens");
        QCOMPARE(FocalBox(*Form)->minimum(), 5);
        QCOMPARE(FocalBox(*Form)->maximum(), 1000);
        FocalBox(*Form)->setValue(300);
        QCOMPARE(FocalBox(*Form)->value(), 300);
    }

    void lensRebuildsTheCameraList() {
        PickLens("Samyang 8mm f/2.8 UMC");
        QVERIFY(CameraCombo(*Form)->isEnabled());
        QCOMPARE(CameraCombo(*Form)->count(), 119);
        QCOMPARE(CameraCombo(*Form)->currentText(), QString("Default DX camera - Nikon, Pentax, Sony"));
        QCOMPARE(Form->Lens().CameraIndex, CameraCombo(*Form)->currentIndex());

        PickLens("Default full-frame (diagonal) fisheye");
        QVERIFY(!CameraCombo(*Form)->isEnabled());
        QCOMPARE(CameraCombo(*Form)->count(), 1);
        QCOMPARE(CameraCombo(*Form)->currentText(), QString("--- Any camera ---"));
        QCOMPARE(Form->Lens().CameraIndex, 0);
    }

    // Open, the lens list shows 15 lines and the camera list 20, however long
    // they are; the camera box is wide enough for the chosen name.
    void listsOpenAtTheirLineLimits() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        PickLens("Samyang 8mm f/2.8 UMC");
        for (auto [box, limit] : {std::pair{LensCombo(*Form), 15}, std::pair{CameraCombo(*Form), 20}}) {
            QVERIFY(box->count() > limit);
            box->showPopup();
            QAbstractItemView* list = box->view();
            QTRY_VERIFY(list->isVisible());
            const int lines = list->viewport()->height() / list->visualRect(list->model()->index(0, 0)).height();
            QVERIFY2(lines >= limit - 1 && lines <= limit, qPrintable(QString::number(lines)));
            box->hidePopup();
        }
        QVERIFY(SettleRenders(*Form));
        QTRY_VERIFY(CameraCombo(*Form)->width() >= CameraCombo(*Form)->sizeHint().width());
    }

    void cameraChoiceLastsUntilTheNextLensChange() {
        PickLens("Samyang 8mm f/2.8 UMC");
        const int lensDefault = CameraCombo(*Form)->currentIndex();
        PickCamera("Default DX camera - Canon");
        QCOMPARE(Form->Lens().CameraIndex, 1);
        QCOMPARE(Form->Lens().LensIndex, LensCombo(*Form)->currentIndex() + 1);

        // Warp and focal length keep both lens and camera.
        WarpBox(*Form)->setValue(30);
        FocalBox(*Form)->setValue(24);
        QCOMPARE(CameraCombo(*Form)->currentIndex(), 1);
        QCOMPARE(Form->Lens().CameraIndex, 1);

        PickLens("Samyang 8mm f/3.5 UMC CS II");
        PickLens("Samyang 8mm f/2.8 UMC");
        QCOMPARE(CameraCombo(*Form)->currentIndex(), lensDefault);
    }

    void rectilinearAngleFollowsFocalLengthAndCamera() {
        PickLens("Default rectilinear lens");
        QCOMPARE(FocalBox(*Form)->value(), 18);
        QVERIFY(std::fabs(RectilinearHalfAngle() - 45.0) < 1e-4);

        PickCamera("Default DX camera - Canon");
        const double canon = std::atan(11.15 / 18.0) * 180.0 / M_PI;
        QVERIFY2(std::fabs(RectilinearHalfAngle() - canon) < 1e-3, qPrintable(QString::number(RectilinearHalfAngle())));

        FocalBox(*Form)->setValue(36);
        const double longer = std::atan(11.15 / 36.0) * 180.0 / M_PI;
        QVERIFY(std::fabs(RectilinearHalfAngle() - longer) < 1e-3);
    }

    void focalLengthCountsWhileHidden() {
        QVERIFY(FocalBox(*Form)->isHidden());
        const std::string before = Form->CurrentParameterSignature();
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        FocalBox(*Form)->setValue(30);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(Form->CurrentParameterSignature() != before);
        QCOMPARE(Form->CurrentCorrections().FocalLength, 30);
    }

    void warpBoxAndSliderStayInStep() {
        QCOMPARE(WarpSlider(*Form)->minimum(), -240);
        QCOMPARE(WarpBox(*Form)->maximum(), 240);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        TypeInto(WarpBox(*Form), "120");
        QCOMPARE(WarpSlider(*Form)->value(), 120);
        QCOMPARE(BoxColour(WarpBox(*Form)), kNonZeroBoxColour);
        const int afterTyping = refreshes.count();
        QVERIFY(afterTyping >= 1);

        WarpSlider(*Form)->setValue(-240);
        QCOMPARE(WarpBox(*Form)->value(), -240);
        QCOMPARE(refreshes.count(), afterTyping + 1);

        QTest::mouseClick(WarpZeroButton(*Form), Qt::LeftButton);
        QCOMPARE(WarpBox(*Form)->value(), 0);
        QCOMPARE(WarpSlider(*Form)->value(), 0);
        QCOMPARE(BoxColour(WarpBox(*Form)), DefaultBoxColour(WarpBox(*Form)));
        QCOMPARE(refreshes.count(), afterTyping + 2);
    }

    void warpHoldsBackWhileProgramCodeSetsControls() {
        PickLens("Samyang 8mm f/2.8 UMC");
        PickCamera("Default DX camera - Canon");
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        MainWindowInternals::UpdatingControls(*Form) = true;
        WarpSlider(*Form)->setValue(60);
        QCOMPARE(WarpBox(*Form)->value(), 60);
        QCOMPARE(BoxColour(WarpBox(*Form)), kNonZeroBoxColour);
        QCOMPARE(refreshes.count(), 0);

        // Lens handlers refresh whatever the flag says.
        PickLens("Default rectilinear lens");
        QVERIFY(refreshes.count() >= 1);
    }
};

QTEST_MAIN(LensControlsTest)
#include "LensControlsTest.moc"
