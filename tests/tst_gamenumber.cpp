// The numbered games against the computer: a level's codes in their order, the code of a
// game number and the code of the day, as another copy derives them from the number, the
// date and the level alone.
#include "rules/codefile.h"
#include "rules/gamenumber.h"

#include <QSet>
#include <QTest>

namespace {

// The levels as the tables name them.
Level levelNamed(const QString &name)
{
    return Level::fromKey(name.toLatin1()).value_or(Level{5, true});
}

} // namespace

class TestGameNumber : public QObject
{
    Q_OBJECT

private slots:
    // Every level lists each of its codes once, in the order of the colour indexes, the
    // first place's first.
    void aLevelListsItsCodesInOrder_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("last");
        QTest::newRow("8 with repeats") << "8h" << 4096 << QByteArray("gggg") << QByteArray("gggr") << QByteArray("ssss");
        QTest::newRow("6 with repeats") << "6h" << 1296 << QByteArray("gggg") << QByteArray("gggr") << QByteArray("pppp");
        QTest::newRow("6 without repeats") << "6z" << 360 << QByteArray("grby") << QByteArray("grbo") << QByteArray("poyb");
        QTest::newRow("8 without repeats") << "8z" << 1680 << QByteArray("grby") << QByteArray("grbo") << QByteArray("swpo");
    }
    void aLevelListsItsCodesInOrder()
    {
        QFETCH(QString, level);
        QFETCH(int, count);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, last);
        const Level l = levelNamed(level);
        QCOMPARE(l.key(), level.toLatin1());
        QCOMPARE(l.codeCount(), count);
        QCOMPARE(l.codeAt(0), first);
        QCOMPARE(l.codeAt(1), second);
        QCOMPARE(l.codeAt(count - 1), last);
        QCOMPARE(l.codeAt(count), Code());
        QCOMPARE(l.codeAt(-1), Code());
        QSet<Code> seen;
        Code before;
        for (int index = 0; index < count; ++index) {
            const Code code = l.codeAt(index);
            QVERIFY2(l.holds(code), code.constData());
            // In order: by colour index, place by place.
            const auto rank = [](const Code &c) {
                int value = 0;
                for (char letter : c)
                    value = value * 10 + colorIndex(letter);
                return value;
            };
            QVERIFY(before.isEmpty() || rank(before) < rank(code));
            before = code;
            seen.insert(code);
        }
        QCOMPARE(seen.size(), count);
    }

    // The function as its comment states it, worked out apart from the game: every copy,
    // in every version, derives these codes from these numbers.
    void theCodeOfAGameNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QByteArray>("code");
        const QList<QString> levels{"8h", "6h", "6z", "8z"};
        const QList<QPair<int, QList<QByteArray>>> games{
            {1, {"wygr", "gygp", "ygbp", "gybr"}},       {2, {"yyrw", "yoyo", "pgob", "wobg"}},
            {42, {"sbbp", "bpgr", "orgy", "sybp"}},      {123456, {"rypr", "ppop", "bryp", "gpoy"}},
            {999999, {"yspp", "rrgr", "gory", "rsbo"}}};
        for (const auto &[number, codes] : games)
            for (int i = 0; i < levels.size(); ++i)
                QTest::addRow("%d at %s", number, qPrintable(levels[i])) << number << levels[i] << codes[i];
    }
    void theCodeOfAGameNumber()
    {
        QFETCH(int, number);
        QFETCH(QString, level);
        QFETCH(QByteArray, code);
        QCOMPARE(gameCode(number, levelNamed(level)), code);
    }

    void theCodeOfTheDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QByteArray>("code");
        const QList<QString> levels{"8h", "6h", "6z", "8z"};
        const QList<QPair<QDate, QList<QByteArray>>> days{
            {QDate(2026, 1, 1), {"rwgb", "poob", "ogrp", "wsgy"}},
            {QDate(2026, 12, 18), {"bssw", "oggy", "bgyr", "rwbp"}},
            {QDate(2026, 12, 19), {"ogow", "rgbg", "oypr", "sgwr"}},
            {QDate(2025, 12, 31), {"wgsy", "pbyb", "yorg", "wbyp"}},
            {QDate(2030, 6, 15), {"oosw", "pgpb", "ygob", "gpor"}}};
        for (const auto &[date, codes] : days)
            for (int i = 0; i < levels.size(); ++i)
                QTest::addRow("%s at %s", qPrintable(date.toString(Qt::ISODate)), qPrintable(levels[i]))
                    << date << levels[i] << codes[i];
    }
    void theCodeOfTheDay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, level);
        QFETCH(QByteArray, code);
        QCOMPARE(dayCode(date, levelNamed(level)), code);
    }

    // No two days in a row have the same code, at any level, over years before and after
    // the walk's first day; each is a code of its level.
    void noTwoDaysInARowShareACode()
    {
        for (const Level &level : kLevels) {
            Code yesterday = dayCode(QDate(2024, 1, 1), level);
            for (QDate date(2024, 1, 2); date <= QDate(2029, 12, 31); date = date.addDays(1)) {
                const Code today = dayCode(date, level);
                QVERIFY2(today != yesterday, qPrintable(date.toString(Qt::ISODate)));
                QVERIFY(level.holds(today));
                yesterday = today;
            }
        }
    }

    // A new game's number is a number a player may type, drawn anew each time.
    void aRandomNumberIsOneAPlayerMayType()
    {
        QSet<int> drawn;
        for (int i = 0; i < 200; ++i) {
            const int number = randomGameNumber();
            QVERIFY(number >= kFirstGameNumber && number <= kLastGameNumber);
            drawn.insert(number);
        }
        QVERIFY2(drawn.size() > 190, qPrintable(QString::number(drawn.size())));
    }

    // A random code of a level is one of its codes, and each comes up.
    void aRandomCodeIsOfItsLevel()
    {
        const Level level{6, false};
        QSet<Code> drawn;
        for (int i = 0; i < 20 * level.codeCount() && drawn.size() < level.codeCount(); ++i) {
            const Code code = randomCode(level);
            QVERIFY(level.holds(code));
            drawn.insert(code);
        }
        QCOMPARE(drawn.size(), level.codeCount());
    }

    // A code chosen elsewhere keeps the chosen level only when it is one of its codes.
    void theLevelOfACodeFromElsewhere_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("level");
        QTest::newRow("of the level") << "6z" << QByteArray("grby") << "6z";
        QTest::newRow("a colour repeated") << "6z" << QByteArray("ggby") << "8h";
        QTest::newRow("a seventh colour") << "6h" << QByteArray("grbw") << "8h";
        QTest::newRow("no code") << "8z" << QByteArray("gr") << "8h";
    }
    void theLevelOfACodeFromElsewhere()
    {
        QFETCH(QString, chosen);
        QFETCH(QByteArray, code);
        QFETCH(QString, level);
        QCOMPARE(levelOfCode(levelNamed(chosen), code), levelNamed(level));
    }
};

QTEST_GUILESS_MAIN(TestGameNumber)
#include "tst_gamenumber.moc"
