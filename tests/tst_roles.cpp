/*
 * Triggers CodeMaker1, CodeBreaker1 and Computer1 in different orders and checks which of them end
 * up checked, which line waits on the link and what message the player gets. init builds a fresh
 * FormFixture with a valid code file for each test and data row, so no marks or pending lines
 * carry over. The tests of failing reads spoil or remove that file before they trigger CodeMaker1.
 */
#include "formfixture.h"

#include <QAction>
#include <QFile>
#include <QTest>

class TestRoles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8});
    }
    void cleanup() { m_f.reset(); }

    void commandsSetTheMarks_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("marks"); // maker, breaker, computer as 1/0
        QTest::newRow("start") << QStringList{} << "000";
        QTest::newRow("code maker") << QStringList{"CodeMaker1"} << "100";
        QTest::newRow("code breaker") << QStringList{"CodeBreaker1"} << "010";
        QTest::newRow("computer") << QStringList{"Computer1"} << "111";
        // The second trigger does not restore the start: maker and computer go off, but breaker
        // stays on.
        QTest::newRow("computer twice") << QStringList{"Computer1", "Computer1"} << "010";
        QTest::newRow("maker while computer") << QStringList{"Computer1", "CodeMaker1"} << "100";
        // CodeBreaker1 takes off the maker mark alone, whereas CodeMaker1 in the row above clears
        // both other marks.
        QTest::newRow("breaker keeps computer") << QStringList{"Computer1", "CodeBreaker1"} << "011";
        QTest::newRow("breaker then maker") << QStringList{"CodeBreaker1", "CodeMaker1"} << "100";
        QTest::newRow("maker then breaker") << QStringList{"CodeMaker1", "CodeBreaker1"} << "010";
    }
    void commandsSetTheMarks()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, marks);
        TForm19 &form = m_f->form();
        for (const QString &name : commands)
            form.findChild<QAction *>(name)->trigger();
        const QString got = QString("%1%2%3")
                                .arg(int(ui(form).CodeMaker1->isChecked()))
                                .arg(int(ui(form).CodeBreaker1->isChecked()))
                                .arg(int(ui(form).Computer1->isChecked()));
        QCOMPARE(got, marks);
        QVERIFY(ui(form).Auto1->isChecked());
    }

    void codeMakerSendsTheCodeOfTheFile()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        // Anything the computer game left pending goes first, so the line taken below can come
        // from CodeMaker1 alone.
        m_f->link.dropPending();
        ui(form).CodeMaker1->trigger();
        // Each index picks one letter: 1, 3, 3, 8 gives g, b, b, s, without the ! that a try
        // carries.
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("gbbs"));
        QCOMPARE(m_f->dialogs.messages, QStringList{"Spel Verzonden..."});
        QVERIFY(m_f->state().HiddenCode.isEmpty());
        QVERIFY(!ui(form).Save1->isEnabled());

        // Again: the file is read again and its code replaces a line not yet sent.
        m_f->writeCodeFile({2, 4, 5, 6});
        m_f->link.setPending("!old!");
        ui(form).CodeMaker1->trigger();
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("ryop"));
    }

    void codeMakerWithoutAFileShowsTheErrorAndSendsNothing()
    {
        TForm19 &form = m_f->form();
        QFile::remove(m_f->path("code"));
        ui(form).Computer1->trigger();      // all three checked
        ui(form).CodeBreaker1->trigger();   // maker off, breaker and computer on
        m_f->link.setPending("!rgby");

        // The marks end as 101, where a readable file gives 100: maker and breaker change although
        // the read fails, while the computer mark and the pending line stay untouched.
        ui(form).CodeMaker1->trigger();

        QCOMPARE(m_f->dialogs.messages, QStringList{"File not found"});
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QVERIFY(!ui(form).CodeBreaker1->isChecked());
        QVERIFY(ui(form).Computer1->isChecked());
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!rgby"));
    }

    void anIndexOutsideTheTableIsRefusedByName()
    {
        // Index 8 is valid, 9 is not: one bad peg refuses the whole code.
        m_f->writeCodeFile({1, 9, 3, 8});
        ui(m_f->form()).CodeMaker1->trigger();
        QCOMPARE(m_f->dialogs.messages.size(), 1);
        QVERIFY(m_f->dialogs.messages.first().contains("\"code\""));
        QVERIFY(!m_f->link.hasPending());
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestRoles)
#include "tst_roles.moc"
