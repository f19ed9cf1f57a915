#pragma once

#include "history/results.h"

#include <QStringList>

#include <functional>

// The results in a file of their own, beside the preferences. Each change reads the
// file, changes it and writes it whole, under a lock: copies that end games at the same
// moment lose no count. A file that is damaged is kept aside, and counting starts again
// from zero. Each kind of trouble is told once.
class ResultFile : public ResultStore
{
public:
    // How long a change waits for another copy's.
    static constexpr int kLockWaitMs = 3000;

    explicit ResultFile(const QString &path);

    QString add(GameResult result, int tries, bool tip) override;
    Results read(QString *problem) const override;
    QString clear() override;

private:
    // Under the lock: the results as the file holds them, a damaged file set aside.
    Results load(QString *problem) const;
    QString save(const Results &results) const;
    QString change(const std::function<void(Results &)> &apply);
    // The problem, unless it was told already.
    QString once(const QString &problem) const;

    const QString m_path;
    mutable QStringList m_told;
};
