// The correction rows of the main window: slider, exact box, stepping box and
// zero button kept in step, rotations handed to the engine in hundredths, box
// colours, the refresh each change asks for, and "Default".

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "UiTestSupport.h"
#include "ui/ControlHelpers.h"
#include "ui/MainWindow.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

struct FractionalRow {
    QSlider* Track;
    QDoubleSpinBox* Exact;
    QDoubleSpinBox* Stepping;
    QToolButton* Zero;
    double Corrections::*Rotation;  // the rotations reach the engine in hundredths; null for the others
};

FractionalRow FractionalRowNamed(MainWindow& f, const QString& name) {
    if (name == "Rotation")
        return {f.InitialRotationSlider, f.InitialRotationBox, f.InitialRotationStepBox, f.InitialRotationZeroButton, &Corrections::Rotation};
    if (name == "Perspective V")
        return {f.PerspectiveVSlider, f.PerspectiveVBox, f.PerspectiveVStepBox, f.PerspectiveVZeroButton, nullptr};
    if (name == "Perspective H")
        return {f.PerspectiveHSlider, f.PerspectiveHBox, f.PerspectiveHStepBox, f.PerspectiveHZeroButton, nullptr};
    if (name == "Final rotation")
        return {f.FinalRotationSlider, f.FinalRotationBox, f.FinalRotationStepBox, f.FinalRotationZeroButton, &Corrections::RotationFinal};
    return {f.DistortionSlider, f.DistortionBox, f.DistortionStepBox, f.DistortionZeroButton, nullptr};
}

struct IntegerRow {
    QSlider* Track;
    QSpinBox* Box;
    QToolButton* Zero;
};

IntegerRow IntegerRowNamed(MainWindow& f, const QString& name) {
    if (name == "Center/edges V") return {f.CenterEdgesVSlider, f.CenterEdgesVBox, f.CenterEdgesVZeroButton};
    if (name == "Center/edges H") return {f.CenterEdgesHSlider, f.CenterEdgesHBox, f.CenterEdgesHZeroButton};
    if (name == "Slim/Fat") return {f.SlimFatSlider, f.SlimFatBox, f.SlimFatZeroButton};
    if (name == "H/V ratio") return {f.HVRatioSlider, f.HVRatioBox, f.HVRatioZeroButton};
    return {f.ScaleSlider, f.ScaleBox, f.ScaleZeroButton};
}

}  // namespace

class AdjustmentControlsTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() {
        Form = std::make_unique<MainWindow>(Questions);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    void cleanup() { Form.reset(); }

    void fractionalRowKeepsItsThreeControlsInStep_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("trackLimit");
        QTest::addColumn<double>("boxLimit");
        QTest::newRow("rotation") << "Rotation" << 4537 << 9000 << 90.0;
        QTest::newRow("perspective V") << "Perspective V" << 735 << 1000 << 10.0;
        QTest::newRow("perspective H") << "Perspective H" << -250 << 1000 << 10.0;
        QTest::newRow("final rotation") << "Final rotation" << -5 << 9000 << 90.0;
        QTest::newRow("distortion") << "Distortion" << 1234 << 1500 << 15.0;
    }

    void fractionalRowKeepsItsThreeControlsInStep() {
        QFETCH(QString, row);
        QFETCH(int, position);
        QFETCH(int, trackLimit);
        QFETCH(double, boxLimit);
        const FractionalRow r = FractionalRowNamed(*Form, row);
        QCOMPARE(r.Track->maximum(), trackLimit);
        QCOMPARE(r.Track->minimum(), -trackLimit);
        QCOMPARE(r.Exact->maximum(), boxLimit);
        QCOMPARE(r.Stepping->minimum(), -boxLimit);
        QCOMPARE(r.Stepping->singleStep(), 1.0);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        // The slider moves the exact box, which sets the rest and asks for one refresh.
        r.Track->setValue(position);
        QCOMPARE(r.Exact->value(), position / 100.0);
        QCOMPARE(r.Stepping->value(), position / 100.0);
        QCOMPARE(BoxColour(r.Exact), kNonZeroBoxColour);
        QCOMPARE(refreshes.count(), 1);
        if (r.Rotation) QCOMPARE(RotationHundredths(Form->CurrentCorrections().*r.Rotation), position);

        // The stepping arrow moves the value by one whole unit.
        ClickUpArrow(r.Stepping);
        QCOMPARE(r.Exact->value(), position / 100.0 + 1);
        QCOMPARE(r.Stepping->value(), position / 100.0 + 1);
        QCOMPARE(r.Track->value(), position + 100);
        QCOMPARE(refreshes.count(), 2);
        if (r.Rotation) QCOMPARE(RotationHundredths(Form->CurrentCorrections().*r.Rotation), position + 100);

        QTest::mouseClick(r.Zero, Qt::LeftButton);
        QCOMPARE(r.Exact->value(), 0.0);
        QCOMPARE(r.Stepping->value(), 0.0);
        QCOMPARE(r.Track->value(), 0);
        QCOMPARE(BoxColour(r.Exact), DefaultBoxColour(r.Exact));
        QCOMPARE(refreshes.count(), 3);
        if (r.Rotation) QCOMPARE(RotationHundredths(Form->CurrentCorrections().*r.Rotation), 0);

        // Zeroing what already is zero changes nothing and refreshes nothing.
        QTest::mouseClick(r.Zero, Qt::LeftButton);
        QCOMPARE(refreshes.count(), 3);
    }

    void typedValueThenSteppingArrow() {
        TypeInto(Form->PerspectiveVBox, "2.5");
        QCOMPARE(Form->PerspectiveVBox->value(), 2.5);
        QCOMPARE(Form->PerspectiveVSlider->value(), 250);
        QCOMPARE(Form->PerspectiveVBox->text(), QString("2.5"));  // the chain leaves the typing alone

        ClickUpArrow(Form->PerspectiveVStepBox);
        QCOMPARE(Form->PerspectiveVStepBox->value(), 3.5);
        QCOMPARE(Form->PerspectiveVBox->value(), 3.5);
        QCOMPARE(Form->PerspectiveVSlider->value(), 350);
    }

    void rotationsReachTheEngineInHundredths_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hundredths");
        QTest::newRow("45.37") << "45.37" << 4537;
        QTest::newRow("-0.05") << "-0.05" << -5;
        QTest::newRow("0.29 (not exact in binary)") << "0.29" << 29;
        QTest::newRow("-90") << "-90" << -9000;
    }

    void rotationsReachTheEngineInHundredths() {
        QFETCH(QString, typed);
        QFETCH(int, hundredths);
        TypeInto(Form->InitialRotationBox, typed);
        TypeInto(Form->FinalRotationBox, typed);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().Rotation), hundredths);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().RotationFinal), hundredths);
        QCOMPARE(Form->InitialRotationSlider->value(), hundredths);
        QCOMPARE(Form->FinalRotationSlider->value(), hundredths);
    }

    // The stepping box must not pull a distortion beyond 10 back to 10.
    void distortionReachesFifteenInAllThreeControls() {
        Form->DistortionBox->setValue(14.5);
        QCOMPARE(Form->DistortionStepBox->value(), 14.5);
        QCOMPARE(Form->DistortionSlider->value(), 1450);

        ClickUpArrow(Form->DistortionStepBox);
        QCOMPARE(Form->DistortionBox->value(), 15.0);
        QCOMPARE(Form->DistortionSlider->value(), 1500);

        Form->DistortionSlider->setValue(-1500);
        QCOMPARE(Form->DistortionBox->value(), -15.0);
        QCOMPARE(Form->DistortionStepBox->value(), -15.0);
        QCOMPARE(Form->CurrentCorrections().Distortion, -15.0);
    }

    void integerRowKeepsSliderAndBoxInStep_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("limit");
        QTest::newRow("center/edges V") << "Center/edges V" << 15;
        QTest::newRow("center/edges H") << "Center/edges H" << 15;
        QTest::newRow("slim/fat") << "Slim/Fat" << 10;
        QTest::newRow("H/V ratio") << "H/V ratio" << 50;
        QTest::newRow("scale") << "Scale" << 80;
    }

    void integerRowKeepsSliderAndBoxInStep() {
        QFETCH(QString, row);
        QFETCH(int, limit);
        const IntegerRow r = IntegerRowNamed(*Form, row);
        QCOMPARE(r.Track->minimum(), -limit);
        QCOMPARE(r.Track->maximum(), limit);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        r.Track->setValue(limit);
        QCOMPARE(r.Box->value(), limit);
        QCOMPARE(BoxColour(r.Box), kNonZeroBoxColour);
        QCOMPARE(refreshes.count(), 1);

        r.Box->setValue(limit + 5);  // held at the range's end: no change, no refresh
        QCOMPARE(r.Box->value(), limit);
        QCOMPARE(refreshes.count(), 1);

        r.Box->setValue(-limit);
        QCOMPARE(r.Track->value(), -limit);
        QCOMPARE(refreshes.count(), 2);

        QTest::mouseClick(r.Zero, Qt::LeftButton);
        QCOMPARE(r.Box->value(), 0);
        QCOMPARE(r.Track->value(), 0);
        QCOMPARE(BoxColour(r.Box), DefaultBoxColour(r.Box));
        QCOMPARE(refreshes.count(), 3);
        QTest::mouseClick(r.Zero, Qt::LeftButton);
        QCOMPARE(refreshes.count(), 3);
    }

    void updatingControlsHoldsBackTheRefreshButNotTheSyncing() {
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        Form->UpdatingControls = true;
        Form->InitialRotationSlider->setValue(100);
        Form->ScaleSlider->setValue(-20);
        QCOMPARE(refreshes.count(), 0);
        QCOMPARE(Form->InitialRotationBox->value(), 1.0);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().Rotation), 100);
        QCOMPARE(Form->ScaleBox->value(), -20);
        QCOMPARE(BoxColour(Form->ScaleBox), kNonZeroBoxColour);
    }

    void projectionChoicesRefreshAndGateLinearAndFitCorners() {
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(Form->RectilinearRadio, Qt::LeftButton);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(!Form->LinearCheck->isEnabled());
        QVERIFY(!Form->FitCornersCheck->isEnabled());
        QVERIFY(Form->LinearCheck->isChecked());  // the marks stay
        QVERIFY(Form->FitCornersCheck->isChecked());

        QTest::mouseClick(Form->NoChangeRadio, Qt::LeftButton);
        QVERIFY(!Form->LinearCheck->isEnabled());
        QTest::mouseClick(Form->CylindricalHRadio, Qt::LeftButton);
        QVERIFY(Form->LinearCheck->isEnabled());
        QVERIFY(Form->FitCornersCheck->isEnabled());
        QCOMPARE(refreshes.count(), 3);

        QTest::mouseClick(Form->LinearCheck, Qt::LeftButton);
        QVERIFY(!Form->LinearCheck->isChecked());
        QCOMPARE(refreshes.count(), 4);
        QCOMPARE(Form->SelectedProjection(), ProjectionKind::CylindricalH);
    }

    void defaultWithNothingChangedRefreshesOnce() {
        const std::string before = Form->CurrentParameterSignature();
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(Form->DefaultsButton, Qt::LeftButton);
        QCOMPARE(refreshes.count(), 1);
        QCOMPARE(Form->CurrentParameterSignature(), before);
    }

    void defaultRestoresEveryCorrectionAndKeepsTheLensChoices() {
        Form->LensCombo->setCurrentIndex(Form->LensCombo->findText("Samyang 8mm f/2.8 UMC"));
        Form->CameraCombo->setCurrentIndex(7);
        Form->WarpBox->setValue(50);
        const std::string untouched = Form->CurrentParameterSignature();

        Form->InitialRotationSlider->setValue(4537);
        Form->PerspectiveVBox->setValue(2.5);
        Form->PerspectiveHBox->setValue(-1);
        Form->CenterEdgesHBox->setValue(3);
        Form->CenterEdgesVBox->setValue(-2);
        Form->FinalRotationBox->setValue(10);
        Form->DistortionBox->setValue(5);
        Form->HVRatioBox->setValue(20);
        Form->ScaleBox->setValue(-30);
        Form->SlimFatBox->setValue(4);
        QTest::mouseClick(Form->RectilinearRadio, Qt::LeftButton);
        Form->LinearCheck->setChecked(false);
        Form->Document->ShiftX = 3;
        Form->Document->ShiftY = -2;

        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(Form->DefaultsButton, Qt::LeftButton);

        // The projection and "Linear" refresh as they change, then the final refresh.
        QCOMPARE(refreshes.count(), 3);
        QCOMPARE(Form->CurrentParameterSignature(), untouched);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().Rotation), 0);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().RotationFinal), 0);
        QCOMPARE(Form->InitialRotationSlider->value(), 0);
        QCOMPARE(Form->DistortionStepBox->value(), 0.0);
        QCOMPARE(BoxColour(Form->InitialRotationBox), DefaultBoxColour(Form->InitialRotationBox));
        QCOMPARE(BoxColour(Form->ScaleBox), DefaultBoxColour(Form->ScaleBox));
        QVERIFY(Form->LinearCheck->isEnabled());
        QCOMPARE(Form->WarpBox->value(), 50);
        QCOMPARE(Form->CameraCombo->currentIndex(), 7);
        QVERIFY(!Form->UpdatingControls);
    }

    // The one place the controls become values: every control lands in its own field.
    void currentCorrectionsReadsEveryControl() {
        Form->InitialRotationBox->setValue(1.25);
        Form->PerspectiveVBox->setValue(2.5);
        Form->PerspectiveHBox->setValue(-3.5);
        Form->CenterEdgesHBox->setValue(4);
        Form->CenterEdgesVBox->setValue(-5);
        Form->SlimFatBox->setValue(6);
        Form->FinalRotationBox->setValue(7.75);
        Form->DistortionBox->setValue(-8.5);
        Form->HVRatioBox->setValue(9);
        Form->ScaleBox->setValue(-10);
        Form->CylindricalHRadio->setChecked(true);
        Form->LinearCheck->setChecked(false);
        Form->AutoCropCheck->setChecked(false);
        Form->KeepProportionsCheck->setChecked(true);
        Form->LensCombo->setCurrentIndex(16);
        Form->CameraCombo->setCurrentIndex(7);
        Form->FocalBox->setValue(44);
        Form->WarpBox->setValue(-11);
        Form->Document->ShiftX = 12;
        Form->Document->ShiftY = -13;

        const Corrections v = Form->CurrentCorrections();
        QCOMPARE(v.Rotation, 1.25);
        QCOMPARE(v.PerspectiveV, 2.5);
        QCOMPARE(v.PerspectiveH, -3.5);
        QCOMPARE(v.CenterEdgesH, 4);
        QCOMPARE(v.CenterEdgesV, -5);
        QCOMPARE(v.SlimFat, 6);
        QCOMPARE(v.RotationFinal, 7.75);
        QCOMPARE(v.Distortion, -8.5);
        QCOMPARE(v.HV, 9);
        QCOMPARE(v.Scale, -10);
        QCOMPARE(v.Projection, ProjectionKind::CylindricalH);
        QCOMPARE(v.Linear, false);
        QCOMPARE(v.FitCorners, true);
        QCOMPARE(v.AutoCrop, false);
        QCOMPARE(v.KeepProportions, true);
        QCOMPARE(v.LensPosition, 16);
        QCOMPARE(v.CameraPosition, 7);
        QCOMPARE(v.FocalLength, 44);
        QCOMPARE(v.Warp, -11);
        QCOMPARE(v.ShiftX, 12);
        QCOMPARE(v.ShiftY, -13);
        QCOMPARE(v.NearestPreview, true);  // no options window in this fixture
        QCOMPARE(Form->CurrentParameterSignature(), ParameterSignature(v));
    }
};

QTEST_MAIN(AdjustmentControlsTest)
#include "AdjustmentControlsTest.moc"
