// The correction rows as the main window builds and uses them: each row's
// range, rotations handed to the engine in hundredths, the refresh each change
// asks for, the projection choices, and "Default".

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
#include "WindowControls.h"
#include "support/FieldValues.h"
#include "ui/ControlHelpers.h"
#include "ui/CorrectionRow.h"
#include "ui/MainWindow.h"

using namespace kelvaro;
using namespace kelvaro::testing;

Q_DECLARE_METATYPE(double kelvaro::Corrections::*)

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

    // A control without words of its own (icon and arrow buttons, sliders,
    // boxes, lists, the frame's bars) or with a short one ("Auto") says what it
    // does when the mouse rests on it.
    void everyControlExplainsItself() {
        QStringList silent;
        for (QWidget* control : Form->findChildren<QWidget*>()) {
            // The window names every control it makes; Qt's parts inside them are unnamed or "qt_".
            if (control->objectName().isEmpty() || control->objectName().startsWith("qt_")) continue;
            const auto* button = qobject_cast<QAbstractButton*>(control);
            const bool wordless = (button && (qobject_cast<QToolButton*>(control) || button->text().size() <= 4)) ||
                                  qobject_cast<QAbstractSlider*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
                                  qobject_cast<QComboBox*>(control) || control->objectName().startsWith("CropBar");
            if (wordless && control->toolTip().isEmpty()) silent << control->objectName();
        }
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(", ")));
        QCOMPARE(WarpZeroButton(*Form)->toolTip(), QString("Set to 0"));
        QCOMPARE(Named<QToolButton>(*Form, "ScaleZeroButton")->toolTip(), QString("Set to 0"));
        QCOMPARE(Named<QDoubleSpinBox>(*Form, "DistortionStepBox")->toolTip(),
                 QString("Step by 1; the box on the left holds the exact value"));
        QVERIFY(!KeepProportionsCheck(*Form)->toolTip().isEmpty());
    }

    // Each row of the window as it is built: its range, and each change of its
    // value asks for one refresh, the rotations reaching the engine first.
    void everyRowHasItsRangeAndRefreshesOnceAChange_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("trackLimit");
        QTest::addColumn<double>("boxLimit");
        QTest::addColumn<bool>("stepping");
        QTest::addColumn<double Corrections::*>("rotation");  // the rotations reach the engine in hundredths
        QTest::newRow("rotation") << "InitialRotation" << 9000 << 90.0 << true << &Corrections::Rotation;
        QTest::newRow("perspective V") << "PerspectiveV" << 1000 << 10.0 << true << (double Corrections::*){};
        QTest::newRow("perspective H") << "PerspectiveH" << 1000 << 10.0 << true << (double Corrections::*){};
        QTest::newRow("center/edges V") << "CenterEdgesV" << 15 << 15.0 << false << (double Corrections::*){};
        QTest::newRow("center/edges H") << "CenterEdgesH" << 15 << 15.0 << false << (double Corrections::*){};
        QTest::newRow("slim/fat") << "SlimFat" << 10 << 10.0 << false << (double Corrections::*){};
        QTest::newRow("final rotation") << "FinalRotation" << 9000 << 90.0 << true << &Corrections::RotationFinal;
        QTest::newRow("distortion") << "Distortion" << 1500 << 15.0 << true << (double Corrections::*){};
        QTest::newRow("H/V ratio") << "HVRatio" << 50 << 50.0 << false << (double Corrections::*){};
        QTest::newRow("scale") << "Scale" << 80 << 80.0 << false << (double Corrections::*){};
    }

    void everyRowHasItsRangeAndRefreshesOnceAChange() {
        QFETCH(QString, row);
        QFETCH(int, trackLimit);
        QFETCH(double, boxLimit);
        QFETCH(bool, stepping);
        QFETCH(double Corrections::*, rotation);
        auto* track = Named<QSlider>(*Form, row + "Slider");
        auto* exact = Named<QAbstractSpinBox>(*Form, row + "Box");
        auto* zero = Named<QToolButton>(*Form, row + "ZeroButton");
        QCOMPARE(track->minimum(), -trackLimit);
        QCOMPARE(track->maximum(), trackLimit);
        QCOMPARE(exact->property("maximum").toDouble(), boxLimit);
        QCOMPARE(exact->property("minimum").toDouble(), -boxLimit);
        auto* steppingBox = Form->findChild<QDoubleSpinBox*>(row + "StepBox");
        QCOMPARE(steppingBox != nullptr, stepping);
        if (steppingBox) QCOMPARE(steppingBox->maximum(), boxLimit);
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);

        track->setValue(trackLimit - 3);
        QCOMPARE(refreshes.count(), 1);
        if (rotation) QCOMPARE(RotationHundredths(Form->CurrentCorrections().*rotation), trackLimit - 3);
        if (steppingBox) {
            ClickUpArrow(steppingBox);
            QCOMPARE(track->value(), trackLimit);
            QCOMPARE(refreshes.count(), 2);
            if (rotation) QCOMPARE(RotationHundredths(Form->CurrentCorrections().*rotation), trackLimit);
        } else {
            track->setValue(trackLimit);
            QCOMPARE(refreshes.count(), 2);
        }

        QTest::mouseClick(zero, Qt::LeftButton);
        QCOMPARE(track->value(), 0);
        QCOMPARE(refreshes.count(), 3);
        if (rotation) QCOMPARE(RotationHundredths(Form->CurrentCorrections().*rotation), 0);
        QTest::mouseClick(zero, Qt::LeftButton);
        QCOMPARE(refreshes.count(), 3);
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
        TypeInto(Named<QDoubleSpinBox>(*Form, "InitialRotationBox"), typed);
        TypeInto(Named<QDoubleSpinBox>(*Form, "FinalRotationBox"), typed);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().Rotation), hundredths);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().RotationFinal), hundredths);
        QCOMPARE(Named<QSlider>(*Form, "InitialRotationSlider")->value(), hundredths);
        QCOMPARE(Named<QSlider>(*Form, "FinalRotationSlider")->value(), hundredths);
    }

    void updatingControlsHoldsBackTheRefreshButNotTheSyncing() {
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        MainWindowInternals::UpdatingControls(*Form) = true;
        Named<QSlider>(*Form, "InitialRotationSlider")->setValue(100);
        Named<QSlider>(*Form, "ScaleSlider")->setValue(-20);
        QCOMPARE(refreshes.count(), 0);
        QCOMPARE(InitialRotationRow(*Form)->Value(), 1.0);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().Rotation), 100);
        QCOMPARE(ScaleRow(*Form)->Value(), -20.0);
        QCOMPARE(BoxColour(Named<QSpinBox>(*Form, "ScaleBox")), kNonZeroBoxColour);
    }

    void projectionChoicesRefreshAndGateLinearAndFitCorners() {
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(RectilinearRadio(*Form), Qt::LeftButton);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(!LinearCheck(*Form)->isEnabled());
        QVERIFY(!FitCornersCheck(*Form)->isEnabled());
        QVERIFY(LinearCheck(*Form)->isChecked());  // the marks stay
        QVERIFY(FitCornersCheck(*Form)->isChecked());

        QTest::mouseClick(NoChangeRadio(*Form), Qt::LeftButton);
        QVERIFY(!LinearCheck(*Form)->isEnabled());
        QTest::mouseClick(CylindricalHRadio(*Form), Qt::LeftButton);
        QVERIFY(LinearCheck(*Form)->isEnabled());
        QVERIFY(FitCornersCheck(*Form)->isEnabled());
        QCOMPARE(refreshes.count(), 3);

        QTest::mouseClick(LinearCheck(*Form), Qt::LeftButton);
        QVERIFY(!LinearCheck(*Form)->isChecked());
        QCOMPARE(refreshes.count(), 4);
        QCOMPARE(Form->SelectedProjection(), ProjectionKind::CylindricalH);
    }

    void defaultWithNothingChangedRefreshesOnce() {
        const std::string before = Form->CurrentParameterSignature();
        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(DefaultsButton(*Form), Qt::LeftButton);
        QCOMPARE(refreshes.count(), 1);
        QCOMPARE(Form->CurrentParameterSignature(), before);
    }

    void defaultRestoresEveryCorrectionAndKeepsTheLensChoices() {
        LensCombo(*Form)->setCurrentIndex(LensCombo(*Form)->findText("Samyang 8mm f/2.8 UMC"));
        CameraCombo(*Form)->setCurrentIndex(7);
        WarpBox(*Form)->setValue(50);
        const std::string untouched = Form->CurrentParameterSignature();

        Named<QSlider>(*Form, "InitialRotationSlider")->setValue(4537);
        PerspectiveVRow(*Form)->SetValue(2.5);
        PerspectiveHRow(*Form)->SetValue(-1);
        CenterEdgesHRow(*Form)->SetValue(3);
        CenterEdgesVRow(*Form)->SetValue(-2);
        FinalRotationRow(*Form)->SetValue(10);
        DistortionRow(*Form)->SetValue(5);
        HVRatioRow(*Form)->SetValue(20);
        ScaleRow(*Form)->SetValue(-30);
        SlimFatRow(*Form)->SetValue(4);
        QTest::mouseClick(RectilinearRadio(*Form), Qt::LeftButton);
        LinearCheck(*Form)->setChecked(false);
        Form->Document().ShiftX = 3;
        Form->Document().ShiftY = -2;

        QSignalSpy refreshes(Form.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(DefaultsButton(*Form), Qt::LeftButton);

        // The projection and "Linear" refresh as they change, then the final refresh.
        QCOMPARE(refreshes.count(), 3);
        QCOMPARE(Form->CurrentParameterSignature(), untouched);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().Rotation), 0);
        QCOMPARE(RotationHundredths(Form->CurrentCorrections().RotationFinal), 0);
        QCOMPARE(Named<QSlider>(*Form, "InitialRotationSlider")->value(), 0);
        QCOMPARE(Named<QDoubleSpinBox>(*Form, "DistortionStepBox")->value(), 0.0);
        auto* rotationBox = Named<QDoubleSpinBox>(*Form, "InitialRotationBox");
        auto* scaleBox = Named<QSpinBox>(*Form, "ScaleBox");
        QCOMPARE(BoxColour(rotationBox), DefaultBoxColour(rotationBox));
        QCOMPARE(BoxColour(scaleBox), DefaultBoxColour(scaleBox));
        QVERIFY(LinearCheck(*Form)->isEnabled());
        QCOMPARE(WarpBox(*Form)->value(), 50);
        QCOMPARE(CameraCombo(*Form)->currentIndex(), 7);
        QVERIFY(!Form->SettingControls());
    }

    // The one place the controls become values: every control lands in its own field.
    void currentCorrectionsReadsEveryControl() {
        InitialRotationRow(*Form)->SetValue(1.25);
        PerspectiveVRow(*Form)->SetValue(2.5);
        PerspectiveHRow(*Form)->SetValue(-3.5);
        CenterEdgesHRow(*Form)->SetValue(4);
        CenterEdgesVRow(*Form)->SetValue(-5);
        SlimFatRow(*Form)->SetValue(6);
        FinalRotationRow(*Form)->SetValue(7.75);
        DistortionRow(*Form)->SetValue(-8.5);
        HVRatioRow(*Form)->SetValue(9);
        ScaleRow(*Form)->SetValue(-10);
        CylindricalHRadio(*Form)->setChecked(true);
        LinearCheck(*Form)->setChecked(false);
        FitCornersCheck(*Form)->setChecked(false);
        AutoCropCheck(*Form)->setChecked(false);
        KeepProportionsCheck(*Form)->setChecked(true);
        LensCombo(*Form)->setCurrentIndex(16);
        CameraCombo(*Form)->setCurrentIndex(7);
        FocalBox(*Form)->setValue(44);
        WarpBox(*Form)->setValue(-11);
        Form->Document().ShiftX = 12;
        Form->Document().ShiftY = -13;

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
        QCOMPARE(v.FitCorners, false);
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
        // Every field of the picture was given a control above.
        for (const CorrectionField& f : kCorrectionFields)
            if (f.InSignature) QVERIFY2(!SameField(f, v, Corrections{}), f.Key.data());
    }

    // Undo, redo and presets set the controls through ApplyCorrections: each field of the
    // picture it is given is what the controls give back.
    void applyCorrectionsSetsEveryField() {
        // Lens 5 offers the camera list; the generic lenses have one entry only.
        Corrections base;
        base.LensPosition = 4;
        for (const CorrectionField& f : kCorrectionFields) {
            if (!f.InSignature) continue;
            const Corrections changed = AwayFromStart(f, base);
            Form->ApplyCorrections(changed, std::nullopt);
            QVERIFY2(SameField(f, Form->CurrentCorrections(), changed), f.Key.data());
            Form->ApplyCorrections(base, std::nullopt);
            QVERIFY2(SameField(f, Form->CurrentCorrections(), base), f.Key.data());
        }
    }
};

QTEST_MAIN(AdjustmentControlsTest)
#include "AdjustmentControlsTest.moc"
