#pragma once

#include "files/workingfiles.h"
#include "statistics/results.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Far more than the files of the statistics hold.
inline constexpr qint64 kMaxStatisticsFile = 64 * 1024;

// A file of the statistics read whole, as the working files are: opened without waiting
// and then checked, so that a pipe or a device in its place, even one put there meanwhile,
// holds nothing up.
WorkingFiles::FileRead readWhole(const QString &path);

// A game or a match counted and not yet stored; a game's tries are 1 to kRows.
using WaitingGame = Counted;

// The games that copies of the game counted and could not store yet, each copy's in a file
// of its own in the user's data folder, and their hand-over to the results file. While its
// file exists a copy holds a lock beside it, and the file says where the copy runs and
// since when: another copy takes its games over only once it has surely ended. A hand-over
// first renames the files it takes, with a digest of the new results file in their names,
// and removes them once that file is written: the next copy completes or undoes a hand-over
// that a kill cut short, by the file it finds. Nothing here waits.
//
// The files of the first version ("statistieken-wachtend-", "statistieken-overdracht-",
// games of one level without a clock) are read and handed over by their own names; this
// version writes files of its own names ("statistieken-wachtend2-",
// "statistieken-overdracht2-"), which the first version passes over, so that it never
// takes a file it cannot read for a damaged one.
class WaitingFiles
{
    Q_DECLARE_TR_FUNCTIONS(WaitingFiles)

public:
    explicit WaitingFiles(QString folder);
    // Gives up this copy's lock; its file, when games wait in it, stays for a later copy.
    ~WaitingFiles();
    WaitingFiles(const WaitingFiles &) = delete;
    WaitingFiles &operator=(const WaitingFiles &) = delete;

    // "Kodarix wachtende uitslagen 2", a line that says which copy wrote it, a line a game
    // or a match.
    QByteArray encode(const std::vector<WaitingGame> &games);

    // Writes this copy's file whole, with its lock; what went wrong, else nothing.
    QString keep(const std::vector<WaitingGame> &games);
    // This copy's file, or nothing when it has none.
    QString ownFile() const;
    // Whether files of other copies, or a hand-over cut short, may be waiting.
    bool othersWaiting() const;

    struct Ended
    {
        QString path;
        std::vector<WaitingGame> games;
    };
    // The files of copies that have surely ended, as far as they can be read now. With
    // aside, under the results' lock: a damaged one is kept aside, said in aside, and no
    // game of it counts; the locks those copies left are removed.
    std::vector<Ended> ofEndedCopies(QStringList *aside);

    // Under the results' lock, before anything else: completes each hand-over whose results
    // file was written (store: that file's bytes, or nothing when there is none; keptAside:
    // the bytes of that file as an older version kept it aside, whose figures are to be
    // added) and undoes the others. What went wrong, else nothing.
    QString recover(const QByteArray *store, const QByteArray *keptAside);
    // The first step of a hand-over to a results file of the bytes store: the files are
    // renamed as handed over; those renamed come in moved. What went wrong, else nothing.
    QString begin(const QStringList &files, const QByteArray &store, QStringList *moved);
    // The results file could not be written: the files wait again.
    void undo(const QStringList &moved);
    // The results file was written: the files and the locks of their ended copies go.
    void complete(const QStringList &moved);
    // The results were cleared: this copy's file and those of ended copies go, with every
    // hand-over cut short.
    void clear();

private:
    // The waiting file that a file handed over was.
    QString waitingOf(const QString &handed) const;
    QString ownPath() const;
    void releaseOwnLock();

    const QString m_folder;
    const QString m_ownName;
    int m_lock = -1; // this copy's lock, held while its file exists
};
