#pragma once

// Models made or changed in the program: checked as the reader will check
// their line, written in the style of the file they go into, and saved into
// the user's own catalogue with every other line kept byte for byte.

#include "catalogue/Catalogue.h"
#include "catalogue/DeviceInfo.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet {

// A model as a form holds it: the name and the nine numbers as typed, in the
// order of a line's fields.
struct ModelFields {
    std::string name;
    std::array<std::string, kFieldsPerModel - 1> numbers;
};

// The model's fields in decimal.
ModelFields FieldsOf(const DeviceInfo& device);

struct ModelCheck {
    std::optional<DeviceInfo> model;   // what the catalogue will list for the line
    std::vector<std::string> reasons;  // what is wrong, in the reader's words; empty when sound
    bool sound() const { return model && reasons.empty(); }
};

// The fields checked as the catalogue will read their line. First what would
// make the line read as another (a colon or a line break in a field, a name
// that makes it a comment, a line too long to be read at once), then, when
// none of these, the reader's own reasons for the line. The model's kind
// follows its package flag, as in the file.
ModelCheck CheckModelFields(const ModelFields& fields);
// The same for a model, whose measured grays go into its line too.
ModelCheck CheckModel(const DeviceInfo& device);

// How a catalogue file writes its lines, so that a line put in looks like the
// others.
struct CatalogueStyle {
    std::string lineEnd = "\n";  // the file's first line end; "\n" when it has none
    bool windows1251 = false;    // the file is no UTF-8: its names are in code page 1251
};
CatalogueStyle StyleOf(std::string_view content);

// CatalogueLineWithGrays(device) with the name in the file's encoding, where
// that reads back as the same name; without a line end.
std::string CatalogueLineIn(const DeviceInfo& device, const CatalogueStyle& style);

// `content` with the model's line in the place of the first line the reader
// lists a model named `replacing` for (as shown: a name in 1251 and in UTF-8
// is one; empty: the model's own name), keeping that line's end, or else
// added at the end in the file's style. Every other byte stays.
std::string WithModelLine(std::string_view content, const DeviceInfo& device, std::string_view replacing = {});

// `content` without the first line of the model named `name` (as shown);
// empty when there is no such line.
std::optional<std::string> WithoutModelLine(std::string_view content, std::string_view name);

// The catalogue read now and the user's own, which changes go into.
struct CatalogueFiles {
    std::optional<std::filesystem::path> inUse;  // none when no catalogue was found
    std::optional<std::filesystem::path> user;   // UserCataloguePath; none without a home
};

struct CatalogueChange {
    std::string error;               // why nothing was changed, to show
    std::vector<std::string> notes;  // to tell on success: what was copied or kept
    bool ok() const { return error.empty(); }
};

// Puts the model's line into the user's catalogue, made with its folder when
// missing; refused with the reasons when the model is not sound. When the
// catalogue in use is another file, the user's catalogue becomes a copy of
// it first (a user's catalogue of other content is kept beside it under a
// free name). Written in one step: a reader of the file sees the old or the
// new content, never a part. `replacing` names the line it goes in place of,
// as in WithModelLine: an edited model's old name.
CatalogueChange SaveModel(const CatalogueFiles& files, const DeviceInfo& device, std::string_view replacing = {});

// Takes the line of the model named `name` out of the user's catalogue, in
// the same way.
CatalogueChange RemoveModel(const CatalogueFiles& files, std::string_view name);

}  // namespace tavolet
