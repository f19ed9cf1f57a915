// kodarix-assistant: the Kodarix Assistent, or on the command line a new "code" file or
// the next try for the saved game of the working directory.
#include "assistant/assistantwindow.h"
#include "assistant/codechooser.h"
#include "history/newcode.h"
#include "platform/application.h"
#include "platform/companions.h"
#include "platform/preferences.h"
#include "platform/programoptions.h"
#include "platform/qtdialogs.h"
#include "platform/workingfiles.h"
#include "rules/gameerror.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

QString usage(const QString &program)
{
    return QCoreApplication::translate("Options",
                                       "Usage: %1 [--new-code | --hint]\n"
                                       "Kodarix Assistent %2: makes the \"code\" file for Kodarix and suggests the next try.\n\n"
                                       "Without an option it opens its window. It works in the current directory.\n\n"
                                       "Options:\n"
                                       "  -h, --help    Show this help and exit.\n"
                                       "  --new-code    Write a random code to \"code\", replacing one that is there.\n"
                                       "  --hint        Print the suggested next try for the saved game (rewimode.txt and\n"
                                       "                console.txt) as \"!\" and four colour letters. Exit status 1, with\n"
                                       "                the reason on standard error, when there is none.\n")
        .arg(program, QStringLiteral(KODARIX_VERSION));
}

int commandLine(bool newCode, const WorkingFiles &files)
{
    const auto failed = [](const QString &reason) {
        std::fprintf(stderr, "%s\n", reason.toLocal8Bit().constData());
        return 1;
    };
    try {
        if (newCode) {
            writeCodeFile(files, randomCode());
            return 0;
        }
        const SavedGameRead read = readSavedGameFor(files);
        if (!read.game)
            return failed(read.reason);
        const Hint hint = hintFor(*read.game, Solver());
        if (!hint.suggestion.next)
            return failed(hint.suggestion.reason);
        std::printf("!%s\n", hint.suggestion.next->constData());
        return 0;
    } catch (const GameError &e) {
        return failed(e.message()); // the files could not be read or written
    }
}

} // namespace

int main(int argc, char *argv[])
{
    ProgramOptions options(ProgramOptions::arguments(argc, argv), usage);
    const QCommandLineOption newCode(QStringLiteral("new-code"), QString());
    const QCommandLineOption hint(QStringLiteral("hint"), QString());
    options.add(newCode);
    options.add(hint);
    if (!options.parse())
        return options.print();
    if (options.isSet(newCode) && options.isSet(hint)) {
        options.fail(QCoreApplication::translate("Options", "choose one option"));
        return options.print();
    }
    const WorkingFiles files(QDir::currentPath());
    if (options.isSet(newCode) || options.isSet(hint))
        return commandLine(options.isSet(newCode), files);

    const auto app = startApplication(argc, argv, QStringLiteral("Kodarix Assistent"));
    QtDialogs dialogs;
    AssistantWindow window(dialogs, files, [&]() -> std::optional<Code> {
        CodeChooser chooser(Preferences::colourLetters(), &window);
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.code();
    });
    dialogs.setParentWindow(&window);
    window.show();
    showOnRequest(&window, QStringLiteral("kodarix-assistant"), files.directory());
    return QApplication::exec();
}
