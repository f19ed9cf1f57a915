#pragma once

#include "rules/code.h"
#include "rules/level.h"

#include <QString>

class Cell;
class CodeLine;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFrame23;

// The main window's controls, found as a player finds them: by their designer names.
struct FormControls
{
    CodeLine *Edit1;
    QLineEdit *Edit2;
    QPushButton *Button1;
    QPushButton *Button3;
    TFrame23 *Frame231;
    QWidget *board;
    QLabel *Aanwijzing1;

    QAction *FileListenItem;
    QAction *FileConnectItem;
    QAction *FileNetworkItem;
    QAction *Disconnect1;
    QAction *Openchatexe1;
    QAction *OpenKodarixAssistant1;
    QAction *ClearTry1;
    QAction *Clear1;
    QAction *Load1;
    QAction *Save1;
    QAction *Compare1;
    QAction *Auto1;
    QAction *Exit1;
    QAction *Bereikbaar1;
    QAction *MijnAdres1;
    QAction *CodeMaker1;
    QAction *CodeBreaker1;
    QAction *Match1;
    QAction *EndMatch1;
    QAction *Pastewithadding1;
    QAction *Computer1;
    QAction *ComputerBreaks1;
    QAction *ShowMyCode1;
    QAction *Kleurletters1;
    QAction *NewComputerGame1;
    QAction *Tip1;
    QAction *Statistieken1;
    QAction *Help2;
    QAction *About1;
    // A player alone.
    QLabel *Spel1;
    QLabel *Klok1;
    QAction *SpelNummer1;
    QAction *CodeVanDeDag1;
    QAction *Opgeven1;
    QAction *Geluid1;

    // Edit3 to Edit98.
    Cell *cell(int number) const;
    Cell *scoreCell(int row, int column) const { return cell(scoreCellNumber(row, column)); }
    // The item of a level in "Niveau".
    QAction *levelItem(const Level &level) const;
};

// The controls of a main window; a name that finds nothing stops the test.
FormControls ui(const QWidget &form);
