/*
 * Turns a level into its translated name and seconds into clock text, keeping no state between
 * calls.
 */
#include "window/alonetexts.h"

#include <QCoreApplication>

QString levelName(const Level &level)
{
    // A level without an index gets the same name as index 0, from the return below the switch.
    switch (levelIndex(level).value_or(0)) {
    case 1:
        return QCoreApplication::translate("Levels", "6 kleuren met herhaling");
    case 2:
        return QCoreApplication::translate("Levels", "6 kleuren zonder herhaling");
    case 3:
        return QCoreApplication::translate("Levels", "8 kleuren zonder herhaling");
    default:
        break;
    }
    return QCoreApplication::translate("Levels", "8 kleuren met herhaling");
}

QString playTime(int seconds)
{
    const QLatin1Char zero('0');
    const int hours = seconds / 3600;
    // Minutes wrap and are padded only behind an hour: 3605 seconds give 1:00:05, 65 give 1:05.
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(seconds / 60 % 60, 2, 10, zero).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
}
