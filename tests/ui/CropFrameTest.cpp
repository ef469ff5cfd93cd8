// The crop frame driven with the mouse: each bar's limits, moving the whole
// frame inside the preview, the overlay on a host of its own, the ratio
// colours and label, the reset button, the automatic placement after a
// preview, and the "Move" buttons.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "ui/CorrectionRow.h"
#include "ui/CropFrameOverlay.h"
#include "ui/PreviewImage.h"
#include "ui/ProgramWindows.h"
#include "ui/OptionsDialog.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

constexpr int kFar = 5000;

QColor BarColour(const QFrame* bar) { return bar->palette().color(QPalette::Window); }

QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace

class CropFrameTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    std::unique_ptr<MainWindow> Form;
    QTemporaryDir Folder;

    QRect Preview() const { return PreviewCanvas(*Form)->geometry(); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(Folder.filePath("photo.jpg"), 1200, 800));
    }

    void init() {
        Form = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Form);
        Form->ResetFrame();
    }

    void cleanup() { Form.reset(); }

    // Dragged inwards a bar stops where the opening is 32 pixels; dragged
    // outwards it stops at 8 pixels, and its outer edge never moves.
    void eachBarStopsAtItsLimits_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QPoint>("inwards");
        QTest::newRow("left") << "CropBarLeft" << QPoint(kFar, 0);
        QTest::newRow("right") << "CropBarRight" << QPoint(-kFar, 0);
        QTest::newRow("top") << "CropBarTop" << QPoint(0, kFar);
        QTest::newRow("bottom") << "CropBarBottom" << QPoint(0, -kFar);
    }

    void eachBarStopsAtItsLimits() {
        QFETCH(QString, bar);
        QFETCH(QPoint, inwards);
        auto* panel = Form->findChild<QFrame*>(bar);
        const bool horizontal = inwards.y() == 0;
        const QPoint grip(4, 4);

        Drag(panel, grip, inwards / 10);  // a moderate drag follows the mouse
        const QRect opening = OpeningOnScreen(*Form);
        QCOMPARE(horizontal ? opening.width() : opening.height(),
                 (horizontal ? Preview().width() : Preview().height()) - 16 - kFar / 10);

        Drag(panel, grip, inwards);
        QCOMPARE(horizontal ? OpeningOnScreen(*Form).width() : OpeningOnScreen(*Form).height(), 32);
        Drag(panel, grip, -inwards);
        QCOMPARE(BarThicknesses(*Form), QList<int>({8, 8, 8, 8}));
        QCOMPARE(CropBar(*Form, "Right")->geometry().right(), Preview().right());
        QCOMPARE(CropBar(*Form, "Bottom")->geometry().bottom(), Preview().bottom());
        QCOMPARE(CropBar(*Form, "Top")->y(), Preview().top());
    }

    // The opening keeps its size and stops at a side when that bar is 8 pixels.
    void draggingInsideThePreviewMovesTheWholeFrame() {
        Drag(CropBar(*Form, "Left"), QPoint(4, 100), QPoint(150, 0));
        Drag(CropBar(*Form, "Top"), QPoint(100, 4), QPoint(0, 120));
        DragOpeningTo(*Form, 300, 200);
        const QRect before = OpeningOnScreen(*Form);
        const QPoint inside = PreviewCanvas(*Form)->mapFrom(Form.get(), before.center());

        Drag(PreviewCanvas(*Form), inside, QPoint(-40, 30));
        QCOMPARE(OpeningOnScreen(*Form), before.translated(-40, 30));

        Drag(PreviewCanvas(*Form), inside, QPoint(-kFar, -kFar));
        const QRect stopped = OpeningOnScreen(*Form);
        QCOMPARE(stopped.size(), before.size());
        QCOMPARE(CropBar(*Form, "Left")->width(), 8);
        QCOMPARE(CropBar(*Form, "Top")->height(), 8);

        Drag(PreviewCanvas(*Form), inside, QPoint(kFar, kFar));
        QCOMPARE(OpeningOnScreen(*Form).size(), before.size());
        QCOMPARE(CropBar(*Form, "Right")->width(), 8);
        QCOMPARE(CropBar(*Form, "Bottom")->height(), 8);
        QCOMPARE(CropBar(*Form, "Right")->geometry().right(), Preview().right());

        // Without a button down the mouse moves nothing.
        SendMouse(PreviewCanvas(*Form), QEvent::MouseMove, inside + QPoint(-100, -100), Qt::NoButton);
        QCOMPARE(OpeningOnScreen(*Form).size(), before.size());
        QCOMPARE(CropBar(*Form, "Right")->width(), 8);
    }

    // The overlay on a plain host keeps a part of the picture: laid over the
    // picture wherever it is shown, bars at least 8 pixels and an opening of at
    // least 32 whatever the part, the part read back from a drag, a report for
    // each step of a drag and none for a mouse moved without a button.
    void overlayOnItsOwnKeepsAPartOfThePicture() {
        QWidget host;
        host.resize(500, 400);
        auto* preview = new QWidget(&host);
        preview->setGeometry(10, 40, 400, 300);
        auto* frame = new CropFrameOverlay(&host, preview);
        host.show();
        frame->FollowPicture(QRect(50, 30, 300, 200));
        frame->SetPart({0.1, 0.25, 0.9, 0.75});
        QCOMPARE(BarThicknesses(host), QList<int>({80, 80, 80, 120}));
        QCOMPARE(CropBar(host, "Top")->y(), 40);
        QCOMPARE(CropBar(host, "Bottom")->geometry().bottom(), 40 + 299);

        // The picture shown larger elsewhere: the bars go over the same part of it.
        frame->FollowPicture(QRect(0, 0, 400, 300));
        QCOMPARE(BarThicknesses(host), QList<int>({40, 40, 75, 75}));
        QCOMPARE(frame->Part().Left, 0.1);

        // The whole picture reaching the preview's edges, and a part too thin to grab.
        frame->Reset();
        QCOMPARE(BarThicknesses(host), QList<int>({8, 8, 8, 8}));
        frame->SetPart({0.5, 0.5, 0.5, 0.5});
        QCOMPARE(CropBar(host, "Right")->x() - CropBar(host, "Left")->geometry().right() - 1, 32);
        QCOMPARE(CropBar(host, "Bottom")->y() - CropBar(host, "Top")->geometry().bottom() - 1, 32);

        frame->Reset();
        QSignalSpy drags(frame, &CropFrameOverlay::FrameDragged);
        SendMouse(CropBar(host, "Left"), QEvent::MouseMove, QPoint(4, 100), Qt::NoButton);
        QCOMPARE(drags.count(), 0);
        Drag(CropBar(host, "Left"), QPoint(4, 100), QPoint(32, 0), 3);
        QCOMPARE(drags.count(), 3);
        QCOMPARE(CropBar(host, "Left")->width(), 40);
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
        OptionsWindow(*Form)->Ratio3x2Check->setChecked(threeTwoChosen);

        DragOpeningTo(*Form, opening.width(), opening.height());
        QCOMPARE(OpeningOnScreen(*Form).size(), opening);
        for (QFrame* bar :
             {CropBar(*Form, "Left"), CropBar(*Form, "Right"), CropBar(*Form, "Top"), CropBar(*Form, "Bottom")})
            QCOMPARE(BarColour(bar), QColor(barGrey, barGrey, barGrey));
        QCOMPARE(CropRatioLabel(*Form)->text(), label);
        QCOMPARE(LabelColour(CropRatioLabel(*Form)), labelColour);
    }

    // The label keeps the colour of its last match while nothing matches, and
    // ratios chosen in the options count from the next change on.
    void labelColourAndChoicesFollowTheOptions() {
        DragOpeningTo(*Form, 603, 400);
        DragOpeningTo(*Form, 523, 400);
        QCOMPARE(LabelColour(CropRatioLabel(*Form)), QColor(136, 136, 136));
        QCOMPARE(BarColour(CropBar(*Form, "Top")), QColor(102, 102, 102));

        DragOpeningTo(*Form, 640, 360);
        QCOMPARE(CropRatioLabel(*Form)->text(), QString());
        OptionsWindow(*Form)->Ratio16x9Check->setChecked(true);
        DragOpeningTo(*Form, 640, 360);
        QCOMPARE(CropRatioLabel(*Form)->text(), QString("16:9"));
        QCOMPARE(BarColour(CropBar(*Form, "Left")), QColor(Qt::black));
    }

    void resetButtonPutsTheFrameAroundThePreview() {
        DragOpeningTo(*Form, 400, 300);
        QCOMPARE(CropRatioLabel(*Form)->text(), QString("4:3"));
        QTest::mouseClick(ResetFrameButton(*Form), Qt::LeftButton);
        QCOMPARE(BarThicknesses(*Form), QList<int>({8, 8, 8, 8}));
        QCOMPARE(OpeningOnScreen(*Form), Preview().adjusted(8, 8, -8, -8));
        QCOMPARE(CropRatioLabel(*Form)->text(), QString());
    }

    // With "Auto" every preview places the frame over the covered picture and
    // names its ratio; "Keep proportions" keeps the photo's 3:2.
    void autoPlacesTheFrameAfterEveryPreview() {
        QVERIFY(Form->LoadPhotoFile(Folder.filePath("photo.jpg")));
        QVERIFY(KeepProportionsCheck(*Form)->isEnabled());
        QTest::mouseClick(KeepProportionsCheck(*Form), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
        const PixelRect shown = Form->Document().DisplayRect;
        QVERIFY(CropBar(*Form, "Top")->height() > shown.Top && CropBar(*Form, "Left")->width() > shown.Left);
        QCOMPARE(CropRatioLabel(*Form)->text(), QString("3:2"));

        // Without "Auto" a render leaves the user's frame alone.
        QTest::mouseClick(AutoCropCheck(*Form), Qt::LeftButton);
        QVERIFY(!KeepProportionsCheck(*Form)->isEnabled());
        QTest::mouseClick(ResetFrameButton(*Form), Qt::LeftButton);
        const QList<int> whole = BarThicknesses(*Form);
        ScaleRow(*Form)->SetValue(-20);
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());
        QCOMPARE(BarThicknesses(*Form), whole);

        QTest::mouseClick(AutoCropCheck(*Form), Qt::LeftButton);
        QVERIFY(KeepProportionsCheck(*Form)->isEnabled());
        QVERIFY(SettleRenders(*Form));
        QVERIFY(CropBar(*Form, "Left")->width() > whole[0]);  // checking "Auto" renders and places again
    }

    // Beside the ratio, and on the status line when the user changes it, the
    // frame tells its size in the result; the picture shows through the bars,
    // so the frame's edge stays visible on any ratio.
    void frameShowsItsSizeAndLetsThePictureThrough() {
        auto* size = Named<QLabel>(*Form, "FrameSizeLabel");
        QCOMPARE(size->text(), QString());
        QVERIFY(Form->LoadPhotoFile(Folder.filePath("photo.jpg")));
        for (int width : {400, 300}) {
            DragOpeningTo(*Form, width, 200);
            const CropRect area = Form->FrameCropFor(1200, 800);
            QCOMPARE(size->text(), QString("%1 x %2").arg(area.Right - area.Left).arg(area.Bottom - area.Top));
            QCOMPARE(StatusLabel(*Form)->text(), "Result " + size->text());
        }
        QVERIFY(size->text() != QString("1200 x 800"));
        QTest::mouseClick(ResetFrameButton(*Form), Qt::LeftButton);
        QCOMPARE(StatusLabel(*Form)->text(), "Result " + size->text());

        QFrame* left = CropBar(*Form, "Left");
        const QPoint middle = left->geometry().center();
        const QColor shown = Form->grab(QRect(middle, QSize(1, 1))).toImage().pixelColor(0, 0);
        QVERIFY2(shown != BarColour(left), qPrintable(shown.name()));
    }

    void moveButtonsStepWithinSixty() {
        QVERIFY(Form->LoadPhotoFile(Folder.filePath("photo.jpg")));
        QTest::mouseClick(AfterRadio(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
        const qint64 centred = Form->AfterPicture().cacheKey();
        QTest::mouseClick(MoveRightButton(*Form), Qt::LeftButton);
        QVERIFY(SettleRenders(*Form));
        QCOMPARE(Form->Document().ShiftX, 1);
        QVERIFY(Form->AfterPicture().cacheKey() != centred);  // each step renders the preview again
        QCOMPARE(Form->Document().RenderedSignature, Form->CurrentParameterSignature());

        BeforeRadio(*Form)->click();  // "Before": no renders while the buttons are clicked
        for (int i = 0; i < 62; ++i) QTest::mouseClick(MoveLeftButton(*Form), Qt::LeftButton);
        for (int i = 0; i < 121; ++i) QTest::mouseClick(MoveDownButton(*Form), Qt::LeftButton);
        QCOMPARE(Form->Document().ShiftX, -60);
        QCOMPARE(Form->Document().ShiftY, 60);
        for (int i = 0; i < 121; ++i) QTest::mouseClick(MoveUpButton(*Form), Qt::LeftButton);
        for (int i = 0; i < 121; ++i) QTest::mouseClick(MoveRightButton(*Form), Qt::LeftButton);
        QCOMPARE(Form->Document().ShiftX, 60);
        QCOMPARE(Form->Document().ShiftY, -60);
        QTest::mouseClick(MoveCenterButton(*Form), Qt::LeftButton);
        QCOMPARE(Form->Document().ShiftX, 0);
        QCOMPARE(Form->Document().ShiftY, 0);
    }
};

QTEST_MAIN(CropFrameTest)
#include "CropFrameTest.moc"
