#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QStringList>

#include <optional>

// One option of a program, declared once: its names, the name of its value (none: a
// switch) and what it does, both Dutch texts marked with QT_TRANSLATE_NOOP("Options", ...)
// and translated when the help is printed. "%1" in the description is filled with fill.
struct OptionSpec
{
    QStringList names;
    const char *description = nullptr;
    const char *valueName = nullptr;
    QString fill = {};
};

// "--port N", the port a program listens on, with its default.
OptionSpec portOption(quint16 defaultPort);

// Prints a program's output instead of running it: to standard output, or to standard
// error for a failure (a status other than 0). Gives the status.
int printOutput(const QString &output, int exitCode);

// A program's options, read the same way in each of our programs, with Qt's parser (so
// that none is lost to the options QApplication takes). "-h" or "--help" prints the help
// that Qt's parser makes of the options, in the interface's language; "-v" or "--version"
// prints the name and version. An unknown option, a missing value, a wrong port or a
// stray argument prints the reason and the help, with status 2.
class ProgramOptions
{
public:
    // The command line as main() is given it.
    static QStringList arguments(int argc, char **argv);

    // name: the program's name for people ("Kodarix Chat"); description: what it does,
    // marked as the options' texts are.
    ProgramOptions(const QStringList &arguments, const QString &name, const char *description,
                   const QList<OptionSpec> &options);

    // Reads the options; false when the program is not to run but to print output and
    // end with exitCode.
    bool parse();
    // A port given with the option, 1 to 65535: nothing when the option is not given, and
    // false (the reason and the help for output) when its value is not a port.
    bool readPort(const QString &option, std::optional<quint16> &port);
    // Ends reading with a reason of the program's own, as for a wrong option.
    bool fail(const QString &reason);

    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QString value(const QString &option) const { return m_parser.value(option); }

    // What to print once parse() or readPort() said false, and the status to end with.
    const QString &output() const { return m_output; }
    int exitCode() const { return m_exitCode; }
    // Prints the output to standard output, or to standard error for a failure, and
    // gives the status.
    int print() const;

private:
    // The help, as Qt's parser makes it of the options in the interface's language.
    QString help() const;

    QStringList m_arguments;
    QString m_program;
    QString m_name;
    const char *m_description;
    QList<OptionSpec> m_options;
    QCommandLineParser m_parser;
    QString m_output;
    int m_exitCode = 0;
};
