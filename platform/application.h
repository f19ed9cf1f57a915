#pragma once

#include <QApplication>
#include <QList>

#include <memory>

// The start every program of ours shares: the system's font configuration read on a
// thread of its own beside the application's own start (it is the longest part of a
// window's start), the application with its name, organisation and version, and the
// Dutch interface below. argc and argv must outlive the application.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const QString &name);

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
