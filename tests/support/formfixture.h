#pragma once

#include "fakes.h"
#include "game/tform19.h"

#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

class QLabel;
class QLineEdit;
class QTcpServer;
class QTcpSocket;

// A real main window in a temporary working directory, with scripted dialogs and a
// recording sound, listening on 127.0.0.1 at a free port.
class FormFixture
{
public:
    FormFixture();
    ~FormFixture();

    TForm19 &form() { return *m_form; }
    QString dir() const { return m_dir.path(); }

    QColor guessColor(int row, int column) const;
    QColor scoreColor(int row, int column) const;
    // The colours of a row's four guess cells as letters ("?" for no colour letter).
    QByteArray rowLetters(int row) const;
    // The row's four score cells as peg letters by colour.
    QByteArray rowPegColors(int row) const;
    QByteArray pegs(int row) const;
    bool highlighted(int row) const;
    // The rows whose label is highlighted, after pending repaints.
    QList<int> highlightedRows();

    void writeCodeFile(const QList<qint32> &indexes) const;
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    // Connects the window to a test server with "Verbinden..." and returns the server's
    // end of the connection; nothing when none was made.
    std::unique_ptr<QTcpSocket> connectWindowTo(QTcpServer &server);

    void setCodeLine(const QString &text);
    void clickToevoegen();
    void rightClick(QWidget *widget);
    void leftClick(QWidget *widget);
    // The events of a real double-click: press, release, press, double-click, release.
    void doubleClick(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);

    EventLog log;
    FakeDialogs dialogs{log};
    FakeSound sound{log};
    FakeDesktop desktop;

private:
    QTemporaryDir m_dir;
    QString m_oldDir;
    std::unique_ptr<TForm19> m_form;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The letter whose display colour this is; '?' when none.
char letterOf(const QColor &color);
