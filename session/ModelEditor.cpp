#include "session/ModelEditor.h"

#include "catalogue/Catalogue.h"
#include "imaging/TestPattern.h"
#include "output/CardWriters.h"
#include "session/LogoEditor.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <utility>

namespace tavolet {

namespace {

constexpr const char* kNoName = TAVOLET_TR_NOOP("core", "у модели нет имени");
constexpr const char* kNameTakenByAnother =
    TAVOLET_TR_NOOP("core", "модель \"%1\" уже есть в каталоге: у изменённой модели должно быть другое имя");
constexpr const char* kNameTakenReplaced =
    TAVOLET_TR_NOOP("core", "Модель \"%1\" уже есть в каталоге: её строка будет заменена этой");

std::optional<std::int32_t> NumberOf(const std::string& text) {
    const CatalogueNumber number = ReadCatalogueNumber(text.c_str());
    if (!number.isNumber) return std::nullopt;
    return number.value;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

ScreenArea AreaBetween(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width,
                       std::int32_t height) {
    if (width <= 0 || height <= 0) return {};
    const auto onScreen = [](std::int32_t value, std::int32_t size) { return std::clamp(value, 0, size - 1); };
    const std::int32_t left = std::min(onScreen(x0, width), onScreen(x1, width));
    const std::int32_t right = std::max(onScreen(x0, width), onScreen(x1, width));
    const std::int32_t top = std::min(onScreen(y0, height), onScreen(y1, height));
    const std::int32_t bottom = std::max(onScreen(y0, height), onScreen(y1, height));
    return {left, top, right - left + 1, bottom - top + 1};
}

ModelEditor::ModelEditor(CatalogueFiles files, std::vector<DeviceInfo> catalogue)
    : files_(std::move(files)), catalogue_(std::move(catalogue)) {
    // Most readers have no message area: 0s make a sound line.
    SetMessageArea({});
}

void ModelEditor::StartFrom(const DeviceInfo& model) {
    edited_.reset();
    TextOf(ModelField::name) = DisplayNameUtf8(model.name);
    TextOf(ModelField::width) = std::to_string(model.width);
    TextOf(ModelField::height) = std::to_string(model.height);
    // A limit of 0 is no limit a package can be made for: the field starts empty.
    TextOf(ModelField::packageLimit) = model.maxPackageSize > 0 ? std::to_string(model.maxPackageSize) : "";
    SetMessageArea({model.messageLeft, model.messageTop, model.messageWidth, model.messageHeight});
    depth_ = model.bitsPerPixel;
    kind_ = model.kind;
}

void ModelEditor::Edit(const DeviceInfo& model) {
    StartFrom(model);
    edited_ = model;
}

std::string& ModelEditor::TextOf(ModelField field) { return texts_[static_cast<std::size_t>(field)]; }

const std::string& ModelEditor::Text(ModelField field) const { return texts_[static_cast<std::size_t>(field)]; }

void ModelEditor::SetText(ModelField field, std::string text) { TextOf(field) = std::move(text); }

void ModelEditor::SetMessageArea(const ScreenArea& area) {
    TextOf(ModelField::messageLeft) = std::to_string(area.left);
    TextOf(ModelField::messageTop) = std::to_string(area.top);
    TextOf(ModelField::messageWidth) = std::to_string(area.width);
    TextOf(ModelField::messageHeight) = std::to_string(area.height);
}

ModelFields ModelEditor::Fields() const {
    const bool package = kind_ == OutputKind::FirmwarePackage;
    const std::int32_t flag = !package ? 0 : edited_ && edited_->packageFlag != 0 ? edited_->packageFlag : 1;
    ModelFields fields;
    fields.name = Text(ModelField::name);
    fields.numbers = {Text(ModelField::width),
                      Text(ModelField::height),
                      std::to_string(depth_),
                      std::to_string(flag),
                      package ? Text(ModelField::packageLimit) : "0",
                      Text(ModelField::messageLeft),
                      Text(ModelField::messageTop),
                      Text(ModelField::messageWidth),
                      Text(ModelField::messageHeight)};
    return fields;
}

bool ModelEditor::NameTaken() const {
    const std::string name = DisplayNameUtf8(Text(ModelField::name));
    if (edited_ && DisplayNameUtf8(edited_->name) == name) return false;
    return std::any_of(catalogue_.begin(), catalogue_.end(),
                       [&name](const DeviceInfo& model) { return DisplayNameUtf8(model.name) == name; });
}

std::vector<std::string> ModelEditor::SaveReasons() const {
    std::vector<std::string> reasons = CheckModelFields(Fields()).reasons;
    // The reader takes a line without a name, but the list would show nothing.
    const std::string& name = Text(ModelField::name);
    if (std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; })) {
        reasons.push_back(Translated(kNoName));
    } else if (edited_ && NameTaken()) {
        // Saved in place of the edited line, it would leave two models of one name.
        reasons.push_back(FillText(Translated(kNameTakenByAnother), {DisplayNameUtf8(name)}));
    }
    return reasons;
}

std::vector<std::string> ModelEditor::Notes() const {
    std::vector<std::string> notes;
    if (!edited_ && NameTaken()) {
        notes.push_back(FillText(Translated(kNameTakenReplaced), {DisplayNameUtf8(Text(ModelField::name))}));
    }
    return notes;
}

std::optional<DeviceInfo> ModelEditor::Model() const {
    ModelCheck check = CheckModelFields(Fields());
    if (!check.sound()) return std::nullopt;
    // The panel's measured grays stay with an edited model while its levels do.
    if (edited_ && edited_->bitsPerPixel == check.model->bitsPerPixel) check.model->grays = edited_->grays;
    return std::move(check.model);
}

ModelEditorView ModelEditor::View() const {
    ModelEditorView view;
    const ModelFields fields = Fields();
    view.reasons = SaveReasons();
    view.notes = Notes();
    // As it will be written, once the reader takes it: numbers in decimal.
    const std::optional<DeviceInfo> model = Model();
    if (model) {
        view.line = CatalogueLineWithGrays(*model);
    } else {
        view.line = fields.name;
        for (const std::string& number : fields.numbers) view.line += ":" + number;
    }
    view.canWritePattern = model.has_value();
    view.canSave = view.canWritePattern && view.reasons.empty();
    view.limitApplies = kind_ == OutputKind::FirmwarePackage;
    view.canRemove = edited_.has_value();
    const std::optional<std::int32_t> width = NumberOf(Text(ModelField::width));
    const std::optional<std::int32_t> height = NumberOf(Text(ModelField::height));
    if (width && height && *width > 0 && *height > 0) view.screen = std::array{*width, *height};
    const auto left = NumberOf(Text(ModelField::messageLeft));
    const auto top = NumberOf(Text(ModelField::messageTop));
    const auto areaWidth = NumberOf(Text(ModelField::messageWidth));
    const auto areaHeight = NumberOf(Text(ModelField::messageHeight));
    if (left && top && areaWidth && areaHeight) view.messageArea = ScreenArea{*left, *top, *areaWidth, *areaHeight};
    return view;
}

const char* ModelEditor::PatternRefusal() const {
    const std::optional<DeviceInfo> model = Model();
    if (!model || !CanWriteLogo(*model)) return kTextNoScreenLayout;
    if (std::int64_t{model->width} * model->height > kMaxPatternPixels) return kNoTestPatternText;
    return nullptr;
}

UserMessages ModelEditor::WriteTestPattern(const std::filesystem::path& cardRoot,
                                           const std::filesystem::path& backupsFolder, EditorQuestions* questions,
                                           const std::string& volumeLabel) const {
    const std::optional<DeviceInfo> model = Model();
    if (!model) return {{UserMessage::Kind::Warning, Joined(CheckModelFields(Fields()).reasons)}};
    if (const char* refusal = PatternRefusal()) return {{UserMessage::Kind::Warning, refusal}};
    // The window's own way: the pattern put into a slot, then created.
    LogoEditor trial({*model});
    trial.SetBackupsFolder(backupsFolder);
    class NothingOpen final : public EditorQuestions {
    public:
        bool ConfirmClearPictures() override { return false; }
        bool ConfirmDropShutdown(const std::string&) override { return false; }
    } nothingOpen;
    trial.ChooseModel(1, nothingOpen);
    if (!trial.PutTestPattern()) return {{UserMessage::Kind::Warning, kNoTestPatternText}};
    return trial.Create(cardRoot, questions, volumeLabel);
}

CatalogueChange ModelEditor::Save() const {
    const std::vector<std::string> reasons = SaveReasons();
    const std::optional<DeviceInfo> model = Model();
    if (!model || !reasons.empty()) {
        CatalogueChange refused;
        refused.error = Joined(reasons);
        return refused;
    }
    return SaveModel(files_, *model, edited_ ? std::string_view(edited_->name) : std::string_view());
}

CatalogueChange ModelEditor::Remove() const {
    if (!edited_) return {};
    return RemoveModel(files_, edited_->name);
}

}  // namespace tavolet
