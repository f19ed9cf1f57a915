#pragma once

#include <QLocale>
#include <QString>

// The installed read-me for a program in programDirectory, in the language of the locale
// (the interface's, which is the default locale): beside an installed game
// (bin/../share/doc/kodarix), else in the source tree when the game runs from its build
// folder (build/../data). The Dutch read-me is readme.txt, another language's is
// readme.LANGUAGE.txt ("readme.en.txt"); a language without its own gets the Dutch one.
// Empty when there is none.
QString installedReadme(const QString &programDirectory, const QLocale &locale = QLocale());
