#pragma once

#include <QByteArray>

#include <optional>

// Received bytes cut into lines: a line ends at LF, and one CR directly before the LF is
// removed with it; every other byte stays as it came.
class LineBuffer
{
public:
    static constexpr qsizetype kMaxLine = 16384;

    void append(const char *data, qsizetype size);
    void append(const QByteArray &data) { append(data.constData(), data.size()); }

    // The next complete line, or nothing while it is still incomplete. Throws GameError
    // when the line is, or can only become, longer than kMaxLine bytes.
    std::optional<QByteArray> takeLine();

    bool isEmpty() const { return m_start == m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_start = 0;
};
