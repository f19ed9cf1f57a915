#pragma once

#include <QByteArray>

// Where the first CR or LF of a text (bytes or characters) stands; -1 when it has none.
// What goes out as one line ends there.
template <typename Text>
qsizetype firstLineBreak(const Text &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            return i;
    return -1;
}

// Received bytes cut into lines: a line ends at LF, and one CR directly before the LF is
// removed with it; every other byte stays as it came. It holds no more than one line's
// worth of unread bytes beyond what was appended last. The peer link and the chat each
// read with their own limit.
class LineBuffer
{
public:
    // The longest line of the game's peer link, without its line end.
    static constexpr qsizetype kMaxLine = 16384;

    enum class Result {
        Line,     // a whole line, without its line end
        NeedMore, // the next line is not complete yet
        TooLong   // the next line is, or can only become, longer than the limit
    };

    explicit LineBuffer(qsizetype maxLine = kMaxLine) : m_maxLine(maxLine) {}

    void append(const char *data, qsizetype size);
    void append(const QByteArray &data) { append(data.constData(), data.size()); }

    Result next(QByteArray &line);

    qsizetype maxLine() const { return m_maxLine; }
    // The bytes not taken as lines yet.
    qsizetype buffered() const { return m_bytes.size() - m_start; }
    bool isEmpty() const { return buffered() == 0; }

private:
    qsizetype m_maxLine;
    QByteArray m_bytes;
    qsizetype m_start = 0;
};
