#include "sound/qtsound.h"
#include "sound/soundoutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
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

    // Without a device no clip waits, in either mode: a synchronous one returns before
    // the clip would have ended, and the player shuts down cleanly after them all.
    void withoutADeviceEveryClipReturnsAtOnce()
    {
        QtSound sound;
        // The first clip also reads the clips and looks for a device.
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Sync);
        for (auto clip : {Sound::Clip::GameOver, Sound::Clip::VideoG2, Sound::Clip::Video, Sound::Clip::Beep}) {
            sound.play(clip, Sound::Mode::Async);
            QElapsedTimer timer;
            timer.start();
            sound.play(clip, Sound::Mode::Sync);
            QVERIFY2(timer.elapsed() < clipPlayingMs(clip),
                     qPrintable(QStringLiteral("%1 waited %2 ms").arg(clipName(clip)).arg(timer.elapsed())));
        }
        sound.beep();
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Async);
    }

    // Without a sound server the game is silent, and a synchronous clip does not wait.
    void withoutASoundServerNothingWaits()
    {
        QtSound sound;
        QElapsedTimer timer;
        timer.start();
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Sync);
        QVERIFY(timer.elapsed() < 3000); // the clip itself is 3.2 s long
        sound.beep();
    }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
