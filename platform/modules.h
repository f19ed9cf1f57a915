#pragma once

#include <QString>

// The entry point of one of the program's modules, loaded with every symbol resolved at
// once. Nothing when it cannot be loaded, and error says why.
QFunctionPointer moduleEntry(const QString &path, const char *entry, QString *error);
