// Composing a code by clicking the current row's guess cells, and pegs by hand.
#include "game/cells.h"
#include "game/tform19.h"

void TForm19::Edit3Click(int tag)
{
    const QString oldLine = Edit1->text();
    // The clipboard is read through the code line, as a paste.
    Edit1->clear();
    Edit1->setFocus();
    Edit1->paste();
    const QByteArray clipboard = codeLineBytes();

    CellColors[0] = tag;
    if (tag < 4 * CurrentTry - 3 || tag > 4 * CurrentTry) {
        Edit1->clear();
        Edit1->setText(oldLine);
        return;
    }

    // A six-character clipboard text picks the colour of this one click.
    const bool fromClipboard = clipboard.size() == 6;
    const char letter = fromClipboard ? clipboard.at(5) : ColorLetters[CellColors[tag]];

    // "!" and four positions; a line shortened by hand is filled up with empty ones.
    QByteArray newLine = oldLine.toLatin1().left(5);
    if (newLine.isEmpty())
        newLine = "!";
    while (newLine.size() < 5)
        newLine.append('-');

    setCellColor(m_cells[tag + 2], getColor(letter));
    newLine[tagColumn(tag)] = letter;
    if (fromClipboard && isColorLetter(letter))
        CellColors[tag] = colorIndex(letter);
    CellColors[tag] = CellColors[tag] % kColorCount + 1;

    const QString shown = QString::fromLatin1(newLine);
    Edit1->setText(shown);
    Edit1->setFocus();
    Edit1->selectAll();
    Edit1->copy();
    Edit1->clear();
    Edit1->setText(shown);
}

void TForm19::scoreCellClick(int number)
{
    char &peg = ScorePegs[number - scoreCellNumber(1, 1)];
    char next;
    switch (peg) {
    case '-':
        next = 'w';
        break;
    case 'w':
        next = 'r';
        break;
    case 'r':
        next = '-';
        break;
    default:
        return;
    }
    setCellColor(m_cells[number], pegColor(next));
    peg = next;
}
