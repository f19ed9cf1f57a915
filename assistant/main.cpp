// kodarix-assistant: the Kodarix Assistent, or on the command line a new "code" file or
// the next try for the saved game of the working directory.
#include "assistant/assistantwindow.h"
#include "assistant/codechooser.h"
#include "platform/application.h"
#include "platform/preferences.h"
#include "platform/qtdialogs.h"
#include "platform/workingfiles.h"
#include "rules/gameerror.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace {

const char *const kUsage =
    "Usage: %s [--new-code | --hint]\n"
    "Kodarix Assistent %s: makes the \"code\" file for Kodarix and suggests the next try.\n\n"
    "Without an option it opens its window. It works in the current directory.\n\n"
    "Options:\n"
    "  -h, --help    Show this help and exit.\n"
    "  --new-code    Write a random code to \"code\", replacing one that is there.\n"
    "  --hint        Print the suggested next try for the saved game (rewimode.txt and\n"
    "                console.txt) as \"!\" and four colour letters. Exit status 1, with\n"
    "                the reason on standard error, when there is none.\n";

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
        if (!hint.next)
            return failed(hint.reason);
        std::printf("!%s\n", hint.next->constData());
        return 0;
    } catch (const GameError &e) {
        return failed(e.message()); // the files could not be read or written
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption newCode(QStringLiteral("new-code"), QString());
    const QCommandLineOption hint(QStringLiteral("hint"), QString());
    parser.addOptions({help, newCode, hint});
    const QByteArray program = QFile::encodeName(arguments.value(0, QStringLiteral("kodarix-assistant")));
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()
        || (parser.isSet(newCode) && parser.isSet(hint))) {
        const QString error = parser.errorText().isEmpty() ? QStringLiteral("choose one option") : parser.errorText();
        std::fprintf(stderr, "%s: %s\n\n", program.constData(), error.toLocal8Bit().constData());
        std::fprintf(stderr, kUsage, program.constData(), KODARIX_VERSION);
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf(kUsage, program.constData(), KODARIX_VERSION);
        return 0;
    }
    const WorkingFiles files(QDir::currentPath());
    if (parser.isSet(newCode) || parser.isSet(hint))
        return commandLine(parser.isSet(newCode), files);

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
    return QApplication::exec();
}
