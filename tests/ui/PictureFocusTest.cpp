// The keys after a value was typed into a box: Enter commits it and gives the keyboard
// back to the picture, so the window's single keys act again; a click on the picture
// takes the keyboard from a box; and a shortcut key never types into a box.

#include <QApplication>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedQuestions.h"
#include "WindowTest.h"
#include "TestPhotos.h"
#include "WindowControls.h"
#include "WindowScript.h"
#include "ui/window/ZoomAndSplit.h"
#include "ui/window/ProgramWindows.h"

using namespace kelvaro;
using namespace kelvaro::testing;

class PictureFocusTest : public WindowTest {
    Q_OBJECT


    QSpinBox* ScaleBox() const { return Named<QSpinBox>(*Window, "ScaleBox"); }

    // A key as the keyboard sends it: to whatever holds the focus.
    static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // A click into the box's text, away from its arrows, then the value typed over it.
    static void TypeValue(QAbstractSpinBox* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 4, box->height() / 2));
        QCOMPARE(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(Folder.isValid());
        QVERIFY(WriteJpg(Folder.filePath("photo.jpg"), 1200, 800));
    }

    void init() {
        Window = OpenProgramWindows(Questions, Folder.filePath("kelvaro.dat"));
        QVERIFY(Window);
        QVERIFY(Window->LoadPhotoFile(Folder.filePath("photo.jpg")));
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    }

    void cleanup() { Window.reset(); }

    void enterThenTheZoomKeyZooms() {
        QSpinBox* box = ScaleBox();
        TypeValue(box, "12");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->value(), 12);
        QCOMPARE(QApplication::focusWidget(), PreviewArea(*Window));

        Press(Qt::Key_1);
        QCOMPARE(Window->Zoom().ZoomLevel(), 100);
        QCOMPARE(box->value(), 12);
        QCOMPARE(box->text(), QString("12"));
        QCOMPARE(Window->CurrentCorrections().Scale, 12);
    }

    // A value typed and not yet committed: the box keeps what it shows when Enter leaves it.
    void enterCommitsWhatTheBoxShows() {
        auto* box = Named<QDoubleSpinBox>(*Window, "DistortionBox");
        TypeValue(box, "-3.5");
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Window->CurrentCorrections().Distortion, -3.5);
        QCOMPARE(box->text(), QString("-3.50"));
        QCOMPARE(QApplication::focusWidget(), PreviewArea(*Window));
    }

    void spaceAfterEnterSwitchesBeforeAndAfter() {
        QSpinBox* box = ScaleBox();
        TypeValue(box, "-7");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(BeforeRadio(*Window)->isChecked());
        Press(Qt::Key_Space);
        QVERIFY(AfterRadio(*Window)->isChecked());
        QCOMPARE(box->text(), QString("-7"));
        QCOMPARE(box->value(), -7);
    }

    // On the fitted picture and on the 1:1 view laid over it alike.
    void aClickOnThePictureTakesTheKeys() {
        for (const char* name : {"ScaleBox", "InitialRotationBox", "WarpBox"}) {
            auto* box = Named<QAbstractSpinBox>(*Window, name);
            TypeValue(box, "1");
            QTest::mouseClick(PreviewArea(*Window), Qt::LeftButton, Qt::NoModifier,
                              PreviewArea(*Window)->rect().center());
            QVERIFY2(QApplication::focusWidget() == PreviewArea(*Window), name);
            QCOMPARE(box->text(), QString(name == std::string("InitialRotationBox") ? "1.00" : "1"));
        }

        Press(Qt::Key_1);
        QCOMPARE(Window->Zoom().ZoomLevel(), 100);
        TypeValue(ScaleBox(), "30");
        QWidget* view = PreviewArea(*Window);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        Press(Qt::Key_0);
        QCOMPARE(Window->Zoom().ZoomLevel(), 0);
        QCOMPARE(ScaleBox()->value(), 30);
    }

    // While a value is typed its digits are the box's; Space, S and G are never part of
    // a number and go to the window.
    void shortcutKeysNeverTypeIntoABox() {
        QSpinBox* box = ScaleBox();
        TypeValue(box, "7");
        const bool grid = GridButton(*Window)->isChecked();
        Press(Qt::Key_Space);
        QVERIFY(AfterRadio(*Window)->isChecked());
        Press(Qt::Key_G);
        QCOMPARE(GridButton(*Window)->isChecked(), !grid);
        Press(Qt::Key_S);
        QVERIFY(Window->Zoom().SplitViewShown());
        QCOMPARE(box->text(), QString("7"));
        QCOMPARE(QApplication::focusWidget(), box);
        Press(Qt::Key_5);
        QCOMPARE(box->value(), 75);
    }
};

QTEST_MAIN(PictureFocusTest)
#include "PictureFocusTest.moc"
