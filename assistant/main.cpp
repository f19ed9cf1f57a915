// kodarix-assistant: the Kodarix Assistent, or on the command line a new "code" file or
// the next try for the saved game of the working directory.
#include "app/application.h"
#include "app/programoptions.h"
#include "assistant/assistantwindow.h"
#include "desktop/codechooser.h"
#include "desktop/companions.h"
#include "desktop/qtdialogs.h"
#include "files/codefiles.h"
#include "files/preferences.h"
#include "files/workingfiles.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Does one task without a window and gives the exit status: 0 when it is done, 1 with the reason
// on standard error.
int commandLine(bool newCode, const WorkingFiles &files)
{
    const auto failed = [](const QString &reason) {
        std::fprintf(stderr, "%s\n", reason.toLocal8Bit().constData());
        return 1;
    };
    try {
        if (newCode) {
            // Replaces an existing file without asking, unlike the window's writeCode().
            writeCodeFile(files, randomCode(Preferences::level()));
            return 0;
        }
        const SavedGameRead read = readSavedGameFor(files);
        if (!read.game)
            return failed(read.reason);
        // Solved on this thread, as there is no window to hold up; the temporary Solver lives
        // until hintFor() has returned.
        const Hint hint = hintFor(*read.game, Solver(), hintLevel(*read.game, files));
        if (!hint.suggestion.next)
            return failed(hint.suggestion.reason);
        // Only the try goes to standard output, so a script can use it as it is.
        std::printf("!%s\n", hint.suggestion.next->constData());
        return 0;
    } catch (const GameError &e) {
        return failed(e.message()); // the files could not be read or written
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const QString newCode = QStringLiteral("new-code");
    const QString hint = QStringLiteral("hint");
    // The options are read before any application is made, so the help, the version and both
    // command line tasks run without a display.
    ProgramOptions options(
        ProgramOptions::arguments(argc, argv), QStringLiteral("Kodarix Assistent"),
        QT_TRANSLATE_NOOP("Options", "maakt het bestand \"code\" voor Kodarix en stelt de volgende poging voor. "
                                     "Zonder optie opent het zijn venster; het werkt in de huidige map."),
        {{{newCode}, QT_TRANSLATE_NOOP("Options", "Schrijf een willekeurige code naar \"code\", ook als daar al een "
                                                  "staat.")},
         {{hint},
          QT_TRANSLATE_NOOP("Options", "Druk de voorgestelde volgende poging voor het opgeslagen spel "
                                       "(rewimode.txt en console.txt) af als \"!\" en vier kleurletters. "
                                       "Afsluitstatus 1, met de reden op standaardfout, als er geen is.")}});
    if (!options.parse())
        return options.print();
    if (options.isSet(newCode) && options.isSet(hint)) {
        // Leaves the reason, the help and status 2 for print(); its result is always false and not
        // needed here.
        options.fail(QCoreApplication::translate("Options", "choose one option"));
        return options.print();
    }
    // Declared before the window, which keeps a reference to it, and so destroyed after it.
    const WorkingFiles files(QDir::currentPath());
    if (options.isSet(newCode) || options.isSet(hint))
        return commandLine(options.isSet(newCode), files);

    // Made before the first widget, as Qt requires, and destroyed after the last one, since locals
    // go in reverse order.
    const auto app =
        startApplication(argc, argv, QStringLiteral("Kodarix Assistent"), QStringLiteral(KODARIX_ASSISTANT_APP_ID));
    QtDialogs dialogs;
    // The function refers to the window still being constructed. That holds because the
    // constructor only stores it; it runs when the player asks to choose a code.
    AssistantWindow window(dialogs, files, [&]() -> std::optional<Code> {
        // The preference is read at each opening, so a change to it shows the next time.
        CodeChooser chooser(Preferences::colourLetters(), &window);
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.code();
    });
    // The window needs the dialogs for its constructor, so they learn their parent only
    // afterwards.
    dialogs.setParentWindow(&window);
    window.show();
    showOnRequest(&window, QStringLiteral("kodarix-assistant"), {}, files.directory());
    return QApplication::exec();
}
