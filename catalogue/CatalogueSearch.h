#pragma once

// Where devices.ini is looked for. Plain values in, plain values out: the
// front ends read the environment and their own folder and pass them here, so
// the order of the places is tested without touching either.

#include "catalogue/DeviceInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace tavolet {

// What the search is told about the running program.
struct CatalogueSearchInput {
    std::string currentFolder;                 // absolute; only shown in the list of places
    std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME as set (absent: unset)
    std::optional<std::string> home;           // $HOME as set
    std::string executableFolder;              // folder of the running binary; empty: unknown
};

// One place to look: the name to open and the path to show in the list.
struct CataloguePlace {
    std::string openName;
    std::string shownPath;
};

// The user's own catalogue, where the models made in the program are saved:
// $XDG_CONFIG_HOME/tavolet/devices.ini ($HOME/.config when the variable is
// unset, empty or relative, as the XDG rules say); empty without either.
std::optional<std::string> UserCataloguePath(const CatalogueSearchInput& input);

// The places, first to last:
//   1. devices.ini in the current folder, opened by that bare name as always;
//   2. the user's own catalogue (UserCataloguePath), left out when there is
//      none;
//   3. devices.ini next to the executable;
//   4. the installed data folder, <prefix>/share/tavolet/devices.ini, found
//      from the executable's folder so that an installed tree can be moved.
std::vector<CataloguePlace> CataloguePlaces(const CatalogueSearchInput& input);

struct CatalogueSearch {
    std::optional<std::string> found;  // the name to open and to name in every message
    std::vector<std::string> tried;    // every place looked at, in order, for the fatal box
};

// The first place that holds something other than a folder by that name.
CatalogueSearch FindCatalogue(const CatalogueSearchInput& input);

// The fatal text when no place holds the catalogue: the box's old first line,
// then the places tried, one per line.
std::string CatalogueNotFoundText(const std::vector<std::string>& tried);

// The running program's input: the current folder, $XDG_CONFIG_HOME and $HOME
// read here, the executable's folder from the caller (platform/ knows it).
CatalogueSearchInput SearchInputFromEnvironment(std::string executableFolder);

class CatalogueSink;

// Loads what the search found (the texts name it), or reports
// CatalogueNotFoundText through sink.fatal. Returns false when nothing could
// be read.
bool LoadFoundCatalogue(const CatalogueSearch& search, std::vector<DeviceInfo>& table, CatalogueSink& sink);

}  // namespace tavolet
