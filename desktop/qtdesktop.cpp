#include "desktop/qtdesktop.h"

#include "desktop/companions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <memory>

#include <signal.h>

namespace {

// How long a companion that ends at once may take to do so: one that runs this long
// started well.
constexpr int kStartedMs = 1500;

// Whether the process runs: one that ended and waits to be reaped (a zombie, where no
// process of the session reaps) does not.
bool runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray line = stat.read(1024);
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace

void QtDesktop::start(const QString &programName, const QStringList &arguments, const QString &workingDirectory,
                      QObject *context, const Failed &failed)
{
    const QFileInfo program(QDir(QCoreApplication::applicationDirPath()), programName);
    if (!program.exists())
        return failed(QCoreApplication::translate("Desktop", "%1 staat niet naast het spel (%2).")
                          .arg(programName, program.absolutePath()));
    if (!program.isFile() || !program.isExecutable())
        return failed(QCoreApplication::translate("Desktop", "%1 staat naast het spel, maar kan niet worden uitgevoerd "
                                                             "(%2).")
                          .arg(programName, program.absoluteFilePath()));
    // What it says as it fails goes to a file of its own, read should it end at once.
    auto errors = std::make_shared<QTemporaryFile>(QDir(QDir::tempPath()).filePath(programName + QStringLiteral("-XXXXXX")));
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    if (errors->open())
        process.setStandardErrorFile(errors->fileName());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return failed(process.errorString());
    const QPointer<QObject> alive(context);
    QTimer::singleShot(kStartedMs, this, [programName, pid, errors, alive, failed] {
        if (!alive || runs(pid))
            return;
        errors->seek(0);
        const QString said = QString::fromLocal8Bit(errors->read(4096)).trimmed().section(u'\n', -1).trimmed();
        failed(said.isEmpty() ? QCoreApplication::translate("Desktop", "%1 stopte meteen, zonder melding.").arg(programName)
                              : QCoreApplication::translate("Desktop", "%1 stopte meteen: %2").arg(programName, said));
    });
}

QtDesktop::~QtDesktop()
{
    for (QProcess *opener : findChildren<QProcess *>()) {
        opener->disconnect();
        // Not killed: the opener may be the program showing the file.
        opener->setParent(nullptr);
    }
}

void QtDesktop::open(const QString &fileName, QObject *context, Failed failed)
{
    const QFileInfo file(QDir(m_directory), fileName);
    // A missing file is no error of ours: without this check some desktops would show
    // their own complaint.
    if (!file.exists())
        return;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return failed(QCoreApplication::translate(
            "Desktop", "Deze computer heeft geen programma om bestanden te openen (xdg-open)."));

    auto *process = new QProcess(this);
    process->setProgram(opener);
    process->setArguments({QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // What it says goes nowhere: nothing of it is shown, and an opener that never stops
    // talking would otherwise be kept in memory whole.
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QObject> alive(context);
    const auto report = [process, alive, failed](const QString &why) {
        process->deleteLater();
        if (alive && !why.isEmpty())
            failed(why);
    };
    connect(process, &QProcess::finished, this, [process, report](int exitCode, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && exitCode == 0
                   ? QString()
                   : QCoreApplication::translate("Desktop", "xdg-open kon het bestand niet openen (%1).")
                         .arg(status == QProcess::NormalExit ? QString::number(exitCode) : process->errorString()));
    });
    connect(process, &QProcess::errorOccurred, this, [process, report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report(process->errorString());
    });
    process->start();
}

void QtDesktop::startCompanion(const QString &programName, const QStringList &arguments,
                               const QString &workingDirectory, QObject *context, Failed failed)
{
    askRunningCompanion(programName, arguments, workingDirectory, context,
                        [this, programName, arguments, workingDirectory, context, failed](bool running) {
                            if (!running)
                                start(programName, arguments, workingDirectory, context, failed);
                        });
}
