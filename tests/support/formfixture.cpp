/*
 * Runs the real main window against the fakes and a temporary folder, and lets a test act and look
 * as a player would. The constructor gives the settings a folder of their own, then builds, shows
 * and activates the window. After that the helpers send clicks, keys and menu triggers, and read
 * results back from cell colours, the game state or the files on disk. Slow steps are waited for
 * with the event loop running, for at most kTimeout.
 */
#include "formfixture.h"

#include "codefilebytes.h"
#include "timeout.h"
#include "files/preferences.h"
#include "rules/codefile.h"

#include "window/cells.h"

#include <QAction>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

FormFixture::FormFixture(bool defaults)
{
    // The player's own settings stay untouched, and tests running side by side keep
    // theirs apart: each test program has a settings folder of its own.
    static QTemporaryDir settingsFolder;
    // A static, so this runs once per program: later fixtures share the folder, and one made with
    // defaults false starts from the settings an earlier one left.
    [[maybe_unused]] static const bool redirected = qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
    if (defaults) {
        Preferences::setColourLetters(false);
        Preferences::setOpenPort(false);
        Preferences::setLevel({});
        Preferences::setSound(true);
        Preferences::setMatch(false);
    }
    // Both functions read the fixture's fields at each call, so a test moves the clock by
    // assigning nowMs or today.
    const TimeSource time{[this] { return nowMs; }, [this] { return today; }};
    m_form = std::make_unique<TForm19>(Services{dialogs, sound, desktop, m_files, link, players, results, mapping, time});
    m_form->startListening();
    m_form->FormCreate();
    m_form->show();
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get(), kTimeout))
        qWarning("the window did not become active");
    QApplication::processEvents();
}

FormFixture::~FormFixture()
{
    // The window goes first, while the fixture's fields that its time source reads still exist.
    m_form.reset();
}

QString FormFixture::path(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

// Null when no cell has that name, whereas the lookups through ui() end the program.
Cell *FormFixture::guessCell(int row, int column) const
{
    return m_form->findChild<Cell *>(QStringLiteral("Edit%1").arg(guessCellNumber(row, column)));
}

QLabel *FormFixture::rowLabel(int row) const
{
    return m_form->findChild<QLabel *>(QStringLiteral("Label%1").arg(row));
}

QColor FormFixture::guessColor(int row, int column) const
{
    return guessCell(row, column)->color();
}

QColor FormFixture::scoreColor(int row, int column) const
{
    return ui(*m_form).scoreCell(row, column)->color();
}

// Tries the colour of '-' first, then those of the colour numbers 1 to kColorCount; the first
// equal one wins.
char letterOf(const QColor &color)
{
    if (color == getColor('-'))
        return '-';
    for (int i = 1; i <= kColorCount; ++i)
        if (getColor(colorLetter(i)) == color)
            return colorLetter(i);
    return '?';
}

QByteArray FormFixture::rowLetters(int row) const
{
    QByteArray letters;
    for (int column = 1; column <= kColumns; ++column)
        letters += letterOf(guessColor(row, column));
    return letters;
}

QByteArray FormFixture::rowPegColors(int row) const
{
    QByteArray pegs;
    for (int column = 1; column <= kColumns; ++column) {
        const QColor c = scoreColor(row, column);
        pegs += c == pegColor('r') ? 'r' : c == pegColor('w') ? 'w' : c == pegColor('-') ? '-' : '?';
    }
    return pegs;
}

// Taken from the game's state, not from the cells, so comparing it with rowPegColors() shows
// whether the board follows the state.
QByteArray FormFixture::pegs(int row) const
{
    return QByteArray(state().ScorePegs.data() + pegIndex(row, 1), kColumns);
}

bool FormFixture::highlighted(int row) const
{
    return isRowLabelHighlighted(rowLabel(row));
}

QList<int> FormFixture::highlightedRows()
{
    QApplication::processEvents(); // the pending repaints
    QList<int> rows;
    for (int row = 1; row <= kRows; ++row)
        if (highlighted(row))
            rows << row;
    return rows;
}

void FormFixture::writeCodeFile(const QList<qint32> &indexes) const
{
    writeFile(QStringLiteral("code"), codeFileRecords(indexes));
}

void FormFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(QDir(m_dir.path()).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(name));
}

QByteArray FormFixture::readFile(const QString &name) const
{
    QFile file(QDir(m_dir.path()).filePath(name));
    // The marker keeps a file that cannot be opened apart from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void FormFixture::connectWindow()
{
    // Both answers must be queued before the trigger: an input box without one answers Cancel, and
    // an attempt without one stays under way. The empty text makes the attempt succeed.
    dialogs.inputs.push_back(QStringLiteral("127.0.0.1:1201"));
    link.attemptResults.push_back(QString());
    ui(*m_form).FileConnectItem->trigger();
    if (!link.clientConnected)
        qWarning("the window did not connect");
}

bool FormFixture::load()
{
    QAction *load = ui(form()).Load1;
    load->trigger();
    // An enabled item is taken as the end of the load; one still disabled after kTimeout gives
    // false.
    return QTest::qWaitFor([load] { return load->isEnabled(); }, kTimeout);
}

void FormFixture::setCodeLine(const QString &text)
{
    ui(*m_form).Edit1->setText(text);
}

void FormFixture::clickToevoegen()
{
    QTest::mouseClick(ui(*m_form).Button1, Qt::LeftButton);
}

QString FormFixture::hiddenCode() const
{
    return QString::fromLatin1(decodeCodeFile(readFile(QStringLiteral("code"))));
}

void FormFixture::addTry(const QString &line)
{
    setCodeLine(line);
    clickToevoegen();
}

QByteArray FormFixture::takeTip()
{
    const CodeLine *codeLine = ui(*m_form).Edit1;
    const QString before = codeLine->text();
    QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
    // Only a changed text of five characters counts, so a tip equal to the line already there ends
    // in the timeout and an empty result.
    if (!QTest::qWaitFor([&] { return codeLine->text() != before && codeLine->text().size() == 5; }, kTimeout))
        return {};
    return codeLine->text().toLatin1();
}

void FormFixture::rightClick(QWidget *widget)
{
    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(5, 5));
}

void FormFixture::leftClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

void FormFixture::doubleClick(QWidget *widget, Qt::MouseButton button)
{
    const QPoint at(5, 5);
    QTest::mouseClick(widget, button, {}, at);
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

bool FormFixture::passFocusThroughAModalBox()
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, "Kodarix", "tekst", QMessageBox::Ok, m_form.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    box->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, kTimeout))
        return false;
    // Closing also deletes the box, so its pointer must not be used from here on.
    box->close();
    m_form->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == m_form.get(); }, kTimeout);
}
