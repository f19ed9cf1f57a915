/*
 * Words the connect limit in seconds, its decimals following the locale.
 */
#include "rules/linkdefaults.h"

#include <QLocale>

QString LinkDefaults::connectLimitText(int limitMs)
{
    return QStringLiteral("Geen verbinding binnen %1 seconden.").arg(QLocale().toString(limitMs / 1000.0));
}
