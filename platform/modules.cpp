#include "platform/modules.h"

#include <QLibrary>

QFunctionPointer moduleEntry(const QString &path, const char *entry, QString *error)
{
    // The module is never unloaded: what it made lives as long as the program.
    QLibrary module(path);
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QFunctionPointer found = module.resolve(entry);
    if (!found)
        *error = module.errorString();
    return found;
}
