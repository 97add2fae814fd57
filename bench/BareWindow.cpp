// The yardstick of bench/startup: a Qt program that shows an empty main window of the program's size
// and waits, nothing else. Its arguments are ignored.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(632, 460);
    window.show();
    return QApplication::exec();
}
