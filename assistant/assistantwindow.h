#pragma once

#include "assistant/hint.h"

#include <QThreadPool>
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
    // Works out the hint for a saved game, on the pool's thread.
    using HintMaker = std::function<Hint(const SavedGame &, const Solver &)>;

    AssistantWindow(Dialogs &dialogs, const WorkingFiles &files, ChooseCode chooser,
                    HintMaker hintMaker = hintFor, QWidget *parent = nullptr);
    ~AssistantWindow() override;

    void newCode();
    void chooseCode();
    void copyHint();
    // Reads the saved game again and works out its hint, both on the pool's thread. One
    // calculation at a time: a refresh asked for meanwhile starts a fresh one once it
    // ends, and its stale hint is never shown.
    void refresh();

private:
    void writeCode(const Code &code);
    // The code in the "code" file; nothing, with the reason, when there is none.
    std::optional<Code> codeOnDisk(QString *problem) const;
    void showCode();
    void calculationDone(const Hint &hint);
    void showHint(const Hint &hint);
    void watchFiles();

    Dialogs &m_dialogs;
    const WorkingFiles &m_files;
    ChooseCode m_chooseCode;
    HintMaker m_hintMaker;
    std::shared_ptr<const Solver> m_solver;
    QThreadPool m_pool;
    bool m_calculating = false;
    bool m_refreshAgain = false;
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
};
