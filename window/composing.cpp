// Composing a code by clicking the current row's guess cells, and pegs by hand.
#include "net/linebuffer.h"
#include "window/cells.h"
#include "window/tform19.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalBlocker>

void TForm19::Edit3Click(int tag)
{
    // The clipboard is read as a paste into the code line would take it.
    QByteArray clipboard;
    if (!m_clipboardStalled) {
        const QSignalBlocker quiet(Edit1);
        Edit1->clear();
        Edit1->setFocus();
        // An owner that did not answer is not asked again until another takes its place.
        m_clipboardStalled = !Edit1->pasteWithinBound();
        clipboard = Edit1->text().toLatin1();
        if (const qsizetype lineBreak = firstLineBreak(clipboard); lineBreak >= 0)
            clipboard.truncate(lineBreak);
    }
    // The code line as it was, when the click was refused.
    perform(m_game.composeClick(tag, clipboard));
}

void TForm19::composed(const QByteArray &line)
{
    QGuiApplication::clipboard()->setText(QString::fromLatin1(line));
    Edit1->setFocus();
    Edit1->deselect();
    Edit1->end(false);
}

void TForm19::scoreCellClick(int number)
{
    perform(m_game.scoreCellClick(number));
}
