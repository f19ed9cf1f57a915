// The language of the game, the assistant and the chat, as the user's settings ask for
// it: CTest runs this once under LANGUAGE=en, and under LANG=C.UTF-8 and LANG=nl_NL.UTF-8;
// KODARIX_EXPECTED_LANGUAGE says which language that setting must give.
#include "companionfixtures.h"
#include "formfixture.h"
#include "interface.h"

#include "app/application.h"
#include "window/cells.h"
#include "window/startup.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

bool english()
{
    return qEnvironmentVariable("KODARIX_EXPECTED_LANGUAGE") == QLatin1String("en");
}

// The text in the language expected: the Dutch source or its English translation.
QString expected(const char *dutch, const char *inEnglish)
{
    return QString::fromUtf8(english() ? inEnglish : dutch);
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariableIsSet("KODARIX_EXPECTED_LANGUAGE"));
        prepareInterface();
    }

    void theUsersSettingsChooseTheLanguage()
    {
        QCOMPARE(preferredLanguage(), english() ? QStringLiteral("en") : QStringLiteral("nl"));
        // Numbers as the language writes them.
        QCOMPARE(QLocale().toString(4.5, 'f', 1), expected("4,5", "4.5"));
    }

    // A menu, a message box, a tooltip and a button of the game; the Parts' texts exact in
    // Dutch.
    void theGame()
    {
        FormFixture f;
        QCOMPARE(f.form().menuBar()->actions().first()->text(), expected("&Bestand", "&File"));
        QCOMPARE(ui(f.form()).NewComputerGame1->text(), expected("&Nieuw spel tegen de computer", "&New game against the computer"));
        QCOMPARE(ui(f.form()).CodeMaker1->text(), expected("Code&maker/ Zend Nieuw Spel", "Code &maker/ Send New Game"));
        QCOMPARE(ui(f.form()).Button1->text(), expected("Toevoegen", "Add"));
        QVERIFY2(ui(f.form()).Button1->toolTip().startsWith(expected("Voegt de code uit de coderegel toe", "Adds the code of the code line")),
                 qPrintable(ui(f.form()).Button1->toolTip()));
        QVERIFY(f.guessCell(1, 1)->toolTip().contains(expected("zeven klikken", "seven clicks")));
        f.writeCodeFile({1, 3, 3, 8});
        ui(f.form()).CodeMaker1->trigger();
        QCOMPARE(f.dialogs.messages, QStringList{expected("Spel Verzonden...", "Game Sent...")});
        f.link.receive("rgby");
        QCOMPARE(f.dialogs.messages.last(), expected("Verborgen code ontvangen", "Hidden code received"));
        // What goes on the wire stays as it is.
        f.link.acceptPeer();
        QCOMPARE(f.link.sent, QList<QByteArray>{"gbbs"});
    }

    // The options' help: Qt's parser's own words in Qt's translation, ours in ours.
    void theGamesHelp()
    {
        const QString help = parseCommandLine({QStringLiteral("kodarix"), QStringLiteral("--help")}).output;
        QVERIFY2(help.startsWith(expected("Gebruik: kodarix [opties]", "Usage: kodarix [options]")), qPrintable(help));
        QVERIFY2(help.contains(expected("--bind <ADRES>", "--bind <ADDRESS>")), qPrintable(help));
        QVERIFY2(help.contains(expected("Luister naar de andere speler op TCP-poort N",
                                        "Listen for the other player on TCP port N")),
                 qPrintable(help));
    }

    // Qt's own texts follow: Dutch from Qt's translation, English built in.
    void qtsOwnTexts()
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), expected("Annuleren", "Cancel"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), expected("Ja", "Yes"));
    }

    void theAssistant()
    {
        AssistantFixture fixture;
        AssistantWindow &assistant = fixture.window;
        QCOMPARE(assistant.findChild<QPushButton *>("NieuweCode")->text(), expected("&Nieuwe code", "&New code"));
        QCOMPARE(assistant.findChild<QLabel *>("CodeLabel")->text(),
                 expected("Er is nog geen code: kies \"Nieuwe code\" of \"Kies code\".",
                          "There is no code yet: choose \"New code\" or \"Choose code\"."));
        QTest::mouseClick(assistant.findChild<QPushButton *>("NieuweCode"), Qt::LeftButton);
        QCOMPARE(assistant.findChild<QLabel *>("StatusLabel")->text(),
                 expected("Nieuwe code geschreven in \"code\".", "New code written to \"code\"."));
    }

    void theChat()
    {
        ChatFixture fixture;
        ChatWindow &chat = fixture.window;
        FakeDialogs &dialogs = fixture.dialogs;
        QCOMPARE(chat.findChild<QPushButton *>("Verstuur")->text(), expected("Ver&stuur", "&Send"));
        QCOMPARE(chat.findChild<QPushButton *>("Verbinden")->text(), expected("&Verbinden...", "&Connect..."));
        chat.listeningStarted();
        QCOMPARE(chat.findChild<QLabel *>("Status")->text(),
                 expected("Wacht op tegenspeler op poort 0", "Waiting for an opponent on port 0"));
        dialogs.inputs.push_back(std::nullopt);
        QTest::mouseClick(chat.findChild<QPushButton *>("Verbinden"), Qt::LeftButton);
        QCOMPARE(dialogs.inputRequests.size(), 1);
        QCOMPARE(dialogs.inputRequests.first().prompt, expected("Adres van de andere speler:", "The other player's address:"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
