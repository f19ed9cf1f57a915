#pragma once

#include <QString>

// The installed read-me for a program in programDirectory: beside an installed game
// (bin/../share/doc/kodarix), else in the source tree when the game runs from its
// build folder (build/../data). Empty when there is none.
QString installedReadme(const QString &programDirectory);
