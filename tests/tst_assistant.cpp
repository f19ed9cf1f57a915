// The Kodarix Assistent's window, with scripted boxes and a temporary working directory.
#include "assistant/assistantwindow.h"
#include "desktop/codechooser.h"
#include "examplegame.h"
#include "fakes.h"
#include "files/workingfiles.h"
#include "rules/codefile.h"
#include "timeout.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>

// The window works on real files in a temporary directory, while its boxes and its code chooser
// are scripted. Each test opens the window itself, because the files it prepares must often be
// there before the window first reads them.
class TestAssistant : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_files = std::make_unique<WorkingFiles>(m_dir->path());
        m_log = std::make_unique<EventLog>();
        m_dialogs = std::make_unique<FakeDialogs>(*m_log);
        m_choices.clear();
    }
    void cleanup()
    {
        // The window goes first: it was given the dialogs and the working files by reference, and
        // its directory must outlast it.
        m_window.reset();
        m_dir.reset();
    }

    void nieuweCodeWritesAHiddenRandomCode()
    {
        open();
        click("NieuweCode");
        const QByteArray bytes = read("code");
        QCOMPARE(bytes.size(), 16);
        const Code code = decodeCodeFile(bytes); // four indexes from 1 to 8
        QCOMPARE(code.size(), 4);
        // The directory was empty, so there was no code to ask about.
        QVERIFY(m_dialogs->questions.isEmpty());
        QVERIFY(!label("CodeLabel").contains(QString::fromLatin1(code)));
        m_window->findChild<QCheckBox *>("ToonCode")->setChecked(true);
        QCOMPARE(label("CodeLabel"), QStringLiteral("Code: %1").arg(QString::fromLatin1(code)));
    }

    void newCodesDiffer()
    {
        open();
        QSet<QByteArray> codes;
        // Answers for every round, though the first finds no code to replace. With eight colours
        // and four places there are 4096 codes, so if each is equally likely, twenty equal ones in
        // a row are out of the question in practice.
        m_dialogs->answers.assign(20, Dialogs::Answer::Yes);
        for (int i = 0; i < 20; ++i) {
            click("NieuweCode");
            codes.insert(read("code"));
        }
        QVERIFY2(codes.size() > 1, "twenty codes in a row were all the same");
    }

    void anExistingCodeIsReplacedOnlyAfterYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void anExistingCodeIsReplacedOnlyAfterYes()
    {
        QFETCH(bool, yes);
        write("code", encodeCodeFile("gggg"));
        open();
        // What the scripted chooser returns when "KiesCode" opens it; the answer after it is for
        // the question about replacing "gggg".
        m_choices.push_back("rbys");
        m_dialogs->answers.push_back(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click("KiesCode");
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(m_dialogs->questions[0].text,
                 QStringLiteral("Er is al een bestand \"code\".\nWil je het vervangen door de nieuwe code?"));
        QCOMPARE(decodeCodeFile(read("code")), yes ? QByteArray("rbys") : QByteArray("gggg"));
        QCOMPARE(label("StatusLabel"), yes ? QStringLiteral("Nieuwe code geschreven in \"code\".")
                                           : QStringLiteral("De code is niet vervangen."));
    }

    // The code line and the status line say what holds now: no code yet, and no word of
    // a code written once another has taken its place.
    void theCodeAndStatusLinesStayTrue()
    {
        open();
        QCOMPARE(label("CodeLabel"), QStringLiteral("Er is nog geen code: kies \"Nieuwe code\" of \"Kies code\"."));
        click("NieuweCode");
        QCOMPARE(label("CodeLabel"), QStringLiteral("Code: verborgen"));
        QCOMPARE(label("StatusLabel"), QStringLiteral("Nieuwe code geschreven in \"code\"."));

        write("code", encodeCodeFile("gggg")); // another program's code
        // Called directly, so that the check does not depend on when the file watcher notices the
        // write.
        m_window->refresh();
        QCOMPARE(label("StatusLabel"), QString());
        QVERIFY(QFile::remove(m_files->path("code")));
        m_window->refresh();
        QCOMPARE(label("CodeLabel"), QStringLiteral("Er is nog geen code: kies \"Nieuwe code\" of \"Kies code\"."));
    }

    void aCodeThatCannotBeWrittenLeavesTheOldFile()
    {
        // A directory by the name of the file makes the write fail on any account, where file
        // permissions would not stop an administrator.
        QVERIFY(QDir(m_dir->path()).mkdir("code"));
        open();
        m_dialogs->answers.push_back(Dialogs::Answer::Yes);
        click("NieuweCode");
        QCOMPARE(m_dialogs->messages,
                 QStringList{"Het bestand \"code\" kon niet worden geschreven: File access denied"});
        QVERIFY(QFileInfo(m_files->path("code")).isDir());
        // Hidden files are listed as well, so a temporary file left behind by the failed write
        // would show up here.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void theChooserTakesFourClicks()
    {
        CodeChooser chooser;
        chooser.show();
        for (const char *name : {"Kleur_o", "Kleur_p", "Kleur_o", "Kleur_s"}) {
            // Looked at before each click, so a chooser that closes after three clicks fails. The
            // colour o is clicked twice to show that a code may repeat a colour and keeps the
            // order of the clicks.
            QVERIFY(chooser.isVisible());
            QTest::mouseClick(chooser.findChild<QPushButton *>(name), Qt::LeftButton);
        }
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(chooser.code(), QByteArray("opos"));
    }

    void theSavedGameGivesTheRowsTheCountAndTheNextTry()
    {
        write("rewimode.txt", kExampleRewimode);
        write("console.txt", kExampleConsole);
        open();
        QCOMPARE(label("RowsLabel"), QStringLiteral("rij  1: rrgg  rw--\nrij  2: rgbb  rrr-\nrij  3: bgyr  rrww"));
        QVERIFY(label("FitLabel").startsWith("Codes die passen: "));
        // The example's pegs agree with one another, so at least one code must fit them.
        QVERIFY(label("FitLabel") != "Codes die passen: 0");
        QVERIFY(label("HintLabel").startsWith("Volgende poging: !"));
        auto *copy = m_window->findChild<QPushButton *>("Kopieer");
        QVERIFY(copy->isEnabled());
        copy->click();
        // Only the words before the try are cut off; the "!" stays, so the copied text can be
        // pasted as a try.
        QCOMPARE(QGuiApplication::clipboard()->text(), label("HintLabel").mid(QStringLiteral("Volgende poging: ").size()));
    }

    void aNewSaveIsReadAgain()
    {
        open();
        QCOMPARE(label("HintLabel"), QStringLiteral("Er is nog geen opgeslagen spel (rewimode.txt en console.txt)."));
        write("rewimode.txt", kExampleRewimode);
        write("console.txt", kExampleConsole);
        // No refresh() here: the window has to notice the new files by itself.
        QTRY_VERIFY_WITH_TIMEOUT(label("HintLabel").startsWith("Volgende poging: !"), kTimeout);
        // The rewritten file is watched again: a second save is read too.
        write("console.txt", "grby\r\n");
        // Only the tries were rewritten, so row 1 is the new "grby" with the pegs "rw--" that
        // rewimode.txt still holds for that row.
        QTRY_VERIFY_WITH_TIMEOUT(label("RowsLabel").startsWith("rij  1: grby  rw--"), kTimeout);
    }

    void theHintHasAReasonWhenThereIsNoTry_data()
    {
        QTest::addColumn<QByteArray>("pegs");
        QTest::addColumn<QByteArray>("console");
        QTest::addColumn<QString>("hint");
        // The pegs are 48 characters, twelve rows of four, and the tries are one line per row. A
        // "----" line is a row not yet played.
        QTest::newRow("no tries: the opening") << QByteArray(48, '-') << QByteArray("----\r\n") << "Volgende poging: !grby";
        // Characters 1 to 4, "rw--", belong to rrgg and 5 to 8, "rrrr", to rgyb, so it is row 2
        // that wins.
        QTest::newRow("won") << QByteArray("rw--rrrr") + QByteArray(40, '-') << QByteArray("rrgg\r\nrgyb\r\n")
                             << "Het spel is al gewonnen: rij 2 heeft vier rode pinnen.";
        // The first three rows got no pegs, which rules out g, r and b. Of grby only the y is
        // left, good for one peg at most, yet row 4 has two.
        QTest::newRow("impossible pegs") << QByteArray("------------rr--") + QByteArray(32, '-')
                                         << QByteArray("gggg\r\nrrrr\r\nbbbb\r\ngrby\r\n")
                                         << "Rij 4 kan niet: geen code geeft deze pinnen samen met de rijen ervoor.";
        // With gggg each g in the code is in its right place and earns a red peg, so a white one
        // cannot occur.
        QTest::newRow("white peg for one colour") << QByteArray("w---") + QByteArray(44, '-') << QByteArray("gggg\r\n")
                                                  << "Rij 1 kan niet: geen code geeft deze pinnen.";
        // Two red pegs for gggg mean the code has exactly two g's, but ggrr without a peg means it
        // has none. Each row is possible alone; only together do they clash.
        QTest::newRow("against the row before") << QByteArray("rr------") + QByteArray(40, '-') << QByteArray("gggg\r\nggrr\r\n")
                                                << "Rij 2 kan niet: geen code geeft deze pinnen samen met rij 1.";
        // "<dir>" is a mark for the test below, which then makes console.txt a directory so that
        // opening it fails.
        QTest::newRow("unreadable") << QByteArray() << QByteArray("<dir>")
                                    << "Het opgeslagen spel kan niet worden gelezen: File access denied";
    }
    void theHintHasAReasonWhenThereIsNoTry()
    {
        QFETCH(QByteArray, pegs);
        QFETCH(QByteArray, console);
        QFETCH(QString, hint);
        write("rewimode.txt", pegs + "\r\n[mode]\r\n");
        if (console == "<dir>")
            QVERIFY(QDir(m_dir->path()).mkdir("console.txt"));
        else
            write("console.txt", console);
        open();
        QCOMPARE(label("HintLabel"), hint);
        // The button can be used only when there is a try to copy, not when the line gives a
        // reason.
        QCOMPARE(m_window->findChild<QPushButton *>("Kopieer")->isEnabled(), hint.startsWith("Volgende"));
    }

    // Saves that come while a hint is worked out make it stale: it is dropped, one
    // calculation runs at a time, and what is shown belongs to the files on disk.
    void staleCalculationsAreDropped()
    {
        write("rewimode.txt", kExampleRewimode);
        write("console.txt", kExampleConsole);
        // Atomic because the calculations run outside the test's own thread: the gate blocks them
        // while the test goes on.
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        std::atomic<int> calls = 0;
        QSemaphore gate;
        // Whatever happens, the window and its calculations end before what they use.
        const auto closeWindow = qScopeGuard([&] {
            // Opened before the window goes, so that a calculation still waiting at the gate can
            // end. The guard is declared after the counters and the gate and so runs before they
            // are destroyed, also when a check fails and leaves the test early.
            gate.release(1000);
            m_window.reset();
        });
        openWith([&](const SavedGame &game, const Solver &solver, const Level &level) {
            // Counted on the way in, before the gate: a second calculation started while the first
            // waits there would raise this to 2.
            most = std::max(most.load(), ++running);
            ++calls;
            gate.acquire();
            --running;
            // The first hint cannot be waited for here, since its calculation stays at the closed
            // gate.
            return hintFor(game, solver, level);
        }, false);
        // From here a calculation for the example game is known to be under way, so every save
        // below makes it stale.
        QTRY_VERIFY_WITH_TIMEOUT(calls.load() == 1, kTimeout);
        // Every text the rows show from here on, looked at on each turn of the event loop:
        // a hint is shown when its calculation ends, and one runs at a time, so the loop
        // turns between two hints shown.
        QStringList shownRows;
        const QString before = label("RowsLabel");
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            const QString rows = label("RowsLabel");
            // Only changes are kept, starting from the text shown before the saves. A stale hint
            // that appears for just a moment is thereby recorded too.
            if (rows != (shownRows.isEmpty() ? before : shownRows.last()))
                shownRows << rows;
        });
        look.start(0);

        // Six saves while the gate is closed. A hint for one of them would give itself away by its
        // row, such as "rij  1: oooo".
        for (const char *row : {"oooo", "pppp", "ssss", "yyyy", "gggg", "bbbb"}) {
            write("console.txt", QByteArray(row) + "\r\n");
            m_window->refresh();
        }
        write("console.txt", "grby\r\n");
        m_window->refresh();
        // Far more permits than there are calculations, so later ones pass without waiting.
        gate.release(1000);

        const QString lastSave = QStringLiteral("rij  1: grby  rw--");
        QTRY_VERIFY_WITH_TIMEOUT(!shownRows.isEmpty(), kTimeout);
        QCOMPARE(most.load(), 1);
        // The first calculation, the one for the files as they now are, and perhaps one
        // more for the watcher's late notice of the same writes.
        QVERIFY2(calls <= 3, qPrintable(QString::number(calls)));
        // Had the example game's result or one of the six saves been shown on the way, its text
        // would be in the list and fail here, even if the last hint is right.
        for (const QString &rows : shownRows)
            QVERIFY2(rows.startsWith(lastSave), qPrintable(rows));
    }

private:
    // Opens the window and waits for its first hint.
    void open() { openWith(hintFor); }
    // Hands the window its scripted parts and shows it. With waitForHint it returns once the hint
    // line holds a result or a reason, so a test can read the labels straight away;
    // staleCalculationsAreDropped() turns that off and supplies its own calculation.
    void openWith(const AssistantWindow::HintMaker &makeHint, bool waitForHint = true)
    {
        m_window = std::make_unique<AssistantWindow>(*m_dialogs, *m_files, [this]() -> std::optional<Code> {
            // No choice scripted stands for a player who closes the chooser without a code.
            if (m_choices.isEmpty())
                return std::nullopt;
            return m_choices.takeFirst();
        }, makeHint);
        m_window->show();
        // Both an empty line and "Bezig met rekenen..." mean that there is no result yet.
        if (waitForHint)
            QTRY_VERIFY_WITH_TIMEOUT(!label("HintLabel").isEmpty() && label("HintLabel") != "Bezig met rekenen...",
                                     kTimeout);
    }
    void click(const char *name)
    {
        auto *button = m_window->findChild<QPushButton *>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The window must be open and have a label of this name, as the pointer is used unchecked.
    QString label(const char *name) const { return m_window->findChild<QLabel *>(name)->text(); }
    QByteArray read(const QString &name) const
    {
        QFile file(m_files->path(name));
        // A text of its own for a file that cannot be opened, so it is not mistaken for an empty
        // one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        // Opening for writing empties the old file, and the file is closed on return, so the bytes
        // are on disk before the test goes on.
        QFile file(m_files->path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WorkingFiles> m_files;
    std::unique_ptr<EventLog> m_log;
    std::unique_ptr<FakeDialogs> m_dialogs;
    // Declared after the directory, files and dialogs it uses, so it is also destroyed before
    // them.
    std::unique_ptr<AssistantWindow> m_window;
    // Codes the scripted chooser hands out, first in, first out; init() empties it for each test.
    QList<Code> m_choices;
};

QTEST_MAIN(TestAssistant)
#include "tst_assistant.moc"
