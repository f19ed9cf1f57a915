#pragma once

#include "desktop/desktop.h"

#include <QObject>
#include <QString>

// Desktop on the freedesktop opener, xdg-open: the file goes to it as a file URL argument,
// never through a shell, and its exit status says whether a program took the file.
class QtDesktop : public QObject, public Desktop
{
public:
    // Files are taken relative to directory.
    explicit QtDesktop(QString directory) : m_directory(std::move(directory)) {}
    // An opener still running is left to its work; only its report is dropped.
    ~QtDesktop() override;

    void open(const QString &fileName, QObject *context, Failed failed) override;
    void startCompanion(const QString &programName, const QStringList &arguments, const QString &workingDirectory,
                        QObject *context, Failed failed) override;

private:
    // Starts the companion; failed runs when it cannot, or when it ends at once.
    void start(const QString &programName, const QStringList &arguments, const QString &workingDirectory,
               QObject *context, const Failed &failed);

    QString m_directory;
};
