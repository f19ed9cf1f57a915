#pragma once

#include "fakes.h"
#include "formcontrols.h"
#include "startingposition.h"
#include "files/workingfiles.h"
#include "window/tform19.h"

#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

class QLabel;
class QLineEdit;

// A real main window whose working directory is a temporary folder, with scripted
// dialogs, a recording sound and desktop, and a scripted peer link.
class FormFixture
{
public:
    // defaults: the player's settings start as on a new computer.
    explicit FormFixture(bool defaults = true);
    ~FormFixture();

    TForm19 &form() { return *m_form; }
    const GameState &state() const { return m_form->game().state(); }
    // Changes the game's state as a test's starting position.
    template <typename F>
    void setState(F &&change)
    {
        GameState s = state();
        change(s);
        StartingPosition::set(*m_form, s);
    }
    template <typename F>
    void setMarks(F &&change)
    {
        setState([&](GameState &s) {
            ModeMarks marks = s.seat.marks();
            change(marks);
            s.seat.restore(marks);
        });
    }
    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const;

    // The board's widgets, found by their names as a player's tools would.
    Cell *guessCell(int row, int column) const;
    QLabel *rowLabel(int row) const;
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

    // Connects the window with "Verbinden..." to the scripted peer.
    void connectWindow();
    // "La&den", and the wait while the files settle: true once the load has ended.
    bool load();

    void setCodeLine(const QString &text);
    void clickToevoegen();
    // The code the "code" file holds, in colour letters.
    QString hiddenCode() const;
    // A try typed in the code line and added with "Toevoegen".
    void addTry(const QString &line);
    // Ctrl+H, and the code line once the tip has come; empty when none came.
    QByteArray takeTip();
    void rightClick(QWidget *widget);
    void leftClick(QWidget *widget);
    // The events of a real double-click: press, release, press, double-click, release.
    void doubleClick(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);
    // A modal box opens over the window, takes the focus and gives it back as it closes;
    // false when either did not happen.
    bool passFocusThroughAModalBox();

    EventLog log;
    // The window's time: the clock's milliseconds and today's date, as the test sets them.
    qint64 nowMs = 0;
    QDate today{2026, 12, 18};
    FakeDialogs dialogs{log};
    FakeSound sound{log};
    FakeDesktop desktop;
    FakePeerLink link{log};
    FakeLanPlayers players;
    FakeResultStore results;
    std::shared_ptr<ScriptedRouter> router = std::make_shared<ScriptedRouter>();
    PortMapping mapping{router->factory()};

private:
    QTemporaryDir m_dir;
    WorkingFiles m_files{m_dir.path()};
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
