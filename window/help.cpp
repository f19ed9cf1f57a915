// The help menu: the about box, the read-me file and the companion programs.
#include "help/aboutbox.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/workingfiles.h"
#include "window/tform19.h"

void TForm19::About1Click()
{
    // A fresh box each time, gone once it is closed.
    TAboutBox box;
    m_services.dialogs.execDialog(box);
}

void TForm19::Help2Click()
{
    m_services.desktop.open(QStringLiteral("readme.txt"));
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
