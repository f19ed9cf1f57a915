#include "fakes.h"

#include <QDialog>
#include <QLabel>

void FakeDialogs::message(const QString &text)
{
    messages << text;
    m_log.add(QStringLiteral("message: ") + text);
    if (whileMessageShown)
        whileMessageShown(text);
}

Dialogs::Answer FakeDialogs::question(const QString &text, QPoint topLeft)
{
    questions.append({text, topLeft});
    m_log.add(QStringLiteral("question: ") + text);
    if (answers.empty()) {
        m_log.add(QStringLiteral("unexpected question"));
        return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> FakeDialogs::inputText(const QString &caption, const QString &prompt,
                                              const QString &value, int maxLength)
{
    inputRequests.append({caption, prompt, value, maxLength});
    m_log.add(QStringLiteral("input: ") + caption);
    if (inputs.empty()) {
        m_log.add(QStringLiteral("unexpected input"));
        return std::nullopt;
    }
    const bool ok = inputs.front().has_value();
    const QString text = inputs.front().value_or(QString());
    inputs.pop_front();
    if (!ok)
        return std::nullopt;
    return text;
}

void FakeDialogs::execDialog(QDialog &dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->objectName() + QLatin1Char('=') + label->text();
    dialogs << texts;
    dialogObjects << &dialog;
    m_log.add(QStringLiteral("dialog: ") + dialog.windowTitle());
}

void FakeSound::play(Clip clip, Mode mode)
{
    m_log.add(QStringLiteral("play %1 %2")
                  .arg(QLatin1String(clipName(clip)),
                       mode == Mode::Sync ? QStringLiteral("sync") : QStringLiteral("async")));
    if (onPlay)
        onPlay(clip, mode);
}

void FakeSound::beep()
{
    ++beeps;
    m_log.add(QStringLiteral("beep"));
}
