/*
 * Turns codes into the bytes of the code file and back, and draws new codes at random. Both
 * directions check each colour, so an invalid one ends in an exception and never in a partial
 * result.
 */
#include "rules/codefile.h"

#include "rules/gameerror.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtEndian>

namespace {
constexpr int kRecordSize = 4;
} // namespace

Code decodeCodeFile(const QByteArray &bytes)
{
    if (bytes.size() < kCodeFileSize)
        throw IoError(QCoreApplication::translate("Rules", "Read beyond end of file"));
    Code code;
    for (int k = 0; k < kCodeLength; ++k) {
        // Position k starts at byte 4k, whatever the byte order of the computer.
        const qint32 index = qFromLittleEndian<qint32>(bytes.constData() + k * kRecordSize);
        if (index < 1 || index > kColorCount)
            throw GameError(QCoreApplication::translate("Rules", "Het bestand \"code\" is ongeldig: kleur %1 is %2, "
                                                                 "maar moet 1 tot en met 8 zijn.")
                                .arg(k + 1)
                                .arg(index));
        code.append(colorLetter(index));
    }
    return code;
}

QByteArray encodeCodeFile(const Code &code)
{
    // The length check also keeps code.at(k) below within the code.
    if (code.size() != kCodeLength)
        throw GameError(QCoreApplication::translate("Rules", "Een code heeft vier kleuren."));
    QByteArray bytes(kCodeFileSize, '\0');
    for (int k = 0; k < kCodeLength; ++k) {
        const int index = colorIndex(code.at(k));
        if (index == 0)
            throw GameError(QCoreApplication::translate("Rules", "'%1' is geen kleur.").arg(QLatin1Char(code.at(k))));
        // For example, 'b' has index 3 and is written as the bytes 3, 0, 0, 0.
        qToLittleEndian<qint32>(index, bytes.data() + k * kRecordSize);
    }
    return bytes;
}

Code randomCode(const Level &level)
{
    // The bound itself is never drawn, so the index stays within what codeAt accepts.
    return level.codeAt(int(QRandomGenerator::system()->bounded(level.codeCount())));
}
