#pragma once

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

// One ordered record of what the player saw and heard, shared by the fakes.
struct EventLog
{
    QStringList events;
    void add(const QString &event) { events << event; }
    QStringList takeAll()
    {
        QStringList all = events;
        events.clear();
        return all;
    }
};

// Dialogs answered from queues; every shown text is recorded. A box that no answer was
// queued for answers Cancel and is recorded as unexpected.
class FakeDialogs : public Dialogs
{
public:
    explicit FakeDialogs(EventLog &log) : m_log(log) {}

    void message(const QString &text) override;
    Answer question(const QString &text, QPoint topLeft) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &value, int maxLength) override;
    void execDialog(QDialog &dialog) override;

    QStringList messages;
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> inputs;

    struct Question
    {
        QString text;
        QPoint topLeft;
    };
    QList<Question> questions;

    struct Input
    {
        QString caption, prompt, value;
        int maxLength = 0;
    };
    QList<Input> inputRequests;

    // Title and every label text of each dialog shown, and the dialog objects' identity.
    QList<QStringList> dialogs;
    QList<const QDialog *> dialogObjects;

    // Runs while a message is "on screen", e.g. a nested event loop.
    std::function<void(const QString &)> whileMessageShown;

private:
    EventLog &m_log;
};

// Records which clip was played in which mode, and every beep.
class FakeSound : public Sound
{
public:
    explicit FakeSound(EventLog &log) : m_log(log) {}
    void play(Clip clip, Mode mode) override;
    void beep() override;
    int beeps = 0;
    // Runs as a clip starts.
    std::function<void(Clip, Mode)> onPlay;

private:
    EventLog &m_log;
};

class FakeDesktop : public Desktop
{
public:
    void open(const QString &fileName) override { opened << fileName; }
    QStringList opened;
};
