/*
 * Drives the help actions of the main form and checks where each one ends: an about box, a read-me
 * handed to the desktop or shown in the game's own window, or a companion program started. Most
 * tests trigger a menu action and then read what the fixture's desktop and dialogs recorded. Files
 * and the desktop's settings therefore have to be in place before the trigger. The layout of the
 * about box and the search for an installed read-me are tested directly, the latter on a temporary
 * folder tree.
 */
#include "formfixture.h"
#include "help/aboutbox.h"
#include "help/readme.h"
#include "help/readmewindow.h"
#include "timeout.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test and before each row of a data table, so recorded dialogs,
    // opened files and board state never carry over from one row to the next.
    void init() { m_f = std::make_unique<FormFixture>(); }
    // Without this reset, the assignment in init would build the next fixture while the previous
    // one still exists, because make_unique runs before the old pointer is released.
    void cleanup() { m_f.reset(); }

    void overShowsAFreshAboutBoxEachTime()
    {
        TForm19 &form = m_f->form();
        // A try is played by hand first, so there is a board that opening the box could disturb:
        // row 1 gets rgby and the counter goes from 1 to 2.
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();

        ui(form).About1->trigger();
        ui(form).About1->trigger();

        QCOMPARE(m_f->dialogs.dialogs.size(), 2);
        // The recorded texts start with the title; the labels follow as name=caption entries.
        const QStringList texts = m_f->dialogs.dialogs.first();
        QCOMPARE(texts.first(), QStringLiteral("About"));
        QVERIFY(texts.contains("ProductName=Kodarix"));
        QVERIFY(texts.contains("Version=Versie 3.13.2 beta"));
        // Only the presence of one such label is checked, not its wording, so the caption can
        // change without breaking the test.
        QVERIFY(texts.filter("Copyright=").size() == 1);
        QVERIFY(texts.filter("Comments=").size() == 1);
        QCOMPARE(m_f->dialogs.dialogs.last(), texts);
        // The board and the game are unchanged.
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
        // Still 2 from the one added try.
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("2"));
    }

    void aboutBoxLayout()
    {
        TAboutBox box;
        QCOMPARE(box.size(), QSize(298, 213));
        // Equal minimum and maximum sizes mean the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        auto *ok = box.findChild<QPushButton *>("OKButton");
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->geometry(), QRect(111, 180, 75, 25));
        auto *icon = box.findChild<QLabel *>("ProgramIcon");
        QVERIFY(icon);
        QCOMPARE(icon->pixmap().size(), QSize(32, 32));
        // show() returns at once, where exec() would block in its own event loop and the click
        // below would never be sent.
        box.show();
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }

    void theReadmeOfTheWorkingDirectoryComesFirst()
    {
        ui(m_f->form()).Help2->trigger();
        QCOMPARE(m_f->desktop.opened, QStringList{}); // none here, none installed beside the test
        m_f->writeFile("readme.txt", "leesmij");
        ui(m_f->form()).Help2->trigger();
        ui(m_f->form()).Help2->trigger();
        // The first trigger left no entry, so two entries stand for the two triggers made after
        // the file was written.
        QCOMPARE(m_f->desktop.opened, (QStringList{"readme.txt", "readme.txt"})); // a new request each time
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    // A desktop without a program to open the read-me: the game shows it itself, and a
    // missing read-me still shows nothing.
    void withoutALauncherTheGameShowsTheReadme()
    {
        // Has to be set before the trigger, as it decides whether the read-me goes to the desktop
        // or to the game's own window.
        m_f->desktop.hasLauncher = false;
        m_f->writeFile("readme.txt", "KODARIX - LEESMIJ\nDe kleuren: g groen, s zilver.\n");
        ui(m_f->form()).Help2->trigger();
        auto *window = m_f->form().findChild<ReadmeWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Not modal, so the board stays usable while the read-me is open.
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("Leesmij - Kodarix"));
        QCOMPARE(window->text(), QStringLiteral("KODARIX - LEESMIJ\nDe kleuren: g groen, s zilver.\n"));
        QTest::mouseClick(window->findChild<QPushButton *>("Sluiten"), Qt::LeftButton);
        // The window may be destroyed only after the click returns, when the event loop runs
        // again, so its absence is polled for instead of checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(!m_f->form().findChild<ReadmeWindow *>(), kTimeout);

        // With the file gone and the earlier window closed, any window found below could only come
        // from the second trigger.
        QFile::remove(m_f->path("readme.txt"));
        ui(m_f->form()).Help2->trigger(); // none here, none installed beside the test
        QVERIFY(!m_f->form().findChild<ReadmeWindow *>());
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    // An opener that starts and then gives up: the game shows the read-me once it says so.
    void whenTheOpenerGivesUpTheGameShowsTheReadme()
    {
        // The opener accepts the request and leaves a callback in givingUp; the test calls it
        // later to play the moment of failure.
        m_f->desktop.openerGivesUp = true;
        m_f->writeFile("readme.txt", "KODARIX - LEESMIJ\n");
        ui(m_f->form()).Help2->trigger();
        QCOMPARE(m_f->desktop.opened, QStringList{"readme.txt"});
        QVERIFY(!m_f->form().findChild<ReadmeWindow *>());
        QCOMPARE(m_f->desktop.givingUp.size(), size_t(1));
        // Must precede the callback, which logs the warning. QTest also fails the test if the
        // announced message never comes, so this checks the logged reason too.
        QTest::ignoreMessage(QtWarningMsg, "kodarix: geen programma");
        m_f->desktop.givingUp.front()(QStringLiteral("geen programma"));
        auto *window = m_f->form().findChild<ReadmeWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->text(), QStringLiteral("KODARIX - LEESMIJ\n"));
    }

    // The read-me of the interface's language, the Dutch one where that language has none.
    void theInstalledReadmeIsFoundFromTheProgramsFolder_data()
    {
        // readmes are the files to create and found is the expected one, both relative to the
        // temporary prefix; an empty found means that no read-me is expected.
        QTest::addColumn<QStringList>("readmes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("found");
        const QString installed = QStringLiteral("share/doc/kodarix/");
        const QStringList both{installed + "readme.txt", installed + "readme.en.txt"};
        QTest::newRow("installed") << QStringList{installed + "readme.txt"} << "nl" << installed + "readme.txt";
        QTest::newRow("source tree") << QStringList{"data/readme.txt"} << "nl" << "data/readme.txt";
        QTest::newRow("none") << QStringList{} << "nl" << "";
        QTest::newRow("Dutch of both") << both << "nl" << installed + "readme.txt";
        QTest::newRow("English of both") << both << "en" << installed + "readme.en.txt";
        QTest::newRow("English in the source tree")
            << QStringList{"data/readme.txt", "data/readme.en.txt"} << "en" << "data/readme.en.txt";
        QTest::newRow("English, none in English") << QStringList{installed + "readme.txt"} << "en"
                                                  << installed + "readme.txt";
        QTest::newRow("English, none") << QStringList{} << "en" << "";
        // Both files exist here, so this row shows that the fallback is the Dutch text and not the
        // English one.
        QTest::newRow("German, none in German") << both << "de" << installed + "readme.txt";
    }
    void theInstalledReadmeIsFoundFromTheProgramsFolder()
    {
        QFETCH(QStringList, readmes);
        QFETCH(QString, language);
        QFETCH(QString, found);
        QTemporaryDir prefix;
        // The search starts from this folder's path; no program has to be in it.
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        for (const QString &readme : std::as_const(readmes)) {
            const QString path = QDir(prefix.path()).filePath(readme);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            // Opening for writing creates an empty file, which is enough because the search is
            // judged on the path alone. The file closes at the end of each pass.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty found is kept apart, since joining it to the prefix would give the folder
        // itself as the expected path.
        const QString expected = found.isEmpty() ? QString() : QFileInfo(QDir(prefix.path()).filePath(found)).absoluteFilePath();
        QCOMPARE(installedReadme(QDir(prefix.path()).filePath("bin"), QLocale(language)), expected);
    }

    // Without a locale given, the interface's: the default locale, which the program sets to
    // the language it speaks.
    void theReadmeFollowsTheInterfacesLanguage()
    {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("data"));
        for (const char *name : {"data/readme.txt", "data/readme.en.txt"}) {
            QFile file(QDir(prefix.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QLocale before;
        // A default-constructed QLocale copies the current default, and the guard puts it back
        // even when a failing QCOMPARE returns early. Otherwise later tests would run in the wrong
        // language.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        const QString bin = QDir(prefix.path()).filePath("bin");
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(QFileInfo(installedReadme(bin)).fileName(), QStringLiteral("readme.en.txt"));
        QLocale::setDefault(QLocale(QLocale::Dutch));
        QCOMPARE(QFileInfo(installedReadme(bin)).fileName(), QStringLiteral("readme.txt"));
    }

    // "Open Kodarix Assistent" and "Open chatten": ours from beside the game, in the
    // game's folder; a program of that old name in the working directory is never
    // opened. A companion that cannot start says why.
    void theCompanionsOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("exeThere");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QStringList>("messages");
        // One entry per companion: the action's object name, the old program name, the program to
        // start, the label for the row names and the title used in the message.
        const struct
        {
            const char *item, *exe, *program, *name, *title;
        } companions[] = {{"OpenKodarixAssistant1", "assistant.exe", "kodarix-assistant", "assistant", "Kodarix Assistent"},
                          {"Openchatexe1", "chat.exe", "kodarix-chat", "chat", "Kodarix Chat"}};
        for (const auto &c : companions) {
            const QStringList missing{QStringLiteral("%1 kan niet starten: %2 staat niet naast het spel.")
                                          .arg(QLatin1String(c.title), QLatin1String(c.program))};
            QTest::addRow("%s: beside the game", c.name) << c.item << c.exe << c.program << false << true << QStringList{};
            QTest::addRow("%s: %s in the working directory too", c.name, c.exe)
                << c.item << c.exe << c.program << true << true << QStringList{};
            // Expects the same message as the row with neither program: the old executable does
            // not count as the companion.
            QTest::addRow("%s: only %s in the working directory", c.name, c.exe)
                << c.item << c.exe << c.program << true << false << missing;
            QTest::addRow("%s: neither", c.name) << c.item << c.exe << c.program << false << false << missing;
        }
    }
    void theCompanionsOpen()
    {
        QFETCH(QString, item);
        QFETCH(QString, exe);
        QFETCH(QString, program);
        QFETCH(bool, exeThere);
        QFETCH(bool, companion);
        QFETCH(QStringList, messages);
        // MZ is how a Windows executable begins.
        if (exeThere)
            m_f->writeFile(exe, "MZ");
        if (companion)
            m_f->desktop.companions << program;
        // The action is looked up by object name, so the item column must match the names in the
        // form exactly.
        m_f->form().findChild<QAction *>(item)->trigger();
        QCOMPARE(m_f->desktop.opened, QStringList{});
        // The chat on the port that follows the game's.
        const QString arguments = program == "kodarix-chat" ? QStringLiteral("--port 1201 ") : QString();
        // One string holds the program, its arguments and the folder. The arguments carry their
        // own trailing space, so the chat gives "--port 1201 " before the folder and the
        // assistant, without arguments, keeps a single space.
        QCOMPARE(m_f->desktop.started, companion ? QStringList{program + ' ' + arguments + m_f->dir()} : QStringList{});
        QCOMPARE(m_f->dialogs.messages, messages);
    }

    // The chat is started on the port the game was given for it.
    void theChatIsStartedOnItsPort()
    {
        m_f->desktop.companions << "kodarix-chat";
        // Set before the trigger, so 41012 replaces the 1201 expected when no port is given.
        m_f->form().setChatPort(41012);
        ui(m_f->form()).Openchatexe1->trigger();
        QCOMPARE(m_f->desktop.started, QStringList{"kodarix-chat --port 41012 " + m_f->dir()});
    }

    // A "readme.txt" that is a link, or holds no text, is not handed to the desktop.
    void aReadmeThatIsNoPlainTextFileIsNotOpened_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("link");
        QTest::newRow("a link to a program") << QByteArray("#!/bin/sh\n") << true;
        // The literal is split because E is a hex digit and would be read as part of the \x7f
        // escape. The length 8 is passed explicitly so that the closing zero byte is kept.
        QTest::newRow("a program by its content") << QByteArray("\x7f" "ELF\x02\x01\x01\0", 8) << false;
    }
    void aReadmeThatIsNoPlainTextFileIsNotOpened()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, link);
        // In the link case the target holds readable script text, so its content gives no reason
        // to refuse it; being a link has to be enough.
        const QString name = link ? QStringLiteral("setup.exe") : QStringLiteral("readme.txt");
        m_f->writeFile(name, bytes);
        if (link)
            QVERIFY(QFile::link(m_f->path(name), m_f->path("readme.txt")));
        ui(m_f->form()).Help2->trigger();
        QCOMPARE(m_f->desktop.opened, QStringList{});
        // None is installed beside the test: nothing is shown either.
        QVERIFY(!m_f->form().findChild<ReadmeWindow *>());
        // A plain one is opened again.
        QVERIFY(QFile::remove(m_f->path("readme.txt")));
        // Removing a link leaves its target alone, so this creates a regular file in both rows.
        // The tab, the CRLF and the single byte e9, which is not valid UTF-8 here, must still
        // count as plain text.
        m_f->writeFile("readme.txt", "Leesmij\tvoor Kodarix\r\n\xe9\n");
        ui(m_f->form()).Help2->trigger();
        QCOMPARE(m_f->desktop.opened, QStringList{"readme.txt"});
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

// The form and dialogs are widgets and need a QApplication, which the guiless main does not
// create.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
