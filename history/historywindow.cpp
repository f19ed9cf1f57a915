// Saving, loading and closing: the game history on disk and the question at closing.
#include "game/cells.h"
#include "game/tform19.h"
#include "history/savedgame.h"
#include "platform/dialogs.h"
#include "platform/fileio.h"

#include <QAction>

void TForm19::Save1Click()
{
    const SavedModes modes{Auto1->isChecked(), Computer1->isChecked(), CodeMaker1->isChecked(),
                           CodeBreaker1->isChecked()};
    writeFilesWhole({{QString::fromLatin1(kRewimodeFile), formatRewimode(ScorePegs, modes)},
                     {QString::fromLatin1(kConsoleFile), formatConsole(TryCodes)}});
    Save1->setEnabled(false);
}

void TForm19::Load1Click()
{
    Auto1->setChecked(false);
    Clear1Click();

    const Rewimode saved = parseRewimode(readFileBytes(QString::fromLatin1(kRewimodeFile)));
    // The marks are set directly: no role command runs, nothing is read or sent.
    Computer1->setChecked(saved.modes.computer);
    CodeMaker1->setChecked(saved.modes.codeMaker);
    CodeBreaker1->setChecked(saved.modes.codeBreaker);

    ScorePegs = restoredPegs(saved.pegLine);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            setCellColor(scoreCell(row, column), pegColor(ScorePegs[pegIndex(row, column)]));

    TryCodes = parseConsole(readFileBytes(QString::fromLatin1(kConsoleFile)));

    // Each row is added again through "Toevoegen", which paints it as it was entered.
    for (int row = 1; row <= kRows; ++row) {
        setCodeLine("!" + TryCodes[row]);
        Edit2->setText(QString::number(row));
        Button1Click();
    }

    const int last = lastPlayedRow(TryCodes);
    if (last > 0)
        Edit2->setText(QString::number(last));
    Save1->setEnabled(false);

    Auto1->setChecked(saved.modes.automatic);
    if (last == 0) {
        // A saved game without tries resumes on row 1; there is no try to score.
        CurrentTry = 1;
        Edit2->setText(QStringLiteral("1"));
        m_board->update();
        return;
    }
    if (saved.modes.automatic)
        Compare1Click();
    Save1->setEnabled(false);

    CurrentTry = readTryCounter() + 1;
    Edit2->setText(QString::number(CurrentTry));
    if (Edit2->text() == QStringLiteral("13"))
        Edit2->setText(QStringLiteral("12")); // a full board: CurrentTry stays 13
}

bool TForm19::FormCloseQuery()
{
    if (!Save1->isEnabled())
        return true;
    switch (m_services.dialogs.question(
        QStringLiteral("Console geschiedenis is veranderd.\nWil je de gegevens opslaan?"),
        QPoint(200, 200))) {
    case Dialogs::Answer::Yes:
        Save1Click(); // a failed save throws, and the window stays open
        return true;
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        return false;
    }
    return false;
}

void TForm19::Exit1Click()
{
    if (m_client.disconnect())
        ClientDisconnected();
    m_server.deactivate();
    close();
}
