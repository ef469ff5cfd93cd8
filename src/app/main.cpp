#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication::setApplicationName("Kelvaro");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Kelvaro");
    window.resize(1080, 671);
    window.show();
    return app.exec();
}
