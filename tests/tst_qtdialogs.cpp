/*
 * Drives modal dialogs from inside their own event loop and compares what they show and return. A
 * test first hands a check to whenModal, which queues it on a zero timer, and then makes the
 * dialog call, which blocks until the dialog is closed. The queued check runs during that block,
 * copies what it sees into the test's locals and closes the dialog. So whenModal has to come
 * before the dialog call, and the comparisons after it.
 */
#include "interface.h"
#include "desktop/qtdialogs.h"
#include "timeout.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs check on the modal box once it is up; the check closes it.
void whenModal(std::function<void(QWidget *)> check)
{
    // The check is captured by copy, because whenModal has returned by the time the timer fires.
    QTimer::singleShot(0, [check] {
        if (QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kTimeout))
            check(QApplication::activeModalWidget());
    });
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareInterface(); }

    // Qt's own buttons speak Dutch, as the rest of the window does.
    void theStandardButtonsAreDutch()
    {
        QtDialogs dialogs;
        QStringList questionButtons;
        whenModal([&](QWidget *w) {
            // The ampersand marks the shortcut letter and is no part of the wording, so "&Ja"
            // counts as "Ja".
            for (const QAbstractButton *button : qobject_cast<QMessageBox *>(w)->buttons())
                questionButtons << button->text().remove(u'&');
            QTest::keyClick(w, Qt::Key_Escape);
        });
        dialogs.question(QStringLiteral("?"), QPoint(200, 200));
        // Button order differs between platform styles, so only the set of texts is compared.
        questionButtons.sort();
        QCOMPARE(questionButtons, (QStringList{"Annuleren", "Ja", "Nee"}));

        QStringList inputButtons;
        whenModal([&](QWidget *w) {
            // An input dialog has no list of its buttons, so they are found as child widgets.
            for (const QPushButton *button : w->findChildren<QPushButton *>())
                inputButtons << button->text().remove(u'&');
            QTest::keyClick(w, Qt::Key_Escape);
        });
        dialogs.inputText(QStringLiteral("IP-adres"), QStringLiteral("Server adres"), {}, 255);
        inputButtons.sort();
        QCOMPARE(inputButtons, (QStringList{"Annuleren", "OK"}));
    }

    void theCloseQuestionDefaultsToYesAndEscapeIsCancel()
    {
        QtDialogs dialogs;
        QPoint position;
        QString text;
        QAbstractButton *defaultButton = nullptr, *yes = nullptr;
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            position = box->pos();
            text = box->text();
            defaultButton = box->defaultButton();
            yes = box->button(QMessageBox::Yes);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const auto answer = dialogs.question("Wil je de gegevens opslaan?", QPoint(200, 200));
        QCOMPARE(int(answer), int(Dialogs::Answer::Cancel));
        QCOMPARE(position, QPoint(200, 200));
        QCOMPARE(text, QStringLiteral("Wil je de gegevens opslaan?"));
        // The pointers are only compared, never followed, so the box need not exist any more.
        QVERIFY(defaultButton && defaultButton == yes);
    }

    void questionAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << int(Dialogs::Answer::Yes);
        QTest::newRow("No") << int(QMessageBox::No) << int(Dialogs::Answer::No);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(Dialogs::Answer::Cancel);
    }
    void questionAnswers()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        QtDialogs dialogs;
        whenModal([button](QWidget *w) {
            // Clicking the button itself closes the box with that button as its result, whatever
            // the default is.
            qobject_cast<QMessageBox *>(w)->button(QMessageBox::StandardButton(button))->click();
        });
        QCOMPARE(int(dialogs.question("?", QPoint(200, 200))), answer);
    }

    void theInputBoxOffersTheAddressAndTakesAtMost255Characters()
    {
        QtDialogs dialogs;
        QString caption, label, shown;
        int maxLength = 0;
        whenModal([&](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            QVERIFY(input);
            caption = input->windowTitle();
            label = input->labelText();
            auto *edit = input->findChild<QLineEdit *>();
            shown = edit->text();
            maxLength = edit->maxLength();
            edit->setText("10.0.0.2:1201");
            input->accept();
        });
        const auto answer = dialogs.inputText("IP-adres", "Server adres om naar te verbinden: ", "10.0.0.1", 255);
        QCOMPARE(answer, std::optional<QString>("10.0.0.2:1201"));
        QCOMPARE(caption, QStringLiteral("IP-adres"));
        QCOMPARE(label, QStringLiteral("Server adres om naar te verbinden: "));
        QCOMPARE(shown, QStringLiteral("10.0.0.1"));
        QCOMPARE(maxLength, 255);

        whenModal([](QWidget *w) { qobject_cast<QInputDialog *>(w)->reject(); });
        // This tests for an empty optional, not for an empty text: accepting the box with nothing
        // typed would still hold a value and fail here.
        QVERIFY(!dialogs.inputText("IP-adres", "?", "", 255));
    }

    void aMessageShowsItsTextUntilOk()
    {
        QtDialogs dialogs;
        QString text;
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            text = box->text();
            // Return presses the box's default button, which ends the blocking message() call
            // below.
            QTest::keyClick(box, Qt::Key_Return);
        });
        dialogs.message("verbonden..");
        QCOMPARE(text, QStringLiteral("verbonden.."));
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
