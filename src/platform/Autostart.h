#pragma once

#include <QString>

namespace quintar {

// The program's XDG autostart entry, which desktop sessions read to start programs with the
// session: $XDG_CONFIG_HOME/autostart/quintar-peakmeter.desktop (~/.config/autostart/…).
QString AutostartEntryPath();

// Whether the entry is there (a regular file).
bool AutostartEnabled();

// Writes the entry so that the session starts `program`, or removes it. Throws
// Error("Unable to write to <path>") when that cannot be done.
void SetAutostart(bool on, const QString& program);

// The entry's text for `program`: its path quoted as desktop entries quote arguments.
QString AutostartEntry(const QString& program);

} // namespace quintar
