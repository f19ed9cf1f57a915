// A player alone: the level of a game against the computer, the games another copy plays
// again (a game's number, the code of the day), giving up, the clock, and the sound.
#include "app/application.h"
#include "desktop/dialogs.h"
#include "files/preferences.h"
#include "rules/gameerror.h"
#include "rules/gamenumber.h"
#include "window/alonetexts.h"
#include "window/tform19.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {

// How often the clock's line is looked at while it runs: it shows whole seconds.
constexpr int kClockTickMs = 200;

} // namespace

void TForm19::buildAloneMenus(QMenu *tegenspeler)
{
    Niveau1 = tegenspeler->addMenu(tr("&Niveau"));
    Niveau1->setObjectName(QStringLiteral("Niveau1"));
    const std::array<QString, kLevels.size()> captions{
        tr("&Standaard: 8 kleuren met herhaling"), tr("&Bordspel: 6 kleuren met herhaling"),
        tr("&6 kleuren zonder herhaling"), tr("&8 kleuren zonder herhaling")};
    for (size_t i = 0; i < kLevels.size(); ++i) {
        QAction *item = Niveau1->addAction(captions[i]);
        item->setObjectName(QStringLiteral("Niveau") + QString::fromLatin1(kLevels[i].key()));
        item->setCheckable(true);
        item->setChecked(kLevels[i] == m_level);
        connect(item, &QAction::triggered, this, [this, item, level = kLevels[i]] {
            // As every item: the handler sets the marks.
            item->setChecked(!item->isChecked());
            command([this, level] { levelClick(level); });
        });
        m_levelItems[i] = item;
    }

    m_clockTick = new QTimer(this);
    m_clockTick->setObjectName(QStringLiteral("clockTick"));
    m_clockTick->setInterval(kClockTickMs);
    connect(m_clockTick, &QTimer::timeout, this, &TForm19::showClock);
    // A box of ours, whichever command put it up, holds the clock.
    m_services.dialogs.setBoxesChanged([this] { followClock(); });
}

void TForm19::levelClick(const Level &level)
{
    m_level = level;
    Preferences::setLevel(level);
    for (size_t i = 0; i < kLevels.size(); ++i)
        m_levelItems[i]->setChecked(kLevels[i] == level);
}

void TForm19::SpelNummer1Click()
{
    const std::optional<QString> typed =
        m_services.dialogs.inputText(tr("Spel nummer"),
                                     tr("Het nummer van het spel, %1 tot en met %2 (niveau: %3):")
                                         .arg(kFirstGameNumber)
                                         .arg(kLastGameNumber)
                                         .arg(levelName(m_level)),
                                     QString(), int(QString::number(kLastGameNumber).size()));
    if (!typed)
        return;
    bool ok = false;
    const int number = typed->trimmed().toInt(&ok);
    if (!ok || number < kFirstGameNumber || number > kLastGameNumber)
        throw GameError(tr("\"%1\" is geen spelnummer: een spelnummer is %2 tot en met %3.")
                            .arg(typed->trimmed())
                            .arg(kFirstGameNumber)
                            .arg(kLastGameNumber));
    if (!mayStartAGameAlone())
        return;
    startComputerGame(gameCode(number, m_level), m_level, number, {});
}

void TForm19::CodeVanDeDag1Click()
{
    if (!mayStartAGameAlone())
        return;
    // One game a day for everyone, whatever level each plays otherwise: the default
    // level's, so that its statistics stay one level's.
    const QDate today = m_services.time.today();
    startComputerGame(dayCode(today, Level{}), Level{}, 0, today);
}

void TForm19::startComputerGame(const Code &code, const Level &level, int gameNumber, const QDate &day)
{
    // The new code first: when it cannot be written, nothing has changed.
    m_match.codeFile().makeNew(code);
    perform(m_game.newComputerGame(level, gameNumber, day));
    startClock();
    Edit1->setFocus();
}

Level TForm19::levelOfCodeFile() const
{
    try {
        return levelOfCode(m_level, m_match.codeFile().hiddenCode());
    } catch (const GameError &) {
        return {}; // no code to look at: any code may come
    }
}

void TForm19::Opgeven1Click()
{
    perform(m_game.giveUp());
}

void TForm19::Geluid1Click()
{
    m_soundOn = !m_soundOn;
    Preferences::setSound(m_soundOn);
    Geluid1->setChecked(m_soundOn);
}

void TForm19::startClock()
{
    m_clock.start();
    followClock();
}

void TForm19::clockForTheGame(bool keepRunning)
{
    if (keepRunning && m_clock.isRunning())
        return;
    // Only a game whose start the clock sees has a time: not one under way, ended, or
    // against a code the player has seen.
    if (m_game.beginsAfresh()) {
        startClock();
        return;
    }
    m_clock.clear();
    showClock();
}

void TForm19::followClock()
{
    m_clock.setPaused(isBoxOnScreen() || isMinimized());
    showClock();
}

void TForm19::showClock()
{
    if (m_clock.isRunning() != m_clockTick->isActive()) {
        if (m_clock.isRunning())
            m_clockTick->start();
        else
            m_clockTick->stop();
    }
    const QString text = m_clock.isShown() ? playTime(m_clock.seconds()) : QString();
    if (Klok1->text() != text) {
        Klok1->setText(text);
        Klok1->setAccessibleName(tr("Speeltijd %1").arg(text));
    }
    Klok1->setVisible(m_clock.isShown());
}

QString TForm19::gameLine(const GameState &state) const
{
    if (!state.seat.computer())
        return {};
    if (state.day.isValid())
        return tr("Code van de dag %1, %2")
            .arg(interfaceLocale().toString(state.day, QLocale::ShortFormat), levelName(state.level));
    if (state.gameNumber != 0)
        return tr("Spel %1, %2").arg(state.gameNumber).arg(levelName(state.level));
    return state.level == Level{} ? QString() : levelName(state.level);
}
