#include "window/tform19.h"

#include "desktop/dialogs.h"
#include "files/preferences.h"
#include "lan/lanplayers.h"
#include "net/linebuffer.h"
#include "peer/peerlink.h"
#include "router/portmapping.h"
#include "rules/gameerror.h"
#include "solver/backgroundsolver.h"
#include "sound/sound.h"
#include "statistics/results.h"
#include "window/boardsize.h"
#include "window/cells.h"
#include "window/tframe23.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <type_traits>
#include <variant>

namespace {

// Sets the application's font for the scope it is made in.
class ApplicationFontWhileMaking
{
public:
    // Remembers the current font before replacing it; the destructor puts it back, also when an
    // exception leaves the scope. Copying is ruled out because a second object would restore the
    // font twice.
    explicit ApplicationFontWhileMaking(const QFont &font) : m_saved(QGuiApplication::font())
    {
        QGuiApplication::setFont(font);
    }
    ~ApplicationFontWhileMaking() { QGuiApplication::setFont(m_saved); }
    ApplicationFontWhileMaking(const ApplicationFontWhileMaking &) = delete;
    ApplicationFontWhileMaking &operator=(const ApplicationFontWhileMaking &) = delete;

private:
    const QFont m_saved;
};

constexpr int kCellWidth = 34;
constexpr int kCellHeight = 25;
// Positions in pixels on the fixed-size board, indexed from 0 while rows and columns count from 1.
// The guess in row 3, column 2 is at left 65 and top 106. A cell is 34 wide, so it ends at 99,
// short of the next one at 107.
constexpr int kGuessLefts[kColumns] = {24, 65, 107, 149};
constexpr int kScoreLefts[kColumns] = {201, 243, 285, 327};
constexpr int kCellTops[kRows] = {35, 71, 106, 141, 177, 212, 247, 282, 318, 353, 388, 424};
constexpr int kLabelTops[kRows] = {35, 75, 110, 145, 180, 216, 251, 286, 322, 353, 389, 424};

} // namespace

TForm19::TForm19(const Services &services, QWidget *parent)
    : QMainWindow(parent),
      m_services(services)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Kodarix"));
    // The icon's eight sizes take a while to decode: they follow once the window shows.
    connect(this, &TForm19::firstPainted, this, [this] {
        QIcon icon;
        for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
            icon.addFile(file.filePath());
        setWindowIcon(icon);
    }, Qt::QueuedConnection);
    setFont(tahomaFont(14));
    m_level = Preferences::level();
    m_soundOn = Preferences::sound();

    buildBoard();
    buildMenus();
    setCentralWidget(m_board);
    adjustSize();
    setFixedSize(size());

    m_loadLater = new QTimer(this);
    m_loadLater->setObjectName(QStringLiteral("loadLater"));
    m_loadLater->setSingleShot(true);
    connect(m_loadLater, &QTimer::timeout, this, [this] { command([this] { loadOnceSettled(); }); });
    connect(&m_match.solver(), &BackgroundSolver::answered, this,
            [this](const std::vector<PlayedRow> &rows, const Suggestion &suggestion) {
                // The solver answers the computer's own tries too: those are not the tip's.
                if (m_tipAsked)
                    command([this, rows, suggestion] { showTip(rows, suggestion); });
            });
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            m_clipboardStalled = false;
    });
    // Trouble with the statistics comes from their own thread: told once the command
    // under way has ended.
    connect(&m_services.results, &ResultStore::problem, this,
            [this](const QString &text) { command([this, text] { m_services.dialogs.message(text); }); },
            Qt::QueuedConnection);
    // While this copy listens, the network knows it.
    // Listening on an address whose name was still being looked up could not start.
    connect(&m_services.link, &PeerLink::listeningFailed, this, [this](const QString &reason) {
        command([this, reason] {
            perform(m_game.setListening(false));
            m_services.dialogs.message(reason);
        });
    });
    connect(&m_services.link, &PeerLink::listeningStarted, &m_services.players, &LanPlayers::publish);
    connect(&m_services.link, &PeerLink::listeningStopped, &m_services.players, &LanPlayers::withdraw);
    // The router forwards the port only while this copy listens.
    connect(&m_services.link, &PeerLink::listeningStarted, &m_services.mapping, &PortMapping::listeningStarted);
    connect(&m_services.link, &PeerLink::listeningStopped, &m_services.mapping, &PortMapping::listeningStopped);
    if (Preferences::openPort())
        m_services.mapping.setWanted(true);
    Bereikbaar1->setChecked(m_services.mapping.isWanted());
    connect(&m_match.peer(), &PeerOpponent::lineApplied, this, &TForm19::lineApplied);
    // Once a box of ours has closed, whoever showed it, what waited for it goes on: once
    // the command that showed it has returned.
    m_services.dialogs.setWhenClosed([this] {
        QMetaObject::invokeMethod(this, [this] {
            m_queue.resume();
            closeIfRequested();
        }, Qt::QueuedConnection);
    });
    m_match.setAskNextRound([this] { return nextRoundOrEnd(); });
    showState(m_game.state());
    // The state's look sized the first row's label unless it left it as built.
    if (!m_labelsShown[1])
        m_labels[1]->adjustSize();
    showColourLetters(Preferences::colourLetters());
}

TForm19::~TForm19()
{
    m_services.dialogs.setBoxesChanged({});
    m_services.dialogs.setWhenClosed({});
}

namespace {

// "r rood, g groen, ..." in the order of the colours.
QString colourLetterList()
{
    QStringList letters;
    for (const Colour &colour : kColours)
        letters << QStringLiteral("%1 %2").arg(QLatin1Char(colour.letter)).arg(colorName(colour.letter));
    return letters.join(QStringLiteral(", "));
}

} // namespace

void TForm19::buildBoard()
{
    m_board = new PegBoard(this);
    m_board->setObjectName(QStringLiteral("Board"));
    m_board->setFixedSize(kBoardWidth, kBoardHeight);
    QPalette palette = m_board->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    m_board->setPalette(palette);
    m_board->setAutoFillBackground(true);
    m_board->installEventFilter(this);

    {
        // A line edit lays its first text out in the application's font, before it takes
        // the board's: made in the board's font, neither loads a font the window never shows.
        const ApplicationFontWhileMaking boardFont(font());
        Edit1 = new CodeLine(QString::fromLatin1(kEmptyCodeLine), m_board);
        Edit2 = new QLineEdit(QStringLiteral("1"), m_board);
    }
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 4, 118, 25);
    // The code line writes 10 points, in black, whatever the window's font and palette.
    QFont codeFont = Edit1->font();
    codeFont.setPointSize(10);
    Edit1->setFont(codeFont);
    QPalette codePalette = Edit1->palette();
    codePalette.setColor(QPalette::Text, Qt::black);
    Edit1->setPalette(codePalette);
    Edit1->installEventFilter(this);
    // What the player types is the model's code line; no rule runs on it. It is one line,
    // which a pasted text with line breaks is cut to, as long as the peer can read.
    Edit1->setMaxLength(int(LineBuffer::kMaxLine));
    Edit1->setToolTip(tr("De coderegel: typ ! en vier kleurletters, bijvoorbeeld !rgby, en druk op Enter "
                         "om de poging toe te voegen.\nKleurletters: %1.")
                          .arg(colourLetterList()));
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) {
        const qsizetype lineBreak = firstLineBreak(text);
        if (lineBreak >= 0)
            Edit1->setText(text.left(lineBreak)); // which comes here again
        else
            m_game.setCodeLine(text.toLatin1()); // the player's text, whatever waits
    });

    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(133, 5, 34, 25);
    Edit2->hide();
    Edit2->setToolTip(tr("De teller: het nummer van de rij waar de volgende poging komt."));
    Edit2->installEventFilter(this);
    connect(Edit2, &QLineEdit::textChanged, this, [this] { command([this] { Edit2Change(); }); });

    Button1 = new QPushButton(tr("Toevoegen"), m_board);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The buttons stand in the code line's strip, of its height and in its font.
    Button1->setGeometry(175, 4, 78, 25);
    Button1->setFont(codeFont);
    Button1->setToolTip(tr("Voegt de code uit de coderegel toe als poging in de huidige rij (of druk op "
                           "Enter in de coderegel)."));
    connect(Button1, &QPushButton::clicked, this, [this] { command([this] { Button1Click(); }); });

    Button3 = new QPushButton(tr("Plakken"), m_board);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(287, 4, 66, 25);
    Button3->setFont(codeFont);
    Button3->setToolTip(tr("Plakt een code van het klembord in de coderegel; met \"Plakken met "
                           "toevoegen\" aan wordt die meteen als poging toegevoegd."));
    connect(Button3, &QPushButton::clicked, this, [this] { command([this] { Button3Click(); }); });

    for (int row = 1; row <= kRows; ++row) {
        auto *label = new QLabel(QString::number(row), m_board);
        label->setObjectName(QStringLiteral("Label%1").arg(row));
        // A press on a label is not a press on the board's background.
        label->setAttribute(Qt::WA_NoMousePropagation);
        const int left = row == 1 ? 5 : row <= 9 ? 8 : 0;
        label->move(left, kLabelTops[row - 1]);
        // Its text keeps clear of the board's edge.
        label->setContentsMargins(left < 5 ? 5 - left : 0, 0, 0, 0);
        if (row == 1) {
            QFont font = label->font();
            font.setPixelSize(23);
            label->setFont(font);
            QPalette red = label->palette();
            red.setColor(QPalette::WindowText, QColor(255, 0, 0));
            label->setPalette(red);
        } else {
            // The first row's label takes its size with its look from the state below.
            label->adjustSize();
        }
        m_labels[row] = label;

        for (int column = 1; column <= kColumns; ++column) {
            for (bool guess : {true, false}) {
                const int number = guess ? guessCellNumber(row, column) : scoreCellNumber(row, column);
                auto *cell = new Cell(tr("rij %1, %2 %3").arg(row).arg(guess ? tr("plaats") : tr("pin")).arg(column),
                                      m_board, guess ? Cell::Kind::Guess : Cell::Kind::Score);
                cell->setObjectName(QStringLiteral("Edit%1").arg(number));
                cell->setGeometry((guess ? kGuessLefts : kScoreLefts)[column - 1],
                                  kCellTops[row - 1], kCellWidth, kCellHeight);
                cell->setProperty("cellNumber", number);
                cell->setToolTip(
                    guess ? tr("Klik in de huidige rij voor de volgende kleur: met zeven klikken komen alle acht "
                               "kleuren langs. Klik met de rechterknop om de poging toe te "
                               "voegen.")
                          : tr("Een rode pin: goede kleur op de goede plaats. Een witte pin: "
                               "goede kleur op een andere plaats."));
                cell->installEventFilter(this);
                m_cells[number] = cell;
            }
        }
    }

    // Presses on these controls are theirs, never the board background's (a button
    // ignores the right button, which would otherwise reach the board).
    for (QWidget *control : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                             static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button3)})
        control->setAttribute(Qt::WA_NoMousePropagation);

    Aanwijzing1 = new QLabel(m_board);
    Aanwijzing1->setObjectName(QStringLiteral("Aanwijzing1"));
    Aanwijzing1->setGeometry(8, 454, kBoardWidth - 16, 31);
    Aanwijzing1->setWordWrap(true);
    Aanwijzing1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Aanwijzing1->setFont(tahomaFont(12));
    Aanwijzing1->setTextFormat(Qt::PlainText);
    Aanwijzing1->hide();
    Wedstrijdstand1 = new QLabel(m_board);
    Wedstrijdstand1->setObjectName(QStringLiteral("Wedstrijdstand1"));
    Wedstrijdstand1->setGeometry(8, 486, kBoardWidth - 16, 17);
    Wedstrijdstand1->setFont(tahomaFont(12));
    Wedstrijdstand1->setTextFormat(Qt::PlainText);
    Wedstrijdstand1->hide();
    // A game against the computer stands there, where no match is: a line a little
    // smaller, to hold the longest, the code of the day's with its date and level.
    constexpr int clockWidth = 50;
    Spel1 = new QLabel(m_board);
    Spel1->setObjectName(QStringLiteral("Spel1"));
    Spel1->setGeometry(8, 486, kBoardWidth - 16 - clockWidth - 4, 17);
    Spel1->setFont(tahomaFont(11));
    Spel1->setTextFormat(Qt::PlainText);
    Spel1->hide();
    Klok1 = new QLabel(m_board);
    Klok1->setObjectName(QStringLiteral("Klok1"));
    Klok1->setGeometry(kBoardWidth - 8 - clockWidth, 486, clockWidth, 17);
    Klok1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Klok1->setFont(tahomaFont(11));
    Klok1->setTextFormat(Qt::PlainText);
    Klok1->hide();

    Frame231 = new TFrame23(m_board);
    Frame231->setObjectName(QStringLiteral("Frame231"));
    Frame231->setGeometry(74, 341, 218, 163);
    Frame231->hide();
    connect(Frame231->okButton(), &QPushButton::clicked, this,
            [this] { command([this] { Frame231Button1Click(); }); });
}

QAction *TForm19::addItem(QMenu *menu, const char *name, const QString &caption,
                          void (TForm19::*handler)(), bool checkable)
{
    auto *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(checkable);
    if (handler) {
        connect(item, &QAction::triggered, this, [this, item, handler] {
            // No item changes its own check mark: each handler sets the marks itself.
            if (item->isCheckable())
                item->setChecked(!item->isChecked());
            command([this, handler] { (this->*handler)(); });
        });
    }
    return item;
}

void TForm19::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto addMenu = [bar](const char *name, const QString &caption) {
        QMenu *menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };

    QMenu *bestand = addMenu("bestand", tr("&Bestand"));
    FileListenItem = addItem(bestand, "FileListenItem", tr("&Luisteren"), &TForm19::FileListenItemClick, true);
    FileConnectItem = addItem(bestand, "FileConnectItem", tr("&Verbinden..."), &TForm19::FileConnectItemClick);
    FileNetworkItem =
        addItem(bestand, "FileNetworkItem", tr("Spelers in het &netwerk..."), &TForm19::FileNetworkItemClick);
    Disconnect1 = addItem(bestand, "Disconnect1", tr("Ve&rbinding Verbreken"), &TForm19::Disconnect1Click);
    Openchatexe1 = addItem(bestand, "Openchatexe1", tr("&Open chatten"), &TForm19::Openchatexe1Click);
    OpenKodarixAssistant1 =
        addItem(bestand, "OpenKodarixAssistant1", tr("Open &Kodarix Assistent"), &TForm19::OpenKodarixAssistant1Click);
    ClearTry1 = addItem(bestand, "ClearTry1", QStringLiteral("Clear &Try"), &TForm19::ClearTry1Click);
    ClearTry1->setVisible(false);
    Clear1 = addItem(bestand, "Clear1", tr("&Alles Wissen"), &TForm19::Clear1Click);
    Load1 = addItem(bestand, "Load1", tr("La&den"), &TForm19::Load1Click);
    Save1 = addItem(bestand, "Save1", tr("Op&slaan"), &TForm19::Save1Click);
    Save1->setEnabled(false);
    bestand->addSeparator()->setObjectName(QStringLiteral("N1"));
    Compare1 = addItem(bestand, "Compare1", QStringLiteral("&Compare"), &TForm19::Compare1Click);
    Compare1->setVisible(false);
    Auto1 = addItem(bestand, "Auto1", QStringLiteral("Auto"), nullptr, true);
    Auto1->setChecked(true);
    Auto1->setVisible(false);
    // After the others, with "Afsluiten" last as ever.
    Bereikbaar1 = addItem(bestand, "Bereikbaar1", tr("&Bereikbaar via internet"), &TForm19::Bereikbaar1Click, true);
    MijnAdres1 = addItem(bestand, "MijnAdres1", tr("&Mijn adres..."), &TForm19::MijnAdres1Click);
    bestand->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = addItem(bestand, "Exit1", tr("A&fsluiten"), &TForm19::Exit1Click);
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *spelen = addMenu("Setting1", tr("&Spelen"));
    CodeMaker1 = addItem(spelen, "CodeMaker1", tr("Code&maker/ Zend Nieuw Spel"), &TForm19::CodeMaker1Click, true);
    CodeBreaker1 = addItem(spelen, "CodeBreaker1", tr("Code&breker"), &TForm19::CodeBreaker1Click, true);
    Match1 = addItem(spelen, "Match1", tr("&Wedstrijd"), &TForm19::Match1Click, true);
    EndMatch1 = addItem(spelen, "EndMatch1", tr("Wedstrijd b&eëindigen"), &TForm19::EndMatch1Click);
    EndMatch1->setEnabled(false);
    Pastewithadding1 =
        addItem(spelen, "Pastewithadding1", tr("&Plakken met toevoegen"), &TForm19::Pastewithadding1Click, true);
    Pastewithadding1->setChecked(true);
    spelen->addSeparator()->setObjectName(QStringLiteral("N3"));
    Kleurletters1 = addItem(spelen, "Kleurletters1", tr("&Kleurletters"), &TForm19::Kleurletters1Click, true);
    Geluid1 = addItem(spelen, "Geluid1", tr("&Geluid"), &TForm19::Geluid1Click, true);
    Geluid1->setChecked(m_soundOn);
    NewComputerGame1 =
        addItem(spelen, "NewComputerGame1", tr("&Nieuw spel tegen de computer"), &TForm19::NewComputerGame1Click);
    NewComputerGame1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Tip1 = addItem(spelen, "Tip1", tr("&Tip"), &TForm19::Tip1Click);
    Tip1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Statistieken1 = addItem(spelen, "Statistieken1", tr("&Statistieken..."), &TForm19::Statistieken1Click);

    QMenu *tegenspeler = addMenu("Opponent1", tr("&Tegenspeler"));
    Computer1 = addItem(tegenspeler, "Computer1", tr("&Computer"), &TForm19::Computer1Click, true);
    ComputerBreaks1 =
        addItem(tegenspeler, "ComputerBreaks1", tr("Computer &raadt mijn code..."), &TForm19::ComputerBreaks1Click);
    ShowMyCode1 = addItem(tegenspeler, "ShowMyCode1", tr("Mijn code &tonen"), &TForm19::ShowMyCode1Click);
    ShowMyCode1->setEnabled(false);
    buildAloneMenus(tegenspeler);

    QMenu *alleen = addMenu("Alleen1", tr("&Alleen"));
    SpelNummer1 = addItem(alleen, "SpelNummer1", tr("Spel &nummer..."), &TForm19::SpelNummer1Click);
    CodeVanDeDag1 = addItem(alleen, "CodeVanDeDag1", tr("Code van de &dag"), &TForm19::CodeVanDeDag1Click);
    Opgeven1 = addItem(alleen, "Opgeven1", tr("&Opgeven"), &TForm19::Opgeven1Click);

    QMenu *help = addMenu("Help1", tr("&Help"));
    Help2 = addItem(help, "Help2", tr("&Laat Leesmij bestand zien"), &TForm19::Help2Click);
    About1 = addItem(help, "About1", tr("&Over"), &TForm19::About1Click);
}

// May throw a GameError when the port cannot be bound. It is deliberately not guarded here, since
// the caller has to give up the window in that case.
void TForm19::startListening()
{
    m_services.link.listen();
}

void TForm19::FormCreate()
{
    command([this] {
        FileListenItemClick();
        perform(m_game.create());
    });
    command([this] { m_match.setWanted(Preferences::match()); });
}

void TForm19::FormActivate()
{
    perform(m_game.activate());
}

void TForm19::showState(const GameState &s)
{
    for (int tag = 1; tag <= kRows * kColumns; ++tag)
        m_cells[tagCellNumber(tag)]->setContent(getColor(s.shownLetters[tag]), s.shownLetters[tag]);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const char peg = s.ScorePegs[pegIndex(row, column)];
            scoreCell(row, column)->setContent(pegColor(peg), peg);
        }

    for (int row = 1; row <= kRows; ++row) {
        if (m_labelsShown[row] == s.highlightedRows[row])
            continue;
        setRowLabelLook(m_labels[row], s.highlightedRows[row], palette().color(QPalette::WindowText));
        m_labelsShown[row] = s.highlightedRows[row];
    }

    if (Edit1->text().toLatin1() != s.codeLine) {
        const QSignalBlocker quiet(Edit1);
        Edit1->setText(QString::fromLatin1(s.codeLine));
    }
    if (Edit2->text() != s.tryCounter) {
        const QSignalBlocker quiet(Edit2);
        Edit2->setText(s.tryCounter);
    }

    const ModeMarks &m = s.seat.marks();
    CodeMaker1->setChecked(m.codeMaker);
    CodeBreaker1->setChecked(m.codeBreaker);
    Computer1->setChecked(m.computer);
    Auto1->setChecked(m.automatic);
    Pastewithadding1->setChecked(s.pasteWithAdding);
    FileListenItem->setChecked(s.listening);
    Save1->setEnabled(s.historyChanged);
    Tip1->setEnabled(m_game.tipAvailable());
    Opgeven1->setEnabled(m_game.mayGiveUp());

    const QString notice = noticeText(s);
    if (Aanwijzing1->text() != notice)
        Aanwijzing1->setText(notice);
    Aanwijzing1->setVisible(!notice.isEmpty());
    showStanding();
    ShowMyCode1->setEnabled(s.seat.solverBreaks());
    // While the player gives the pegs of the computer's try, "Toevoegen" says that it
    // scores them.
    const QString addCaption = s.rowAwaitingPegs ? tr("Scoren") : tr("Toevoegen");
    if (Button1->text() != addCaption)
        Button1->setText(addCaption);
    const QString line = gameLine(s);
    if (Spel1->text() != line)
        Spel1->setText(line);
    Spel1->setVisible(!line.isEmpty());
    Frame231->setPoints(s.panelPoints);

    if (s.panelCode) {
        for (int position = 1; position <= kCodeLength; ++position) {
            const char letter = position <= s.panelCode->size() ? s.panelCode->at(position - 1) : '-';
            Frame231->codeCell(position)->setContent(getColor(letter), letter);
        }
        if (Frame231->isHidden()) {
            Frame231->show();
            Frame231->raise();
            // The keyboard closes it, as it would a box.
            Frame231->okButton()->setFocus();
        }
    } else if (!Frame231->isHidden()) {
        const bool hadFocus = Frame231->isAncestorOf(QApplication::focusWidget());
        Frame231->hide();
        if (hadFocus)
            Edit1->setFocus();
    }
}

QString TForm19::noticeText(const GameState &state) const
{
    switch (state.notice) {
    case GameState::Notice::NoHiddenCode:
        return tr("Deze poging kreeg geen pinnen: er is nog geen verborgen code. Ctrl+N begint een spel tegen "
                  "de computer.");
    case GameState::Notice::NotACode:
        return tr("Een poging is ! en vier kleurletters, bijvoorbeeld !rgby (Ctrl+A en typen vervangt de "
                  "coderegel).");
    case GameState::Notice::GameOver:
        return tr("Dit spel is afgelopen. Ctrl+N, of een nieuwe code, begint het volgende.");
    case GameState::Notice::NotYourTurn:
        return tr("De computer raadt nu je code: een eigen poging telt hier niet.");
    case GameState::Notice::None:
        break;
    }
    if (state.seat.solverBreaks() && state.rowAwaitingPegs)
        return tr("Geef de pinnen van rij %1: klik de pinnen aan en druk op Enter.").arg(state.rowAwaitingPegs);
    if (state.seat.solverBreaks() && state.solverToPlay)
        return tr("De computer raadt je code (Tegenspeler, Mijn code tonen).");
    if (state.awaitsAnOpponent())
        return tr("Ctrl+N: een spel tegen de computer. Tegen een ander: Bestand, Verbinden... of Spelers in het "
                  "netwerk...");
    return {};
}

void TForm19::Kleurletters1Click()
{
    // addItem has restored the mark from before the click, so its opposite is what the player
    // asked for.
    const bool on = !Kleurletters1->isChecked();
    Preferences::setColourLetters(on);
    showColourLetters(on);
}

void TForm19::showColourLetters(bool on)
{
    Kleurletters1->setChecked(on);
    // Runs from the first guess cell to the last score cell in one go. This needs the cell numbers
    // to form one unbroken range, with the guesses before the scores and a cell at every number.
    for (int number = guessCellNumber(1, 1); number <= scoreCellNumber(kRows, kColumns); ++number)
        m_cells[number]->setShowsLetter(on);
    for (int position = 1; position <= kCodeLength; ++position)
        Frame231->codeCell(position)->setShowsLetter(on);
}

void TForm19::repaintNow()
{
    // What is already on screen needs no new paint: flushing the pending updates paints
    // just the changed parts, synchronously.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

namespace {

Sound::Clip soundClip(effect::Clip clip)
{
    switch (clip) {
    case effect::Clip::GameOver:
        return Sound::Clip::GameOver;
    case effect::Clip::VideoG2:
        return Sound::Clip::VideoG2;
    case effect::Clip::Video:
        break;
    }
    return Sound::Clip::Video;
}

} // namespace

void TForm19::showStanding()
{
    const MatchScore &score = m_match.score();
    const QString standing = m_match.isOn() ? tr("Wedstrijd, ronde %1: jij %2, tegenspeler %3")
                                                  .arg(std::max(score.rounds, 1))
                                                  .arg(score.mine)
                                                  .arg(score.theirs)
                                            : QString();
    if (Wedstrijdstand1->text() != standing)
        Wedstrijdstand1->setText(standing);
    Wedstrijdstand1->setVisible(!standing.isEmpty());
    Match1->setChecked(m_match.isWanted());
    EndMatch1->setEnabled(m_match.isOn() && score.mayEnd());
}

void TForm19::run(const Effect &effect, Origin origin, const std::function<void()> &done)
{
    Sound &sound = m_services.sound;
    bool ended = true;
    guarded([&] {
        std::visit(
            [&](const auto &e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, effect::Show>) {
                    showState(*e.board);
                    repaintNow();
                } else if constexpr (std::is_same_v<E, effect::Play>) {
                    // Without sound a clip that waits ends at once, and the game goes on.
                    if (m_soundOn && e.waits) {
                        ended = false;
                        // The clip holds the queue, not the window; a window gone by its
                        // end has nothing more to run.
                        sound.play(soundClip(e.clip), Sound::Mode::Sync,
                                   [window = QPointer<TForm19>(this), done] {
                                       if (window)
                                           done();
                                   });
                    } else if (m_soundOn) {
                        sound.play(soundClip(e.clip), Sound::Mode::Async);
                    }
                } else if constexpr (std::is_same_v<E, effect::RoundEnded>) {
                    // The round's points count before its end is told, so that the
                    // line says what the message says while it is up.
                    showStanding();
                } else if constexpr (std::is_same_v<E, effect::Beep>) {
                    if (m_soundOn)
                        sound.beep();
                } else if constexpr (std::is_same_v<E, effect::Tell>) {
                    m_services.dialogs.message(e.text);
                } else if constexpr (std::is_same_v<E, effect::Send>) {
                    m_services.link.setPending(e.line);
                } else if constexpr (std::is_same_v<E, effect::ResetPending>) {
                    m_services.link.resetPending();
                } else if constexpr (std::is_same_v<E, effect::Count>) {
                    FinishedGame game = e.game;
                    // The game against the computer has ended: its clock stops, and a win
                    // keeps its time.
                    if (game.result == GameResult::ComputerWon || game.result == GameResult::ComputerLost) {
                        if (m_clock.isRunning() && game.result == GameResult::ComputerWon)
                            game.seconds = m_clock.seconds();
                        m_clock.stop();
                        showClock();
                    }
                    m_services.results.add(game);
                } else if constexpr (std::is_same_v<E, effect::CountMatch>) {
                    m_services.results.addMatch(e.result);
                } else if constexpr (std::is_same_v<E, effect::Composed>) {
                    composed(e.line);
                } else if constexpr (std::is_same_v<E, effect::Failed>) {
                    // A line that fails to apply shows no box, and the next ones are still
                    // applied; the reason goes to the log.
                    if (origin == Origin::Peer)
                        qWarning("kodarix: a line of the other player could not be applied: %s",
                                 qPrintable(e.reason));
                    else
                        m_services.dialogs.message(e.reason);
                } else if constexpr (std::is_same_v<E, effect::Log>) {
                    qWarning("kodarix: %s", qPrintable(e.text));
                } else if constexpr (std::is_same_v<E, effect::Close>) {
                    // Once the input and whatever it still shows have ended; nothing else
                    // enters the game before it.
                    m_closeComing = true;
                    QMetaObject::invokeMethod(this, [this] {
                        m_closeComing = false;
                        requestClose();
                        m_queue.resume(); // when the close waits, or was cancelled
                    }, Qt::QueuedConnection);
                }
            },
            effect);
    });
    if (ended)
        done();
}

void TForm19::settled()
{
    showState(m_game.state());
    // No game against the computer, no clock.
    if (!m_game.state().seat.computer() && m_clock.isShown()) {
        m_clock.clear();
        showClock();
    }
}

bool TForm19::mayApply() const
{
    return !isBoxOnScreen();
}

bool TForm19::mayTakeInput() const
{
    return mayApply() && !m_closeComing;
}

void TForm19::idle()
{
    // A close asked for while the game was busy, and the peer's events that waited.
    closeIfRequested();
    m_services.link.resume();
}
