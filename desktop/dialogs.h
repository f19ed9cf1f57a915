#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QDialog;

// Something under way that a box can wait for.
class Completion : public QObject
{
    Q_OBJECT

public:
    bool isDone() const { return m_done; }
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        emit finished();
    }

signals:
    void finished();

private:
    bool m_done = false;
};

// Every modal box the program shows goes through this, so tests can script the answers.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A box of ours is on screen, and the window behind it waits for it to close.
    bool isShowingBox() const { return m_boxesOnScreen > 0; }
    // Called as the first box comes on screen and as the last one goes.
    void setBoxesChanged(std::function<void()> changed) { m_boxesChanged = std::move(changed); }
    // Called, on the box's thread, each time the last box on screen has closed: what
    // waited for the boxes may go on.
    void setWhenClosed(std::function<void()> whenClosed) { m_whenClosed = std::move(whenClosed); }

    // A plain modal message with an OK button.
    virtual void message(const QString &text) = 0;
    // A Yes/No/Cancel confirmation whose top-left corner stands at topLeft; Yes is the
    // default button, Esc and the box's close button answer Cancel.
    virtual Answer question(const QString &text, QPoint topLeft) = 0;
    // A Yes/No question; true for Yes. Esc and the close button answer No.
    virtual bool yesNo(const QString &text) = 0;
    // A one-line input box; nothing on Cancel.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &value, int maxLength) = 0;
    // A modal box with the text and one button, open until the completion finishes or
    // the player presses the button. True when the completion finished first.
    virtual bool waitBox(const QString &text, const QString &button, Completion &completion) = 0;
    // Shows a dialog of the program modally and returns when it is closed.
    virtual void execDialog(QDialog &dialog) = 0;

    // Waits for something that mostly ends at once: first for quietMs without a box and
    // without taking input, then, while it is still under way, with waitBox. True when
    // the completion finished first.
    bool waitQuietlyThenBox(const QString &text, const QString &button, Completion &completion, int quietMs);

protected:
    // Held by an implementation for as long as its box is on screen.
    class BoxOnScreen
    {
    public:
        explicit BoxOnScreen(Dialogs &dialogs) : m_dialogs(dialogs)
        {
            if (++m_dialogs.m_boxesOnScreen == 1 && m_dialogs.m_boxesChanged)
                m_dialogs.m_boxesChanged();
        }
        ~BoxOnScreen()
        {
            if (--m_dialogs.m_boxesOnScreen != 0)
                return;
            if (m_dialogs.m_boxesChanged)
                m_dialogs.m_boxesChanged();
            if (m_dialogs.m_whenClosed)
                m_dialogs.m_whenClosed();
        }
        BoxOnScreen(const BoxOnScreen &) = delete;
        BoxOnScreen &operator=(const BoxOnScreen &) = delete;

    private:
        Dialogs &m_dialogs;
    };

private:
    int m_boxesOnScreen = 0;
    std::function<void()> m_boxesChanged;
    std::function<void()> m_whenClosed;
};
