/*
 * Reads a command line with QCommandLineParser and turns a refusal into an output text and an exit
 * status. A program adds its options, calls parse() and then readPort() where it takes a port;
 * after a false it calls print() and ends with the status.
 */
#include "platform/programoptions.h"

#include "rules/hostaddress.h"

#include <cstdio>

#include <QCoreApplication>

// m_program must stay declared before m_usage: members are initialised in declaration order, and
// usage is called with m_program.
ProgramOptions::ProgramOptions(const QStringList &arguments,
                               const std::function<QString(const QString &program)> &usage)
    : m_arguments(arguments), m_program(arguments.value(0)), m_usage(usage(m_program)),
      m_help({QStringLiteral("h"), QStringLiteral("help")}, QString())
{
    // A word after a single dash is one long option: -help means --help, not -h -e -l -p.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_help);
}

QStringList ProgramOptions::arguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool ProgramOptions::parse()
{
    if (!m_parser.parse(m_arguments))
        return fail(m_parser.errorText());
    if (!m_parser.positionalArguments().isEmpty())
        return fail(QCoreApplication::translate("Options", "unexpected argument '%1'")
                        .arg(m_parser.positionalArguments().first()));
    // Errors are checked first, so --help beside an unknown option still ends with status 2.
    if (m_parser.isSet(m_help)) {
        m_output = m_usage;
        m_exitCode = 0;
        return false;
    }
    return true;
}

bool ProgramOptions::readPort(const QCommandLineOption &option, std::optional<quint16> &port)
{
    if (!m_parser.isSet(option))
        return true;
    port = portNumber(m_parser.value(option));
    if (port)
        return true;
    return fail(QCoreApplication::translate("Options", "--%1 needs a number from 1 to 65535, not '%2'")
                    .arg(option.names().constFirst(), m_parser.value(option)));
}

bool ProgramOptions::fail(const QString &reason)
{
    m_output = QStringLiteral("%1: %2\n\n%3").arg(m_program, reason, m_usage);
    m_exitCode = 2;
    return false;
}

int ProgramOptions::print() const
{
    std::fputs(m_output.toLocal8Bit().constData(), m_exitCode == 0 ? stdout : stderr);
    return m_exitCode;
}
