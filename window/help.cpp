// The help menu: the about box, the read-me file and the companion programs.
#include "help/aboutbox.h"
#include "help/readme.h"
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
    if (m_services.files.exists(local)) {
        m_services.desktop.open(local);
        return;
    }
    const QString installed = installedReadme(QCoreApplication::applicationDirPath());
    if (!installed.isEmpty())
        m_services.desktop.open(installed);
}

void TForm19::Openchatexe1Click()
{
    m_services.desktop.open(QStringLiteral("chat.exe"));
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
