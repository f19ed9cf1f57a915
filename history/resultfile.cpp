/*
 * Keeps the game results in one small file that several copies of the program may use at once. A
 * change takes the lock, loads, applies the change and saves before the lock is released, so
 * another copy's count is not overwritten in between. Reading takes the same lock, because loading
 * can rename a damaged file. Trouble comes back as a sentence for the player, and once() lets each
 * distinct sentence through a single time per object.
 */
#include "history/resultfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <functional>

namespace {

QString lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

} // namespace

ResultFile::ResultFile(const QString &path) : m_path(path) {}

QString ResultFile::once(const QString &problem) const
{
    if (problem.isEmpty() || m_told.contains(problem))
        return {};
    m_told << problem;
    return problem;
}

Results ResultFile::load(QString *problem) const
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return {};
    if (!info.isFile()) {
        *problem =
            QCoreApplication::translate("Statistics", "De statistieken konden niet worden gelezen: %1 is geen bestand.")
                .arg(QDir::toNativeSeparators(m_path));
        return {};
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QCoreApplication::translate("Statistics", "De statistieken konden niet worden gelezen: %1")
                       .arg(file.errorString());
        return {};
    }
    const std::optional<Results> results = Results::decode(file.read(4096));
    file.close();
    if (results)
        return *results;
    const QString aside = m_path + QStringLiteral(".beschadigd");
    // QFile::rename() does not overwrite, so an older set-aside file has to go first; just the
    // latest damaged one is kept.
    QFile::remove(aside);
    if (QFile::rename(m_path, aside))
        *problem =
            QCoreApplication::translate("Statistics", "De statistieken waren beschadigd en tellen opnieuw vanaf nul. "
                                                      "Het oude bestand is bewaard als %1.")
                .arg(QDir::toNativeSeparators(aside));
    else
        *problem =
            QCoreApplication::translate("Statistics", "De statistieken waren beschadigd en tellen opnieuw vanaf nul.");
    return {};
}

QString ResultFile::save(const Results &results) const
{
    // QSaveFile writes to a temporary file and replaces the old one in commit(), so a failed write
    // leaves the earlier results in place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(results.encode()) < 0 || !file.commit())
        return QCoreApplication::translate("Statistics", "De statistieken konden niet worden bewaard: %1")
            .arg(file.errorString());
    return {};
}

QString ResultFile::change(const std::function<void(Results &)> &apply)
{
    // The lock file lies in the same folder, so the folder must exist before the lock can be
    // taken.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile lock(lockPath(m_path));
    if (!lock.tryLock(kLockWaitMs))
        return once(QCoreApplication::translate(
            "Statistics", "De statistieken konden niet worden bijgewerkt: een ander exemplaar van het "
                          "spel houdt ze vast."));
    QString problem;
    Results results = load(&problem);
    apply(results);
    const QString saved = save(results);
    // When loading and saving both report trouble, the load's sentence is the one told.
    return once(problem.isEmpty() ? saved : problem);
}

QString ResultFile::add(GameResult result, int tries, bool tip)
{
    return change([&](Results &results) { results.add(result, tries, tip); });
}

QString ResultFile::clear()
{
    return change([](Results &results) { results = {}; });
}

Results ResultFile::read(QString *problem) const
{
    // No file yet means zero results, and no lock is needed for that.
    if (!QFile::exists(m_path))
        return {};
    QLockFile lock(lockPath(m_path));
    if (!lock.tryLock(kLockWaitMs)) {
        *problem = once(QCoreApplication::translate(
            "Statistics", "De statistieken konden niet worden gelezen: een ander exemplaar van het "
                          "spel houdt ze vast."));
        return {};
    }
    QString found;
    const Results results = load(&found);
    *problem = once(found);
    return results;
}
