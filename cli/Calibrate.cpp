// tavolet-cli calibrate: the model's own grays measured from a photo of the
// reader showing its test pattern, printed as its catalogue line and, with
// --write, saved into the user's catalogue.

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueEdit.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/MeasuredGrays.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Help.h"
#include "imaging/GrayMeasure.h"
#include "imaging/Render.h"
#include "imaging/SmoothScale.h"
#include "imaging/TestPattern.h"
#include "imaging/loading/PictureLoader.h"
#include "platform/ProgramFolder.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace tavolet::cli {

namespace {

std::string Tr(const char* source) { return Translated(source); }

// The model a code read from a photo belongs to, as the catalogue names it.
std::string OwnerOfCode(const std::vector<DeviceInfo>& table, std::uint32_t code) {
    for (const DeviceInfo& model : table) {
        if (PatternCodeOf(model) == code) return ShownName(model);
    }
    return {};
}

std::string RefusalText(const GrayMeasurement& m, const std::vector<DeviceInfo>& table, const DeviceInfo& device,
                        const std::string& photo) {
    const std::string model = ShownName(device);
    switch (m.refusal) {
    case MeasureRefusal::blackAndWhite:
        return FillText(Tr(TAVOLET_EN_NOOP("core",
                                           "model \"%1\" shows black and white only: there are no grays to "
                                           "measure")),
                        {model});
    case MeasureRefusal::noMeasuringBlock:
        return FillText(Tr(TAVOLET_EN_NOOP("core",
                                           "the test pattern of model \"%1\" has no room for the patches "
                                           "that are measured: its screen is too small")),
                        {model});
    case MeasureRefusal::otherModel: {
        const std::string owner = OwnerOfCode(table, m.codeFound);
        return owner.empty()
                   ? FillText(Tr(TAVOLET_EN_NOOP("core",
                                                 "%1 shows the test pattern of another model than \"%2\" "
                                                 "(the catalogue line printed on it says which)")),
                              {photo, model})
                   : FillText(Tr(TAVOLET_EN_NOOP("core", "%1 shows the test pattern of model \"%2\", not of \"%3\"")),
                              {photo, owner, model});
    }
    case MeasureRefusal::tooDark:
        return FillText(Tr(TAVOLET_EN_NOOP("core",
                                           "%1 is too dark to measure: light the reader's screen better or "
                                           "let the camera take in more light")),
                        {photo});
    case MeasureRefusal::burntOut:
        return FillText(Tr(TAVOLET_EN_NOOP("core",
                                           "%1 is burnt out: the screen's white is at the top of the photo's "
                                           "range; take it with less light or a shorter exposure")),
                        {photo});
    case MeasureRefusal::blurred:
        return FillText(Tr(TAVOLET_EN_NOOP("core",
                                           "%1 is too blurred to measure, or the screen too small in it: take "
                                           "the photo closer, in focus, with the phone held still")),
                        {photo});
    case MeasureRefusal::noPattern:
    case MeasureRefusal::none: break;
    }
    return FillText(Tr(TAVOLET_EN_NOOP("core",
                                       "%1 shows no test pattern of model \"%2\": photograph the reader with "
                                       "the pattern on its screen ('%3 make --model NAME --card DIR "
                                       "--startup-pattern'), the whole screen in the photo and in focus")),
                    {photo, model, kProgram});
}

// `text` right-aligned in a column of `width`.
std::string RightAligned(const std::string& text, std::size_t width) {
    const std::size_t used = Columns(text);
    return std::string(width > used ? width - used : 0, ' ') + text;
}

std::string Tenths(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Each measured level: as read, as the preview's even grays have it, and
// how far apart its two patches were.
void PrintTable(const GrayMeasurement& m, const DeviceInfo& calibrated) {
    const std::vector<std::string> titles = {
        Tr(TAVOLET_EN_NOOP("core", "level")), Tr(TAVOLET_EN_NOOP("core", "measured L*")),
        Tr(TAVOLET_EN_NOOP("core", "preview L*")), Tr(TAVOLET_EN_NOOP("core", "copies differ by"))};
    std::vector<std::size_t> widths;
    for (const std::string& title : titles) widths.push_back(std::max<std::size_t>(Columns(title), 5));
    const auto row = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            std::cout << (i > 0 ? "  " : "") << RightAligned(cells[i], widths[i]);
        std::cout << '\n';
    };
    row(titles);
    for (const LevelReading& reading : m.readings) {
        const double preview = LightnessOfLight(
            SrgbToLinear(static_cast<std::uint8_t>(PreviewGray(reading.level, calibrated.bitsPerPixel))));
        row({std::to_string(reading.level), Tenths(reading.lightness), Tenths(preview), Tenths(reading.spread)});
    }
    const std::vector<int> close =
        LevelsHardToTellApart(LevelLightnesses(calibrated.grays, 1 << calibrated.bitsPerPixel));
    if (!close.empty()) {
        std::string list;
        for (const int level : close) list += (list.empty() ? "" : ", ") + std::to_string(level);
        std::cout << FillText(Tr(TAVOLET_EN_NOOP("core", "Hard to tell apart (within 2 L* of a neighbour): %1")),
                              {list})
                  << '\n';
    }
}

// --write: the line into the user's catalogue, every other line kept.
int WriteLine(const Arguments& arguments, const DeviceInfo& calibrated) {
    CatalogueFiles files;
    if (const std::optional<std::string> inUse = CatalogueInUse(arguments)) files.inUse = std::filesystem::path(*inUse);
    if (const std::optional<std::string> user =
            UserCataloguePath(SearchInputFromEnvironment(platform::ExecutableFolder()))) {
        files.user = std::filesystem::path(*user);
    }
    const CatalogueChange change = SaveModel(files, calibrated);
    if (!change.ok()) {
        PrintError(change.error);
        return kExitFailed;
    }
    for (const std::string& note : change.notes) std::cout << note << '\n';
    std::cout << FillText(Tr(TAVOLET_EN_NOOP("core", "Written into %1")), {PrintablePath(*files.user)}) << '\n';
    return kExitOk;
}

}  // namespace

int RunCalibrate(const Arguments& arguments) {
    std::string catalogueFile;
    const std::optional<std::vector<DeviceInfo>> table = LoadCatalogue(arguments, &catalogueFile);
    if (!table) return kExitFailed;
    const ModelChoice choice = ChooseModel(*table, arguments, catalogueFile);
    if (!choice.device) return UsageError(choice.error);
    const DeviceInfo& device = *choice.device;
    const std::filesystem::path path(*arguments.photo);
    const PictureResult photo = LoadPictureFile(path);
    if (!photo.ok()) {
        PrintError(photo.error);
        return kExitFailed;
    }
    const GrayMeasurement measured = MeasureGrays(photo.bitmap, device);
    if (!measured.ok()) {
        PrintError(RefusalText(measured, *table, device, PrintablePath(path)));
        return kExitFailed;
    }
    DeviceInfo calibrated = device;
    calibrated.grays = measured.points;
    // The line to paste first, alone on its line; the name as the terminal shows it.
    std::cout << PrintableText(DisplayNameUtf8(CatalogueLineWithGrays(calibrated))) << '\n';
    PrintTable(measured, calibrated);
    std::cout.flush();
    return arguments.write ? WriteLine(arguments, calibrated) : kExitOk;
}

}  // namespace tavolet::cli
