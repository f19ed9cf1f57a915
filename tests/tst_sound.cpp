#include "sound/qtsound.h"
#include "timeout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QtEndian>

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    // No sound server, whatever the machine has: what a player hears is tst_audio's.
    void initTestCase() { qputenv("PULSE_SERVER", "unix:/nonexistent/pulse"); }

    void clipsAreStereoPcmWaves_data()
    {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("size");
        QTest::newRow("gameover") << int(Sound::Clip::GameOver) << 183704;
        QTest::newRow("videog2") << int(Sound::Clip::VideoG2) << 564520;
        QTest::newRow("video") << int(Sound::Clip::Video) << 94764;
        QTest::newRow("beep") << int(Sound::Clip::Beep) << 26504;
    }
    void clipsAreStereoPcmWaves()
    {
        QFETCH(int, clip);
        QFETCH(int, size);
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(clipName(Sound::Clip(clip)))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray wave = file.readAll();
        QCOMPARE(wave.size(), size);
        QVERIFY(wave.startsWith("RIFF") && wave.mid(8, 8) == "WAVEfmt ");
        const char *h = wave.constData();
        QCOMPARE(qFromLittleEndian<quint32>(h + 4), quint32(size - 8));
        QCOMPARE(qFromLittleEndian<quint16>(h + 20), quint16(1));     // PCM
        QCOMPARE(qFromLittleEndian<quint16>(h + 22), quint16(2));     // channels
        QCOMPARE(qFromLittleEndian<quint32>(h + 24), quint32(44100)); // samples per second
        QCOMPARE(qFromLittleEndian<quint16>(h + 34), quint16(16));    // bits per sample
        QCOMPARE(wave.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(h + 40), quint32(size - 44));
    }

    // Every clip plays in both modes, and each synchronous one's end is told, on this
    // thread, in the order they were played; the player shuts down cleanly.
    void everySynchronousClipTellsItsEnd()
    {
        QtSound sound;
        QStringList ended;
        for (auto clip : {Sound::Clip::GameOver, Sound::Clip::VideoG2, Sound::Clip::Video, Sound::Clip::Beep}) {
            sound.play(clip, Sound::Mode::Async);
            sound.play(clip, Sound::Mode::Sync, [&, clip] {
                QCOMPARE(QThread::currentThread(), thread());
                ended << QLatin1String(clipName(clip));
            });
            QTRY_COMPARE_WITH_TIMEOUT(ended.size(), int(clip) + 1, kTimeout);
        }
        QCOMPARE(ended, (QStringList{"gameover", "videog2", "video", "beep"}));
        sound.beep();
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Async);
    }

    // A synchronous clip that the next one cuts short is not waited for: its end is told
    // as the next one starts.
    void aClipCutShortEndsAtOnce()
    {
        QtSound sound;
        QStringList ended;
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Sync, [&] { ended << "videog2"; });
        sound.play(Sound::Clip::Video, Sound::Mode::Sync, [&] { ended << "video"; });
        QCOMPARE(ended, QStringList{"videog2"});
        QTRY_COMPARE_WITH_TIMEOUT(ended, (QStringList{"videog2", "video"}), kTimeout);
    }

    // Without a sound server the game is silent, and a synchronous clip ends at once,
    // well before its own length.
    void withoutASoundServerAClipEndsAtOnce()
    {
        QtSound sound;
        QElapsedTimer timer;
        timer.start();
        bool ended = false;
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Sync, [&] { ended = true; });
        QVERIFY(!ended); // told from the event loop, never inside play()
        QTRY_VERIFY_WITH_TIMEOUT(ended, kTimeout);
        QVERIFY(timer.elapsed() < 3000); // the clip itself is 3.2 s long
        sound.beep();
    }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
