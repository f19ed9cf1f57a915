// Every menu and every window of the game, the assistant and the chat: no two visible
// items share an access key, so Alt and a letter always does what it says. CTest runs it
// in Dutch and in English.
#include "companionfixtures.h"
#include "formfixture.h"

#include "app/application.h"
#include "desktop/codechooser.h"
#include "help/aboutbox.h"
#include "help/readmewindow.h"
#include "window/addressdialog.h"
#include "window/playersdialog.h"
#include "window/statisticsdialog.h"
#include "window/tframe23.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The access key of a caption, lower case; none when it has none ("&&" is an ampersand).
std::optional<QChar> accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return std::nullopt;
}

// The captions that share a key, as "a: &Alles Wissen | Mijn &adres..."; empty when none.
QStringList shared(const QStringList &captions)
{
    QMap<QChar, QStringList> byKey;
    for (const QString &caption : captions)
        if (const std::optional<QChar> key = accessKey(caption))
            byKey[*key] << caption;
    QStringList clashes;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it->size() > 1)
            clashes << QStringLiteral("%1: %2").arg(it.key(), it->join(QStringLiteral(" | ")));
    return clashes;
}

// What a window answers to Alt and a letter: its menu bar's menus, and each control it
// shows with a caption of its own.
QStringList windowCaptions(QWidget *window)
{
    QStringList captions;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *menu : bar->actions())
            if (menu->isVisible())
                captions << menu->text();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(window))
            captions << button->text();
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        if (box->isVisibleTo(window))
            captions << box->title();
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() && label->isVisibleTo(window))
            captions << label->text();
    return captions;
}

// Every menu of the window's menu bar and every visible menu within one, in that order.
QList<QMenu *> menusOf(QWidget *window)
{
    QList<QMenu *> menus;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *action : bar->actions())
            if (action->menu())
                menus << action->menu();
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction *item : menus[i]->actions())
            if (item->isVisible() && item->menu())
                menus << item->menu();
    return menus;
}

// Every menu of the window and every menu within one: "menu: clashes".
QStringList menuClashes(QWidget *window)
{
    QStringList clashes;
    for (QMenu *menu : menusOf(window)) {
        QStringList captions;
        for (QAction *item : menu->actions())
            if (item->isVisible() && !item->isSeparator())
                captions << item->text();
        for (const QString &clash : shared(captions))
            clashes << menu->title() + QStringLiteral(" → ") + clash;
    }
    return clashes;
}

} // namespace

// Fails naming each shared key.
#define VERIFY_NONE_SHARED(clashes)                                                                \
    do {                                                                                           \
        const QStringList found = (clashes);                                                       \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));                   \
    } while (false)

class TestAccessKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt's standard buttons as the player sees them, in the interface's language.
        installTranslations();
    }

    void theSameLetterTwiceIsFound()
    {
        QCOMPARE(shared({"&Alles Wissen", "Mijn &adres...", "Op&slaan", "Rock && &Roll", "Afsluiten"}),
                 QStringList{"a: &Alles Wissen | Mijn &adres..."});
        VERIFY_NONE_SHARED(shared({"&Verbinden...", "Ve&rbreken", "Ver&stuur", "&Naam:"}));
    }

    // The walk takes in every menu, the menus within one among them.
    void theWalkTakesInEveryMenu()
    {
        FormFixture f;
        QStringList names;
        for (const QMenu *menu : menusOf(&f.form()))
            names << menu->objectName();
        QCOMPARE(names, (QStringList{"bestand", "Setting1", "Opponent1", "Alleen1", "Help1", "Niveau1"}));
    }

    void theGameHasOneKeyPerItem()
    {
        FormFixture f;
        VERIFY_NONE_SHARED(menuClashes(&f.form()));
        VERIFY_NONE_SHARED(shared(windowCaptions(&f.form())));
        // The game-over panel's button, when it shows.
        ui(f.form()).Frame231->show();
        VERIFY_NONE_SHARED(shared(windowCaptions(&f.form())));
    }

    void theGamesWindowsHaveOneKeyPerControl()
    {
        FormFixture f;
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<PlayersDialog>(f.players));
        windows.push_back(std::make_unique<StatisticsDialog>(f.results, f.dialogs));
        auto address = std::make_unique<AddressDialog>(f.mapping, QList<QHostAddress>{QHostAddress("192.0.2.4")});
        f.link.acceptPeer();
        address->showServedPeer(f.link);
        windows.push_back(std::move(address));
        windows.push_back(std::make_unique<ReadmeWindow>(f.path("readme.txt")));
        // The game's code chooser, with its random code and its own scoring.
        windows.push_back(std::make_unique<CodeChooser>(CodeChooser::Options{true, true, false}));
        windows.push_back(std::make_unique<TAboutBox>());
        for (const auto &window : windows) {
            window->show();
            VERIFY_NONE_SHARED(shared(windowCaptions(window.get())));
        }
    }

    void theAssistantHasOneKeyPerControl()
    {
        AssistantFixture assistant;
        assistant.window.show();
        VERIFY_NONE_SHARED(shared(windowCaptions(&assistant.window)));
        CodeChooser chooser;
        chooser.show();
        VERIFY_NONE_SHARED(shared(windowCaptions(&chooser)));
    }

    void theChatHasOneKeyPerControl()
    {
        ChatFixture chat;
        chat.window.show();
        VERIFY_NONE_SHARED(shared(windowCaptions(&chat.window)));
    }
};

QTEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
