#pragma once

// The new-model dialog's rules without the dialog: a model's fields as the
// user types them, checked as the catalogue will read their line, the test
// pattern of the model as it stands written onto a card (to look at the
// reader before keeping the model), and the line saved into the user's
// catalogue or taken out of it.

#include "catalogue/CatalogueEdit.h"
#include "catalogue/DeviceInfo.h"
#include "output/UserMessage.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet {

class EditorQuestions;

// A rectangle of the screen, in its pixels.
struct ScreenArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The area a drag from pixel (x0, y0) to pixel (x1, y1) covers, both
// included, kept on a screen of `width` × `height`.
ScreenArea AreaBetween(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width,
                       std::int32_t height);

// The fields typed as text; the depth and the kind are chosen from lists.
enum class ModelField { name, width, height, packageLimit, messageLeft, messageTop, messageWidth, messageHeight };

// What the dialog shows after each change.
struct ModelEditorView {
    // What keeps the model from being saved: the reader's reasons for the
    // line (CheckModelFields), then the save's own; empty when it can be.
    std::vector<std::string> reasons;
    std::vector<std::string> notes;  // worth knowing, in nobody's way
    std::string line;                // the catalogue line the fields make
    bool canSave = false;
    bool canWritePattern = false;  // the line reads as a model
    bool limitApplies = false;     // a package: its limit is a field of its own
    bool canRemove = false;        // an existing model is edited
    // The screen, when width and height make one, and the message area on it,
    // when its four fields are numbers.
    std::optional<std::array<std::int32_t, 2>> screen;
    std::optional<ScreenArea> messageArea;
};

class ModelEditor {
public:
    // Saving goes into files.user; `catalogue` is the list read from
    // files.inUse, whose names the new model's is compared with.
    ModelEditor(CatalogueFiles files, std::vector<DeviceInfo> catalogue);

    // The form filled with `model`'s numbers, as a new model (a proposal).
    void StartFrom(const DeviceInfo& model);
    // The form filled with a model of the catalogue: saving puts the line in
    // place of that model's, and the model can be removed.
    void Edit(const DeviceInfo& model);
    // The model edited; none for a new one.
    const std::optional<DeviceInfo>& Edited() const { return edited_; }
    const CatalogueFiles& Files() const { return files_; }

    void SetText(ModelField field, std::string text);
    const std::string& Text(ModelField field) const;
    void SetDepth(std::int32_t bitsPerPixel) { depth_ = bitsPerPixel; }
    std::int32_t Depth() const { return depth_; }
    void SetKind(OutputKind kind) { kind_ = kind; }
    OutputKind Kind() const { return kind_; }
    // The four message fields from an area drawn on the screen.
    void SetMessageArea(const ScreenArea& area);

    // The line's ten fields: the package flag follows the kind (an edited
    // package keeps its own flag), and a card file model's limit is 0.
    ModelFields Fields() const;
    ModelEditorView View() const;
    // The model the fields make, when the reader takes their line whole.
    std::optional<DeviceInfo> Model() const;

    // Why the model's test pattern cannot be written (a text id), checked
    // before a card is asked for; none when it can.
    const char* PatternRefusal() const;
    // The model's test pattern written onto the card at `cardRoot` as the
    // window's create command writes it, the card's old logo backed up into
    // `backupsFolder` first (LogoEditor::Create); the messages to show.
    UserMessages WriteTestPattern(const std::filesystem::path& cardRoot, const std::filesystem::path& backupsFolder,
                                  EditorQuestions* questions, const std::string& volumeLabel = {}) const;
    // The line into the user's catalogue (SaveModel), in place of the edited
    // model's; refused with the reasons while there are any.
    CatalogueChange Save() const;
    // The edited model's line out of the user's catalogue (RemoveModel);
    // nothing without one.
    CatalogueChange Remove() const;

private:
    std::string& TextOf(ModelField field);
    std::vector<std::string> SaveReasons() const;
    std::vector<std::string> Notes() const;
    // A model of the catalogue, other than the one edited, shown by the name typed.
    bool NameTaken() const;

    CatalogueFiles files_;
    std::vector<DeviceInfo> catalogue_;
    std::optional<DeviceInfo> edited_;
    std::array<std::string, 8> texts_;
    std::int32_t depth_ = 4;
    OutputKind kind_ = OutputKind::CardFiles;
};

}  // namespace tavolet
