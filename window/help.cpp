// The help menu: the about box, the read-me file and the companion programs.
#include "desktop/desktop.h"
#include "desktop/dialogs.h"
#include "files/workingfiles.h"
#include "help/aboutbox.h"
#include "help/readme.h"
#include "help/readmewindow.h"
#include "rules/gameerror.h"
#include "window/tform19.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

void TForm19::About1Click()
{
    // A fresh box each time, gone once it is closed.
    TAboutBox box;
    m_services.dialogs.execDialog(box);
}

void TForm19::Help2Click()
{
    const QString installed = installedReadme(QCoreApplication::applicationDirPath());
    // A read-me in the working directory comes first, as it always did, when it is what
    // it says: plain text in a file of its own. Anything else of that name is not opened
    // (the desktop would type it by its content or its link's target): the game shows
    // the installed read-me itself.
    const QString local = QStringLiteral("readme.txt");
    if (m_services.files.exists(local) || QFileInfo(m_services.files.path(local)).isSymLink()) {
        if (isPlainTextFile(local))
            openReadme(local, m_services.files.path(local));
        else if (!installed.isEmpty())
            showReadme(installed);
        return;
    }
    if (!installed.isEmpty())
        openReadme(installed, installed);
}

void TForm19::openReadme(const QString &name, const QString &path)
{
    // Where no program opens it, the game shows it itself.
    m_services.desktop.open(name, this, [this, path](const QString &why) {
        qWarning("kodarix: %s", qPrintable(why));
        showReadme(path);
    });
}

void TForm19::showReadme(const QString &path)
{
    auto *window = new ReadmeWindow(path, this);
    window->show();
}

bool TForm19::isPlainTextFile(const QString &name) const
{
    if (QFileInfo(m_services.files.path(name)).isSymLink())
        return false;
    // A regular file of a bounded size, or none.
    const std::optional<QByteArray> read = m_services.files.readIfReadable(name);
    if (!read)
        return false;
    const QByteArray &text = *read;
    // Text: no control characters but tabs, line ends and form feeds; any other byte is
    // a character of some encoding.
    return std::all_of(text.cbegin(), text.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    });
}

void TForm19::Openchatexe1Click()
{
    // Our own program from where the game is installed; a "chat.exe" of the working
    // directory is never opened. Each copy of the game has a chat of its own, on the port
    // that follows the game's.
    startCompanion(QStringLiteral("kodarix-chat"), {QStringLiteral("--port"), QString::number(m_chatPort)},
                   QStringLiteral("Kodarix Chat"));
}

void TForm19::OpenKodarixAssistant1Click()
{
    startCompanion(QStringLiteral("kodarix-assistant"), {}, QStringLiteral("Kodarix Assistent"));
}

void TForm19::startCompanion(const QString &program, const QStringList &arguments, const QString &title)
{
    m_services.desktop.startCompanion(program, arguments, m_services.files.directory(), this,
                                      [this, title](const QString &error) {
                                          command([this, text = tr("%1 kan niet starten: %2").arg(title, error)] {
                                              m_services.dialogs.message(text);
                                          });
                                      });
}
