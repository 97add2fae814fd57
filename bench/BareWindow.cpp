// The yardstick of bench/startup: a Qt program that shows a main window of the program's size with a
// menu bar and one line of text (so that, like any program, it loads the fonts), and waits; nothing
// else. Its arguments are ignored.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Inactive")));
    window.resize(632, 460);
    window.show();
    return QApplication::exec();
}
