#pragma once

#include <QString>

namespace quintar {

// Folder of the program file, with a trailing separator. The command-line companion points
// it at another folder to act on that installation.
QString ProgramFolder();
// Whether the program may write into its folder: not when it cannot, and never into an
// installed folder, which belongs to the package manager even for a user who could write
// there. The install rules mark such a folder with the file kInstalledMarker.
inline constexpr char kInstalledMarker[] = ".installed";
bool ProgramFolderTakesWrites(const QString& folder);
void SetProgramFolder(const QString& folder);

// Shell special folders this program asks for.
enum class SpecialFolder {
    AppData, // per-user settings: $XDG_CONFIG_HOME, else ~/.config
};

// The folder's path without trailing separator, created when missing; empty on failure.
QString GetSpecialFolderPath(SpecialFolder folder);

// The machine-wide settings file, standing in for the registry key of the same settings:
// the first Quintar/Quintar.conf along $XDG_CONFIG_DIRS (default /etc/xdg); empty when
// there is none.
QString MachineSettingsFile();

// Per-user data folder of this program with a trailing separator (not created):
// $XDG_DATA_HOME/quintar-peakmeter/, else ~/.local/share/quintar-peakmeter/.
QString UserDataFolder();

// Per-user state folder of this program with a trailing separator (not created):
// $XDG_STATE_HOME/quintar-peakmeter/, else ~/.local/state/quintar-peakmeter/.
QString UserStateFolder();

QString WithTrailingSeparator(const QString& folder);

} // namespace quintar
