// The top bar: lens list, focal-length box, camera list and warp, and what
// each tells the lens model.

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
#include "ui/TForm1.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class LensControlsTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<TForm1> Form;

    void PickLens(const QString& name) {
        const int position = Form->ComboBox1->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        Form->ComboBox1->setCurrentIndex(position);
    }

    void PickCamera(const QString& name) {
        const int position = Form->ComboBox2->findText(name);
        QVERIFY2(position >= 0, qPrintable(name));
        Form->ComboBox2->setCurrentIndex(position);
    }

    double RectilinearHalfAngle() const { return Form->Lens->LensTable[Form->Lens->LensIndex].HalfAngle; }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { Form = std::make_unique<TForm1>(Questions); }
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
        QCOMPARE(Form->FocalEdit->isHidden(), shown);
        QSignalSpy refreshes(Form.get(), &TForm1::RefreshRan);

        PickLens(lens);
        QCOMPARE(!Form->FocalEdit->isHidden(), shown);
        QCOMPARE(!Form->FocalLabel->isHidden(), shown);
        QCOMPARE(Form->FocalEdit->minimum(), minimum);
        QCOMPARE(Form->FocalEdit->maximum(), maximum);
        QCOMPARE(Form->FocalEdit->value(), focal);
        QVERIFY(refreshes.count() >= 1);
        QCOMPARE(Form->Lens->LensIndex, Form->ComboBox1->currentIndex() + 1);
    }

    void zoomRangeIsLiftedAgainForTheRectilinearLens() {
        PickLens("Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye");
        QCOMPARE(Form->FocalEdit->maximum(), 17);
        PickLens("Default rectilinear lens");
        QCOMPARE(Form->FocalEdit->minimum(), 5);
        QCOMPARE(Form->FocalEdit->maximum(), 1000);
        Form->FocalEdit->setValue(300);
        QCOMPARE(Form->FocalEdit->value(), 300);
    }

    void lensRebuildsTheCameraList() {
        PickLens("Samyang 8mm f/2.8 UMC");
        QVERIFY(Form->ComboBox2->isEnabled());
        QCOMPARE(Form->ComboBox2->count(), 119);
        QCOMPARE(Form->ComboBox2->currentText(), QString("Default DX camera - Nikon, Pentax, Sony"));
        QCOMPARE(Form->Lens->CameraIndex, Form->ComboBox2->currentIndex());

        PickLens("Default full-frame (diagonal) fisheye");
        QVERIFY(!Form->ComboBox2->isEnabled());
        QCOMPARE(Form->ComboBox2->count(), 1);
        QCOMPARE(Form->ComboBox2->currentText(), QString("--- Any camera ---"));
        QCOMPARE(Form->Lens->CameraIndex, 0);
    }

    void cameraChoiceLastsUntilTheNextLensChange() {
        PickLens("Samyang 8mm f/2.8 UMC");
        const int lensDefault = Form->ComboBox2->currentIndex();
        PickCamera("Default DX camera - Canon");
        QCOMPARE(Form->Lens->CameraIndex, 1);
        QCOMPARE(Form->Lens->LensIndex, Form->ComboBox1->currentIndex() + 1);

        // Warp and focal length keep both lens and camera.
        Form->SpinWarp->setValue(30);
        Form->FocalEdit->setValue(24);
        QCOMPARE(Form->ComboBox2->currentIndex(), 1);
        QCOMPARE(Form->Lens->CameraIndex, 1);

        PickLens("Samyang 8mm f/3.5 UMC CS II");
        PickLens("Samyang 8mm f/2.8 UMC");
        QCOMPARE(Form->ComboBox2->currentIndex(), lensDefault);
    }

    void rectilinearAngleFollowsFocalLengthAndCamera() {
        PickLens("Default rectilinear lens");
        QCOMPARE(Form->FocalEdit->value(), 18);
        QVERIFY(std::fabs(RectilinearHalfAngle() - 45.0) < 1e-4);

        PickCamera("Default DX camera - Canon");
        const double canon = std::atan(11.15 / 18.0) * 180.0 / M_PI;
        QVERIFY2(std::fabs(RectilinearHalfAngle() - canon) < 1e-3, qPrintable(QString::number(RectilinearHalfAngle())));

        Form->FocalEdit->setValue(36);
        const double longer = std::atan(11.15 / 36.0) * 180.0 / M_PI;
        QVERIFY(std::fabs(RectilinearHalfAngle() - longer) < 1e-3);
    }

    void focalLengthCountsWhileHidden() {
        QVERIFY(Form->FocalEdit->isHidden());
        const std::string before = Form->CurrentParameterSignature();
        QSignalSpy refreshes(Form.get(), &TForm1::RefreshRan);
        Form->FocalEdit->setValue(30);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(Form->CurrentParameterSignature() != before);
        QCOMPARE(Form->CurrentCorrections().FocalLength, 30);
    }

    void warpBoxAndSliderStayInStep() {
        QCOMPARE(Form->TrackWarp->minimum(), -240);
        QCOMPARE(Form->SpinWarp->maximum(), 240);
        QSignalSpy refreshes(Form.get(), &TForm1::RefreshRan);

        TypeInto(Form->SpinWarp, "120");
        QCOMPARE(Form->TrackWarp->value(), 120);
        QCOMPARE(BoxColour(Form->SpinWarp), kNonZeroBoxColour);
        const int afterTyping = refreshes.count();
        QVERIFY(afterTyping >= 1);

        Form->TrackWarp->setValue(-240);
        QCOMPARE(Form->SpinWarp->value(), -240);
        QCOMPARE(refreshes.count(), afterTyping + 1);

        QTest::mouseClick(Form->ZeroWarp, Qt::LeftButton);
        QCOMPARE(Form->SpinWarp->value(), 0);
        QCOMPARE(Form->TrackWarp->value(), 0);
        QCOMPARE(BoxColour(Form->SpinWarp), DefaultBoxColour(Form->SpinWarp));
        QCOMPARE(refreshes.count(), afterTyping + 2);
    }

    void warpHoldsBackWhileProgramCodeSetsControls() {
        PickLens("Samyang 8mm f/2.8 UMC");
        PickCamera("Default DX camera - Canon");
        QSignalSpy refreshes(Form.get(), &TForm1::RefreshRan);
        Form->UpdatingControls = true;
        Form->TrackWarp->setValue(60);
        QCOMPARE(Form->SpinWarp->value(), 60);
        QCOMPARE(BoxColour(Form->SpinWarp), kNonZeroBoxColour);
        QCOMPARE(refreshes.count(), 0);

        // Lens handlers refresh whatever the flag says.
        PickLens("Default rectilinear lens");
        QVERIFY(refreshes.count() >= 1);
    }
};

QTEST_MAIN(LensControlsTest)
#include "LensControlsTest.moc"
