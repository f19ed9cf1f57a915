#include "formfixture.h"
#include "help/aboutbox.h"
#include "help/readme.h"
#include "help/readmewindow.h"

#include <QAction>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    void overShowsAFreshAboutBoxEachTime()
    {
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();

        form.About1->trigger();
        form.About1->trigger();

        QCOMPARE(m_f->dialogs.dialogs.size(), 2);
        const QStringList texts = m_f->dialogs.dialogs.first();
        QCOMPARE(texts.first(), QStringLiteral("About"));
        QVERIFY(texts.contains("ProductName=Kodarix"));
        QVERIFY(texts.contains("Version=Versie 3.13.2 beta"));
        QVERIFY(texts.filter("Copyright=").size() == 1);
        QVERIFY(texts.filter("Comments=").size() == 1);
        QCOMPARE(m_f->dialogs.dialogs.last(), texts);
        // The board and the game are unchanged.
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("2"));
    }

    void aboutBoxLayout()
    {
        TAboutBox box;
        QCOMPARE(box.size(), QSize(298, 213));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        auto *ok = box.findChild<QPushButton *>("OKButton");
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->geometry(), QRect(111, 180, 75, 25));
        auto *icon = box.findChild<QLabel *>("ProgramIcon");
        QVERIFY(icon);
        QCOMPARE(icon->pixmap().size(), QSize(32, 32));
        box.show();
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }

    void theReadmeOfTheWorkingDirectoryComesFirst()
    {
        m_f->form().Help2->trigger();
        QCOMPARE(m_f->desktop.opened, QStringList{}); // none here, none installed beside the test
        m_f->writeFile("readme.txt", "leesmij");
        m_f->form().Help2->trigger();
        m_f->form().Help2->trigger();
        QCOMPARE(m_f->desktop.opened, (QStringList{"readme.txt", "readme.txt"})); // a new request each time
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    // A desktop without a program to open the read-me: the game shows it itself, and a
    // missing read-me still shows nothing.
    void withoutALauncherTheGameShowsTheReadme()
    {
        m_f->desktop.hasLauncher = false;
        m_f->writeFile("readme.txt", "KODARIX - LEESMIJ\nDe kleuren: g groen, s zilver.\n");
        m_f->form().Help2->trigger();
        auto *window = m_f->form().findChild<ReadmeWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("Leesmij - Kodarix"));
        QCOMPARE(window->text(), QStringLiteral("KODARIX - LEESMIJ\nDe kleuren: g groen, s zilver.\n"));
        QTest::mouseClick(window->findChild<QPushButton *>("Sluiten"), Qt::LeftButton);
        QTRY_VERIFY(!m_f->form().findChild<ReadmeWindow *>());

        QFile::remove(m_f->path("readme.txt"));
        m_f->form().Help2->trigger(); // none here, none installed beside the test
        QVERIFY(!m_f->form().findChild<ReadmeWindow *>());
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    void theInstalledReadmeIsFoundFromTheProgramsFolder_data()
    {
        QTest::addColumn<QString>("readme");
        QTest::addColumn<bool>("found");
        QTest::newRow("installed") << "share/doc/kodarix/readme.txt" << true;
        QTest::newRow("source tree") << "data/readme.txt" << true;
        QTest::newRow("none") << "" << false;
    }
    void theInstalledReadmeIsFoundFromTheProgramsFolder()
    {
        QFETCH(QString, readme);
        QFETCH(bool, found);
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        const QString path = QDir(prefix.path()).filePath(readme);
        if (!readme.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(installedReadme(QDir(prefix.path()).filePath("bin")), found ? QFileInfo(path).absoluteFilePath() : QString());
    }

    // "Open Kodarix Assistent" and "Open chatten": the old program in the working
    // directory first, else ours from beside the game, in the game's folder.
    void theCompanionsOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("exeThere");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("started");
        const struct
        {
            const char *item, *exe, *program, *name;
        } companions[] = {{"OpenKodarixAssistant1", "assistant.exe", "kodarix-assistant", "assistant"},
                          {"Openchatexe1", "chat.exe", "kodarix-chat", "chat"}};
        for (const auto &c : companions) {
            QTest::addRow("%s: %s in the working directory", c.name, c.exe)
                << c.item << c.exe << c.program << true << true << QStringList{c.exe} << false;
            QTest::addRow("%s: %s beside the game", c.name, c.program)
                << c.item << c.exe << c.program << false << true << QStringList{} << true;
            QTest::addRow("%s: neither", c.name) << c.item << c.exe << c.program << false << false << QStringList{}
                                                 << false;
        }
    }
    void theCompanionsOpen()
    {
        QFETCH(QString, item);
        QFETCH(QString, exe);
        QFETCH(QString, program);
        QFETCH(bool, exeThere);
        QFETCH(bool, companion);
        QFETCH(QStringList, opened);
        QFETCH(bool, started);
        if (exeThere)
            m_f->writeFile(exe, "MZ");
        if (companion)
            m_f->desktop.companions << program;
        m_f->form().findChild<QAction *>(item)->trigger();
        QCOMPARE(m_f->desktop.opened, opened);
        QCOMPARE(m_f->desktop.started, started ? QStringList{program + ' ' + m_f->dir()} : QStringList{});
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
