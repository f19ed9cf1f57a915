/*
 * Keeps each choice under its own key in one per-user settings file. Getters and setters each
 * build a short-lived QSettings through settings(), so no value is held here between calls, and a
 * getter supplies the default when its key is absent. The two path functions only compute names
 * and create nothing.
 */
#include "files/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Renaming a key makes the choice saved under the old one read as its default.
const char *const kColourLetters = "kleurletters";
const char *const kChatName = "chatnaam";
const char *const kOpenPort = "bereikbaar";
const char *const kMatch = "wedstrijd";
const char *const kLevel = "niveau";
const char *const kSound = "geluid";
const char *const kSelfScoring = "zelfscoren";

// QSettings cannot be copied or moved: returning it unnamed relies on C++17's guaranteed elision.
QSettings settings()
{
    // One file for the game and its companions, whatever each program is called.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kodarix"),
                     QStringLiteral("Kodarix"));
}

} // namespace

bool Preferences::colourLetters()
{
    return settings().value(QLatin1String(kColourLetters), false).toBool();
}

void Preferences::setColourLetters(bool on)
{
    settings().setValue(QLatin1String(kColourLetters), on);
}

bool Preferences::openPort()
{
    return settings().value(QLatin1String(kOpenPort), false).toBool();
}

void Preferences::setOpenPort(bool on)
{
    settings().setValue(QLatin1String(kOpenPort), on);
}

bool Preferences::match()
{
    return settings().value(QLatin1String(kMatch), false).toBool();
}

void Preferences::setMatch(bool on)
{
    settings().setValue(QLatin1String(kMatch), on);
}

Level Preferences::level()
{
    // Text for which fromKey gives no level falls back to Level{}.
    return Level::fromKey(settings().value(QLatin1String(kLevel)).toString().toLatin1()).value_or(Level{});
}

void Preferences::setLevel(const Level &level)
{
    settings().setValue(QLatin1String(kLevel), QString::fromLatin1(level.key()));
}

bool Preferences::sound()
{
    // The only switch here that defaults to true.
    return settings().value(QLatin1String(kSound), true).toBool();
}

void Preferences::setSound(bool on)
{
    settings().setValue(QLatin1String(kSound), on);
}

bool Preferences::selfScoring()
{
    return settings().value(QLatin1String(kSelfScoring), false).toBool();
}

void Preferences::setSelfScoring(bool on)
{
    settings().setValue(QLatin1String(kSelfScoring), on);
}

QString Preferences::chatName()
{
    return settings().value(QLatin1String(kChatName)).toString();
}

void Preferences::setChatName(const QString &name)
{
    settings().setValue(QLatin1String(kChatName), name);
}

QString Preferences::resultsFile()
{
    // With settings in ~/.config/Kodarix/Kodarix.conf this gives ~/.config/Kodarix/statistieken.
    return QFileInfo(settings().fileName()).absoluteDir().filePath(QStringLiteral("statistieken"));
}

QString Preferences::resultsWaitingFolder()
{
    // GenericDataLocation adds no application name, unlike AppDataLocation, so differently named
    // programs get the same folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kodarix"));
}
