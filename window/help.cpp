// The help menu: the about box, the read-me file and the companion programs.
#include "help/aboutbox.h"
#include "help/readme.h"
#include "help/readmewindow.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/workingfiles.h"
#include "window/tform19.h"

#include <QCoreApplication>

void TForm19::About1Click()
{
    // A fresh box each time, gone once it is closed.
    TAboutBox box;
    m_services.dialogs.execDialog(box);
}

void TForm19::Help2Click()
{
    // A read-me in the working directory comes first, as it always did.
    const QString local = QStringLiteral("readme.txt");
    const bool here = m_services.files.exists(local);
    const QString readme = here ? m_services.files.path(local) : installedReadme(QCoreApplication::applicationDirPath());
    if (readme.isEmpty())
        return;
    // Where no program opens it, the game shows it itself.
    if (!m_services.desktop.open(here ? local : readme)) {
        auto *window = new ReadmeWindow(readme, this);
        window->show();
    }
}

void TForm19::Openchatexe1Click()
{
    // A "chat.exe" in the working directory comes first, as it always did.
    const QString local = QStringLiteral("chat.exe");
    if (m_services.files.exists(local))
        m_services.desktop.open(local);
    else
        m_services.desktop.startCompanion(QStringLiteral("kodarix-chat"), m_services.files.directory());
}

void TForm19::OpenKodarixAssistant1Click()
{
    // A companion of that name in the working directory comes first, as it always did.
    const QString local = QStringLiteral("assistant.exe");
    if (m_services.files.exists(local))
        m_services.desktop.open(local);
    else
        m_services.desktop.startCompanion(QStringLiteral("kodarix-assistant"), m_services.files.directory());
}
