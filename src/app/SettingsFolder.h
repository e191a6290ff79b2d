#pragma once

#include <QString>

namespace quintar {

// Root keys of the machine-wide settings store. Only the machine-wide root is used.
enum class RegistryRoot { LocalMachine };

// A string value of the machine-wide settings store: the value `valueName` in the section
// named by the last part of `keyPath`, in the file MachineSettingsFile() names. A missing
// store, key or value, or an empty value, gives `def`. A failure is logged as
// "Error ReadRegString: <message>" and gives the empty text.
QString ReadRegString(RegistryRoot root, const QString& keyPath, const QString& valueName,
                      const QString& def);

// Folder of Config.ini with a trailing separator, or empty (then the working directory).
// A Config.ini in the program folder wins; otherwise the stored SaveOptions chooses:
// 0 program folder, 1 per-user folder (created when missing), anything else empty.
// Throws Error when SaveOptions is not an integer.
QString GetSettingsFolder();

} // namespace quintar
