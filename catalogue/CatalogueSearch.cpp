#include "catalogue/CatalogueSearch.h"

#include "catalogue/Catalogue.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// The data folder as seen from the folder the binaries are installed in; the
// build sets it from the install layout.
#ifndef TAVOLET_DATA_FROM_BIN
#define TAVOLET_DATA_FROM_BIN "../share/tavolet"
#endif

namespace tavolet {

namespace {

namespace fs = std::filesystem;

std::string InFolder(const fs::path& folder) { return (folder / kCatalogueFileName).lexically_normal().string(); }

bool Absolute(const std::string& path) { return !path.empty() && fs::path(path).is_absolute(); }

}  // namespace

std::optional<std::string> UserCataloguePath(const CatalogueSearchInput& input) {
    if (input.xdgConfigHome && Absolute(*input.xdgConfigHome))
        return InFolder(fs::path(*input.xdgConfigHome) / "tavolet");
    if (input.home && !input.home->empty()) return InFolder(fs::path(*input.home) / ".config" / "tavolet");
    return std::nullopt;
}

std::vector<CataloguePlace> CataloguePlaces(const CatalogueSearchInput& input) {
    std::vector<CataloguePlace> places;
    places.push_back({kCatalogueFileName,
                      input.currentFolder.empty() ? std::string(kCatalogueFileName) : InFolder(input.currentFolder)});
    if (const std::optional<std::string> path = UserCataloguePath(input)) places.push_back({*path, *path});
    if (!input.executableFolder.empty()) {
        const fs::path folder(input.executableFolder);
        const std::string nextTo = InFolder(folder);
        places.push_back({nextTo, nextTo});
        const std::string installed = InFolder(folder / TAVOLET_DATA_FROM_BIN);
        places.push_back({installed, installed});
    }
    return places;
}

CatalogueSearch FindCatalogue(const CatalogueSearchInput& input) {
    CatalogueSearch search;
    for (const CataloguePlace& place : CataloguePlaces(input)) {
        search.tried.push_back(place.shownPath);
        std::error_code error;
        const fs::file_status status = fs::status(place.openName, error);
        if (!error && fs::exists(status) && !fs::is_directory(status)) {
            search.found = place.openName;
            break;
        }
    }
    return search;
}

std::string CatalogueNotFoundText(const std::vector<std::string>& tried) {
    std::string text = CatalogueText(kCatalogueOpenError, kCatalogueFileName);
    text += Translated(kCatalogueSearchedIn);
    for (const std::string& place : tried) text += "\n" + place;
    return text;
}

CatalogueSearchInput SearchInputFromEnvironment(std::string executableFolder) {
    CatalogueSearchInput input;
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (!error) input.currentFolder = current.string();
    if (const char* value = std::getenv("XDG_CONFIG_HOME")) input.xdgConfigHome = value;
    if (const char* value = std::getenv("HOME")) input.home = value;
    input.executableFolder = std::move(executableFolder);
    return input;
}

bool LoadFoundCatalogue(const CatalogueSearch& search, std::vector<DeviceInfo>& table, CatalogueSink& sink) {
    if (!search.found) {
        table.clear();
        sink.fatal(CatalogueNotFoundText(search.tried));
        return false;
    }
    return LoadDeviceCatalogue(search.found->c_str(), table, sink);
}

}  // namespace tavolet
