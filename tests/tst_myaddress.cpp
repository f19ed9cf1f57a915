// "Bereikbaar via internet" and "Mijn adres...": the player's consent to open the port on
// the router, and what to give the other player, against a scripted router.
#include "formfixture.h"
#include "files/preferences.h"
#include "timeout.h"
#include "window/addressdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>

using Result = RouterAnswer::Result;
// The data table of whyThereIsNoInternetAddress carries a RouterAnswer in a column, and QTest
// keeps column values by their meta-type. The macro has to stand at global scope, so it comes
// before the unnamed namespace.
Q_DECLARE_METATYPE(RouterAnswer)

namespace {

// The line the router logs when it is asked to open the port. It records the request, not the
// answer: a router that grants port 40000 for 1 second still logs this same line.
const QString kOpen = QStringLiteral("open 1200 1200 3600");

// Looks the label up by name at each call, because the dialog replaces its labels when it follows
// a change and a kept pointer would dangle. A missing label gives "(no Internet)" or the like, so
// a failed comparison names what was absent instead of crashing.
QString text(const QDialog &dialog, const QString &name)
{
    const auto *label = dialog.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("(no %1)").arg(name);
}

} // namespace

// The tests share one path: give the router a standing answer, trigger the consent item so that
// the mapping asks the router, then read the labels and buttons of the address dialog. Some build
// the dialog directly on the mapping; those that need the form's own handling open it through its
// menu item.
class TestMyAddress : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test and each data row, so settings, router log and link start
    // anew for each.
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup()
    {
        // A check that fails returns from its test at once, which can leave the router held by
        // hold(). Its answer is let go here before the fixture is destroyed.
        m_f->router->release();
        m_f.reset();
    }

    // However fast the router's answers change, the window changes at most once a second.
    void theWindowFollowsAtMostOnceASecond()
    {
        m_f->router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000));
        ui(m_f->form()).Bereikbaar1->trigger();
        QElapsedTimer sinceOpened;
        AddressDialog dialog(m_f->mapping, {QHostAddress(QStringLiteral("192.168.1.5"))});
        sinceOpened.start();
        // The mark is a dynamic property on one label object. A label made anew does not carry it,
        // so false means that the window has been rebuilt.
        const auto shownFirst = [&dialog] {
            const QLabel *label = dialog.findChild<QLabel *>(QStringLiteral("Netwerk1"));
            return label && label->property("first").toBool();
        };
        dialog.findChild<QLabel *>(QStringLiteral("Netwerk1"))->setProperty("first", true);
        // The signal is emitted by hand, with events processed after each one, so that a rebuild
        // queued by a change would get its chance to run and remove the mark.
        for (int change = 0; change < 20; ++change) {
            emit m_f->mapping.statusChanged();
            QCoreApplication::processEvents();
        }
        // Twenty changes at once made the window anew not once yet; it follows a second
        // after it opened.
        QVERIFY(shownFirst());
        QTRY_VERIFY_WITH_TIMEOUT(!shownFirst(), kTimeout);
        // The clock starts after the dialog is built, so it can read a little less than the
        // dialog's own wait; the 100 ms make room for that.
        QVERIFY2(sinceOpened.elapsed() >= AddressDialog::kRefreshMs - 100, qPrintable(QString::number(sinceOpened.elapsed())));
    }

    // An external address nobody outside can reach is no address to give: the window
    // says what it means, with no "Kopieer".
    void anUnreachableExternalAddressIsNotOffered_data()
    {
        // An empty meaning marks the row whose address may be given; the other rows hold a part of
        // the explanation expected in its place.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("meaning");
        const QString behind = "de router zit zelf achter een andere router";
        const QString none = "dat heeft geen andere computer";
        QTest::newRow("carrier-grade NAT") << "100.64.1.2" << behind;
        QTest::newRow("a private network") << "10.1.2.3" << behind;
        QTest::newRow("another private network") << "192.168.0.9" << behind;
        QTest::newRow("loopback") << "127.0.0.1" << none;
        QTest::newRow("unspecified") << "0.0.0.0" << none;
        QTest::newRow("link-local") << "169.254.3.4" << none;
        QTest::newRow("the internet") << "198.51.100.7" << "";
    }
    void anUnreachableExternalAddressIsNotOffered()
    {
        QFETCH(QString, address);
        QFETCH(QString, meaning);
        m_f->router->setStanding(ScriptedRouter::opened(address, 40000));
        ui(m_f->form()).Bereikbaar1->trigger();
        // The answer arrives through the event loop. Waiting for Open first means the dialog is
        // built from the final status, so the checks below need no wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mapping.status().state, PortMappingStatus::State::Open, kTimeout);
        AddressDialog dialog(m_f->mapping, {QHostAddress(QStringLiteral("192.168.1.5"))});
        auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("KopieerInternet"));
        if (meaning.isEmpty()) {
            // The port given is the router's outside port, 40000, and not 1200, on which this copy
            // listens.
            QCOMPARE(text(dialog, "Internet"), address + QStringLiteral(":40000"));
            QVERIFY(copy);
            return;
        }
        QVERIFY2(text(dialog, "Internet").contains(meaning), qPrintable(text(dialog, "Internet")));
        QVERIFY(text(dialog, "Internet").contains(address));
        QCOMPARE(copy, nullptr);
    }

    // Under an open forwarding one row says what it is: the address with its "Kopieer", or
    // why nobody outside reaches it, and nothing says the router names no address.
    void anOpenForwardingIsSaidOnce_data()
    {
        QTest::addColumn<QString>("address");
        // A lease of 0 seconds stands for a forwarding without an end, which must be offered like
        // any other.
        QTest::addColumn<int>("leaseSeconds");
        QTest::addColumn<bool>("offered");
        QTest::newRow("an address of the internet") << "198.51.100.7" << 3600 << true;
        QTest::newRow("for good") << "198.51.100.7" << 0 << true;
        QTest::newRow("of a private network") << "10.1.2.3" << 3600 << false;
    }
    void anOpenForwardingIsSaidOnce()
    {
        QFETCH(QString, address);
        QFETCH(int, leaseSeconds);
        QFETCH(bool, offered);
        m_f->router->setStanding(ScriptedRouter::opened(address, 40000, leaseSeconds));
        ui(m_f->form()).Bereikbaar1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mapping.status().state, PortMappingStatus::State::Open, kTimeout);
        AddressDialog dialog(m_f->mapping, {QHostAddress(QStringLiteral("192.168.1.5"))});
        // Counts the labels by name, since findChild would return the first one and hide a second
        // row that says the same thing.
        QCOMPARE(dialog.findChildren<QLabel *>(QStringLiteral("Internet")).size(), 1);
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("KopieerInternet")) != nullptr, offered);
        // Looks through all labels, whatever their names, for the sentence that belongs to an
        // opened port without an address.
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QLatin1String("noemt zijn adres niet")), qPrintable(label->text()));
    }

    // A forwarding whose lease lapsed before its renewal (a lease shorter than the minute
    // between renewals) is no longer offered: the window says the time is up.
    void aLapsedForwardingIsNotOffered()
    {
        // The router grants 1 second, although it is asked for 3600.
        m_f->router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000, 1));
        ui(m_f->form()).Bereikbaar1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mapping.status().state, PortMappingStatus::State::Open, kTimeout);
        AddressDialog dialog(m_f->mapping, {QHostAddress(QStringLiteral("192.168.1.5"))});
        // Looked for before the wait below, while the lease still runs; otherwise the button's
        // later absence would not show that the lapse removed it.
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("KopieerInternet")));
        // Nothing here signals a change: the dialog has to notice by itself that the time has
        // passed.
        QTRY_COMPARE_WITH_TIMEOUT(text(dialog, "Internet"),
                                  QStringLiteral("De tijd die de router de poort gaf (1 s) is om; het spel "
                                                 "vraagt hem opnieuw."),
                                  kTimeout);
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("KopieerInternet")), nullptr);
        // One request so far: the lapse is shown from the lease's own time, without asking the
        // router again first.
        QCOMPARE(m_f->router->calls(), QStringList{QStringLiteral("open 1200 1200 3600")});
    }

    // A router that grants only permanent leases is told, and the end waits longer for
    // it to take the forwarding back.
    void aPermanentForwardingIsTold()
    {
        // Read before the router has granted anything, so that the longer wait at the end is shown
        // to come from the permanent lease.
        QCOMPARE(m_f->mapping.endWait(), PortMapping::kEndWait);
        m_f->router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000, 0));
        ui(m_f->form()).Bereikbaar1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mapping.status().state, PortMappingStatus::State::Open, kTimeout);
        AddressDialog dialog(m_f->mapping, {QHostAddress(QStringLiteral("192.168.1.5"))});
        QVERIFY2(text(dialog, "VoorAltijd").contains("voor altijd"), qPrintable(text(dialog, "VoorAltijd")));
        QCOMPARE(text(dialog, "Internet"), QStringLiteral("198.51.100.7:40000"));
        QCOMPARE(m_f->mapping.endWait(), PortMapping::kPermanentEndWait);
    }

    // Follows the consent through its whole life: off at first, stored when ticked, acted upon at
    // the next start, and cleared together with the mapping when unticked.
    void theConsentIsAskedForAndRemembered()
    {
        TForm19 &form = m_f->form();
        QVERIFY(!ui(form).Bereikbaar1->isChecked());
        m_f->router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 1200));
        ui(form).Bereikbaar1->trigger();
        QVERIFY(ui(form).Bereikbaar1->isChecked());
        QVERIFY(Preferences::openPort());
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mapping.status().state, PortMappingStatus::State::Open, kTimeout);
        QCOMPARE(m_f->router->calls(), QStringList{kOpen});

        // The next start asks the router at once.
        m_f.reset();
        // With false the new fixture keeps the settings the previous one left, so the item is
        // already ticked without a trigger. The old form is gone by now, which is why the form is
        // fetched again from m_f instead of through the reference above.
        m_f = std::make_unique<FormFixture>(false);
        QVERIFY(ui(m_f->form()).Bereikbaar1->isChecked());
        // The new fixture has its own router with an empty log, so this one call comes from the
        // start itself.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->router->calls(), QStringList{kOpen}, kTimeout);

        ui(m_f->form()).Bereikbaar1->trigger();
        QVERIFY(!ui(m_f->form()).Bereikbaar1->isChecked());
        QVERIFY(!Preferences::openPort());
        // Compared without waiting: unticking has to turn the mapping off at once, not when the
        // router answers.
        QCOMPARE(m_f->mapping.status().state, PortMappingStatus::State::Off);
    }

    // The forwarding lives as long as the listening does: it is closed when listening stops and
    // asked for again when it resumes, while the consent stays ticked.
    void disconnectingTakesTheForwardingBack()
    {
        m_f->router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 1200));
        ui(m_f->form()).Bereikbaar1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mapping.status().state, PortMappingStatus::State::Open, kTimeout);
        ui(m_f->form()).Disconnect1->trigger();
        // The extra parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->router->calls(), (QStringList{kOpen, QStringLiteral("close 1200 1200")}),
                                  kTimeout);
        ui(m_f->form()).FileListenItem->trigger();
        // The third call follows open and close. Waiting for the count first makes sure that
        // last() is the new request and not the close.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->router->calls().size(), 3, kTimeout);
        QCOMPARE(m_f->router->calls().last(), kOpen);
    }

    void theWindowShowsWhatToGive()
    {
        m_f->router->setStanding(ScriptedRouter::opened(QStringLiteral("198.51.100.7"), 40000));
        // Held before the consent is given, so that the dialog can be seen while the question to
        // the router is still unanswered.
        m_f->router->hold();
        ui(m_f->form()).Bereikbaar1->trigger();
        // The rows are numbered in the order of this list: the first address becomes Netwerk1, the
        // second Netwerk2. An IPv6 address is shown in brackets, as its own colons would otherwise
        // run into the port's.
        AddressDialog dialog(m_f->mapping, {QHostAddress(QStringLiteral("192.168.1.5")),
                                            QHostAddress(QStringLiteral("2001:db8::5"))});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Mijn adres"));
        QCOMPARE(text(dialog, "Internet"), QStringLiteral("De router wordt gevraagd de poort te openen..."));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("KopieerInternet")), nullptr);
        QCOMPARE(text(dialog, "Netwerk1"), QStringLiteral("192.168.1.5:1200"));
        QCOMPARE(text(dialog, "Netwerk2"), QStringLiteral("[2001:db8::5]:1200"));
        QVERIFY(text(dialog, "IPv6").contains(QStringLiteral("firewall")));
        QCOMPARE(text(dialog, "Poort"), QStringLiteral("Deze kopie luistert op poort 1200."));

        // The router's answer comes while the window is open.
        m_f->router->release();
        QTRY_COMPARE_WITH_TIMEOUT(text(dialog, "Internet"), QStringLiteral("198.51.100.7:40000"), kTimeout);
        // The keyboard is on the first "Kopieer".
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QPushButton *>(QStringLiteral("KopieerInternet")));
        // The two buttons must copy different ports: 40000 as opened on the router, and 1200 as
        // listened on in the local network.
        for (const auto &[button, copied] : {std::pair{"KopieerInternet", "198.51.100.7:40000"},
                                             std::pair{"KopieerNetwerk2", "[2001:db8::5]:1200"}}) {
            auto *copy = dialog.findChild<QPushButton *>(QLatin1String(button));
            QVERIFY(copy);
            QTest::mouseClick(copy, Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), QLatin1String(copied));
        }

        // The window follows at most once a second.
        ui(m_f->form()).Disconnect1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(text(dialog, "Poort"), QStringLiteral("Deze kopie luistert niet: niemand kan nu verbinden."),
                                  kTimeout);
        // Without listening there is no local address to give either, so these rows disappear.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Netwerk1")), nullptr);
        // The consent is still on, so the text promises the opening for later instead of saying
        // that it is off.
        QCOMPARE(text(dialog, "Internet"), QStringLiteral("De router opent de poort zodra deze kopie luistert."));
    }

    // "Mijn adres..." names the peer that holds this copy's one place, and "Weigeren"
    // drops it: the window hears the peer come and go as any other, once the dialog has
    // closed (the game takes nothing while it is up), and listening goes on.
    void thePeerHoldingThePlaceIsNamedAndRefused()
    {
        // The link must be listening from the start, or the last checks could not show that
        // refusing a peer leaves it so.
        QVERIFY(m_f->link.listening);
        // Set as the last step of the callback. A failed check inside returns from the lambda
        // alone, and a dialog that was not shown would run no checks; the test after the trigger
        // catches both.
        bool seen = false;
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            auto *refuse = dialog.findChild<QPushButton *>(QStringLiteral("Weigeren"));
            QVERIFY(refuse);
            QCOMPARE(text(dialog, "Tegenspeler"), QStringLiteral("Niemand verbonden."));
            QVERIFY(!refuse->isEnabled());
            // A peer comes while the window is open.
            m_f->link.acceptPeer();
            // Compared at once, without a wait: the line about the peer does not sit out the
            // second that router changes may take. The button is the same object as before, now
            // enabled.
            QCOMPARE(text(dialog, "Tegenspeler"), QStringLiteral("Verbonden: 198.51.100.20"));
            QVERIFY(refuse->isEnabled());
            QCOMPARE(refuse->text(), QStringLiteral("&Weigeren"));
            // Empties the log, so that the next reading holds the refusal and nothing from before
            // it.
            m_f->log.takeAll();
            QTest::mouseClick(refuse, Qt::LeftButton);
            QCOMPARE(m_f->log.takeAll(), QStringList{"refuse 198.51.100.20"});
            QCOMPARE(text(dialog, "Tegenspeler"), QStringLiteral("198.51.100.20 een minuut geweigerd."));
            QVERIFY(!refuse->isEnabled());
            seen = true;
        };
        ui(m_f->form()).MijnAdres1->trigger();
        QVERIFY(seen);
        // What the form did about the peer's coming and going appears in the log after the dialog
        // has closed, in order: the beep and message of the arrival, then the beep of the
        // departure.
        QCOMPARE(m_f->log.takeAll(), (QStringList{"beep", "message: verbonden..", "beep"}));
        QVERIFY(m_f->link.listening);
        QVERIFY(!m_f->link.serverConnected);
    }

    void whyThereIsNoInternetAddress_data()
    {
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<RouterAnswer>("answer");
        QTest::addColumn<QString>("shown");
        // Without consent the router is not asked, so the answer in this row is a mere filler.
        QTest::newRow("off") << false << RouterAnswer{} << "Uit: zet \"Bereikbaar via internet\" aan.";
        QTest::newRow("no router") << true << ScriptedRouter::failed(Result::NoRouter)
                                   << "Geen router gevonden die poorten openzet (UPnP/NAT-PMP).";
        QTest::newRow("refused") << true
                                 << ScriptedRouter::failed(Result::Refused, QStringLiteral("NotAuthorized (UPnP-fout 606)"))
                                 << "De router weigert: NotAuthorized (UPnP-fout 606).";
        QTest::newRow("no descriptors") << true << ScriptedRouter::failed(Result::NoDescriptors)
                                        << "Het spel heeft te veel bestanden open om de router te vragen; het vraagt "
                                           "het opnieuw zodra er een dicht is.";
        // An opened port with an empty address: the forwarding works, yet there is nothing
        // complete to give.
        QTest::newRow("no address") << true << ScriptedRouter::opened(QString(), 40000)
                                    << "De router heeft poort 40000 geopend, maar noemt zijn adres niet.";
    }
    void whyThereIsNoInternetAddress()
    {
        QFETCH(bool, wanted);
        QFETCH(RouterAnswer, answer);
        QFETCH(QString, shown);
        m_f->router->setStanding(answer);
        bool seen = false;
        // Set before the menu item is triggered, because the dialog is shown and closed within
        // that trigger.
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            // With consent the router's answer may arrive while the dialog is open, so its text is
            // waited for; without it the text must be right from the start.
            if (wanted)
                QTRY_COMPARE_WITH_TIMEOUT(text(dialog, "Internet"), shown, kTimeout);
            else
                QCOMPARE(text(dialog, "Internet"), shown);
            seen = true;
        };
        if (wanted)
            ui(m_f->form()).Bereikbaar1->trigger();
        ui(m_f->form()).MijnAdres1->trigger();
        QVERIFY(seen);
        // A shortage is asked about again within seconds.
        QCOMPARE(m_f->router->calls().isEmpty(), !wanted);
    }

private:
    // Owned through a pointer so that cleanup() can destroy it after each test and a test can
    // replace it midway to play a restart.
    std::unique_ptr<FormFixture> m_f;
};

// Makes a full QApplication, which the widgets, the focus and the clipboard used here need.
QTEST_MAIN(TestMyAddress)
#include "tst_myaddress.moc"
