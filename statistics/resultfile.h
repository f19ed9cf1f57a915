#pragma once

#include "statistics/results.h"

#include <QThread>

class ResultKeeper;

// The results in a file of their own, beside the preferences, kept by a worker on a
// thread of its own: the window never opens, waits for or reads the file or its lock.
// Each change reads the file, changes it and writes it whole, under a lock, so that
// copies that end games at the same moment lose no count. A lock that is held, or that is
// no file, a folder that cannot be written and a file that cannot be read now (no
// descriptor free, no permission) are waited out: the games counted meanwhile are kept in
// a file of this copy's own in the user's data folder, and stored once the file can take
// them, by this copy or, once it has surely ended, by another (WaitingFiles). Only a file
// that was read and fails its checks is damaged: it is kept aside, and counting starts
// again from zero.
class ResultFile : public ResultStore
{
    Q_OBJECT

public:
    // While storing fails it is tried again soon, and told to the player only when it
    // has failed this long; then it is tried every kRetryMs.
    static constexpr int kSoonMs = 250;
    static constexpr int kTellAfterMs = 3000;
    static constexpr int kRetryMs = 2000;

    // path: the results file; waitingFolder: where games not yet stored wait.
    ResultFile(const QString &path, const QString &waitingFolder);
    // Ends the worker; what it had not stored waits in its file for a later run.
    ~ResultFile() override;

    using ResultStore::add;
    void add(const FinishedGame &game) override;
    void addMatch(MatchResult result) override;
    void read() override;
    void clear() override;

private:
    // The worker, started at its first use or once the program runs, whichever comes first:
    // not at a game's end, when descriptors may be short (a thread's event loop takes one,
    // and GLib ends the program when there is none).
    ResultKeeper *keeper();

    const QString m_path;
    const QString m_waitingFolder;
    QThread m_thread;
    ResultKeeper *m_keeper = nullptr;
};
