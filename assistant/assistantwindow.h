#pragma once

#include "assistant/hint.h"
#include "solver/backgroundsolver.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Dialogs;
class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class WorkingFiles;

// The Kodarix Assistent: makes the "code" file and suggests the code breaker's next try
// from the saved game of its working directory.
class AssistantWindow : public QWidget
{
    Q_OBJECT

public:
    using ChooseCode = std::function<std::optional<Code>()>;
    // Works out the hint for a saved game within the codes of a level, on the solver's
    // thread.
    using HintMaker = std::function<Hint(const SavedGame &, const Solver &, const Level &)>;

    AssistantWindow(Dialogs &dialogs, const WorkingFiles &files, ChooseCode chooser,
                    HintMaker hintMaker = hintFor, QWidget *parent = nullptr);
    ~AssistantWindow() override;

    void newCode();
    void chooseCode();
    void copyHint();
    // Reads the saved game again and works out its hint, both on the solver's thread. A
    // refresh asked for meanwhile is worked out once the one under way ends, whose stale
    // hint is never shown.
    void refresh();

private:
    void writeCode(const Code &code);
    // The code in the "code" file; nothing, with the reason, when there is none.
    std::optional<Code> codeOnDisk(QString *problem) const;
    void showCode();
    void showHint(const Hint &hint);
    void watchFiles();

    Dialogs &m_dialogs;
    const WorkingFiles &m_files;
    ChooseCode m_chooseCode;
    HintMaker m_hintMaker;
    QTimer m_refreshSoon;
    QFileSystemWatcher *m_watcher = nullptr;
    std::optional<Code> m_hint;
    // The code this window wrote last, while it is still in the file.
    std::optional<Code> m_written;

    QPushButton *m_newCode = nullptr;
    QPushButton *m_chooseCodeButton = nullptr;
    QCheckBox *m_showCode = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_rows = nullptr;
    QLabel *m_fitting = nullptr;
    QLabel *m_next = nullptr;
    QPushButton *m_copy = nullptr;
    // Last, so that it ends its work before anything that work uses goes.
    BackgroundSolver m_solver;
};
