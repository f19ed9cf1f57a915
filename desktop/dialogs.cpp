/*
 * Runs a nested event loop that the completion or a timer ends, and only then falls back to the
 * box.
 */
#include "desktop/dialogs.h"

#include <QEventLoop>
#include <QTimer>

bool Dialogs::waitQuietlyThenBox(const QString &text, const QString &button, Completion &completion, int quietMs)
{
    // A completion already done emits finished no more, so the loop would last the full quietMs.
    if (!completion.isDone()) {
        QEventLoop loop;
        QTimer::singleShot(quietMs, &loop, &QEventLoop::quit);
        QObject::connect(&completion, &Completion::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return completion.isDone() || waitBox(text, button, completion);
}
