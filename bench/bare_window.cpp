// The floor for the game's start-up: a bare Qt Widgets window of the game's size with a
// menu bar. Built as full_window, it also links what the game links for the network, the
// sound and the system bus, and once shown it listens on a TCP port, opens an audio output
// and connects to the system bus, as the game does.
#include "window/boardsize.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#ifdef KODARIX_FULL_WINDOW
#include <QAudioSink>
#include <QBuffer>
#include <QDBusConnection>
#include <QMediaDevices>
#include <QTcpServer>

#include <memory>
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("&Bestand"))->addAction(QStringLiteral("Afsluiten"));
    auto *board = new QWidget(&window);
    board->setFixedSize(kBoardWidth, kBoardHeight);
    window.setCentralWidget(board);
#ifdef KODARIX_FULL_WINDOW
    QTcpServer server;
    std::unique_ptr<QAudioSink> sink;
    QByteArray silence(44100 * 4 / 10, '\0');
    QBuffer clip(&silence);
    QTimer::singleShot(0, &window, [&] {
        server.listen(QHostAddress::LocalHost, 0);
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        clip.open(QIODevice::ReadOnly);
        sink->start(&clip);
        QDBusConnection::systemBus().isConnected();
    });
#endif
    window.show();
    return app.exec();
}
