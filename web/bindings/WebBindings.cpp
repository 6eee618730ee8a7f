// The page's way into the core: WebEditor's commands and what they return,
// as JavaScript values. The slot settings go to the page as their table,
// which the page builds its controls from, and come back by their ids.

#include "catalogue/Catalogue.h"
#include "catalogue/OutputKind.h"
#include "imaging/PictureSignatures.h"
#include "output/CardFileCheck.h"
#include "output/CardPlan.h"
#include "output/OutputPlan.h"
#include "text/NameText.h"
#include "text/UserText.h"
#include "web/bindings/CardValues.h"
#include "web/bindings/PageTextRasterizer.h"
#include "web/bindings/WebEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace tavolet::web {

namespace {

using emscripten::val;

std::unordered_map<std::string, std::string>& TranslationTable() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

std::string TranslateFromTable(const char* source) {
    const auto& table = TranslationTable();
    const auto found = table.find(source);
    return found == table.end() ? std::string(source) : found->second;
}

// The page's language: the texts of the .ts catalogue, Russian source to translation.
void SetTranslation(const std::string& source, const std::string& translation) {
    TranslationTable()[source] = translation;
    SetTextTranslator(&TranslateFromTable);
}

void ClearTranslations() { TranslationTable().clear(); }

std::string Translate(const std::string& source) { return TranslateFromTable(source.c_str()); }

// Where saved files go on the card, told after "Save files".
constexpr const char* kTextSavedWhereFiles =
    TAVOLET_TR_NOOP("web", "Скопируйте logo.bin и logo.md5 в папку jinke/logo на SD-карте (создайте её, если её нет).");
constexpr const char* kTextSavedWherePackage = TAVOLET_TR_NOOP(
    "web", "Скопируйте ZOVIDERE.PAK в корневую папку SD-карты и удалите оттуда ZOVIDERE.LST, если он есть.");

// The family a text layer starts with; the page's rasteriser draws it in a
// sans font the browser has when the browser lacks it.
std::string DefaultTextFamily() { return kDefaultTextFamily; }

// The kind a file's first bytes (kKindHeadBytes of them, or all of a
// shorter file) say it is, by the name people know it by; empty for none.
std::string PictureKindOf(const val& head) { return PictureKindName(KindOfContent(BytesOf(head))); }

// Every file a card's logo is made of, for reading the card's logo.
val CardLogoFileList() { return StringsValue(CardLogoFiles()); }

// The instructions' steps that name no control, in the browser's words, for
// a model with a firmware package or one with card logo files: { prepare,
// atReader }. The page words the steps between them itself.
val CommonStepList(bool package) {
    const CommonSteps common =
        CommonInstructionSteps(package ? OutputKind::FirmwarePackage : OutputKind::CardFiles, PictureReader::browser);
    val out = val::object();
    out.set("prepare", common.prepare);
    out.set("atReader", StringsValue(common.atReader));
    return out;
}

val Messages(const UserMessages& messages) {
    val list = val::array();
    for (const UserMessage& message : messages) {
        val item = val::object();
        item.set("kind", message.kind == UserMessage::Kind::Info ? "info" : "warning");
        item.set("text", message.text);
        list.call<void>("push", item);
    }
    return list;
}

const char* KindName(SettingKind kind) {
    switch (kind) {
    case SettingKind::whole: return "whole";
    case SettingKind::number: return "number";
    case SettingKind::onOff: return "onOff";
    case SettingKind::choice: break;
    }
    return "choice";
}

std::string TextOf(const char* text) { return text != nullptr ? Translated(text) : std::string(); }

// The slot settings table as the page lays out its controls: the texts in
// the page's language. A choice of two with a menu text is one check box,
// standing for its second choice.
val SlotSettingList() {
    val list = val::array();
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        val item = val::object();
        item.set("id", std::string(row.id));
        item.set("kind", std::string(KindName(row.kind)));
        item.set("min", row.min);
        item.set("max", row.max);
        item.set("step", row.step);
        item.set("label", TextOf(row.label));
        item.set("tip", TextOf(row.tip));
        item.set("toggle", row.kind == SettingKind::choice && row.choices.size() == 2 && row.menuText != nullptr);
        item.set("keys", std::string(row.keys != nullptr ? row.keys : ""));
        item.set("rememberedAs", std::string(row.rememberedAs != nullptr ? row.rememberedAs : ""));
        item.set("section", std::string(row.pageSection == PageSection::picture ? "picture" : "tone"));
        // The window keeps it at hand in its strip: an adjustment the instructions name.
        item.set("atHand", row.icon != nullptr);
        // The box it is shown in with the others of its group; none: by itself.
        item.set("group", std::string(row.group != nullptr ? row.group->name : ""));
        item.set("groupTitle", TextOf(row.group != nullptr ? row.group->title : nullptr));
        val choices = val::array();
        for (const SettingChoice& choice : row.choices) {
            val entry = val::object();
            entry.set("name", std::string(choice.name));
            entry.set("title", TextOf(choice.title));
            entry.set("section", TextOf(choice.section));
            choices.call<void>("push", entry);
        }
        item.set("choices", choices);
        list.call<void>("push", item);
    }
    return list;
}

// A slot's settings by id, as the page shows them: numbers, on/off as true
// or false, a choice by its name.
val Settings(const SlotSettings& settings) {
    val item = val::object();
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        const double value = row.reach.get(settings);
        switch (row.kind) {
        case SettingKind::onOff: item.set(row.id, value != 0); break;
        case SettingKind::choice: item.set(row.id, std::string(ChoiceName(row, value))); break;
        case SettingKind::whole:
        case SettingKind::number: item.set(row.id, value); break;
        }
    }
    return item;
}

// A value the page gave, as a number: a choice by its name (or any value as
// text), on/off as true or false; none for anything else.
std::optional<double> ValueOfPage(const SlotSettingInfo& row, const val& value) {
    if (value.isString()) return ValueOfText(row, value.as<std::string>());
    if (value.isTrue() || value.isFalse()) return value.isTrue() ? row.max : row.min;
    if (value.isNumber()) return value.as<double>();
    return std::nullopt;
}

// The text layer's choices as the page names them.
constexpr std::array kAlignNames{std::pair{TextAlign::left, "left"}, std::pair{TextAlign::center, "center"},
                                 std::pair{TextAlign::right, "right"}};
constexpr std::array kInkNames{std::pair{TextInk::black, "black"}, std::pair{TextInk::white, "white"}};
constexpr std::array kPlateNames{std::pair{TextPlate::none, "none"}, std::pair{TextPlate::white, "white"},
                                 std::pair{TextPlate::black, "black"}};
constexpr std::array kAnchorNames{std::pair{TextAnchor::standard, "standard"}, std::pair{TextAnchor::top, "top"},
                                  std::pair{TextAnchor::middle, "middle"}, std::pair{TextAnchor::bottom, "bottom"},
                                  std::pair{TextAnchor::free, "free"}};

template <typename Names, typename Value>
const char* NameOf(const Names& names, Value value) {
    for (const auto& [each, name] : names) {
        if (each == value) return name;
    }
    return names[0].second;
}

// A name the page gave; `fallback` (what was set before) for one it does not know.
template <typename Names, typename Value>
Value ValueOf(const Names& names, const val& name, Value fallback) {
    if (!name.isString()) return fallback;
    const std::string given = name.as<std::string>();
    for (const auto& [each, known] : names) {
        if (given == known) return each;
    }
    return fallback;
}

val Text(const TextSettings& text) {
    val item = val::object();
    item.set("text", text.text);
    item.set("family", text.family);
    item.set("size", text.size);
    item.set("bold", text.bold);
    item.set("align", NameOf(kAlignNames, text.align));
    item.set("ink", NameOf(kInkNames, text.ink));
    item.set("plate", NameOf(kPlateNames, text.plate));
    item.set("anchor", NameOf(kAnchorNames, text.anchor));
    return item;
}

val CatalogueValue(const CatalogueResult& result) {
    val out = val::object();
    out.set("names", StringsValue(result.names));
    out.set("fatal", result.fatal);
    out.set("warning", result.warning);
    return out;
}

// The page answers the editor's questions with its own dialogs.
class PageQuestions : public EditorQuestions {
public:
    explicit PageQuestions(val asker) : asker_(std::move(asker)) {}
    bool ConfirmClearPictures() override { return asker_.call<bool>("confirmClearPictures"); }
    bool ConfirmDropShutdown(const std::string& modelName) override {
        return asker_.call<bool>("confirmDropShutdown", modelName);
    }

private:
    val asker_;
};

class PageEditor {
public:
    val LoadCatalogue(const std::string& bytes, const std::string& shownName) {
        return CatalogueValue(web_.LoadCatalogue(bytes, shownName));
    }

    val Models() const {
        val list = val::array();
        for (const DeviceInfo& device : web_.Editor().Models()) {
            val item = val::object();
            item.set("name", DisplayNameUtf8(device.name));
            item.set("width", device.width);
            item.set("height", device.height);
            item.set("bitsPerPixel", device.bitsPerPixel);
            item.set("package", device.kind == OutputKind::FirmwarePackage);
            list.call<void>("push", item);
        }
        return list;
    }

    val View() const {
        const EditorView view = web_.Editor().View();
        const LogoSession& session = web_.Editor().Session();
        val out = val::object();
        out.set("revision", static_cast<double>(view.revision));
        out.set("modelIndex", static_cast<int>(view.modelIndex));
        out.set("twoLogos", view.twoLogos);
        out.set("currentSlot", static_cast<int>(SlotIndex(view.currentSlot)));
        val hasPicture = val::array();
        val settings = val::array();
        for (std::size_t i = 0; i < kSlotCount; ++i) {
            hasPicture.call<void>("push", view.hasPicture[i]);
            settings.call<void>("push", Settings(view.settings[i]));
        }
        out.set("hasPicture", hasPicture);
        out.set("settings", settings);
        out.set("canOpen", view.canOpen);
        out.set("canCreate", view.canCreate);
        out.set("canTurn", view.canTurn);
        out.set("canChoose", view.canChoose);
        // Which of the current slot's settings take a change now.
        val changeable = val::object();
        for (const SlotSettingInfo& row : SlotSettingsTable()) {
            changeable.set(row.id, view.Changeable(row, view.currentSlot));
        }
        out.set("changeable", changeable);
        out.set("bestQuality", view.bestQuality == BestQuality::on       ? "on"
                               : view.bestQuality == BestQuality::partly ? "partly"
                                                                         : "off");
        out.set("canvasShown", view.canvasShown);
        out.set("zoomFits", view.zoomFits);
        out.set("zoomNum", view.zoom.num);
        out.set("zoomDen", view.zoom.den);
        out.set("fitNum", view.fittingScale.num);
        out.set("fitDen", view.fittingScale.den);
        // The view of the levels, by its remembered names (PreviewViewSetting).
        out.set("chosenView", std::string(PreviewViewSetting(view.chosenView)));
        out.set("shownView", std::string(PreviewViewSetting(view.shownView)));
        out.set("canShowReaderView", view.canShowReaderView);
        out.set("viewNote", std::string(view.viewNote ? Translated(view.viewNote) : ""));
        out.set("readerViewText", Translated(kReaderViewText));
        out.set("readerViewTip", Translated(view.canShowReaderView ? kReaderViewText : kReaderViewUncalibratedText));
        const Placement place = session.Slot(view.currentSlot).place;
        const Extent extent = session.Slot(view.currentSlot).PreviewExtent();
        out.set("left", place.left);
        out.set("top", place.top);
        out.set("previewWidth", extent.width);
        out.set("previewHeight", extent.height);
        out.set("coversMessageArea", session.CoversMessageArea(view.currentSlot));
        if (const DeviceInfo* device = session.Device()) {
            out.set("screenWidth", device->width);
            out.set("screenHeight", device->height);
            val area = val::object();
            area.set("left", device->messageLeft);
            area.set("top", device->messageTop);
            area.set("width", device->messageWidth);
            area.set("height", device->messageHeight);
            out.set("messageArea", area);
        }
        out.set("text", Text(view.text[SlotIndex(view.currentSlot)]));
        out.set("hasText", view.hasText[SlotIndex(view.currentSlot)]);
        out.set("canEditText", view.canEditText);
        out.set("textProblem", std::string(view.textProblem ? Translated(view.textProblem) : ""));
        out.set("textFamilyMissing", view.textFamilyMissing);
        const Placement textPlace = session.Slot(view.currentSlot).textPlace;
        const Bitmap& textBox = session.Slot(view.currentSlot).textPreview;
        out.set("textLeft", textPlace.left);
        out.set("textTop", textPlace.top);
        out.set("textWidth", textBox.width());
        out.set("textHeight", textBox.height());
        const char* refusal = web_.Editor().CreateRefusal();
        out.set("createRefusal", std::string(refusal ? refusal : ""));
        return out;
    }

    bool ChooseModel(int index, val asker) {
        PageQuestions questions(std::move(asker));
        return web_.Editor().ChooseModel(static_cast<std::size_t>(std::max(index, 0)), questions);
    }
    void SelectSlot(int slot) { web_.Editor().SelectSlot(slot == 1 ? LogoSlot::shutdown : LogoSlot::startup); }
    void SwitchSlot() { web_.Editor().SwitchSlot(); }

    std::string ReservePicture(int width, int height) { return web_.ReservePicture(width, height); }
    val PictureBuffer() { return val(emscripten::typed_memory_view(web_.PictureBufferSize(), web_.PictureBuffer())); }
    bool PutPicture() { return web_.PutPicture(); }
    bool PutTestPattern() { return web_.Editor().PutTestPattern(); }
    // `files`: [{ path, bytes }] read from the card's folder.
    val OpenCardLogo(val files) {
        std::vector<CardFile> read;
        const int count = files.isArray() ? files["length"].as<int>() : 0;
        for (int i = 0; i < count; ++i) {
            const val file = files[i];
            if (!file["path"].isString() || !file["bytes"].instanceof (val::global("Uint8Array"))) continue;
            read.push_back({file["path"].as<std::string>(), BytesOf(file["bytes"])});
        }
        return Messages(web_.OpenCardLogo(read));
    }
    void Turn(int quarterTurns) { web_.Editor().Turn(quarterTurns); }
    void ToggleBestQuality() { web_.Editor().ToggleBestQuality(); }

    // Row `id` of the slot settings table to `value` (LogoEditor::Set), as
    // the page gives it: a number, true or false, a choice's name.
    bool Set(const std::string& id, val value) {
        const SlotSettingInfo* row = FindSlotSetting(id);
        const std::optional<double> number = row ? ValueOfPage(*row, value) : std::nullopt;
        return number && web_.Editor().Set(id, *number);
    }
    // A value the browser kept from an earlier visit (LogoEditor::RestoreSetting).
    void RestoreSetting(const std::string& id, val value) {
        const SlotSettingInfo* row = FindSlotSetting(id);
        if (const std::optional<double> number = row ? ValueOfPage(*row, value) : std::nullopt) {
            web_.Editor().RestoreSetting(id, *number);
        }
    }

    // Every row of the current slot back to its default (LogoEditor::ResetSettings).
    void ResetSettings() { web_.Editor().ResetSettings(); }
    // Each model's slot settings as last used with it, as text for the
    // browser to keep, and that text read back in a later visit.
    std::string RememberedSettings() const { return web_.Editor().RememberedSettings(); }
    void RestoreRememberedSettings(const std::string& text) { web_.Editor().RestoreRememberedSettings(text); }

    // The current slot's text layer: the fields the page shows, over what
    // the slot holds (an explicit place stays).
    val SetText(val wanted) {
        const EditorView view = web_.Editor().View();
        TextSettings text = view.text[SlotIndex(view.currentSlot)];
        if (wanted["text"].isString()) text.text = wanted["text"].as<std::string>();
        if (wanted["family"].isString()) text.family = wanted["family"].as<std::string>();
        if (wanted["size"].isNumber()) {
            const double size = wanted["size"].as<double>();
            // Out of range stays out of range, for the editor to refuse.
            text.size = std::isfinite(size) ? static_cast<int>(std::clamp(size, -1.0, 1e6)) : 0;
        }
        text.bold = wanted["bold"].isTrue();
        text.align = ValueOf(kAlignNames, wanted["align"], text.align);
        text.ink = ValueOf(kInkNames, wanted["ink"], text.ink);
        text.plate = ValueOf(kPlateNames, wanted["plate"], text.plate);
        text.anchor = ValueOf(kAnchorNames, wanted["anchor"], text.anchor);
        web_.Editor().SetText(text);
        return View();
    }
    bool MoveTextBy(int dx, int dy) { return web_.Editor().MoveTextBy(dx, dy); }
    void SetTextRasterizer(val page) { web_.SetTextRasterizer(std::make_unique<PageTextRasterizer>(std::move(page))); }

    // The current slot's text layer as laid onto the screen: its coverage
    // and place, for the tests to find the glyphs in the written frame.
    val TextLayer() const {
        const LogoSession& session = web_.Editor().Session();
        const EditorView view = web_.Editor().View();
        val out = val::object();
        const TextStamp* stamp = session.Slot(view.currentSlot).stamp.get();
        if (stamp == nullptr) return out;
        const Placement place = session.Slot(view.currentSlot).textPlace;
        out.set("left", place.left);
        out.set("top", place.top);
        out.set("width", stamp->width);
        out.set("height", stamp->height);
        out.set("coverage", BytesValue(stamp->coverage));
        return out;
    }

    void DragPress(bool left, int x, int y) {
        web_.Editor().DragPress(left ? DragButton::left : DragButton::other, x, y);
    }
    bool DragMove(int x, int y) { return web_.Editor().DragMove(x, y); }
    void DragRelease() { web_.Editor().DragRelease(); }
    bool MoveBy(int dx, int dy) { return web_.Editor().MoveBy(dx, dy); }

    void SetViewportSize(int width, int height) { web_.Editor().Zoom().SetViewportSize(width, height); }
    void ZoomFit() { web_.Editor().Zoom().Fit(); }
    void ZoomTo(int num, int den) { web_.Editor().Zoom().To(ViewScale{std::max(num, 1), std::max(den, 1)}); }
    void ZoomIn() { web_.Editor().Zoom().In(); }
    void ZoomOut() { web_.Editor().Zoom().Out(); }
    // A view by its name ("ideal", "reader"); any other is passed over.
    void ChooseView(const std::string& name) {
        if (const std::optional<PreviewView> view = PreviewViewOfSetting(name)) web_.Editor().ChooseView(*view);
    }
    // A wheel step over (x, y), a point of the view.
    void ZoomWheel(int steps, int x, int y) { web_.Editor().Zoom().Wheel(steps, ViewPoint{x, y}); }
    std::string ZoomSetting() const { return web_.Editor().Zoom().Setting(); }
    void RestoreZoom(const std::string& setting) { web_.Editor().Zoom().Restore(setting); }
    // { from: {num, den}, scroll, centre, canvas } (points as {x, y}): where
    // the view scrolled to `scroll` scrolls now that the zoom went from
    // `from` to the one shown, keeping the zoom's anchor, or the view's
    // `centre`, where it is; the canvas starts at `canvas` in the content.
    val ZoomScroll(val given) const {
        const auto point = [&given](const char* name) {
            const val p = given[name];
            return ViewPoint{p["x"].as<int>(), p["y"].as<int>()};
        };
        const ViewZoom& zoom = web_.Editor().Zoom();
        const ViewScale from{std::max(given["from"]["num"].as<int>(), 1), std::max(given["from"]["den"].as<int>(), 1)};
        const ViewPoint to = ScrollAfterZoom(point("scroll"), zoom.Anchor().value_or(point("centre")), point("canvas"),
                                             from, zoom.Scale());
        val out = val::object();
        out.set("x", to.x);
        out.set("y", to.y);
        return out;
    }

    val DrawScreen() {
        const ScreenImage image = web_.DrawScreen();
        val out = val::object();
        out.set("width", image.width);
        out.set("height", image.height);
        out.set("blockFactor", image.blockFactor);
        const std::vector<std::uint8_t>& pixels = web_.ScreenPixels();
        out.set("pixels", val(emscripten::typed_memory_view(image.width > 0 ? pixels.size() : 0, pixels.data())));
        return out;
    }

    // What the card would get: the budget line's figures.
    val Plan() const {
        val out = val::object();
        const LogoSession& session = web_.Editor().Session();
        const DeviceInfo* device = session.Device();
        if (device == nullptr) return out;
        const std::vector<LogoJob> jobs = session.Jobs();
        const OutputPlan plan = PlanLogo(*device, jobs);
        val files = val::array();
        for (const PlannedFile& file : plan.files) {
            val item = val::object();
            item.set("path", file.path);
            item.set("size", static_cast<double>(file.size));
            files.call<void>("push", item);
        }
        out.set("files", files);
        out.set("problem", plan.problem.value_or(std::string()));
        out.set("package", plan.package);
        out.set("packageSize", static_cast<double>(plan.packageSize));
        out.set("limit", static_cast<double>(plan.limit));
        out.set("tooLarge", plan.tooLarge);
        val texts = val::object();
        texts.set("packageTooLarge", Translated(kBudgetPackageTooLarge));
        texts.set("package", Translated(kBudgetPackage));
        out.set("texts", texts);
        return out;
    }

    // The card plan of what is shown, for the page to carry out step by step
    // as the desktop does, its texts in the page's language.
    val CardWritePlan() const {
        val out = CardPlanValue(web_.CreatePlan());
        const DeviceInfo* device = web_.Editor().Session().Device();
        const bool package = device != nullptr && device->kind == OutputKind::FirmwarePackage;
        out["texts"].set("savedWhere", Translated(package ? kTextSavedWherePackage : kTextSavedWhereFiles));
        return out;
    }

    // The catalogue line of the model shown, as a backup names it; empty
    // before a model is chosen.
    std::string ModelLine() const {
        const DeviceInfo* device = web_.Editor().Session().Device();
        return device != nullptr ? CatalogueLineOf(*device) : std::string();
    }

    // What LoadCatalogue would find in `bytes`, the editor left as it is.
    val ReadCatalogue(const std::string& bytes, const std::string& shownName) const {
        return CatalogueValue(WebEditor::ReadCatalogue(bytes, shownName).result);
    }

private:
    WebEditor web_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(tavolet) {
    emscripten::function("setTranslation", &SetTranslation);
    emscripten::function("clearTranslations", &ClearTranslations);
    emscripten::function("translate", &Translate);
    emscripten::function("defaultTextFamily", &DefaultTextFamily);
    emscripten::function("slotSettings", &SlotSettingList);
    emscripten::function("cardLogoFiles", &CardLogoFileList);
    emscripten::function("commonSteps", &CommonStepList);
    emscripten::function("pictureSizeRefusal", &WebEditor::PictureSizeRefusal);
    emscripten::function("pictureKindOf", &PictureKindOf);
    emscripten::function(
        "pictureKindHeadBytes", +[] { return static_cast<double>(kKindHeadBytes); });
    // Card files larger than this are not read: the core refuses them unread.
    emscripten::function(
        "cardFileLimit", +[] { return static_cast<double>(kMaxInspectedFileBytes); });
    emscripten::class_<PageEditor>("Editor")
        .constructor<>()
        .function("loadCatalogue", &PageEditor::LoadCatalogue)
        .function("models", &PageEditor::Models)
        .function("view", &PageEditor::View)
        .function("chooseModel", &PageEditor::ChooseModel)
        .function("selectSlot", &PageEditor::SelectSlot)
        .function("switchSlot", &PageEditor::SwitchSlot)
        .function("reservePicture", &PageEditor::ReservePicture)
        .function("pictureBuffer", &PageEditor::PictureBuffer)
        .function("putPicture", &PageEditor::PutPicture)
        .function("putTestPattern", &PageEditor::PutTestPattern)
        .function("openCardLogo", &PageEditor::OpenCardLogo)
        .function("turn", &PageEditor::Turn)
        .function("toggleBestQuality", &PageEditor::ToggleBestQuality)
        .function("set", &PageEditor::Set)
        .function("restoreSetting", &PageEditor::RestoreSetting)
        .function("resetSettings", &PageEditor::ResetSettings)
        .function("rememberedSettings", &PageEditor::RememberedSettings)
        .function("restoreRememberedSettings", &PageEditor::RestoreRememberedSettings)
        .function("setText", &PageEditor::SetText)
        .function("moveTextBy", &PageEditor::MoveTextBy)
        .function("setTextRasterizer", &PageEditor::SetTextRasterizer)
        .function("textLayer", &PageEditor::TextLayer)
        .function("dragPress", &PageEditor::DragPress)
        .function("dragMove", &PageEditor::DragMove)
        .function("dragRelease", &PageEditor::DragRelease)
        .function("moveBy", &PageEditor::MoveBy)
        .function("setViewportSize", &PageEditor::SetViewportSize)
        .function("zoomFit", &PageEditor::ZoomFit)
        .function("zoomTo", &PageEditor::ZoomTo)
        .function("zoomIn", &PageEditor::ZoomIn)
        .function("zoomOut", &PageEditor::ZoomOut)
        .function("chooseView", &PageEditor::ChooseView)
        .function("zoomWheel", &PageEditor::ZoomWheel)
        .function("zoomSetting", &PageEditor::ZoomSetting)
        .function("restoreZoom", &PageEditor::RestoreZoom)
        .function("zoomScroll", &PageEditor::ZoomScroll)
        .function("drawScreen", &PageEditor::DrawScreen)
        .function("plan", &PageEditor::Plan)
        .function("cardPlan", &PageEditor::CardWritePlan)
        .function("modelLine", &PageEditor::ModelLine)
        .function("readCatalogue", &PageEditor::ReadCatalogue);
}

}  // namespace tavolet::web
