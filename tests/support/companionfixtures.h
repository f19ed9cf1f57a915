#pragma once

#include "assistant/assistantwindow.h"
#include "chat/chatwindow.h"
#include "chat/notifications.h"
#include "chat/qtchatlink.h"
#include "fakes.h"
#include "files/workingfiles.h"

#include <QTemporaryDir>

// A desktop without a notification service: every request answers "none shown".
class NoNotifications : public NotificationService
{
public:
    void show(quint32, const QString &, const QString &, std::function<void(quint32)> shown) override { shown(0); }
};

// The assistant's window in a folder of its own, with scripted boxes.
struct AssistantFixture
{
    QTemporaryDir dir;
    const WorkingFiles files{dir.path()};
    EventLog log;
    FakeDialogs dialogs{log};
    AssistantWindow window{dialogs, files, [] { return std::optional<Code>(); }};
};

// The chat's window in a folder of its own, with scripted boxes and a link that does not
// listen.
struct ChatFixture
{
    QTemporaryDir dir;
    const WorkingFiles files{dir.path()};
    EventLog log;
    FakeDialogs dialogs{log};
    NoNotifications notifications;
    QtChatLink link{0};
    ChatWindow window{link, dialogs, files, notifications};
};
