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

#include "WindowTest.h"
#include "ScriptedQuestions.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "support/FieldValues.h"
#include "ui/panels/ControlHelpers.h"
#include "ui/panels/CorrectionRow.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Lets a data column carry a pointer to a double member of Corrections; a null pointer marks the
// rows that are not rotations.
Q_DECLARE_METATYPE(double kelvaro::Corrections::*)

class AdjustmentControlsTest : public WindowTest {
    Q_OBJECT

private slots:
    // With the C locale a dot is the decimal separator, so typing "45.37" into a box reads as
    // forty-five point three seven.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each test function gets a new window built on the fixture's Questions, exposed before any
    // click so mouse events reach visible widgets.
    void init() {
        Window = std::make_unique<MainWindow>(Questions);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    // Dropping the window after each test keeps one test's control values from leaking into the
    // next.
    void cleanup() { Window.reset(); }

    // A control without words of its own (icon and arrow buttons, sliders,
    // boxes, lists, the frame's bars) or with a short one ("Auto") says what it
    // does when the mouse rests on it.
    void everyControlExplainsItself() {
        // Every silent control is gathered first so a failure names them all at once rather than
        // stopping at the first.
        QStringList silent;
        for (QWidget* control : Window->findChildren<QWidget*>()) {
            // The window names every control it makes; Qt's parts inside them are unnamed or "qt_".
            if (control->objectName().isEmpty() || control->objectName().startsWith("qt_")) continue;
            const auto* button = qobject_cast<QAbstractButton*>(control);
            // A button counts as wordless when it is a tool button or its text has at most four
            // characters, so "Auto" (four) needs a tooltip and "Default" does not.
            const bool wordless = (button && (qobject_cast<QToolButton*>(control) || button->text().size() <= 4)) ||
                                  qobject_cast<QAbstractSlider*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
                                  qobject_cast<QComboBox*>(control) || control->objectName().startsWith("CropBar");
            if (wordless && control->toolTip().isEmpty()) silent << control->objectName();
        }
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(", ")));
        // Beyond merely having a tooltip, these few controls have their exact text pinned.
        QCOMPARE(WarpZeroButton(*Window)->toolTip(), QString("Set to 0"));
        QCOMPARE(Named<QToolButton>(*Window, "ScaleZeroButton")->toolTip(), QString("Set to 0"));
        QCOMPARE(Named<QDoubleSpinBox>(*Window, "DistortionStepBox")->toolTip(),
                 QString("Step by 1; the box on the left holds the exact value"));
        QVERIFY(!KeepProportionsCheck(*Window)->toolTip().isEmpty());
    }

    // Each row of the window as it is built: its range, and each change of its
    // value asks for one refresh, the rotations reaching the engine first.
    void everyRowHasItsRangeAndRefreshesOnceAChange_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("trackLimit");
        QTest::addColumn<double>("boxLimit");
        QTest::addColumn<bool>("stepping");
        // trackLimit is in slider steps and boxLimit in the box's units: rotation ±9000 against
        // ±90.0 and distortion ±1500 against ±15.0 are hundredths, while center/edges ±15 against
        // ±15.0 is one step per unit.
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

    // Checks the ranges, then makes three changes and a repeated zero click while counting
    // RefreshRan, so each change must give exactly one refresh.
    void everyRowHasItsRangeAndRefreshesOnceAChange() {
        QFETCH(QString, row);
        QFETCH(int, trackLimit);
        QFETCH(double, boxLimit);
        QFETCH(bool, stepping);
        QFETCH(double Corrections::*, rotation);
        auto* track = Named<QSlider>(*Window, row + "Slider");
        auto* exact = Named<QAbstractSpinBox>(*Window, row + "Box");
        auto* zero = Named<QToolButton>(*Window, row + "ZeroButton");
        QCOMPARE(track->minimum(), -trackLimit);
        QCOMPARE(track->maximum(), trackLimit);
        QCOMPARE(exact->property("maximum").toDouble(), boxLimit);
        QCOMPARE(exact->property("minimum").toDouble(), -boxLimit);
        // findChild returns null when the row has no step box, which the stepping column expects
        // for the whole-number rows.
        auto* steppingBox = Window->findChild<QDoubleSpinBox*>(row + "StepBox");
        QCOMPARE(steppingBox != nullptr, stepping);
        if (steppingBox) QCOMPARE(steppingBox->maximum(), boxLimit);
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);

        // For rotation this is 8997, that is 89.97 degrees, which RotationHundredths must give
        // back exactly.
        track->setValue(trackLimit - 3);
        QCOMPARE(refreshes.count(), 1);
        if (rotation) QCOMPARE(RotationHundredths(Window->CurrentCorrections().*rotation), trackLimit - 3);
        if (steppingBox) {
            // The up arrow adds 1 to the step box: 89.97 + 1 exceeds the box's maximum of 90, the
            // spin box clamps at 90.00, and the slider lands on its own limit of 9000; perspective
            // goes 9.97 to 10.0, slider 997 to 1000.
            ClickUpArrow(steppingBox);
            QCOMPARE(track->value(), trackLimit);
            QCOMPARE(refreshes.count(), 2);
            if (rotation) QCOMPARE(RotationHundredths(Window->CurrentCorrections().*rotation), trackLimit);
        } else {
            // Rows without a step box move the slider straight to its end for their second change.
            track->setValue(trackLimit);
            QCOMPARE(refreshes.count(), 2);
        }

        // The first click moves the row to 0 and refreshes (third refresh); the second finds it
        // already at 0, so the count must stay at 3.
        QTest::mouseClick(zero, Qt::LeftButton);
        QCOMPARE(track->value(), 0);
        QCOMPARE(refreshes.count(), 3);
        if (rotation) QCOMPARE(RotationHundredths(Window->CurrentCorrections().*rotation), 0);
        QTest::mouseClick(zero, Qt::LeftButton);
        QCOMPARE(refreshes.count(), 3);
    }

    void rotationsReachTheEngineInHundredths_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hundredths");
        QTest::newRow("45.37") << "45.37" << 4537;
        QTest::newRow("-0.05") << "-0.05" << -5;
        // 0.29 times 100 in doubles is just under 29, so plain truncation would give 28; the
        // expected 29 shows the value is rounded to the nearest hundredth.
        QTest::newRow("0.29 (not exact in binary)") << "0.29" << 29;
        QTest::newRow("-90") << "-90" << -9000;
    }

    void rotationsReachTheEngineInHundredths() {
        QFETCH(QString, typed);
        QFETCH(int, hundredths);
        // Both rotation boxes take the same text, and both the corrections and both sliders must
        // show the same hundredths.
        TypeInto(Named<QDoubleSpinBox>(*Window, "InitialRotationBox"), typed);
        TypeInto(Named<QDoubleSpinBox>(*Window, "FinalRotationBox"), typed);
        QCOMPARE(RotationHundredths(Window->CurrentCorrections().Rotation), hundredths);
        QCOMPARE(RotationHundredths(Window->CurrentCorrections().RotationFinal), hundredths);
        QCOMPARE(Named<QSlider>(*Window, "InitialRotationSlider")->value(), hundredths);
        QCOMPARE(Named<QSlider>(*Window, "FinalRotationSlider")->value(), hundredths);
    }

    // While the window is setting its own controls no refresh may run, yet the box, the stored
    // rotation and the box colour must still follow the slider.
    void updatingControlsHoldsBackTheRefreshButNotTheSyncing() {
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        MainWindowInternals::SetUpdatingControls(*Window, true);
        Named<QSlider>(*Window, "InitialRotationSlider")->setValue(100);
        Named<QSlider>(*Window, "ScaleSlider")->setValue(-20);
        QCOMPARE(refreshes.count(), 0);
        // 100 slider steps on a rotation row are 1.0 degree in its box.
        QCOMPARE(InitialRotationRow(*Window)->Value(), 1.0);
        QCOMPARE(RotationHundredths(Window->CurrentCorrections().Rotation), 100);
        QCOMPARE(ScaleRow(*Window)->Value(), -20.0);
        QCOMPARE(BoxColour(Named<QSpinBox>(*Window, "ScaleBox")), kNonZeroBoxColour);
    }

    // Rectilinear and "No change" disable Linear and FitCorners without unchecking them;
    // CylindricalH enables both. Each radio click and the Linear click refresh once: 1 after
    // Rectilinear, 3 after the two other radios, 4 after Linear.
    void projectionChoicesRefreshAndGateLinearAndFitCorners() {
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(!LinearCheck(*Window)->isEnabled());
        QVERIFY(!FitCornersCheck(*Window)->isEnabled());
        QVERIFY(LinearCheck(*Window)->isChecked());  // the marks stay
        QVERIFY(FitCornersCheck(*Window)->isChecked());

        QTest::mouseClick(NoChangeRadio(*Window), Qt::LeftButton);
        QVERIFY(!LinearCheck(*Window)->isEnabled());
        QTest::mouseClick(CylindricalHRadio(*Window), Qt::LeftButton);
        QVERIFY(LinearCheck(*Window)->isEnabled());
        QVERIFY(FitCornersCheck(*Window)->isEnabled());
        QCOMPARE(refreshes.count(), 3);

        QTest::mouseClick(LinearCheck(*Window), Qt::LeftButton);
        QVERIFY(!LinearCheck(*Window)->isChecked());
        QCOMPARE(refreshes.count(), 4);
        QCOMPARE(Window->CurrentCorrections().Projection, ProjectionKind::CylindricalH);
    }

    // Even when Default changes nothing it still asks for one refresh, and the signature stays the
    // same.
    void defaultWithNothingChangedRefreshesOnce() {
        const std::string before = Window->CurrentParameterSignature();
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(DefaultsButton(*Window), Qt::LeftButton);
        QCOMPARE(refreshes.count(), 1);
        QCOMPARE(Window->CurrentParameterSignature(), before);
    }

    // Lens, camera and warp are set before the snapshot, so the snapshot holds them and Default
    // must restore every correction while leaving these three as set.
    void defaultRestoresEveryCorrectionAndKeepsTheLensChoices() {
        // The lens is found by its name, not by a position in the list.
        LensCombo(*Window)->setCurrentIndex(LensCombo(*Window)->findText("Samyang 8mm f/2.8 UMC"));
        CameraCombo(*Window)->setCurrentIndex(7);
        WarpBox(*Window)->setValue(50);
        const std::string untouched = Window->CurrentParameterSignature();

        Named<QSlider>(*Window, "InitialRotationSlider")->setValue(4537);
        PerspectiveVRow(*Window)->SetValue(2.5);
        PerspectiveHRow(*Window)->SetValue(-1);
        CenterEdgesHRow(*Window)->SetValue(3);
        CenterEdgesVRow(*Window)->SetValue(-2);
        FinalRotationRow(*Window)->SetValue(10);
        DistortionRow(*Window)->SetValue(5);
        HVRatioRow(*Window)->SetValue(20);
        ScaleRow(*Window)->SetValue(-30);
        SlimFatRow(*Window)->SetValue(4);
        QTest::mouseClick(RectilinearRadio(*Window), Qt::LeftButton);
        LinearCheck(*Window)->setChecked(false);
        // The shifts are written into the document directly; the signature compare below shows
        // Default resets them too.
        Window->Document().ShiftX = 3;
        Window->Document().ShiftY = -2;

        // The spy starts after the setup so only Default's own refreshes are counted.
        QSignalSpy refreshes(Window.get(), &MainWindow::RefreshRan);
        QTest::mouseClick(DefaultsButton(*Window), Qt::LeftButton);

        // The projection and "Linear" refresh as they change, then the final refresh.
        QCOMPARE(refreshes.count(), 3);
        QCOMPARE(Window->CurrentParameterSignature(), untouched);
        QCOMPARE(RotationHundredths(Window->CurrentCorrections().Rotation), 0);
        QCOMPARE(RotationHundredths(Window->CurrentCorrections().RotationFinal), 0);
        QCOMPARE(Named<QSlider>(*Window, "InitialRotationSlider")->value(), 0);
        QCOMPARE(Named<QDoubleSpinBox>(*Window, "DistortionStepBox")->value(), 0.0);
        auto* rotationBox = Named<QDoubleSpinBox>(*Window, "InitialRotationBox");
        auto* scaleBox = Named<QSpinBox>(*Window, "ScaleBox");
        // Each box's colour must return from the non-zero colour to the colour it has by default.
        QCOMPARE(BoxColour(rotationBox), DefaultBoxColour(rotationBox));
        QCOMPARE(BoxColour(scaleBox), DefaultBoxColour(scaleBox));
        QVERIFY(LinearCheck(*Window)->isEnabled());
        QCOMPARE(WarpBox(*Window)->value(), 50);
        QCOMPARE(CameraCombo(*Window)->currentIndex(), 7);
        // Once Default ends, the window must no longer be in its control-setting state, or later
        // changes would not refresh.
        QVERIFY(!Window->SettingControls());
    }

    // The one place the controls become values: every control lands in its own field.
    void currentCorrectionsReadsEveryControl() {
        // Each control gets a distinct value away from its start, so a field filled from the wrong
        // control shows in the compares below.
        InitialRotationRow(*Window)->SetValue(1.25);
        PerspectiveVRow(*Window)->SetValue(2.5);
        PerspectiveHRow(*Window)->SetValue(-3.5);
        CenterEdgesHRow(*Window)->SetValue(4);
        CenterEdgesVRow(*Window)->SetValue(-5);
        SlimFatRow(*Window)->SetValue(6);
        FinalRotationRow(*Window)->SetValue(7.75);
        DistortionRow(*Window)->SetValue(-8.5);
        HVRatioRow(*Window)->SetValue(9);
        ScaleRow(*Window)->SetValue(-10);
        CylindricalHRadio(*Window)->setChecked(true);
        LinearCheck(*Window)->setChecked(false);
        FitCornersCheck(*Window)->setChecked(false);
        AutoCropCheck(*Window)->setChecked(false);
        KeepProportionsCheck(*Window)->setChecked(true);
        CropInsideCheck(*Window)->setChecked(false);
        // Lens position 16 and camera position 7 are read back as LensPosition and CameraPosition.
        LensCombo(*Window)->setCurrentIndex(16);
        CameraCombo(*Window)->setCurrentIndex(7);
        FocalBox(*Window)->setValue(44);
        WarpBox(*Window)->setValue(-11);
        Window->Document().ShiftX = 12;
        Window->Document().ShiftY = -13;

        const Corrections v = Window->CurrentCorrections();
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
        QCOMPARE(v.CropInside, false);
        QCOMPARE(v.LensPosition, 16);
        QCOMPARE(v.CameraPosition, 7);
        QCOMPARE(v.FocalLength, 44);
        QCOMPARE(v.Warp, -11);
        QCOMPARE(v.ShiftX, 12);
        QCOMPARE(v.ShiftY, -13);
        QCOMPARE(v.NearestPreview, true);  // no options window in this fixture
        // The signature read from the window must equal the one built from the values just read,
        // so both come from the same controls.
        QCOMPARE(Window->CurrentParameterSignature(), ParameterSignature(v));
        // Every field of the picture was given a control above.
        for (const CorrectionField& f : kCorrectionFields)
            if (f.InSignature) QVERIFY2(!SameField(f, v, Corrections{}), f.Key.data());
    }

    // Undo, redo and presets set the controls through ApplyCorrections: each field of the
    // picture it is given is what the controls give back.
    void applyCorrectionsSetsEveryField() {
        // Lens 5 offers the camera list; the generic lenses have one entry only.
        Corrections base;
        // Every field is moved away from this base on its own, applied, read back, then the base
        // is applied again and read back, so a field that is not set or not restored fails with
        // its key.
        base.LensPosition = 4;
        for (const CorrectionField& f : kCorrectionFields) {
            if (!f.InSignature) continue;
            const Corrections changed = AwayFromStart(f, base);
            Window->ApplyCorrections(changed, std::nullopt);
            QVERIFY2(SameField(f, Window->CurrentCorrections(), changed), f.Key.data());
            Window->ApplyCorrections(base, std::nullopt);
            QVERIFY2(SameField(f, Window->CurrentCorrections(), base), f.Key.data());
        }
    }
};

// Builds the application and runs each private slot in turn, with init before and cleanup after
// each test.
QTEST_MAIN(AdjustmentControlsTest)
#include "AdjustmentControlsTest.moc"
