#pragma once

#include "fakes.h"
#include "game/gamemodel.h"
#include "files/workingfiles.h"

#include <QTemporaryDir>

// The game model without a window, in a temporary working folder, with scripted dialogs,
// a recording sound and a scripted peer link that share one record.
struct ModelFixture
{
    EventLog log;
    FakeDialogs dialogs{log};
    FakeSound sound{log};
    FakePeerLink link{log};
    QTemporaryDir dir;
    WorkingFiles files{dir.path()};
    FakeResultStore results;
    GameModel model{dialogs, sound, files, link, results};
};
