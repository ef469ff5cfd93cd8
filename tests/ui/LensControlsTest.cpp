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
#include "ui/ControlHelpers.h"
#include "ui/MainWindow.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class LensControlsTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;

    void PickLens(const QString& name) {
        const int position = Form->LensCombo->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        Form->LensCombo->setCurrentIndex(position);
    }

    void PickCamera(const QString& name) {
        const int position = Form->CameraCombo->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        Form->CameraCombo->setCurrentIndex(position);
    }

    double RectilinearHalfAngle() const { return Form->Lens->LensTable[Form->Lens->LensIndex].HalfAngle; }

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
        QCOMPARE(Form->FocalBox->isHidden(), shown);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        PickLens(lens);
        QCOMPARE(!Form->FocalBox->isHidden(), shown);
        QCOMPARE(!Form->FocalUnitLabel->isHidden(), shown);
        QCOMPARE(Form->FocalBox->minimum(), minimum);
        QCOMPARE(Form->FocalBox->maximum(), maximum);
        QCOMPARE(Form->FocalBox->value(), focal);
        QVERIFY(refreshes.count() >= 1);
        QCOMPARE(Form->Lens->LensIndex, Form->LensCombo->currentIndex() + 1);
    }

    void zoomRangeIsLiftedAgainForTheRectilinearLens() {
        PickLens("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
        QCOMPARE(Form->FocalBox->maximum(), 17);
        PickLens("Default rectilinear lens");
        QCOMPARE(Form->FocalBox->minimum(), 5);
        QCOMPARE(Form->FocalBox->maximum(), 1000);
        Form->FocalBox->setValue(300);
        QCOMPARE(Form->FocalBox->value(), 300);
    }

    void lensRebuildsTheCameraList() {
        PickLens("Samyang 8mm f/2.8 UMC");
        QVERIFY(Form->CameraCombo->isEnabled());
        QCOMPARE(Form->CameraCombo->count(), 119);
        QCOMPARE(Form->CameraCombo->currentText(), QString("Default DX camera - Nikon, Pentax, Sony"));
        QCOMPARE(Form->Lens->CameraIndex, Form->CameraCombo->currentIndex());

        PickLens("Default full-frame (diagonal) fisheye");
        QVERIFY(!Form->CameraCombo->isEnabled());
        QCOMPARE(Form->CameraCombo->count(), 1);
        QCOMPARE(Form->CameraCombo->currentText(), QString("--- Any camera ---"));
        QCOMPARE(Form->Lens->CameraIndex, 0);
    }

    // Open, the lens list shows 15 lines and the camera list 20, however long
    // they are; the camera box is wide enough for the chosen name.
    void listsOpenAtTheirLineLimits() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        PickLens("Samyang 8mm f/2.8 UMC");
        for (auto [box, limit] : {std::pair{Form->LensCombo, 15}, std::pair{Form->CameraCombo, 20}}) {
            QVERIFY(box->count() > limit);
            box->showPopup();
            QAbstractItemView* list = box->view();
            QTRY_VERIFY(list->isVisible());
            const int lines = list->viewport()->height() / list->visualRect(list->model()->index(0, 0)).height();
            QVERIFY2(lines >= limit - 1 && lines <= limit, qPrintable(QString::number(lines)));
            box->hidePopup();
        }
        QVERIFY(Form->CameraCombo->width() >= Form->CameraCombo->sizeHint().width());
    }

    void cameraChoiceLastsUntilTheNextLensChange() {
        PickLens("Samyang 8mm f/2.8 UMC");
        const int lensDefault = Form->CameraCombo->currentIndex();
        PickCamera("Default DX camera - Canon");
        QCOMPARE(Form->Lens->CameraIndex, 1);
        QCOMPARE(Form->Lens->LensIndex, Form->LensCombo->currentIndex() + 1);

        // Warp and focal length keep both lens and camera.
        Form->WarpBox->setValue(30);
        Form->FocalBox->setValue(24);
        QCOMPARE(Form->CameraCombo->currentIndex(), 1);
        QCOMPARE(Form->Lens->CameraIndex, 1);

        PickLens("Samyang 8mm f/3.5 UMC CS II");
        PickLens("Samyang 8mm f/2.8 UMC");
        QCOMPARE(Form->CameraCombo->currentIndex(), lensDefault);
    }

    void rectilinearAngleFollowsFocalLengthAndCamera() {
        PickLens("Default rectilinear lens");
        QCOMPARE(Form->FocalBox->value(), 18);
        QVERIFY(std::fabs(RectilinearHalfAngle() - 45.0) < 1e-4);

        PickCamera("Default DX camera - Canon");
        const double canon = std::atan(11.15 / 18.0) * 180.0 / M_PI;
        QVERIFY2(std::fabs(RectilinearHalfAngle() - canon) < 1e-3, qPrintable(QString::number(RectilinearHalfAngle())));

        Form->FocalBox->setValue(36);
        const double longer = std::atan(11.15 / 36.0) * 180.0 / M_PI;
        QVERIFY(std::fabs(RectilinearHalfAngle() - longer) < 1e-3);
    }

    void focalLengthCountsWhileHidden() {
        QVERIFY(Form->FocalBox->isHidden());
        const std::string before = Form->CurrentParameterSignature();
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        Form->FocalBox->setValue(30);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(Form->CurrentParameterSignature() != before);
        QCOMPARE(Form->CurrentCorrections().FocalLength, 30);
    }

    void warpBoxAndSliderStayInStep() {
        QCOMPARE(Form->WarpSlider->minimum(), -240);
        QCOMPARE(Form->WarpBox->maximum(), 240);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        TypeInto(Form->WarpBox, "120");
        QCOMPARE(Form->WarpSlider->value(), 120);
        QCOMPARE(BoxColour(Form->WarpBox), kNonZeroBoxColour);
        const int afterTyping = refreshes.count();
        QVERIFY(afterTyping >= 1);

        Form->WarpSlider->setValue(-240);
        QCOMPARE(Form->WarpBox->value(), -240);
        QCOMPARE(refreshes.count(), afterTyping + 1);

        QTest::mouseClick(Form->WarpZeroButton, Qt::LeftButton);
        QCOMPARE(Form->WarpBox->value(), 0);
        QCOMPARE(Form->WarpSlider->value(), 0);
        QCOMPARE(BoxColour(Form->WarpBox), DefaultBoxColour(Form->WarpBox));
        QCOMPARE(refreshes.count(), afterTyping + 2);
    }

    void warpHoldsBackWhileProgramCodeSetsControls() {
        PickLens("Samyang 8mm f/2.8 UMC");
        PickCamera("Default DX camera - Canon");
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        Form->UpdatingControls = true;
        Form->WarpSlider->setValue(60);
        QCOMPARE(Form->WarpBox->value(), 60);
        QCOMPARE(BoxColour(Form->WarpBox), kNonZeroBoxColour);
        QCOMPARE(refreshes.count(), 0);

        // Lens handlers refresh whatever the flag says.
        PickLens("Default rectilinear lens");
        QVERIFY(refreshes.count() >= 1);
    }
};

QTEST_MAIN(LensControlsTest)
#include "LensControlsTest.moc"
