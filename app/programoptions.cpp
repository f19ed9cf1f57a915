/*
 * Turns a command line into either a go-ahead for the program or a text to print with an exit
 * status. The constructor fills Qt's parser from the option list; parse() comes first and
 * readPort() after it, and a false from either leaves the text and status in m_output and
 * m_exitCode for print(). The help comes from a second parser filled by the same declare(),
 * because the texts are translated at the moment they are declared and the first parser may be
 * filled before any translation is installed.
 */
#include "app/programoptions.h"

#include "app/application.h"
#include "rules/ports.h"
#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

QString translated(const char *text)
{
    // A switch has a null valueName; the empty string this gives is what tells QCommandLineOption
    // that the option takes no value.
    return text ? QCoreApplication::translate("Options", text) : QString();
}

// Qt's parser's own texts, in Qt's own translations.
QString qtText(const char *text)
{
    static const char *const context = "QCommandLineParser";
    return QCoreApplication::translate(context, text);
}

// Fills a parser with the options, their texts as the translators installed give them.
// Help is Qt's "-h, --help" without its "--help-all": our programs add no options of Qt's
// to tell.
void declare(QCommandLineParser &parser, const QList<OptionSpec> &options)
{
    // By default Qt reads "-port" as the four short options p, o, r and t; this makes it the same
    // as "--port".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        qtText("Displays help on commandline options.")));
    parser.addVersionOption();
    for (const OptionSpec &spec : options) {
        QString description = translated(spec.description);
        // QString::arg() warns about a text without a "%1", so only options with a fill go through
        // it.
        if (!spec.fill.isEmpty())
            description = description.arg(spec.fill);
        parser.addOption(QCommandLineOption(spec.names, description, translated(spec.valueName)));
    }
}

} // namespace

OptionSpec portOption(quint16 defaultPort)
{
    return {{QStringLiteral("port")},
            QT_TRANSLATE_NOOP("Options", "Luister naar de andere speler op TCP-poort N (1 tot 65535, standaard %1)."),
            QT_TRANSLATE_NOOP("Options", "N"),
            QString::number(defaultPort)};
}

int printOutput(const QString &output, int exitCode)
{
    std::fputs(output.toLocal8Bit().constData(), exitCode == 0 ? stdout : stderr);
    return exitCode;
}

ProgramOptions::ProgramOptions(const QStringList &arguments, const QString &name, const char *description,
                               const QList<OptionSpec> &options)
    : m_arguments(arguments)
    , m_program(QFileInfo(arguments.value(0)).fileName())
    , m_name(name)
    , m_description(description)
    , m_options(options)
{
    declare(m_parser, m_options);
}

// Needs no application, unlike QCoreApplication::arguments(). The program's own path stays at
// index 0, since the parser skips the first entry.
QStringList ProgramOptions::arguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool ProgramOptions::parse()
{
    // parse() only reports, where Qt's process() would print and end the program itself. Mistakes
    // are looked for before the help and the version, so "--help" with a stray argument is a
    // failure with status 2.
    if (!m_parser.parse(m_arguments))
        return fail(m_parser.errorText());
    if (!m_parser.positionalArguments().isEmpty())
        return fail(QCoreApplication::translate("Options", "unexpected argument '%1'")
                        .arg(m_parser.positionalArguments().first()));
    if (m_parser.isSet(QStringLiteral("help"))) {
        m_output = help();
        m_exitCode = 0;
        return false;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        m_output = QStringLiteral("%1 %2\n").arg(m_name, QStringLiteral(KODARIX_VERSION));
        m_exitCode = 0;
        return false;
    }
    return true;
}

bool ProgramOptions::readPort(const QString &option, std::optional<quint16> &port)
{
    if (!m_parser.isSet(option))
        return true;
    // Without the option, port keeps what the caller put in it; with a wrong value it is emptied.
    port = portNumber(m_parser.value(option));
    if (port)
        return true;
    return fail(QCoreApplication::translate("Options", "--%1 needs a number from 1 to 65535, not '%2'")
                    .arg(option, m_parser.value(option)));
}

bool ProgramOptions::fail(const QString &reason)
{
    // The three texts are filled in by one arg() call, so a "%1" typed by the user and quoted in
    // the reason is not taken for a place to fill.
    m_output = QStringLiteral("%1: %2\n\n%3").arg(m_program, reason, help());
    m_exitCode = 2;
    return false;
}

QString ProgramOptions::help() const
{
    // Qt's parser names the program after the application's first argument, and the
    // options are read before the application is made: one for the help alone, with the
    // interface's translations.
    QByteArray program = m_program.toLocal8Bit();
    // The application keeps referring to argc and argv, so program, argv and argc are declared
    // before it and outlive it.
    char *argv[] = {program.data(), nullptr};
    int argc = 1;
    std::unique_ptr<QCoreApplication> forTheHelp;
    if (!QCoreApplication::instance()) {
        forTheHelp = std::make_unique<QCoreApplication>(argc, argv);
        // The translators are children of the application just made and go with it when this
        // method returns.
        installTranslations();
    }
    QCommandLineParser parser;
    declare(parser, m_options);
    parser.setApplicationDescription(
        QStringLiteral("%1 %2: %3").arg(m_name, QStringLiteral(KODARIX_VERSION), translated(m_description)));
    QString text = parser.helpText();
    // An application made before (a test's) gives its own name: the first line names ours.
    const QString named = QCoreApplication::arguments().value(0);
    // An application made here already carries m_program as its first argument. Otherwise only the
    // first line is searched, so that the same word in a description stays as it is.
    if (!forTheHelp && !named.isEmpty()) {
        const qsizetype lineEnd = text.indexOf(u'\n');
        if (const qsizetype at = text.left(lineEnd).indexOf(named); at >= 0)
            text.replace(at, named.size(), m_program);
    }
    return text;
}

int ProgramOptions::print() const
{
    return printOutput(m_output, m_exitCode);
}
