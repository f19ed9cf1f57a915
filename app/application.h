#pragma once

#include <QApplication>
#include <QLocale>

#include <memory>

// The start every program of ours shares: the system's font configuration read on a
// thread of its own beside the application's own start (it is the longest part of a
// window's start), with the Wine project's Tahoma and MS Sans Serif where they are
// installed, fonts with the metrics the windows were laid out for (without them the
// windows fall back to the fonts the system has); the application with its name,
// organisation and version, and the name of its desktop entry (desktopFileName, which the
// window system ties its windows to: Wayland's application id), in the desktop's style with
// the menu bars' overflow icon read only when drawn (DeferredIconStyle); and our texts and
// Qt's own in the player's language, as below. argc and argv must outlive the application.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const QString &name,
                                               const QString &desktopFileName);

// Qt's painting shares a large fill among the threads of the global thread pool, made
// when first needed and ended after half a minute idle. A thread made while no
// descriptor is free ends the program: its event loop cannot start. This makes the
// pool's threads, a few, and keeps them for the run; startApplication calls it, while
// descriptors are surely free.
void keepPaintingThreads();

// The languages the interface speaks: Dutch, the source and the default, and each
// language whose translation is built in (":/i18n/kodarix_LANG.qm"), by its code.
inline constexpr const char *kSourceLanguage = "nl";

// The first of the user's interface languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that
// the interface speaks, as "nl" or "en"; Dutch when none is, the C and POSIX locales
// included.
QString preferredLanguage();

// The locale of the language, for numbers: "4,5" in Dutch, "4.5" in English.
QLocale interfaceLocale(const QString &language = preferredLanguage());

// Our texts and Qt's own (standard buttons, input boxes, context menus, Qt's error
// messages) in the language: our translation where it is not the source, and Qt's own
// translation of that language. Numbers follow the same language.
void installTranslations(const QString &language = preferredLanguage());

// Where the Wine project's fonts are installed on Debian (package fonts-wine), and the
// files of those the windows use.
inline constexpr const char *kWineFontFolder = "/usr/share/wine/fonts";
inline constexpr const char *kWineFontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
