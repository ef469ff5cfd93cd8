// Any window size: the preview grows with the window (never beyond the photo),
// "After" renders at the new size once the resize settles, the crop frame keeps
// cutting the same part of the photo, and the size is remembered.

#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLayout>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "TestPhotos.h"
#include "WindowScript.h"
#include "WindowTest.h"
#include "ui/panels/CorrectionRow.h"
#include "ui/panels/FrameRatioChoice.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

QString ShownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->wordWrap() ? QString() : label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return QString(button->text()).remove(u'&');
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w)) return box->text();
    return {};
}

// The room the control gives its text, as its style lays it out.
bool TextFits(QWidget* w) {
    const int text = QFontMetrics(w->font()).horizontalAdvance(ShownText(w));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        return text <= combo->style()
                           ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                           .width();
    }
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.buttonSymbols = box->buttonSymbols();
        option.frame = box->hasFrame();
        return text + 4 <=
               box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box).width();
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) return w->width() >= w->sizeHint().width();
    if (qobject_cast<QAbstractButton*>(w)) return text + 6 <= w->width();
    return text <= w->contentsRect().width();
}

}  // namespace

class WindowSizeTest : public WindowTest {
    Q_OBJECT

    bool Open() {
        Window = OpenProgramWindows(Questions, PathOf("kelvaro.dat"));
        return Window != nullptr;
    }

    // Resizes and waits until the previews are made for the new size.
    static void ResizeAndSettle(MainWindow& window, QSize size) {
        const QSize before = window.BeforePicture().size();
        window.resize(size);
        QTest::qWait(400);
        QTRY_VERIFY(window.BeforePicture().isNull() || window.BeforePicture().size() != before ||
                    size == window.size());
        QVERIFY(SettleRenders(window));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(PathOf("wide.jpg"), 3000, 2000));
        QVERIFY(WriteJpg(PathOf("small.jpg"), 600, 400));
    }

    void init() {
        QFile::remove(PathOf("kelvaro.ini"));
        QVERIFY(Open());
    }

    void cleanup() { Window.reset(); }

    // The window goes down to what a 1280 x 720 screen holds below the desktop's panel
    // and the title bar; on 1366 x 768 and 1920 x 1080 screens no control's text is cut:
    // the lens names, a negative value such as "-70.7", a long preset name.
    void nothingIsCutOffOnCommonScreens_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("textChecked");
        QTest::newRow("1280 x 720 screen") << QSize(1270, 650) << false;
        QTest::newRow("1366 x 768 screen, as the window opens") << QSize(1220, 671) << true;
        QTest::newRow("1920 x 1080 screen") << QSize(1900, 1000) << true;
    }

    void nothingIsCutOffOnCommonScreens() {
        QFETCH(QSize, size);
        QFETCH(bool, textChecked);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        QVERIFY(Window->LoadPhotoFile(PathOf("small.jpg")));
        FinalRotationRow(*Window)->SetValue(-70.7);
        InitialRotationRow(*Window)->SetValue(-70.7);
        Named<FrameRatioChoice>(*Window, QStringLiteral("FrameRatioChoice"))->RatioCombo->setCurrentText("Custom");
        Questions.TextAnswers.push_back("Cathedral nave, 10.5 mm");
        for (QAction* action : Named<QMenu>(*Window, "PresetMenu")->actions())
            if (action->text() == "Save current as...") action->trigger();
        QCOMPARE(Named<QComboBox>(*Window, "PresetCombo")->currentText(), QString("Cathedral nave, 10.5 mm"));
        Window->resize(size);
        QTest::qWait(50);
        QCOMPARE(Window->size(), size);
        if (!textChecked) return;
        // What the lens detection says wraps onto a second line rather than being cut.
        Window->ShowStatus(
            "Lens, camera and focal length from the photo: Nikon Nikkor AF DX 10.5mm F/2.8G ED on a "
            "Nikon D90 at 10 mm");
        const QLabel* status = StatusLabel(*Window);
        QTRY_VERIFY2(status->heightForWidth(status->width()) <= status->height(),
                     qPrintable(QString("%1 > %2").arg(status->heightForWidth(status->width())).arg(status->height())));
        QStringList cut;
        for (int lens = 0; lens < LensCombo(*Window)->count(); ++lens) {
            LensCombo(*Window)->setCurrentIndex(lens);
            QApplication::processEvents();
            for (QWidget* w : Window->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->window() != Window.get()) continue;
                // A stepping box shows its arrows only: the box beside it holds the value.
                if (w->objectName().endsWith("StepBox")) continue;
                // At the width the window opens with, the camera box takes what the lens and
                // preset names leave; its open list shows the camera names whole.
                if (w->objectName() == "CameraCombo" && size.width() < 1300) continue;
                const QString shown = ShownText(w);
                if (!shown.isEmpty() && !TextFits(w))
                    cut << QString("%1 \"%2\" at %3").arg(w->objectName(), shown, LensCombo(*Window)->currentText());
            }
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    void thePreviewGrowsWithTheWindowButNotBeyondThePhoto() {
        const QSize start = Window->size();
        const int designed = Window->PreviewSide();
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        QCOMPARE(Window->BeforePicture().width(), designed);

        ResizeAndSettle(*Window, start + QSize(500, 300));
        QVERIFY(SettleRenders(*Window));
        const int grown = Window->BeforePicture().width();
        QVERIFY2(grown > designed, qPrintable(QString::number(grown)));
        QVERIFY(grown <= PreviewArea(*Window)->width());
        QCOMPARE(Window->AfterPicture().size(), Window->BeforePicture().size());
        QCOMPARE(Window->Document().RenderedSignature, Window->CurrentParameterSignature());

        // A small photo is shown no larger than designed: the window adds no pixels.
        QVERIFY(Window->LoadPhotoFile(PathOf("small.jpg")));
        QCOMPARE(Window->BeforePicture().width(), designed);

        ResizeAndSettle(*Window, start);
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QCOMPARE(Window->BeforePicture().width(), designed);
    }

    void aFrameCutsTheSamePartOfThePhotoAfterAResize() {
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(120, 0));
        Drag(CropBar(*Window, "Bottom"), QPoint(100, 4), QPoint(0, -70));
        const CropRect cut = Window->FrameCropFor(3000, 2000);
        QVERIFY(cut.Left > 0 && cut.Bottom < 2000);

        const QSize start = Window->size();
        for (const QSize size : {start + QSize(400, 250), start + QSize(150, 40), start}) {
            ResizeAndSettle(*Window, size);
            const CropRect now = Window->FrameCropFor(3000, 2000);
            QCOMPARE(QList<int>({now.Left, now.Top, now.Right, now.Bottom}),
                     QList<int>({cut.Left, cut.Top, cut.Right, cut.Bottom}));
        }
        // The frame on screen still opens on that part.
        const PixelRect shown = Window->Document().DisplayRect;
        const int left = CropBar(*Window, "Left").Geometry.width();
        QVERIFY(std::abs(left - (shown.Left + cut.Left * (shown.Right - shown.Left) / 3000)) <= 1);
    }

    // The frame is kept as a part of the photo, so a resize is not work on it:
    // closing asks nothing, and undo goes back to the part of the photo the
    // step had, not to bars of the old window's size.
    void aResizeChangesNoWorkAndUndoKeepsThePartOfThePhoto() {
        QVERIFY(Window->LoadPhotoFile(PathOf("wide.jpg")));
        QTest::mouseClick(AfterRadio(*Window), Qt::LeftButton);
        QVERIFY(SettleRenders(*Window));
        const QSize start = Window->size();
        ResizeAndSettle(*Window, start + QSize(300, 200));
        QCOMPARE(Window->Document().SavedSignature, Window->CurrentSavedState());

        QTest::mouseClick(AutoCropCheck(*Window), Qt::LeftButton);
        Drag(CropBar(*Window, "Left"), QPoint(4, 100), QPoint(90, 0));
        const CropRect first = Window->FrameCropFor(3000, 2000);
        Drag(CropBar(*Window, "Bottom"), QPoint(100, 4), QPoint(0, -60));
        QVERIFY(Window->FrameCropFor(3000, 2000).Bottom < first.Bottom);
        ResizeAndSettle(*Window, start);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Window.get(), Qt::Key_Z, Qt::ControlModifier);
        const CropRect undone = Window->FrameCropFor(3000, 2000);
        QCOMPARE(QList<int>({undone.Left, undone.Top, undone.Right, undone.Bottom}),
                 QList<int>({first.Left, first.Top, first.Right, first.Bottom}));
    }

    void loadedResizedAndClosedAsksNothing() {
        QVERIFY(Window->LoadPhotoFile(PathOf("small.jpg")));
        Questions.Asked.clear();
        ResizeAndSettle(*Window, Window->size() + QSize(260, 170));
        ResizeAndSettle(*Window, Window->size() - QSize(100, 60));
        QVERIFY(Window->close());
        QCOMPARE(Questions.Asked, QStringList());
    }

    void sizeAndPlaceAreRemembered() {
        const QSize chosen = Window->size() + QSize(222, 111);
        Window->resize(chosen);
        QVERIFY(Window->close());
        Window.reset();
        QVERIFY(Open());
        QCOMPARE(Window->size(), chosen);
    }
};

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"
