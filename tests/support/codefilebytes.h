#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtEndian>

// The bytes of a "code" file, made by hand so that tests can also make the files the
// programs never write: one little-endian 32-bit colour index a position.
inline QByteArray codeFileRecords(const QList<qint32> &indexes)
{
    QByteArray bytes;
    for (qint32 index : indexes) {
        char record[4];
        qToLittleEndian(index, record);
        bytes.append(record, 4);
    }
    return bytes;
}

// Writes those bytes to path; false when it cannot.
inline bool writeCodeFile(const QString &path, const QList<qint32> &indexes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(codeFileRecords(indexes)) == indexes.size() * 4;
}
