#pragma once

#include <QtGlobal>

// The Avahi daemon's names and numbers on the bus, as AvahiPlayers uses them.
namespace AvahiDBus {

inline constexpr const char *kService = "org.freedesktop.Avahi";
inline constexpr const char *kServer = "org.freedesktop.Avahi.Server";
inline constexpr const char *kServiceBrowser = "org.freedesktop.Avahi.ServiceBrowser";
inline constexpr const char *kServiceResolver = "org.freedesktop.Avahi.ServiceResolver";

inline constexpr int kAnyInterface = -1;
inline constexpr int kAnyProtocol = -1;
inline constexpr int kIPv4 = 0;
inline constexpr int kIPv6 = 1;

// Answers the daemon gives at once; a resolution may ask the network first.
inline constexpr int kCallTimeoutMs = 5000;

} // namespace AvahiDBus
