/*
 * Words the time limit in seconds: 10000 gives "10", and 2500 gives 2.5 with the locale's decimal
 * sign.
 */
#include "net/linkdefaults.h"

#include <QCoreApplication>
#include <QLocale>

QString LinkDefaults::connectLimitText(int limitMs)
{
    return QCoreApplication::translate("PeerLink", "Geen verbinding binnen %1 seconden.")
        .arg(QLocale().toString(limitMs / 1000.0));
}
