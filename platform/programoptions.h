#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <functional>
#include <optional>

// A program's options, read the same way in each of our programs, with Qt's parser (so
// that none is lost to the options QApplication takes): "-h" or "--help" prints the
// usage; an unknown option, a missing value, a wrong port or a stray argument prints the
// reason and the usage, with status 2.
class ProgramOptions
{
public:
    // The command line as main() is given it.
    static QStringList arguments(int argc, char **argv);

    // usage: the help text for the program's name as it was started.
    ProgramOptions(const QStringList &arguments, const std::function<QString(const QString &program)> &usage);

    void add(const QCommandLineOption &option) { m_parser.addOption(option); }
    // Reads the options; false when the program is not to run but to print output and
    // end with exitCode.
    bool parse();
    // A port given with the option, 1 to 65535: nothing when the option is not given, and
    // false (the reason and the usage for output) when its value is not a port.
    bool readPort(const QCommandLineOption &option, std::optional<quint16> &port);
    // Ends reading with a reason of the program's own, as for a wrong option.
    bool fail(const QString &reason);

    bool isSet(const QCommandLineOption &option) const { return m_parser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return m_parser.value(option); }

    // What to print once parse() or readPort() said false, and the status to end with.
    const QString &output() const { return m_output; }
    int exitCode() const { return m_exitCode; }
    // Prints the output to standard output, or to standard error for a failure, and
    // gives the status.
    int print() const;

private:
    QStringList m_arguments;
    QString m_program;
    QString m_usage;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QString m_output;
    int m_exitCode = 0;
};
