/*
 * Finds the main window's widgets and actions by object name and hands them over as a struct of
 * raw pointers. Each lookup goes through named(), so a missing control ends the program there and
 * no null pointer reaches a test. ui() fills the struct in one go, while cell() and levelItem()
 * search later, from the board it stored. The window keeps owning the controls, so the pointers
 * die with it.
 */
#include "formcontrols.h"

#include "window/cells.h"
#include "window/tframe23.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <typename Control>
Control *named(const QObject &parent, const QString &name)
{
    // The search goes through all descendants and needs the type to match as well as the name.
    Control *control = parent.findChild<Control *>(name);
    if (!control)
        qFatal("The window has no control named %s", qPrintable(name));
    return control;
}

} // namespace

Cell *FormControls::cell(int number) const
{
    return named<Cell>(*board, QStringLiteral("Edit%1").arg(number));
}

FormControls ui(const QWidget &form)
{
    const auto action = [&](const char *name) { return named<QAction>(form, QLatin1String(name)); };
    // The fields are filled by position, so this order must stay that of FormControls; two swapped
    // actions would still compile.
    return FormControls{
        named<CodeLine>(form, QStringLiteral("Edit1")),
        named<QLineEdit>(form, QStringLiteral("Edit2")),
        named<QPushButton>(form, QStringLiteral("Button1")),
        named<QPushButton>(form, QStringLiteral("Button3")),
        named<TFrame23>(form, QStringLiteral("Frame231")),
        named<QWidget>(form, QStringLiteral("Board")),
        named<QLabel>(form, QStringLiteral("Aanwijzing1")),
        action("FileListenItem"),
        action("FileConnectItem"),
        action("FileNetworkItem"),
        action("Disconnect1"),
        action("Openchatexe1"),
        action("OpenKodarixAssistant1"),
        action("ClearTry1"),
        action("Clear1"),
        action("Load1"),
        action("Save1"),
        action("Compare1"),
        action("Auto1"),
        action("Exit1"),
        action("Bereikbaar1"),
        action("MijnAdres1"),
        action("CodeMaker1"),
        action("CodeBreaker1"),
        action("Match1"),
        action("EndMatch1"),
        action("Pastewithadding1"),
        action("Computer1"),
        action("ComputerBreaks1"),
        action("ShowMyCode1"),
        action("Kleurletters1"),
        action("NewComputerGame1"),
        action("Tip1"),
        action("Statistieken1"),
        action("Help2"),
        action("About1"),
        named<QLabel>(form, QStringLiteral("Spel1")),
        named<QLabel>(form, QStringLiteral("Klok1")),
        action("SpelNummer1"),
        action("CodeVanDeDag1"),
        action("Opgeven1"),
        action("Geluid1"),
    };
}

QAction *FormControls::levelItem(const Level &level) const
{
    // The struct holds no form pointer, so the search starts from the board's window; key 6z gives
    // Niveau6z.
    return named<QAction>(*board->window(), QStringLiteral("Niveau") + QString::fromLatin1(level.key()));
}
