// Any window size: the preview grows with the window (never beyond the photo),
// "After" renders at the new size once the resize settles, the crop frame keeps
// cutting the same part of the photo, and the size is remembered.

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ScriptedQuestions.h"
#include "TestPhotos.h"
#include "WindowScript.h"
#include "ui/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class WindowSizeTest : public QObject {
    Q_OBJECT

    ScriptedQuestions Questions;
    QTemporaryDir Folder;

    std::unique_ptr<MainWindow> Open() {
        auto form = CreateProgramWindows(Questions);
        form->UseSettingsFile(Folder.filePath("kelvaro.dat"));
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
        return form;
    }

    // Resizes and waits until the previews are made for the new size.
    static void ResizeAndSettle(MainWindow& form, QSize size) {
        const QSize before = form.BeforePicture().size();
        form.resize(size);
        QTest::qWait(400);
        QTRY_VERIFY(form.BeforePicture().isNull() || form.BeforePicture().size() != before || size == form.size());
        QVERIFY(SettleRenders(form));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(WriteJpg(Folder.filePath("wide.jpg"), 3000, 2000));
        QVERIFY(WriteJpg(Folder.filePath("small.jpg"), 600, 400));
    }

    void init() { QFile::remove(Folder.filePath("kelvaro.ini")); }

    void thePreviewGrowsWithTheWindowButNotBeyondThePhoto() {
        auto form = Open();
        QVERIFY(form);
        const QSize start = form->size();
        const int designed = form->PreviewSide();
        QVERIFY(form->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QTest::mouseClick(AfterRadio(*form), Qt::LeftButton);
        QVERIFY(SettleRenders(*form));
        QCOMPARE(form->BeforePicture().width(), designed);

        ResizeAndSettle(*form, start + QSize(500, 300));
        QVERIFY(SettleRenders(*form));
        const int grown = form->BeforePicture().width();
        QVERIFY2(grown > designed, qPrintable(QString::number(grown)));
        QVERIFY(grown <= PreviewCanvas(*form)->width());
        QCOMPARE(form->AfterPicture().size(), form->BeforePicture().size());
        QCOMPARE(form->Document().RenderedSignature, form->CurrentParameterSignature());

        // A small photo is shown no larger than designed: the window adds no pixels.
        QVERIFY(form->LoadPhotoFile(Folder.filePath("small.jpg")));
        QCOMPARE(form->BeforePicture().width(), designed);

        ResizeAndSettle(*form, start);
        QVERIFY(form->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QCOMPARE(form->BeforePicture().width(), designed);
    }

    void aFrameCutsTheSamePartOfThePhotoAfterAResize() {
        auto form = Open();
        QVERIFY(form);
        QVERIFY(form->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QTest::mouseClick(AutoCropCheck(*form), Qt::LeftButton);
        QTest::mouseClick(AfterRadio(*form), Qt::LeftButton);
        QVERIFY(SettleRenders(*form));
        Drag(CropBar(*form, "Left"), QPoint(4, 100), QPoint(120, 0));
        Drag(CropBar(*form, "Bottom"), QPoint(100, 4), QPoint(0, -70));
        const CropRect cut = form->FrameCropFor(3000, 2000);
        QVERIFY(cut.Left > 0 && cut.Bottom < 2000);

        const QSize start = form->size();
        for (const QSize size : {start + QSize(400, 250), start + QSize(150, 40), start}) {
            ResizeAndSettle(*form, size);
            const CropRect now = form->FrameCropFor(3000, 2000);
            QCOMPARE(QList<int>({now.Left, now.Top, now.Right, now.Bottom}),
                     QList<int>({cut.Left, cut.Top, cut.Right, cut.Bottom}));
        }
        // The frame on screen still opens on that part.
        const PixelRect shown = form->Document().DisplayRect;
        const int left = CropBar(*form, "Left")->width();
        QVERIFY(std::abs(left - (shown.Left + cut.Left * (shown.Right - shown.Left) / 3000)) <= 1);
    }

    // The frame is kept as a part of the photo, so a resize is not work on it:
    // closing asks nothing, and undo goes back to the part of the photo the
    // step had, not to bars of the old window's size.
    void aResizeChangesNoWorkAndUndoKeepsThePartOfThePhoto() {
        auto form = Open();
        QVERIFY(form);
        QVERIFY(form->LoadPhotoFile(Folder.filePath("wide.jpg")));
        QTest::mouseClick(AfterRadio(*form), Qt::LeftButton);
        QVERIFY(SettleRenders(*form));
        const QSize start = form->size();
        ResizeAndSettle(*form, start + QSize(300, 200));
        QCOMPARE(form->Document().SavedSignature, form->CurrentSavedState());

        QTest::mouseClick(AutoCropCheck(*form), Qt::LeftButton);
        Drag(CropBar(*form, "Left"), QPoint(4, 100), QPoint(90, 0));
        const CropRect first = form->FrameCropFor(3000, 2000);
        Drag(CropBar(*form, "Bottom"), QPoint(100, 4), QPoint(0, -60));
        QVERIFY(form->FrameCropFor(3000, 2000).Bottom < first.Bottom);
        ResizeAndSettle(*form, start);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form.get(), Qt::Key_Z, Qt::ControlModifier);
        const CropRect undone = form->FrameCropFor(3000, 2000);
        QCOMPARE(QList<int>({undone.Left, undone.Top, undone.Right, undone.Bottom}),
                 QList<int>({first.Left, first.Top, first.Right, first.Bottom}));
    }

    void loadedResizedAndClosedAsksNothing() {
        auto form = Open();
        QVERIFY(form);
        QVERIFY(form->LoadPhotoFile(Folder.filePath("small.jpg")));
        Questions.Asked.clear();
        ResizeAndSettle(*form, form->size() + QSize(260, 170));
        ResizeAndSettle(*form, form->size() - QSize(100, 60));
        QVERIFY(form->close());
        QCOMPARE(Questions.Asked, QStringList());
    }

    void sizeAndPlaceAreRemembered() {
        QSize chosen;
        {
            auto form = Open();
            QVERIFY(form);
            chosen = form->size() + QSize(222, 111);
            form->resize(chosen);
            QVERIFY(form->close());
        }
        auto form = Open();
        QVERIFY(form);
        QCOMPARE(form->size(), chosen);
    }
};

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"
