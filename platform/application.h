#pragma once

#include <QList>

#include <thread>

// Reads the system's font configuration, the longest part of a window's start, on a
// thread of its own from the moment it is made. Made just before the QApplication, it
// goes on beside the application's own start; wait() before the first font is used, or
// the font database reads it again rather than wait.
class FontConfigurationReader
{
public:
    FontConfigurationReader();
    ~FontConfigurationReader() { wait(); }
    FontConfigurationReader(const FontConfigurationReader &) = delete;
    FontConfigurationReader &operator=(const FontConfigurationReader &) = delete;

    void wait();

private:
    std::thread m_thread;
};

// What every window of ours needs before it is made: Qt's own texts in Dutch, and the
// fonts the windows were laid out for. Both as below.
void prepareDutchInterface();

// Qt's own texts (standard buttons, input boxes, context menus, Qt's error messages) in
// Dutch, whatever the system's locale.
void installDutchTranslation();

// The Wine project's Tahoma and MS Sans Serif where they are installed, fonts with the
// metrics the windows were laid out for; without them the windows fall back to the
// fonts the system has. The application-font ids of those added.
QList<int> addWineFonts();

// Where the Wine project's fonts are installed on Debian (package fonts-wine).
inline constexpr const char *kWineFontFolder = "/usr/share/wine/fonts";
