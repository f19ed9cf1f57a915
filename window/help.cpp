// The help menu: the about box, the read-me file and the companion programs.
#include "help/aboutbox.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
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
    m_services.desktop.open(QStringLiteral("assistant.exe"));
}
