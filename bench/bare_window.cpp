// The floor for the game's start-up: a bare Qt Widgets window of the game's size with a
// menu bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("&Bestand"))->addAction(QStringLiteral("Afsluiten"));
    auto *board = new QWidget(&window);
    board->setFixedSize(361, 506);
    window.setCentralWidget(board);
    window.show();
    return app.exec();
}
