/*
 * Writes the "code" file on request and keeps a hint for the saved game up to date. Changes in the
 * working directory start a short timer that ends in refresh(), which posts the reading and the
 * solving to m_solver; the function that work returns hands the hint to showHint(), which fills
 * the labels and m_hint, the copy button's source. writeCode() and showCode() share m_written,
 * which ties the message about a new code to what the file really holds.
 */
#include "assistant/assistantwindow.h"

#include "desktop/dialogs.h"
#include "desktop/guard.h"
#include "files/codefiles.h"
#include "files/preferences.h"
#include "files/workingfiles.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Saving writes two files one after the other: one read after both have settled.
constexpr int kSettleMs = 150;

// One character for each place of the code: reds first, then whites, then dashes for the rest. In
// a code of four, 1 red and 2 whites give "rww-".
QString pegText(const Score &score)
{
    return QString(score.reds, u'r') + QString(score.whites, u'w')
           + QString(kCodeLength - score.reds - score.whites, u'-');
}

} // namespace

// The window keeps references to dialogs and files, so both must outlive it; the two functions it
// takes over as its own.
AssistantWindow::AssistantWindow(Dialogs &dialogs, const WorkingFiles &files, ChooseCode chooser,
                                 HintMaker hintMaker, QWidget *parent)
    : QWidget(parent),
      m_dialogs(dialogs),
      m_files(files),
      m_chooseCode(std::move(chooser)),
      m_hintMaker(std::move(hintMaker))
{
    setObjectName(QStringLiteral("AssistantWindow"));
    setWindowTitle(QStringLiteral("Kodarix Assistent"));
    auto *layout = new QVBoxLayout(this);

    auto *codeBox = new QGroupBox(tr("Code voor de codemaker en het spel tegen de computer"), this);
    auto *codeLayout = new QVBoxLayout(codeBox);
    auto *buttons = new QHBoxLayout;
    m_newCode = new QPushButton(tr("&Nieuwe code"), codeBox);
    m_newCode->setObjectName(QStringLiteral("NieuweCode"));
    m_chooseCodeButton = new QPushButton(tr("&Kies code"), codeBox);
    m_chooseCodeButton->setObjectName(QStringLiteral("KiesCode"));
    m_showCode = new QCheckBox(tr("&Toon code"), codeBox);
    m_showCode->setObjectName(QStringLiteral("ToonCode"));
    buttons->addWidget(m_newCode);
    buttons->addWidget(m_chooseCodeButton);
    buttons->addWidget(m_showCode);
    codeLayout->addLayout(buttons);
    m_code = new QLabel(codeBox);
    m_code->setObjectName(QStringLiteral("CodeLabel"));
    m_status = new QLabel(codeBox);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    codeLayout->addWidget(m_code);
    codeLayout->addWidget(m_status);
    layout->addWidget(codeBox);

    auto *hintBox = new QGroupBox(tr("Hint voor de codebreker (na \"Opslaan\" in het spel)"), this);
    auto *hintLayout = new QVBoxLayout(hintBox);
    m_rows = new QLabel(hintBox);
    m_rows->setObjectName(QStringLiteral("RowsLabel"));
    // A fixed-width font keeps the tries and their pegs in columns from row to row.
    m_rows->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_fitting = new QLabel(hintBox);
    m_fitting->setObjectName(QStringLiteral("FitLabel"));
    m_next = new QLabel(hintBox);
    m_next->setObjectName(QStringLiteral("HintLabel"));
    m_next->setWordWrap(true);
    // A reason takes up to two lines; a top-level window does not grow for a label that
    // wraps, so the room is there from the start.
    m_next->setMinimumHeight(2 * m_next->fontMetrics().lineSpacing());
    m_copy = new QPushButton(tr("K&opieer"), hintBox);
    m_copy->setObjectName(QStringLiteral("Kopieer"));
    m_copy->setEnabled(false);
    hintLayout->addWidget(m_rows);
    hintLayout->addWidget(m_fitting);
    hintLayout->addWidget(m_next);
    hintLayout->addWidget(m_copy);
    layout->addWidget(hintBox);

    // Writing the code can throw a GameError, which must not travel through Qt's event loop, so
    // both buttons that write go through runGuarded(). showCode() catches the GameErrors of its
    // own reading.
    connect(m_newCode, &QPushButton::clicked, this, [this] { runGuarded(m_dialogs, [this] { newCode(); }); });
    connect(m_chooseCodeButton, &QPushButton::clicked, this,
            [this] { runGuarded(m_dialogs, [this] { chooseCode(); }); });
    connect(m_showCode, &QCheckBox::toggled, this, &AssistantWindow::showCode);
    connect(m_copy, &QPushButton::clicked, this, &AssistantWindow::copyHint);

    // Starting a running timer begins its interval anew, so a burst of changes gives one refresh:
    // changes at 0 and 100 ms lead to a single one at 250 ms.
    m_refreshSoon.setSingleShot(true);
    m_refreshSoon.setInterval(kSettleMs);
    connect(&m_refreshSoon, &QTimer::timeout, this, &AssistantWindow::refresh);
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_refreshSoon.start(); });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_refreshSoon.start(); });
    watchFiles();

    showCode();
    refresh();
}

AssistantWindow::~AssistantWindow() = default;

// Called at the start and by each refresh. The directory itself is watched as well, so that a
// saved game or a "code" file that does not exist yet is noticed when it appears.
void AssistantWindow::watchFiles()
{
    // A file replaced by a save is a new file: watch it again.
    QStringList paths{m_files.directory()};
    for (const char *name : {kRewimodeFile, kConsoleFile})
        if (m_files.exists(QString::fromLatin1(name)))
            paths << m_files.path(QString::fromLatin1(name));
    // The watcher drops a file that is removed or replaced, so a path missing from its lists is
    // added again; one still listed is skipped, as adding it twice fails.
    for (const QString &path : paths)
        if (!m_watcher->files().contains(path) && !m_watcher->directories().contains(path))
            m_watcher->addPath(path);
}

void AssistantWindow::newCode()
{
    // Of the level the player's games against the computer are at.
    writeCode(randomCode(Preferences::level()));
}

void AssistantWindow::chooseCode()
{
    // No code means that the choice was broken off: the file and the message stay as they are.
    if (const std::optional<Code> code = m_chooseCode())
        writeCode(*code);
}

void AssistantWindow::writeCode(const Code &code)
{
    // Done before the question and the write, so that neither a refusal nor an exception leaves
    // the message about an earlier code standing.
    m_written.reset();
    m_status->clear();
    if (m_files.exists(QString::fromLatin1(kCodeFile))
        && !m_dialogs.yesNo(tr("Er is al een bestand \"code\".\nWil je het vervangen door de nieuwe code?"))) {
        m_status->setText(tr("De code is niet vervangen."));
        return;
    }
    writeCodeFile(m_files, code);
    // Set only once the write has returned, and before showCode(), which compares it with the file
    // and takes the message away again if they differ.
    m_written = code;
    m_status->setText(tr("Nieuwe code geschreven in \"code\"."));
    showCode();
}

// A GameError from reading and one from decoding both become an empty result, with the message in
// problem where the caller gave one; problem may be null.
std::optional<Code> AssistantWindow::codeOnDisk(QString *problem) const
{
    try {
        return decodeCodeFile(m_files.readStart(QString::fromLatin1(kCodeFile), kCodeFileSize));
    } catch (const GameError &e) {
        if (problem)
            *problem = e.message();
        return std::nullopt;
    }
}

void AssistantWindow::showCode()
{
    QString problem;
    const std::optional<Code> code = codeOnDisk(&problem);
    // The message about the code written holds as long as that code is in the file.
    if (m_written && code != m_written) {
        m_written.reset();
        m_status->clear();
    }
    // The order matters: codeOnDisk() gives nothing for a missing file as well as for a bad one,
    // so the missing file is told apart first. A bad file is reported whether or not the box is
    // ticked; a good code is shown only when it is.
    if (!m_files.exists(QString::fromLatin1(kCodeFile)))
        m_code->setText(tr("Er is nog geen code: kies \"Nieuwe code\" of \"Kies code\"."));
    else if (!code)
        m_code->setText(tr("Het bestand \"code\" is onbruikbaar: %1").arg(problem));
    else if (!m_showCode->isChecked())
        m_code->setText(tr("Code: verborgen"));
    else
        m_code->setText(tr("Code: %1").arg(QString::fromLatin1(*code)));
}

void AssistantWindow::refresh()
{
    watchFiles();
    showCode(); // the "code" file may have changed too
    m_next->setText(tr("Bezig met rekenen..."));
    // Reading waits for a save under way to end, and the solver takes its time: neither
    // holds up the window.
    m_solver.post([this, &files = m_files, makeHint = m_hintMaker](const Solver &solver) -> std::function<void()> {
        const SavedGameRead read = readSavedGameFor(files);
        // No rows, no fitting codes and no next try, only the reason; it stays so when the game
        // could not be read.
        Hint hint{{}, 0, std::nullopt, read.reason};
        if (read.game)
            hint = makeHint(*read.game, solver, hintLevel(*read.game, files));
        return [this, hint] { showHint(hint); };
    });
}

void AssistantWindow::showHint(const Hint &hint)
{
    QStringList rows;
    for (const PlayedRow &row : hint.rows)
        rows << tr("rij %1: %2  %3").arg(row.row, 2).arg(QString::fromLatin1(row.attempt), pegText(row.score));
    m_rows->setText(rows.isEmpty() ? tr("Nog geen pogingen.") : rows.join(u'\n'));
    const Suggestion &suggestion = hint.suggestion;
    // A reason with a count of 0 stands alone, as for a game that could not be read; when codes
    // still fit, the count is shown beside the reason.
    m_fitting->setText(suggestion.reason.isEmpty() || suggestion.fitting > 0
                           ? tr("Codes die passen: %1").arg(suggestion.fitting)
                           : QString());
    // m_hint is set here only, together with the button, so the button is enabled just when there
    // is a try to copy.
    m_hint = suggestion.next;
    m_next->setText(suggestion.next ? tr("Volgende poging: !%1").arg(QString::fromLatin1(*suggestion.next))
                                    : suggestion.reason);
    m_copy->setEnabled(suggestion.next.has_value());
}

void AssistantWindow::copyHint()
{
    // Can also be called without the button, so it checks for itself; without a hint the clipboard
    // keeps its content.
    if (m_hint)
        QGuiApplication::clipboard()->setText(QStringLiteral("!") + QString::fromLatin1(*m_hint));
}
