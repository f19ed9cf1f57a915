// The window's events: the cells' clicks, the keys of the code line, activation, and
// closing, which waits for a box on screen.
#include "desktop/dialogs.h"
#include "peer/peerlink.h"
#include "window/cells.h"
#include "window/tform19.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The events of a cell the window answers: the many others a cell gets, made and shown,
// pass without a look at which cell it is.
bool isCellEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu;
}

} // namespace

bool TForm19::eventFilter(QObject *watched, QEvent *event)
{
    bool consumed = false;
    if (watched == m_board) {
        switch (event->type()) {
        case QEvent::Paint:
            if (!std::exchange(m_painted, true))
                emit firstPainted();
            break;
        case QEvent::MouseButtonPress:
            command([this, button = static_cast<QMouseEvent *>(event)->button()] { Edit3MouseDown(button); });
            break;
        case QEvent::ContextMenu:
            consumed = true;
            break;
        default:
            break;
        }
    } else if (watched == Edit1) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                command([this] { Button1Click(); });
                consumed = true;
            }
        }
    } else if (watched == Edit2) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter) {
                command([this] { Button1Click(); });
            } else if (!text.isEmpty()) {
                const QChar c = text.front();
                const bool passes = key->key() == Qt::Key_Backspace || (c >= u'0' && c <= u'9');
                consumed = !passes;
            }
        }
    } else if (isCellEvent(event->type())) {
        if (const QVariant number = watched->property("cellNumber"); number.isValid())
            consumed = cellEvent(number.toInt(), event);
    }
    return consumed || QMainWindow::eventFilter(watched, event);
}

// Mouse events of the 96 cells. A click is a left press and release on the cell; the
// release that ends a double-click makes no further click.
bool TForm19::cellEvent(int number, QEvent *event)
{
    const bool guess = number <= guessCellNumber(kRows, kColumns);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_skipRelease = false;
        command([this, button = mouse->button()] { Edit3MouseDown(button); });
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double-click has come as a press already; only the
        // guess cells' click handler also takes the double-click itself.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_skipRelease = true;
            if (guess)
                command([this, number] { Edit3Click(cellTag(number)); });
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_skipRelease) {
            m_skipRelease = false;
            return false;
        }
        if (!m_cells[number]->rect().contains(mouse->position().toPoint()))
            return false;
        if (guess)
            command([this, number] { Edit3Click(cellTag(number)); });
        else
            command([this, number] { scoreCellClick(number); });
        return false;
    }
    case QEvent::ContextMenu:
        return true; // the right button belongs to "Toevoegen"
    default:
        return false;
    }
}

void TForm19::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimised, the game alone stands still.
    if (event->type() == QEvent::WindowStateChange)
        followClock();
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        // Only the first activation resets the board: a modal box also deactivates and
        // reactivates the window, and must not clear it.
        if (!m_activated) {
            m_activated = true;
            command([this] { FormActivate(); });
        }
    } else {
        // Which window took the focus is known only once the change is complete.
        QTimer::singleShot(0, this, [this] { checkDeactivation(); });
    }
}

void TForm19::checkDeactivation()
{
    // Only a move to another, non-modal window of the program counts: not a modal box
    // or dialog, and not a switch to another application.
    QWidget *active = QApplication::activeWindow();
    if (!active || active == this || active->isModal() || QApplication::activeModalWidget())
        return;
    command([this] { FormDeactivate(); });
}

bool TForm19::isBoxOnScreen() const
{
    return m_services.dialogs.isShowingBox() || QApplication::activeModalWidget() != nullptr;
}

void TForm19::requestClose()
{
    m_closePending = true;
    if (m_attempt) {
        // The attempt ends first; the close follows once its command has returned.
        m_services.link.abortConnect();
        m_attempt->finish();
        return;
    }
    closeIfRequested();
}

void TForm19::closeIfRequested()
{
    // A step's effects run to their end first: its box, its count. A clip that waits
    // holds the game, not a close.
    if (!m_closePending || m_attempt || isBoxOnScreen() || m_queue.isApplying())
        return;
    m_closePending = false;
    close();
}

void TForm19::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (m_attempt || isBoxOnScreen()) {
        requestClose();
        return;
    }
    bool canClose = false;
    runGuarded(m_services.dialogs, [&] { canClose = FormCloseQuery(); });
    // The question answered every close request made while it was up.
    m_closePending = false;
    emit closeQuestionAnswered();
    if (!canClose)
        return; // what came meanwhile goes on once the question has closed
    event->accept();
    // Nothing the peer sends is applied any more: a flood cannot hold the program open.
    m_match.peer().stop();
    m_services.link.abortConnect();
    m_services.link.disconnectClient();
    m_services.link.stopListening();
}
