#include "net/linebuffer.h"

void LineBuffer::append(const char *data, qsizetype size)
{
    // Drop what has been read once it is the larger part, so a long stream of short
    // lines costs no more than its unread rest.
    if (m_start > 0 && m_start * 2 >= m_bytes.size()) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    m_bytes.append(data, size);
}

LineBuffer::Result LineBuffer::next(QByteArray &line)
{
    const qsizetype end = m_bytes.indexOf('\n', m_start);
    if (end < 0) {
        qsizetype pending = m_bytes.size() - m_start;
        if (pending > 0 && m_bytes.back() == '\r')
            --pending; // may yet be the CR of a CR LF
        return pending > m_maxLine ? Result::TooLong : Result::NeedMore;
    }
    qsizetype length = end - m_start;
    if (length > 0 && m_bytes.at(end - 1) == '\r')
        --length;
    if (length > m_maxLine)
        return Result::TooLong;
    line = m_bytes.mid(m_start, length);
    m_start = end + 1;
    if (m_start == m_bytes.size()) {
        m_bytes.clear();
        m_start = 0;
    }
    return Result::Line;
}
