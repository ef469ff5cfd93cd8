// The crop frame driven with the mouse: each bar's limits, moving the whole
// frame inside the preview, the overlay on a host of its own, the ratio
// colours and label, the reset button, the automatic placement after a
// preview, and the "Move" buttons.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/panels/FrameRatioChoice.h"
#include "ui/preview/CropFrameOverlay.h"
#include "ui/preview/PreviewView.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/OptionsDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

constexpr int kFar = 5000;

QColor BarColour(const CropBarShape& bar) { return bar.Colour; }

QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace

class CropFrameTest : public WindowTest {
    Q_OBJECT

    QRect Preview() const { return PreviewArea(*Window)->geometry(); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(Folder.filePath("photo.jpg"), 1200, 800));
    }

    void init() {
        Window = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Window);
        Window->ResetFrame();
    }

    void cleanup() { Window.reset(); }

    // Dragged inwards a bar stops where the opening is 32 pixels; dragged
    // outwards it stops at 8 pixels, and its outer edge never moves.
    void eachBarStopsAtItsLimits_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QPoint>("inwards");
        QTest::newRow("left") << "Left" << QPoint(kFar, 0);
        QTest::newRow("right") << "Right" << QPoint(-kFar, 0);
        QTest::newRow("top") << "Top" << QPoint(0, kFar);
        QTest::newRow("bottom") << "Bottom" << QPoint(0, -kFar);
    }

    void eachBarStopsAtItsLimits() {
        QFETCH(QString, side);
        QFETCH(QPoint, inwards);
        const CropBarShape panel = CropBar(*Window, qPrintable(side));
        const bool horizontal = inwards.y() == 0;
        const QPoint grip(4, 4);

        Drag(panel, grip, inwards / 10);  // a moderate drag follows the mouse
        const QRect opening = OpeningOnScreen(*Window);
        QCOMPARE(horizontal ? opening.width() : opening.height(),
                 (horizontal ? Preview().width() : Preview().height()) - 16 - kFar / 10);

        Drag(panel, grip, inwards);
        QCOMPARE(horizontal ? OpeningOnScreen(*Window).width() : OpeningOnScreen(*Window).height(), 32);
        Drag(panel, grip, -inwards);
        QCOMPARE(BarThicknesses(*Window), QList<int>({8, 8, 8, 8}));
        QCOMPARE(CropBar(*Window, "Right").Geometry.right(), Preview().right());
        QCOMPARE(CropBar(*Window, "Bottom").Geometry.bottom(), Preview().bottom());
        QCOMPARE(CropBar(*Window, "Top").Geometry.y(), Preview().top());
    }

    // A fixed ratio shapes the frame at once (Auto then off, as after a drag) and holds
    // while any bar is dragged, to the view's edges; portrait turns it upright; "Free"
    // lets each bar go its own way again. The thirds show while a drag lasts.
    void aFixedRatioHoldsWhileDragging_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<double>("ratio");
        QTest::newRow("16:9") << "16:9" << false << 16.0 / 9.0;
        QTest::newRow("1:1") << "1:1" << false << 1.0;
        QTest::newRow("4:3 portrait") << "4:3" << true << 3.0 / 4.0;
        QTest::newRow("as the photo") << "As the photo" << false << 1.5;
        QTest::newRow("as the photo, portrait") << "As the photo" << true << 2.0 / 3.0;
        QTest::newRow("custom 7:5") << "Custom" << false << 1.4;
    }

    void aFixedRatioHoldsWhileDragging() {
        QFETCH(QString, choice);
        QFETCH(bool, portrait);
        QFETCH(double, ratio);
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        auto* ratios = Named<FrameRatioChoice>(*Window, QStringLiteral("FrameRatioChoice"));
        ratios->CustomWidthBox->setValue(7);
        ratios->CustomHeightBox->setValue(5);
        ratios->PortraitButton->setChecked(portrait);
        QVERIFY(AutoCropCheck(*Window)->isChecked());
        ratios->RatioCombo->setCurrentText(choice);
        QVERIFY(!AutoCropCheck(*Window)->isChecked());

        const auto holds = [&] {
            const QRect o = OpeningOnScreen(*Window);
            return std::abs(double(o.width()) / o.height() - ratio) < 2.0 / std::min(o.width(), o.height());
        };
        QVERIFY2(holds(),
                 qPrintable(
                     QString("%1 x %2").arg(OpeningOnScreen(*Window).width()).arg(OpeningOnScreen(*Window).height())));
        for (const auto& [side, by] : {std::pair{"Right", QPoint(-90, 0)}, std::pair{"Bottom", QPoint(0, -50)},
                                       std::pair{"Left", QPoint(40, 0)}, std::pair{"Top", QPoint(0, -kFar)},
                                       std::pair{"Right", QPoint(kFar, 0)}, std::pair{"Left", QPoint(kFar, 0)}}) {
            Drag(CropBar(*Window, side), QPoint(4, 4), by);
            const QRect o = OpeningOnScreen(*Window);
            QVERIFY2(
                holds(),
                qPrintable(
                    QString("%1 by %2,%3: %4 x %5").arg(side).arg(by.x()).arg(by.y()).arg(o.width()).arg(o.height())));
            QVERIFY(Preview().contains(o));
        }

        // The thirds while the mouse holds a bar, gone once it lets go.
        auto* frame = Window->findChild<CropFrameOverlay*>("CropFrame");
        const CropBarShape right = CropBar(*Window, "Right");
        SendMouse(right, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton);
        SendMouse(right, QEvent::MouseMove, QPoint(-6, 4), Qt::LeftButton);
        QVERIFY(frame->ShowsThirds());
        const QRect o = OpeningOnScreen(*Window).translated(-Preview().topLeft());
        const QPoint third(o.left() + o.width() / 3, o.top() + o.height() / 2);
        const QColor during = PreviewArea(*Window)->Painted().pixelColor(third);
        SendMouse(CropBar(*Window, "Right"), QEvent::MouseButtonRelease, QPoint(4, 4), Qt::NoButton);
        QVERIFY(!frame->ShowsThirds());
        QVERIFY(PreviewArea(*Window)->Painted().pixelColor(third) != during);

        ratios->RatioCombo->setCurrentText("Free");
        const QRect before = OpeningOnScreen(*Window);
        Drag(CropBar(*Window, "Bottom"), QPoint(4, 4), QPoint(0, 20));
        QCOMPARE(OpeningOnScreen(*Window).width(), before.width());
        QCOMPARE(OpeningOnScreen(*Window).height(), before.height() + 20);
    }

    // The opening keeps its size and stops at a side when that bar is 8 pixels.
    void draggingInsideThePreviewMovesTheWholeFrame() {
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(150, 0));
        Drag(CropBar(*Window, "Top"), QPoint(100, 4), QPoint(0, 120));
        DragOpeningTo(*Window, 300, 200);
        const QRect before = OpeningOnScreen(*Window);
        // A press inside the opening takes the frame (on a bar, that bar).
        const auto inside = [this] {
            return PreviewArea(*Window)->mapFrom(Window.get(), OpeningOnScreen(*Window).center());
        };

        Drag(PreviewArea(*Window), inside(), QPoint(-40, 30));
        QCOMPARE(OpeningOnScreen(*Window), before.translated(-40, 30));

        Drag(PreviewArea(*Window), inside(), QPoint(-kFar, -kFar));
        const QRect stopped = OpeningOnScreen(*Window);
        QCOMPARE(stopped.size(), before.size());
        QCOMPARE(CropBar(*Window, "Left").Geometry.width(), 8);
        QCOMPARE(CropBar(*Window, "Top").Geometry.height(), 8);

        Drag(PreviewArea(*Window), inside(), QPoint(kFar, kFar));
        QCOMPARE(OpeningOnScreen(*Window).size(), before.size());
        QCOMPARE(CropBar(*Window, "Right").Geometry.width(), 8);
        QCOMPARE(CropBar(*Window, "Bottom").Geometry.height(), 8);
        QCOMPARE(CropBar(*Window, "Right").Geometry.right(), Preview().right());

        // Without a button down the mouse moves nothing.
        SendMouse(PreviewArea(*Window), QEvent::MouseMove, inside() + QPoint(-100, -100), Qt::NoButton);
        QCOMPARE(OpeningOnScreen(*Window).size(), before.size());
        QCOMPARE(CropBar(*Window, "Right").Geometry.width(), 8);
    }

    // The overlay on a plain host keeps a part of the picture: laid over the
    // picture wherever it is shown, bars at least 8 pixels and an opening of at
    // least 32 whatever the part, the part read back from a drag, a report for
    // each step of a drag and none for a mouse moved without a button.
    void overlayOnItsOwnKeepsAPartOfThePicture() {
        QWidget host;
        host.resize(500, 400);
        auto* preview = new PreviewView(&host);
        preview->setGeometry(10, 40, 400, 300);
        CropFrameOverlay* frame = &preview->Frame();
        host.show();
        frame->FollowPicture(QRect(50, 30, 300, 200));
        frame->SetPart({0.1, 0.25, 0.9, 0.75});
        QCOMPARE(BarThicknesses(host), QList<int>({80, 80, 80, 120}));
        QCOMPARE(CropBar(host, "Top").Geometry.y(), 40);
        QCOMPARE(CropBar(host, "Bottom").Geometry.bottom(), 40 + 299);

        // The picture shown larger elsewhere: the bars go over the same part of it.
        frame->FollowPicture(QRect(0, 0, 400, 300));
        QCOMPARE(BarThicknesses(host), QList<int>({40, 40, 75, 75}));
        QCOMPARE(frame->Part().Left, 0.1);

        // The whole picture reaching the preview's edges, and a part too thin to grab.
        frame->Reset();
        QCOMPARE(BarThicknesses(host), QList<int>({8, 8, 8, 8}));
        frame->SetPart({0.5, 0.5, 0.5, 0.5});
        QCOMPARE(CropBar(host, "Right").Geometry.x() - CropBar(host, "Left").Geometry.right() - 1, 32);
        QCOMPARE(CropBar(host, "Bottom").Geometry.y() - CropBar(host, "Top").Geometry.bottom() - 1, 32);

        frame->Reset();
        QSignalSpy drags(frame, &CropFrameOverlay::FrameDragged);
        SendMouse(CropBar(host, "Left"), QEvent::MouseMove, QPoint(4, 100), Qt::NoButton);
        QCOMPARE(drags.count(), 0);
        Drag(CropBar(host, "Left"), QPoint(4, 100), QPoint(32, 0), 3);
        QCOMPARE(drags.count(), 3);
        QCOMPARE(CropBar(host, "Left").Geometry.width(), 40);
        QCOMPARE(frame->Part().Left, 0.1);
        QCOMPARE(frame->Part().Right, 1.0);
    }

    void ratioColoursAndLabel_data() {
        QTest::addColumn<QSize>("opening");
        QTest::addColumn<bool>("threeTwoChosen");
        QTest::addColumn<int>("barGrey");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("labelColour");
        const QColor untouched(0, 0, 160);
        QTest::newRow("600x400 exact 3:2") << QSize(600, 400) << true << 0 << "3:2" << QColor(Qt::black);
        QTest::newRow("603x400 near only") << QSize(603, 400) << true << 68 << "" << QColor(136, 136, 136);
        QTest::newRow("601x400 near and named") << QSize(601, 400) << true << 68 << "3:2" << QColor(136, 136, 136);
        QTest::newRow("600x400 with 3:2 not chosen") << QSize(600, 400) << false << 102 << "" << untouched;
        QTest::newRow("400x300 is 4:3") << QSize(400, 300) << true << 0 << "4:3" << QColor(Qt::black);
        QTest::newRow("portrait 400x600") << QSize(400, 600) << true << 0 << "3:2" << QColor(Qt::black);
        QTest::newRow("square") << QSize(333, 333) << true << 0 << "1:1" << QColor(Qt::black);
        QTest::newRow("500x400 5:4 not chosen") << QSize(500, 400) << true << 102 << "" << untouched;
    }

    void ratioColoursAndLabel() {
        QFETCH(QSize, opening);
        QFETCH(bool, threeTwoChosen);
        QFETCH(int, barGrey);
        QFETCH(QString, label);
        QFETCH(QColor, labelColour);
        OptionsWindow(*Window)->Ratio3x2Check->setChecked(threeTwoChosen);

        DragOpeningTo(*Window, opening.width(), opening.height());
        QCOMPARE(OpeningOnScreen(*Window).size(), opening);
        for (const CropBarShape& bar :
             {CropBar(*Window, "Left"), CropBar(*Window, "Right"), CropBar(*Window, "Top"), CropBar(*Window, "Bottom")})
            QCOMPARE(BarColour(bar), QColor(barGrey, barGrey, barGrey));
        QCOMPARE(CropRatioLabel(*Window)->text(), label);
        QCOMPARE(LabelColour(CropRatioLabel(*Window)), labelColour);
    }

    // The label keeps the colour of its last match while nothing matches, and
    // ratios chosen in the options count from the next change on.
    void labelColourAndChoicesFollowTheOptions() {
        DragOpeningTo(*Window, 603, 400);
        DragOpeningTo(*Window, 523, 400);
        QCOMPARE(LabelColour(CropRatioLabel(*Window)), QColor(136, 136, 136));
        QCOMPARE(BarColour(CropBar(*Window, "Top")), QColor(102, 102, 102));

        DragOpeningTo(*Window, 640, 360);
        QCOMPARE(CropRatioLabel(*Window)->text(), QString());
        OptionsWindow(*Window)->Ratio16x9Check->setChecked(true);
        DragOpeningTo(*Window, 640, 360);
        QCOMPARE(CropRatioLabel(*Window)->text(), QString("16:9"));
        QCOMPARE(BarColour(CropBar(*Window, "Left")), QColor(Qt::black));
    }

    void resetButtonPutsTheFrameAroundThePreview() {
        DragOpeningTo(*Window, 400, 300);
        QCOMPARE(CropRatioLabel(*Window)->text(), QString("4:3"));
        QTest::mouseClick(ResetFrameButton(*Window), Qt::LeftButton);
        QCOMPARE(BarThicknesses(*Window), QList<int>({8, 8, 8, 8}));
        QCOMPARE(OpeningOnScreen(*Window), Preview().adjusted(8, 8, -8, -8));
        QCOMPARE(CropRatioLabel(*Window)->text(), QString());
    }

    // With "Auto" every preview places the frame over the covered picture and
    // names its ratio; "Keep proportions" keeps the photo's 3:2.
    void autoPlacesTheFrameAfterEveryPreview() {
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
        QVERIFY(KeepProportionsCheck(*Window)->isEnabled());
        QTest::mouseClick(KeepProportionsCheck(*Window), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        const PixelRect shown = Window->Document().DisplayRect;
        QVERIFY(CropBar(*Window, "Top").Geometry.height() > shown.Top &&
                CropBar(*Window, "Left").Geometry.width() > shown.Left);
        QCOMPARE(CropRatioLabel(*Window)->text(), QString("3:2"));

        // Without "Auto" a render leaves the user's frame alone.
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        QVERIFY(!KeepProportionsCheck(*Window)->isEnabled());
        QVERIFY(!CropInsideCheck(*Window)->isEnabled());  // both are the automatic frame's rules
        QTest::mouseClick(ResetFrameButton(*Window), Qt::LeftButton);
        const QList<int> whole = BarThicknesses(*Window);
        ScaleRow(*Window)->SetValue(-20);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());
        QCOMPARE(BarThicknesses(*Window), whole);

        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        QVERIFY(KeepProportionsCheck(*Window)->isEnabled());
        QVERIFY(CropInsideCheck(*Window)->isEnabled());
        QVERIFY(SettleRenders(*Window));
        QVERIFY(CropBar(*Window, "Left").Geometry.width() > whole[0]);  // checking "Auto" renders and places again
    }

    // Beside the ratio, and on the status line when the user changes it, the
    // frame tells its size in the result; the picture shows through the bars,
    // so the frame's edge stays visible on any ratio.
    void frameShowsItsSizeAndLetsThePictureThrough() {
        auto* size = Named<QLabel>(*Window, "FrameSizeLabel");
        QCOMPARE(size->text(), QString());
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
        for (int width : {400, 300}) {
            DragOpeningTo(*Window, width, 200);
            const CropRect area = Window->FrameCropFor(1200, 800);
            QCOMPARE(size->text(), QString("%1 x %2").arg(area.Right - area.Left).arg(area.Bottom - area.Top));
            QCOMPARE(StatusLabel(*Window)->text(), "Result " + size->text());
        }
        QVERIFY(size->text() != QString("1200 x 800"));
        QTest::mouseClick(ResetFrameButton(*Window), Qt::LeftButton);
        QCOMPARE(StatusLabel(*Window)->text(), "Result " + size->text());

        const CropBarShape left = CropBar(*Window, "Left");
        const QPoint middle = left.Geometry.center();
        const QColor shown = Window->grab(QRect(middle, QSize(1, 1))).toImage().pixelColor(0, 0);
        QVERIFY2(shown != BarColour(left), qPrintable(shown.name()));
    }

    void moveButtonsStepWithinSixty() {
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        const qint64 centred = Window->AfterPicture().cacheKey();
        QTest::mouseClick(MoveRightButton(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->Document().ShiftX, 1);
        QVERIFY(Window->AfterPicture().cacheKey() != centred);  // each step renders the preview again
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());

        BeforeRadio(*Window)->click();  // "Before": no renders while the buttons are clicked
        for (int i = 0; i < 62; ++i) QTest::mouseClick(MoveLeftButton(*Window), Qt::LeftButton);
        for (int i = 0; i < 121; ++i) QTest::mouseClick(MoveDownButton(*Window), Qt::LeftButton);
        QCOMPARE(Window->Document().ShiftX, -60);
        QCOMPARE(Window->Document().ShiftY, 60);
        for (int i = 0; i < 121; ++i) QTest::mouseClick(MoveUpButton(*Window), Qt::LeftButton);
        for (int i = 0; i < 121; ++i) QTest::mouseClick(MoveRightButton(*Window), Qt::LeftButton);
        QCOMPARE(Window->Document().ShiftX, 60);
        QCOMPARE(Window->Document().ShiftY, -60);
        QTest::mouseClick(MoveCenterButton(*Window), Qt::LeftButton);
        QCOMPARE(Window->Document().ShiftX, 0);
        QCOMPARE(Window->Document().ShiftY, 0);
    }
};

QTEST_MAIN(CropFrameTest)
#include "CropFrameTest.moc"
