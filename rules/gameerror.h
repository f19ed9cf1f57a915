#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

// An error that carries the text the player sees.
class GameError : public std::exception
{
public:
    explicit GameError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A failed file or device operation, with the platform's message.
class IoError : public GameError
{
public:
    using GameError::GameError;
};
