// The floor for start-up: a bare Qt program that shows one QMainWindow with a QTextEdit, of
// the main window's size.

#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QTextEdit);
    window.resize(696, 510);
    window.show();
    return QApplication::exec();
}
