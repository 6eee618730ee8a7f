#pragma once

#include <filesystem>
#include <string>

namespace tavolet::platform {

// What the backups folder is found from: the environment's values, empty
// when unset.
struct UserFolderInput {
    std::string xdgDataHome;             // $XDG_DATA_HOME
    std::string home;                    // $HOME
    std::filesystem::path localAppData;  // Windows: the user's local application data folder
};

// Where the card's old logos are kept: on Windows <localAppData>\Tavolet\backups,
// elsewhere $XDG_DATA_HOME/tavolet/backups, by default
// ~/.local/share/tavolet/backups (a relative XDG_DATA_HOME is ignored, as
// the XDG rules say). Empty when the input names no such folder.
std::filesystem::path BackupsFolderFrom(const UserFolderInput& input);

// The input as this machine gives it (on Windows the local application data
// folder comes from the system, not from the environment).
UserFolderInput UserFolderInputFromSystem();

// BackupsFolderFrom(UserFolderInputFromSystem()).
std::filesystem::path BackupsFolder();

}  // namespace tavolet::platform
