#include "platform/qtdesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void QtDesktop::open(const QString &fileName)
{
    const QFileInfo file(QDir(m_directory), fileName);
    // A missing file is no error of ours: without this check some desktops would show
    // their own complaint.
    if (!file.exists())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
