// Entering a try: "Toevoegen", its shortcuts, "Plakken" and clearing the current row.
#include "game/cells.h"
#include "game/tform19.h"
#include "platform/error.h"

void TForm19::Button1Click()
{
    const QByteArray line = codeLineBytes();

    // The line leaves before the board is drawn; the code maker's own tries stay here.
    if (!CodeMaker1->isChecked())
        pendingLine.set(line);

    CurrentTry = readTryCounter();
    Edit2->setText(QString::number(CurrentTry));

    // Storing and painting stop silently at the first failure (a position past the end
    // of a short code line, a counter that names no row).
    try {
        CurrentTry = readTryCounter();
        if (CurrentTry == 0) {
            CurrentTry = 1;
            Edit2->setText(QStringLiteral("1"));
        }
        const int t = CurrentTry;
        if (!isRow(t))
            throw GameError(QStringLiteral("Rij %1 bestaat niet").arg(t));
        TryCodes[t] = makeCode(line.mid(1));
        for (int i = 2; i <= 5; ++i) {
            const char letter = StrToChr(line, i);
            if (isPaintLetter(letter))
                setCellColor(guessCell(t, i - 1), getColor(letter));
        }
    } catch (const std::exception &) {
    }

    const int t = CurrentTry;
    setRowLabel(t, false);
    if (t < kRows)
        setRowLabel(t + 1, true);
    // The board shows the try before scoring may block on a sound or a message.
    repaintNow();

    if (Auto1->isChecked())
        Compare1Click();

    Save1->setEnabled(true);
    CurrentTry = std::min(CurrentTry + 1, kRows);
    Edit2->setText(QString::number(CurrentTry));
    if (!Computer1->isChecked())
        setCodeLine(kEmptyCodeLine);
}

void TForm19::Edit2Change()
{
    if (Edit2->text() == QStringLiteral("0")) {
        Edit2->setText(QStringLiteral("1"));
        return; // that change ran this rule already
    }
    for (int row = 1; row <= kRows; ++row)
        setRowLabel(row, false);
    // The repaint that follows highlights the current row again.
    m_board->update();
}

void TForm19::Edit3MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Button1Click();
}

void TForm19::Button3Click()
{
    Edit1->clear();
    Edit1->setFocus();
    Edit1->paste();
    if (!Pastewithadding1->isChecked())
        return;

    const int n = readTryCounter();
    CurrentTry = n;
    const QString kept = Edit1->text();
    ClearTry1Click();
    Edit2->setText(QString::number(n));
    Edit1->setText(kept.left(5));
    Button1Click();
}

void TForm19::Pastewithadding1Click()
{
    Pastewithadding1->setChecked(!Pastewithadding1->isChecked());
}

void TForm19::ClearTry1Click()
{
    const int n = readTryCounter();
    CurrentTry = n;
    if (isRow(n))
        TryCodes[n] = kEmptyCode;
    Edit1->setText(QString());
    ClrEditsColor(Qt::black);
    Save1->setEnabled(true);
}

void TForm19::ClrEditsColor(const QColor &color)
{
    try {
        const int n = readTryCounter();
        if (!isRow(n))
            return;
        for (int column = 1; column <= kColumns; ++column) {
            setCellColor(guessCell(n, column), color);
            guessCell(n, column)->clear();
            setCellColor(scoreCell(n, column), color);
            scoreCell(n, column)->clear();
        }
        for (int column = 1; column <= kColumns; ++column)
            ScorePegs[pegIndex(n, column)] = '-';
    } catch (const std::exception &) {
    }
}
