// One correction row on its own: slider, exact box, stepping box and zero
// button kept in step, the colour of the exact box, one report a change, and
// the zero button clearing the box its description names.

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "UiTestSupport.h"
#include "ui/panels/ControlHelpers.h"
#include "ui/panels/CorrectionRow.h"

using namespace kelvaro;
using namespace kelvaro::testing;

// Registers the ZeroClears enum with Qt's meta-type system so addColumn and QFETCH can carry it as
// a column of row data.
Q_DECLARE_METATYPE(kelvaro::ZeroClears)

class CorrectionRowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> Window;

    // Parents the row to Window, so cleanup's reset destroys it with the window, and shows the
    // window before the test drives the row's controls.
    CorrectionRow* MakeRow(const CorrectionRowDescription& description) {
        auto* row = new CorrectionRow(description, Window.get());
        Window->show();
        return row;
    }

private slots:
    // Uses the C locale so the decimal point is a dot, which the typed "0.29" and "2.5" and the
    // exact box's text check depend on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Each test function gets a fresh window, so rows and signal counts from one test never leak
    // into the next.
    void init() { Window = std::make_unique<QWidget>(); }
    void cleanup() { Window.reset(); }

    // Positions are in slider units of hundredths: 4537 with limit 90 means 45.37, and after one
    // stepping click 46.37, still inside the range.
    void fractionalRowKeepsItsThreeControlsInStep_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("limit");
        QTest::addColumn<ZeroClears>("zero");
        QTest::newRow("zero clears the exact box") << 4537 << 90.0 << ZeroClears::ExactBox;
        QTest::newRow("negative, small") << -5 << 90.0 << ZeroClears::ExactBox;
        // With -250 the value is -2.5; one up click gives -1.5, so the step crosses no limit.
        QTest::newRow("zero clears the stepping box") << -250 << 10.0 << ZeroClears::SteppingBox;
        // With 1234 and limit 15 the value is 12.34 and one up click gives 13.34, which is below
        // 15 and not held back.
        QTest::newRow("near the end of the range") << 1234 << 15.0 << ZeroClears::SteppingBox;
    }

    void fractionalRowKeepsItsThreeControlsInStep() {
        QFETCH(int, position);
        QFETCH(double, limit);
        QFETCH(ZeroClears, zero);
        CorrectionRow* row =
            MakeRow({"Some", RealField("some", "Some", &Corrections::Rotation, limit, 0.05), true, zero});
        auto* track = Named<QSlider>(*row, "SomeSlider");
        auto* exact = Named<QDoubleSpinBox>(*row, "SomeBox");
        auto* stepping = Named<QDoubleSpinBox>(*row, "SomeStepBox");
        auto* zeroButton = Named<QToolButton>(*row, "SomeZeroButton");
        // The slider's range is the limit in hundredths, so limit 90 gives ±9000 and limit 10
        // gives ±1000.
        const int trackLimit = static_cast<int>(limit * 100);
        QCOMPARE(track->maximum(), trackLimit);
        QCOMPARE(track->minimum(), -trackLimit);
        QCOMPARE(exact->maximum(), limit);
        QCOMPARE(exact->singleStep(), 0.05);
        QCOMPARE(stepping->minimum(), -limit);
        QCOMPARE(stepping->singleStep(), 1.0);
        // The spy is made after construction, so it counts only reports caused by the test's own
        // steps.
        QSignalSpy changes(row, &CorrectionRow::ValueChanged);

        // The slider moves the exact box, which sets the rest and reports once.
        track->setValue(position);
        QCOMPARE(exact->value(), position / 100.0);
        QCOMPARE(stepping->value(), position / 100.0);
        QCOMPARE(row->Value(), position / 100.0);
        QCOMPARE(BoxColour(exact), kNonZeroBoxColour);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.last().at(0).toDouble(), position / 100.0);

        // The stepping arrow moves the value by one whole unit.
        ClickUpArrow(stepping);
        // One whole unit is 100 slider steps: for position 4537 the value goes from 45.37 to 46.37
        // and the slider to 4637.
        QCOMPARE(exact->value(), position / 100.0 + 1);
        QCOMPARE(stepping->value(), position / 100.0 + 1);
        QCOMPARE(track->value(), position + 100);
        QCOMPARE(changes.count(), 2);

        // Whichever box the description names, all three controls must read zero afterwards and
        // the row must report once.
        QTest::mouseClick(zeroButton, Qt::LeftButton);
        QCOMPARE(exact->value(), 0.0);
        QCOMPARE(stepping->value(), 0.0);
        QCOMPARE(track->value(), 0);
        QCOMPARE(BoxColour(exact), DefaultBoxColour(exact));
        QCOMPARE(changes.count(), 3);

        // Zeroing what already is zero changes nothing and reports nothing.
        QTest::mouseClick(zeroButton, Qt::LeftButton);
        QCOMPARE(changes.count(), 3);
    }

    // The stepping box has the row's range, so it never pulls a value back.
    void everyControlReachesTheEndsOfTheRange() {
        // The asserts below assume the distortion field's range is ±15, which is ±1500 on the
        // slider.
        CorrectionRow* row = MakeRow({"Distortion", CorrectionFieldNamed("distortion"), true, ZeroClears::SteppingBox});
        auto* track = Named<QSlider>(*row, "DistortionSlider");
        auto* stepping = Named<QDoubleSpinBox>(*row, "DistortionStepBox");
        row->SetValue(14.5);
        QCOMPARE(stepping->value(), 14.5);
        QCOMPARE(track->value(), 1450);

        // From 14.5 one up click lands exactly on 15.0, the range's end, and the slider follows to
        // 1500.
        ClickUpArrow(stepping);
        QCOMPARE(row->Value(), 15.0);
        QCOMPARE(track->value(), 1500);

        // The slider's lowest position carries -15 through to the row and the stepping box.
        track->setValue(-1500);
        QCOMPARE(row->Value(), -15.0);
        QCOMPARE(stepping->value(), -15.0);
    }

    void typedValueThenSteppingArrow() {
        CorrectionRow* row =
            MakeRow({"PerspectiveV", CorrectionFieldNamed("perspective-v"), true, ZeroClears::ExactBox});
        auto* exact = Named<QDoubleSpinBox>(*row, "PerspectiveVBox");
        auto* stepping = Named<QDoubleSpinBox>(*row, "PerspectiveVStepBox");
        // The slider holds the value times 100 rounded, also where it has no exact binary form.
        TypeInto(exact, "0.29");
        // 0.29 times 100 is just under 29 in binary, so truncating would give 28; the row must
        // round to get 29.
        QCOMPARE(Named<QSlider>(*row, "PerspectiveVSlider")->value(), 29);
        TypeInto(exact, "2.5");
        QCOMPARE(exact->value(), 2.5);
        QCOMPARE(Named<QSlider>(*row, "PerspectiveVSlider")->value(), 250);
        QCOMPARE(exact->text(), QString("2.5"));  // the chain leaves the typing alone

        // The stepping box steps from the typed 2.5 to 3.5, and the exact box and slider (350)
        // follow it.
        ClickUpArrow(stepping);
        QCOMPARE(stepping->value(), 3.5);
        QCOMPARE(exact->value(), 3.5);
        QCOMPARE(Named<QSlider>(*row, "PerspectiveVSlider")->value(), 350);
    }

    void wholeNumberRowKeepsSliderAndBoxInStep() {
        // A row built with false has an integer box and no stepping box; its range is ±80 on both
        // the slider and the box.
        CorrectionRow* row = MakeRow({"Scale", CorrectionFieldNamed("scale"), false, ZeroClears::ExactBox});
        auto* track = Named<QSlider>(*row, "ScaleSlider");
        auto* box = Named<QSpinBox>(*row, "ScaleBox");
        QVERIFY(!row->findChild<QDoubleSpinBox*>());  // no stepping box
        QCOMPARE(track->minimum(), -80);
        QCOMPARE(track->maximum(), 80);
        QSignalSpy changes(row, &CorrectionRow::ValueChanged);

        track->setValue(80);
        QCOMPARE(box->value(), 80);
        QCOMPARE(BoxColour(box), kNonZeroBoxColour);
        QCOMPARE(changes.count(), 1);

        box->setValue(85);  // held at the range's end: no change, no report
        QCOMPARE(box->value(), 80);
        QCOMPARE(changes.count(), 1);

        // Setting the box moves the slider back to -80 and gives the second report.
        box->setValue(-80);
        QCOMPARE(track->value(), -80);
        QCOMPARE(row->Value(), -80.0);
        QCOMPARE(changes.count(), 2);

        QTest::mouseClick(Named<QToolButton>(*row, "ScaleZeroButton"), Qt::LeftButton);
        QCOMPARE(box->value(), 0);
        QCOMPARE(track->value(), 0);
        QCOMPARE(BoxColour(box), DefaultBoxColour(box));
        QCOMPARE(changes.count(), 3);
        // A second click on an already zero row gives no report.
        QTest::mouseClick(Named<QToolButton>(*row, "ScaleZeroButton"), Qt::LeftButton);
        QCOMPARE(changes.count(), 3);
    }

    void setValueAndResetReportOnlyChanges() {
        CorrectionRow* row = MakeRow(
            {"Some", RealField("some", "Some", &Corrections::Rotation, 10, 0.05), true, ZeroClears::SteppingBox});
        QSignalSpy changes(row, &CorrectionRow::ValueChanged);
        // Setting the same value twice reports only once, and the slider shows 2.25 as 225.
        row->SetValue(2.25);
        row->SetValue(2.25);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(Named<QSlider>(*row, "SomeSlider")->value(), 225);
        row->Reset();
        QCOMPARE(row->Value(), 0.0);
        QCOMPARE(Named<QDoubleSpinBox>(*row, "SomeStepBox")->value(), 0.0);
        // The second reset finds the value already zero, so the count stays at two: one for
        // SetValue and one for the first reset.
        row->Reset();
        QCOMPARE(changes.count(), 2);
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test; the .moc include
// supplies the meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(CorrectionRowTest)
#include "CorrectionRowTest.moc"
