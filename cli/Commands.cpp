#include "cli/Commands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSearch.h"
#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "cli/GrayPng.h"
#include "cli/Help.h"
#include "imaging/Fit.h"
#include "imaging/Framebuffer.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/text/QtTextRasterizer.h"
#include "output/Backup.h"
#include "output/CardFileCheck.h"
#include "output/CardRoom.h"
#include "output/CardWriters.h"
#include "output/OutputPlan.h"
#include "output/Restore.h"
#include "output/UserMessage.h"
#include "platform/BoundedRead.h"
#include "platform/Drives.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "session/LogoEditor.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <tuple>

#ifndef TAVOLET_VERSION
#define TAVOLET_VERSION "unknown"
#endif

namespace tavolet::cli {

namespace {

// The command line's own texts are English in the source; a Russian run
// shows them in Russian (tavolet_ru.ts).
std::string Tr(const char* source) { return Translated(source); }

}  // namespace

void PrintError(std::string_view text) { std::cerr << kProgram << ": " << text << '\n'; }

// One line, so that scripts and terminals show the reason with the hint.
int UsageError(std::string_view reason) {
    std::cerr << kProgram << ": " << FillText(Tr(TAVOLET_EN_NOOP("core", "%1; see '%2 --help'")), {reason, kProgram})
              << '\n';
    return kExitUsage;
}

namespace {

// Before anything is open there is nothing to lose.
class NoQuestions final : public EditorQuestions {
public:
    bool ConfirmClearPictures() override { return true; }
    bool ConfirmDropShutdown(const std::string&) override { return true; }
};

// The catalogue's reports go to stderr as the window shows them in boxes.
class StderrCatalogueSink final : public CatalogueSink {
public:
    void fatal(const std::string& text) override { std::cerr << text << '\n'; }
    // The problems quote the file's own bytes: each line is made safe for the terminal.
    void warning(const std::string& text) override {
        std::string_view rest = text;
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
            std::cerr << PrintableText(rest.substr(0, end)) << '\n';
        std::cerr << PrintableText(rest) << '\n';
    }
    void modelAdded(const DeviceInfo&) override {}
};

}  // namespace

namespace {

CatalogueSearch SearchFor(const Arguments& arguments) {
    if (!arguments.catalogueGiven) return FindCatalogue(SearchInputFromEnvironment(platform::ExecutableFolder()));
    CatalogueSearch search;
    search.found = arguments.catalogue;
    return search;
}

}  // namespace

std::optional<std::string> CatalogueInUse(const Arguments& arguments) { return SearchFor(arguments).found; }

std::optional<std::vector<DeviceInfo>> LoadCatalogue(const Arguments& arguments, std::string* file) {
    std::vector<DeviceInfo> table;
    StderrCatalogueSink sink;
    const CatalogueSearch search = SearchFor(arguments);
    if (!LoadFoundCatalogue(search, table, sink)) return std::nullopt;
    if (file) *file = PrintableText(*search.found);
    return table;
}

std::string ShownName(const DeviceInfo& device) { return PrintableText(DisplayNameUtf8(device.name)); }

ModelChoice ChooseModel(const std::vector<DeviceInfo>& table, const Arguments& arguments, const std::string& source) {
    ModelChoice choice;
    if (arguments.modelIndex) {
        const auto index = static_cast<std::size_t>(*arguments.modelIndex);
        if (index > table.size()) {
            choice.error = FillText(Tr(TAVOLET_EN_NOOP("core", "there is no model %1: %2 lists %3 (see '%4 models')")),
                                    {std::to_string(index), source, std::to_string(table.size()), kProgram});
        } else {
            choice.device = &table[index - 1];
        }
        return choice;
    }
    const std::string& name = *arguments.modelName;
    auto found = std::find_if(table.begin(), table.end(), [&](const DeviceInfo& d) { return d.name == name; });
    if (found == table.end()) {
        found = std::find_if(table.begin(), table.end(),
                             [&](const DeviceInfo& d) { return DisplayNameUtf8(d.name) == name; });
    }
    if (found == table.end()) {
        choice.error = FillText(Tr(TAVOLET_EN_NOOP("core", "there is no model named \"%1\" in %2 (see '%3 models')")),
                                {PrintableText(name), source, kProgram});
    } else {
        choice.device = &*found;
    }
    return choice;
}

namespace {

std::string KindText(const DeviceInfo& device) {
    std::string text = Tr(KindInfo(device.kind).summary);
    if (!CanWriteLogo(device)) text += Tr(TAVOLET_EN_NOOP("core", ", no framebuffer layout: cannot be made"));
    return text;
}

}  // namespace

void PrintModelLines(const std::vector<DeviceInfo>& table, const std::vector<std::size_t>& indices) {
    // The columns are those of the whole list, so that each line is the one `models` prints.
    std::size_t nameWidth = 0;
    std::size_t sizeWidth = 0;
    std::vector<std::string> names, sizes;
    for (const DeviceInfo& device : table) {
        names.push_back(ShownName(device));
        sizes.push_back(std::to_string(device.width) + " × " + std::to_string(device.height));
        nameWidth = std::max(nameWidth, Columns(names.back()));
        sizeWidth = std::max(sizeWidth, Columns(sizes.back()));
    }
    const std::size_t indexWidth = std::to_string(table.size()).size();
    for (const std::size_t i : indices) {
        const DeviceInfo& device = table[i];
        const std::string index = std::to_string(i + 1);
        std::cout << std::string(indexWidth - index.size(), ' ') << index << "  " << Padded(names[i], nameWidth) << "  "
                  << Padded(sizes[i], sizeWidth) << "  "
                  << FillText(Tr(TAVOLET_EN_NOOP("core", "%1 bpp")), {std::to_string(device.bitsPerPixel)}) << "  "
                  << KindText(device);
        if (!device.grays.empty()) std::cout << "  " << Tr(TAVOLET_EN_NOOP("core", "grays measured"));
        std::cout << '\n';
    }
}

namespace {

int RunModels(const Arguments& arguments) {
    const auto table = LoadCatalogue(arguments);
    if (!table) return kExitFailed;
    std::vector<std::size_t> all(table->size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    PrintModelLines(*table, all);
    return kExitOk;
}

// A text file larger than this is no name and phone.
constexpr std::uint64_t kTextFileLimit = 64 * 1024;

// The text of --<slot>-text or --<slot>-text-file; the error to show otherwise.
struct SlotText {
    std::string text;
    std::string error;
};

SlotText ReadSlotText(const SlotOptions& options) {
    if (options.text) return {*options.text, {}};
    const std::filesystem::path path(*options.textFile);
    const platform::BoundedRead read = platform::ReadBoundedFile(path, kTextFileLimit);
    const std::string shown = PrintablePath(path);
    switch (read.outcome) {
    case platform::BoundedRead::Outcome::Read: break;
    case platform::BoundedRead::Outcome::Missing:
        return {{}, FillText(Tr(TAVOLET_EN_NOOP("core", "the text file %1 does not exist")), {shown})};
    case platform::BoundedRead::Outcome::TooLarge:
        return {{},
                FillText(Tr(TAVOLET_EN_NOOP("core", "the text file %1 is larger than %2 bytes: not a text to draw")),
                         {shown, std::to_string(kTextFileLimit)})};
    default: return {{}, FillText(Tr(TAVOLET_EN_NOOP("core", "cannot read the text file %1")), {shown})};
    }
    std::string text(read.bytes.begin(), read.bytes.end());
    // A BOM is no part of the text; the file's last line break ends its last line.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!IsValidUtf8(text))
        return {{}, FillText(Tr(TAVOLET_EN_NOOP("core", "the text file %1 is not UTF-8 text")), {shown})};
    if (text.empty()) return {{}, FillText(Tr(TAVOLET_EN_NOOP("core", "the text file %1 is empty")), {shown})};
    return {std::move(text), {}};
}

// The slot's text layer as the options ask; the refusal otherwise. A missing
// family is a warning: the default one is drawn instead.
std::optional<std::string> PrepareText(const SlotOptions& options, LogoEditor& editor) {
    if (!options.text && !options.textFile) return std::nullopt;
    SlotText read = ReadSlotText(options);
    if (!read.error.empty()) return read.error;
    TextSettings settings = options.textSettings();
    settings.text = std::move(read.text);
    // A place given is taken as a drag there would take it, once the layer is drawn.
    if (options.textPosition) settings.anchor = TextAnchor::standard;
    const TextOutcome outcome = editor.SetText(settings);
    if (options.textPosition) editor.MoveTextTo(*options.textPosition);
    if (outcome.familyMissing) {
        std::cerr << FillText(
                         Tr(TAVOLET_EN_NOOP("core", "font family \"%1\" is not installed: the text is drawn in %2")),
                         {PrintableText(settings.family), kDefaultTextFamily})
                  << '\n';
    }
    if (outcome.problem) return Translated(outcome.problem);
    return std::nullopt;
}

// Fills a slot as the window would: the choices the picture is fitted by,
// then the picture (centred by the editor), then its adjustments, then the
// place, within the same clamps as a drag. The picture is fitted from its
// file by the loader the window uses too: a JPEG streams through the decoder
// and the whole picture is never held (a 24-megapixel photo costs a few
// megabytes instead of 72).
std::optional<std::string> PrepareSlot(const SlotOptions& options, LogoSlot slot, LogoEditor& editor) {
    editor.SelectSlot(slot);
    const auto setAll = [&](SettingScope scope) {
        for (const SlotSettingInfo& row : SlotSettingsTable()) {
            const auto given = options.settings.find(row.id);
            if (row.scope == scope && given != options.settings.end()) editor.Set(row.id, given->second);
        }
    };
    setAll(SettingScope::slot);
    if (options.pattern) {
        if (!editor.PutTestPattern())
            return Tr(TAVOLET_EN_NOOP("core", "no test pattern can be drawn for this model's screen"));
        return PrepareText(options, editor);
    }
    if (!options.picture) return PrepareText(options, editor);
    const auto source = std::make_shared<const PictureFileSource>(std::filesystem::path(*options.picture));
    if (auto failure = editor.PutPicture(source, options.quarterTurns.value_or(0))) return failure;
    setAll(SettingScope::picture);
    if (options.position) editor.MoveTo(*options.position);
    return PrepareText(options, editor);
}

// The window's messages: the success texts on standard output, warnings on
// standard error. True when there was a warning.
bool PrintMessages(const UserMessages& messages) {
    bool warned = false;
    for (const UserMessage& message : messages) {
        if (message.kind == UserMessage::Kind::Info) {
            std::cout << MessageText(message) << '\n';
        } else {
            std::cerr << MessageText(message) << '\n';
            warned = true;
        }
    }
    std::cout.flush();
    return warned;
}

// --dry-run: every file the writers would make, with its size, and nothing
// written; with a card, refused as make would refuse it there.
int PrintPlan(const DeviceInfo& device, const LogoEditor& editor, const std::filesystem::path* cardRoot) {
    const std::vector<LogoJob> jobs = editor.Session().Jobs();
    const OutputPlan plan = PlanLogo(device, jobs);
    if (plan.package && plan.packageSize > 0) {
        std::cout << FillText(Tr(TAVOLET_EN_NOOP("core", "ZOVIDERE.PAK: %1 of %2 bytes")),
                              {std::to_string(plan.packageSize), std::to_string(plan.limit)})
                  << '\n';
    } else {
        for (const PlannedFile& file : plan.files) {
            std::cout << FillText(Tr(TAVOLET_EN_NOOP("core", "%1: %2 bytes")), {file.path, std::to_string(file.size)})
                      << '\n';
        }
    }
    std::cout.flush();
    std::optional<std::string> problem = plan.problem;
    if (!problem && cardRoot) problem = CheckCardForPlan(*cardRoot, plan);
    if (problem) {
        // Said as make says it, the card named alike.
        PrintMessages({NamingCard({UserMessage::Kind::Warning, *problem}, cardRoot ? *cardRoot : "")});
        return kExitFailed;
    }
    return kExitOk;
}

// What the width fit costs a slot's picture, where that is worth a word:
// said on standard error after what was made, with the option for the
// whole fit. The bytes are those of the fit asked for.
void PrintFitLosses(const Arguments& arguments, const LogoSession& session) {
    for (const auto& [options, slot, wholeFit] :
         {std::tuple{&arguments.startup, LogoSlot::startup, "--startup-fit whole"},
          std::tuple{&arguments.shutdown, LogoSlot::shutdown, "--shutdown-fit whole"}}) {
        const WidthFitLoss loss = session.FitLoss(slot);
        if (loss.kind == WidthFitLoss::Kind::none || !options->picture) continue;
        const std::string picture = PrintablePath(*options->picture);
        if (loss.kind == WidthFitLoss::Kind::cut) {
            std::cerr << FillText(
                             Tr(TAVOLET_EN_NOOP(
                                 "core",
                                 "%1: the width fit cuts off %2% of the picture at the bottom; %3 shows all of it")),
                             {picture, std::to_string(loss.cutPercent), wholeFit})
                      << '\n';
        } else {
            const DeviceInfo& device = *session.Device();
            std::cerr << FillText(Tr(TAVOLET_EN_NOOP("core",
                                                     "%1: the width fit leaves the picture %2 × %3 pixels on the %4 × "
                                                     "%5 screen; %6 makes it larger")),
                                  {picture, std::to_string(loss.fitted.width), std::to_string(loss.fitted.height),
                                   std::to_string(device.width), std::to_string(device.height), wholeFit})
                      << '\n';
        }
    }
}

std::optional<std::string> PrepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        return FillText(Tr(TAVOLET_EN_NOOP("core", "cannot create the folder %1")), {PrintablePath(folder)});
    }
    return std::nullopt;
}

// Writes every frame of a report as <folder>/<name>.png.
int WriteFramePngs(const InspectionReport& report, const std::filesystem::path& folder) {
    if (const auto error = PrepareFolder(folder)) {
        PrintError(*error);
        return kExitFailed;
    }
    int status = kExitOk;
    for (const InspectedFrame& frame : report.frames) {
        const std::filesystem::path file = folder / (frame.name + ".png");
        const std::string error = WriteGrayPng(file, frame.width, frame.height,
                                               FrameGrays(frame.bytes, frame.width, frame.height, frame.bitsPerPixel));
        if (!error.empty()) {
            PrintError(PrintablePath(file) + ": " + error);
            status = kExitFailed;
        } else {
            std::cout << FillText(Tr(TAVOLET_EN_NOOP("core", "Wrote %1")), {PrintablePath(file)}) << '\n';
        }
    }
    return status;
}

}  // namespace

std::optional<std::string> CardFolderProblem(const std::filesystem::path& cardRoot) {
    std::error_code error;
    const auto cardStatus = std::filesystem::status(cardRoot, error);
    if (!std::filesystem::exists(cardStatus))
        return FillText(Tr(TAVOLET_EN_NOOP("core", "the card folder %1 does not exist")), {PrintablePath(cardRoot)});
    if (!std::filesystem::is_directory(cardStatus))
        return FillText(Tr(TAVOLET_EN_NOOP("core", "%1 is not a folder")), {PrintablePath(cardRoot)});
    return std::nullopt;
}

namespace {

int RunMake(const Arguments& arguments) {
    std::string catalogueFile;
    const auto table = LoadCatalogue(arguments, &catalogueFile);
    if (!table) return kExitFailed;
    const ModelChoice choice = ChooseModel(*table, arguments, catalogueFile);
    if (!choice.device) return UsageError(choice.error);
    const DeviceInfo& device = *choice.device;
    if (const OutputKindInfo& kind = KindInfo(device.kind); kind.logoCount < 2 && arguments.shutdown.any()) {
        return UsageError(FillText(
            Tr(TAVOLET_EN_NOOP("core", "model \"%1\" takes %2 with the startup logo only: no --shutdown options")),
            {ShownName(device), Tr(kind.takes)}));
    }
    if (arguments.removePackage && device.kind != OutputKind::CardFiles) {
        return UsageError(FillText(
            Tr(TAVOLET_EN_NOOP("core", "model \"%1\" takes %2: --remove-package is for card logo file models")),
            {ShownName(device), Tr(KindInfo(device.kind).takes)}));
    }

    // The card comes first, as the window asks for the drive before it writes.
    const std::filesystem::path cardRoot(arguments.card.value_or(std::string()));
    // Only a dry run goes without a card.
    if (arguments.card) {
        if (const std::optional<std::string> problem = CardFolderProblem(cardRoot)) {
            PrintError(*problem);
            return kExitFailed;
        }
    }

    // Nothing here shows a preview: the writer's render is the only one.
    LogoEditor editor(*table, Previews::skipped);
    // Fonts only when a text is asked for: they cost a start of Qt's GUI.
    std::unique_ptr<QtTextRasterizer> fonts;
    if (arguments.startup.anyText() || arguments.shutdown.anyText()) {
        fonts = std::make_unique<QtTextRasterizer>();
        editor.SetTextRasterizer(fonts.get());
    }
    // Nothing is open yet, so nothing is asked.
    NoQuestions questions;
    editor.ChooseModel(static_cast<std::size_t>(choice.device - table->data()) + 1, questions);
    for (auto [options, slot] :
         {std::pair{&arguments.startup, LogoSlot::startup}, std::pair{&arguments.shutdown, LogoSlot::shutdown}}) {
        if (!options->any()) continue;
        if (const auto failure = PrepareSlot(*options, slot, editor)) {
            std::cerr << *failure << '\n';
            return kExitFailed;
        }
    }

    if (!CanWriteLogo(device)) {
        // Refused before the writer runs, so that nothing on the card is touched.
        std::cerr << Translated(kTextNoScreenLayout) << '\n';
        PrintError(FillText(
            Tr(TAVOLET_EN_NOOP("core", "model \"%1\": %2 × %3 at %4 bits per pixel has no framebuffer layout")),
            {ShownName(device), std::to_string(device.width), std::to_string(device.height),
             std::to_string(device.bitsPerPixel)}));
        return kExitFailed;
    }

    if (arguments.dryRun) {
        const int status = PrintPlan(device, editor, arguments.card ? &cardRoot : nullptr);
        PrintFitLosses(arguments, editor.Session());
        return status;
    }

    const UserMessages messages =
        editor.Create(cardRoot, nullptr, platform::VolumeLabelOf(cardRoot),
                      CreateOptions{.backup = !arguments.noBackup, .removeOldPackage = arguments.removePackage});
    const bool warned = PrintMessages(messages);
    PrintFitLosses(arguments, editor.Session());
    if (warned) return kExitFailed;

    if (!arguments.preview) return kExitOk;
    // The preview shows what reached the card, read back from the files.
    const InspectionReport written = InspectCardPath(cardRoot, &device);
    if (!written.ok()) {
        for (const std::string& failure : written.failures()) {
            PrintError(FillText(Tr(TAVOLET_EN_NOOP("core", "preview: %1")), {failure}));
        }
        return kExitFailed;
    }
    return WriteFramePngs(written, std::filesystem::path(*arguments.preview));
}

void PrintReport(const InspectionReport& report) {
    for (const InspectionLine& line : report.lines) {
        switch (line.kind) {
        case InspectionLine::Kind::Heading: std::cout << line.text << '\n'; break;
        case InspectionLine::Kind::Fact: std::cout << "        " << line.text << '\n'; break;
        case InspectionLine::Kind::Pass: std::cout << "  ok    " << line.text << '\n'; break;
        case InspectionLine::Kind::Fail: std::cout << "  FAIL  " << line.text << '\n'; break;
        }
    }
}

int RunInspect(const Arguments& arguments) {
    std::optional<std::vector<DeviceInfo>> table;
    const DeviceInfo* model = nullptr;
    if (arguments.modelName || arguments.modelIndex) {
        std::string catalogueFile;
        table = LoadCatalogue(arguments, &catalogueFile);
        if (!table) return kExitFailed;
        const ModelChoice choice = ChooseModel(*table, arguments, catalogueFile);
        if (!choice.device) return UsageError(choice.error);
        model = choice.device;
    }
    const InspectionReport report = InspectCardPath(std::filesystem::path(*arguments.inspectPath), model);
    PrintReport(report);
    const bool passed = report.ok();
    std::cout << (passed ? Tr(TAVOLET_EN_NOOP("core", "All checks passed."))
                         : Tr(TAVOLET_EN_NOOP("core", "Some checks failed.")))
              << '\n';
    std::cout.flush();
    int status = passed ? kExitOk : kExitFailed;
    for (const std::string& failure : report.failures()) PrintError(failure);
    if (arguments.png) {
        if (report.frames.empty()) {
            PrintError(model ? Tr(TAVOLET_EN_NOOP("core", "--png: no complete frame to write"))
                             : Tr(TAVOLET_EN_NOOP("core",
                                                  "--png: no complete frame to write (logo.bin's frames are "
                                                  "known once the model is given)")));
            return kExitFailed;
        }
        if (WriteFramePngs(report, std::filesystem::path(*arguments.png)) != kExitOk) status = kExitFailed;
    }
    return status;
}

const char* StateText(BackupFile::State state) {
    switch (state) {
    case BackupFile::State::Whole: return TAVOLET_EN_NOOP("core", "ok");
    case BackupFile::State::Changed: return TAVOLET_EN_NOOP("core", "CHANGED: its SHA-256 does not match");
    case BackupFile::State::Missing: break;
    }
    return TAVOLET_EN_NOOP("core", "MISSING");
}

// The model a backup names, as `models` shows it; the line itself when it
// is no model.
std::string BackupModelText(const BackupEntry& entry) {
    const std::optional<DeviceInfo> model = ModelOfCatalogueLine(entry.modelLine);
    if (!model) return PrintableText(entry.modelLine);
    return FillText(Tr(TAVOLET_EN_NOOP("core", "%1 (%2 × %3, %4 bpp)")),
                    {ShownName(*model), std::to_string(model->width), std::to_string(model->height),
                     std::to_string(model->bitsPerPixel)});
}

int RunBackups() {
    const std::filesystem::path root = platform::BackupsFolder();
    const std::vector<BackupEntry> entries = ListBackups(root);
    if (entries.empty()) {
        std::cout << FillText(Tr(TAVOLET_EN_NOOP("core", "No backups in %1")), {PrintablePath(root)}) << '\n';
        return kExitOk;
    }
    const std::size_t indexWidth = std::to_string(entries.size()).size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BackupEntry& entry = entries[i];
        const std::string index = std::to_string(i + 1);
        std::cout << std::string(indexWidth - index.size(), ' ') << index << "  " << PrintableText(entry.date) << "  "
                  << BackupModelText(entry);
        if (entry.damaged()) std::cout << "  " << Tr(TAVOLET_EN_NOOP("core", "DAMAGED"));
        std::cout << '\n';
        const std::string indent(indexWidth + 2, ' ');
        std::cout << indent << PrintablePath(entry.folder) << '\n';
        if (!entry.problem.empty()) std::cout << indent << PrintableText(entry.problem) << '\n';
        for (const BackupFile& file : entry.files) {
            std::cout << indent << "  " << PrintableText(file.name) << "  "
                      << FillText(Tr(TAVOLET_EN_NOOP("core", "%1 bytes")), {std::to_string(file.size)}) << "  "
                      << Tr(StateText(file.state)) << '\n';
        }
    }
    return kExitOk;
}

// "3" is the third backup `backups` lists; anything else is a folder.
std::optional<BackupEntry> ChooseBackup(const std::string& given, std::string& error) {
    const bool number = !given.empty() && given.size() < 10 &&
                        std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number) {
        const std::vector<BackupEntry> entries = ListBackups(platform::BackupsFolder());
        const std::size_t index = std::stoul(given);
        if (index == 0 || index > entries.size()) {
            error =
                FillText(Tr(TAVOLET_EN_NOOP("core", "there is no backup %1: %2 lists %3 (see '%4 backups')")),
                         {given, PrintablePath(platform::BackupsFolder()), std::to_string(entries.size()), kProgram});
            return std::nullopt;
        }
        return entries[index - 1];
    }
    const std::filesystem::path folder(given);
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        error = FillText(Tr(TAVOLET_EN_NOOP("core", "%1 is neither a backup number nor a backup folder")),
                         {PrintablePath(folder)});
        return std::nullopt;
    }
    return ReadBackup(folder);
}

int RunRestore(const Arguments& arguments) {
    std::string error;
    const std::optional<BackupEntry> backup = ChooseBackup(*arguments.restoreFrom, error);
    if (!backup) return UsageError(error);
    const std::filesystem::path cardRoot(*arguments.card);
    if (const std::optional<std::string> problem = CardFolderProblem(cardRoot)) {
        PrintError(*problem);
        return kExitFailed;
    }
    if (backup->damaged()) {
        std::cerr << Translated(kTextBackupDamaged) << '\n';
        if (!backup->problem.empty()) PrintError(PrintableText(backup->problem));
        return kExitFailed;
    }
    const BackupRequest request{platform::BackupsFolder(), backup->modelLine, platform::VolumeLabelOf(cardRoot), {}};
    const UserMessages messages = WriteWithBackup(cardRoot, arguments.noBackup ? nullptr : &request, {},
                                                  [&] { return RestoreBackup(*backup, cardRoot); });
    return PrintMessages(messages) ? kExitFailed : kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args) {
    const ParsedArguments parsed = ParseArguments(args);
    if (!parsed.ok()) return UsageError(parsed.error);
    const Arguments& arguments = parsed.arguments;
    switch (arguments.command) {
    case Command::Help: std::cout << HelpText(); return kExitOk;
    case Command::Version: std::cout << kProgram << ' ' << TAVOLET_VERSION << '\n'; return kExitOk;
    case Command::Models: return RunModels(arguments);
    case Command::Make: return RunMake(arguments);
    case Command::Inspect: return RunInspect(arguments);
    case Command::Backups: return RunBackups();
    case Command::Restore: return RunRestore(arguments);
    case Command::Identify: return RunIdentify(arguments);
    case Command::Calibrate: return RunCalibrate(arguments);
    }
    return kExitUsage;
}

}  // namespace tavolet::cli
