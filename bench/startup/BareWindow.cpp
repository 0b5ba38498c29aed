// The least a Qt Widgets program does to put a window on the screen: the baseline that the
// start-up benchmark sets the program beside.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(854, 605);
    window.show();
    return app.exec();
}
