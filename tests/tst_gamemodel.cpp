// The game model on its own: no window, scripted dialogs, sound and peer link.
#include "fakes.h"
#include "game/gamemodel.h"
#include "platform/workingfiles.h"
#include "rules/gameerror.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "examplegame.h"

class TestGameModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_log = std::make_unique<EventLog>();
        m_dialogs = std::make_unique<FakeDialogs>(*m_log);
        m_sound = std::make_unique<FakeSound>(*m_log);
        m_link = std::make_unique<FakePeerLink>(*m_log);
        m_dir = std::make_unique<QTemporaryDir>();
        m_files = std::make_unique<WorkingFiles>(m_dir->path());
        m_model = std::make_unique<GameModel>(*m_dialogs, *m_sound, *m_files, *m_link);
        connect(m_model.get(), &GameModel::showNow, this, [this] { m_log->add("shown"); });
    }

    void aTryIsStoredShownSentScoredAndTheCounterMovesOn()
    {
        GameState s = m_model->state();
        s.HiddenCode = "rgyb";
        s.codeLine = "!rrgg";
        m_model->setState(s);
        QSignalSpy changed(m_model.get(), &GameModel::changed);

        m_model->addTry();

        const GameState &after = m_model->state();
        QCOMPARE(after.TryCodes[1], QByteArray("rrgg"));
        QCOMPARE(QByteArray(after.shownLetters.data() + 1, 4), QByteArray("rrgg"));
        QCOMPARE(QByteArray(after.ScorePegs.data(), 4), QByteArray("rw--"));
        QCOMPARE(m_link->pendingText(), QByteArray("!rrgg"));
        QCOMPARE(after.tryCounter, QStringLiteral("2"));
        QCOMPARE(after.CurrentTry, 2);
        QVERIFY(after.historyChanged);
        QCOMPARE(after.codeLine, kEmptyCodeLine);
        QVERIFY(!after.highlightedRows[1]);
        QVERIFY(!changed.isEmpty());
        // The try, then its pegs, are on screen before the clip plays.
        QCOMPARE(m_log->events, (QStringList{"shown", "shown", "shown", "play video sync"}));
    }

    void theCodeMakersOwnTryStaysHere()
    {
        writeCode({2, 3, 1, 8}); // rbgs
        GameState s = m_model->state();
        s.marks.codeMaker = true;
        s.codeLine = "!rbgs";
        m_model->setState(s);
        m_model->addTry();
        QVERIFY(!m_link->hasPending());
        QCOMPARE(QByteArray(m_model->state().ScorePegs.data(), 4), QByteArray("rrrr"));
    }

    void theTryCounter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("error");
        QTest::newRow("a number") << "7" << "7" << "";
        QTest::newRow("0 becomes 1") << "0" << "1" << "";
        QTest::newRow("not a number") << "x" << "x" << "'x' is not a valid integer value";
        QTest::newRow("empty") << "" << "" << "'' is not a valid integer value";
    }
    void theTryCounter()
    {
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QFETCH(QString, error);
        m_model->setTryCounter(text);
        QCOMPARE(m_model->state().tryCounter, counter);
        // Every change takes the highlight off until the next repaint marks the row.
        QCOMPARE(m_model->state().highlightedRows[1], false);
        try {
            const int value = m_model->readTryCounter();
            QVERIFY(error.isEmpty());
            QCOMPARE(QString::number(value), counter);
        } catch (const GameError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void composingTakesOnlyTheCurrentRow()
    {
        QCOMPARE(m_model->composeClick(5, {}), std::nullopt); // row 2
        QCOMPARE(m_model->state().CellColors[0], 5);
        QCOMPARE(m_model->state().codeLine, kEmptyCodeLine);
        QCOMPARE(m_model->composeClick(2, {}), std::optional<QByteArray>("!-g--"));
        QCOMPARE(m_model->composeClick(2, {}), std::optional<QByteArray>("!-r--"));
        QCOMPARE(m_model->composeClick(3, "!----b"), std::optional<QByteArray>("!-rb-"));
        QCOMPARE(m_model->state().CellColors[3], 4); // the clipboard's colour, then the next
        QCOMPARE(m_model->state().shownLetters[3], 'b');
    }

    void loadingReplaysTheGame()
    {
        GameState s = m_model->state();
        s.HiddenCode = "rgyb";
        m_model->setState(s);
        m_model->load(parseSavedGame(kExampleRewimode, kExampleConsole));
        const GameState &after = m_model->state();
        QCOMPARE(after.TryCodes[3], QByteArray("bgyr"));
        QCOMPARE(QByteArray(after.ScorePegs.data(), 12), QByteArray("rw--rrr-rrww"));
        QCOMPARE(QByteArray(after.shownLetters.data() + 9, 4), QByteArray("bgyr"));
        QVERIFY(after.marks.automatic && after.marks.codeBreaker && !after.marks.codeMaker);
        QCOMPARE(after.tryCounter, QStringLiteral("4"));
        QVERIFY(!after.historyChanged);
    }

    void aReceivedLineIsATryOrTheHiddenCode()
    {
        m_model->receiveLine("gbbs");
        QCOMPARE(m_model->state().HiddenCode, QByteArray("gbbs"));
        QCOMPARE(m_dialogs->messages, QStringList{"Verborgen code ontvangen"});
        m_model->receiveLine({});
        QCOMPARE(m_dialogs->messages.size(), 1);
    }

private:
    void writeCode(const QList<qint32> &indexes)
    {
        QFile file(m_files->path("code"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (qint32 index : indexes) {
            char record[4];
            qToLittleEndian(index, record);
            file.write(record, 4);
        }
    }

    std::unique_ptr<EventLog> m_log;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<FakeSound> m_sound;
    std::unique_ptr<FakePeerLink> m_link;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WorkingFiles> m_files;
    std::unique_ptr<GameModel> m_model;
};

QTEST_GUILESS_MAIN(TestGameModel)
#include "tst_gamemodel.moc"
