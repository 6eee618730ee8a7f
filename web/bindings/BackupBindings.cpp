// The page keeps the card's old logos in the browser's own storage; the core
// writes and reads their backup.ini, takes their digests, draws their frames
// and plans their restore, as it does for the desktop's backups folder.

#include "imaging/Framebuffer.h"
#include "output/Backup.h"
#include "output/CardPlan.h"
#include "output/Restore.h"
#include "output/Sha256.h"
#include "text/UserText.h"
#include "web/bindings/CardValues.h"
#include "web/bindings/WebEditor.h"

#include <string>
#include <system_error>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace tavolet::web {

namespace {

using emscripten::val;

// Where a backup's files lie while the core reads its frames.
const std::filesystem::path kBackupInMemory = "/backup";

// [{ path, bytes }] from the page.
std::vector<CardFile> FilesOf(const val& files) {
    std::vector<CardFile> out;
    const int count = files.isArray() ? files["length"].as<int>() : 0;
    for (int i = 0; i < count; ++i) {
        const val file = files[i];
        if (file["path"].isString()) out.push_back({file["path"].as<std::string>(), BytesOf(file["bytes"])});
    }
    return out;
}

std::string Sha256Of(const val& bytes) { return Sha256Hex(BytesOf(bytes)); }

// { date, model, files: [{ name, size, sha256 }] } as backup.ini says it.
std::string BackupIni(const val& given) {
    BackupEntry entry;
    entry.date = given["date"].as<std::string>();
    entry.modelLine = given["model"].as<std::string>();
    const val files = given["files"];
    for (int i = 0; i < files["length"].as<int>(); ++i) {
        const val file = files[i];
        entry.files.push_back({file["name"].as<std::string>(), static_cast<std::uint64_t>(file["size"].as<double>()),
                               file["sha256"].as<std::string>(), BackupFile::State::Whole});
    }
    return BackupIniText(entry);
}

// backup.ini read back: its facts and each file's, `cardFile` false for a
// name that is no card logo file (such a backup is never written back).
val ParseIni(const std::string& text) {
    const BackupEntry entry = ParseBackupIni(text);
    val out = val::object();
    out.set("date", entry.date);
    out.set("model", entry.modelLine);
    val files = val::array();
    for (const BackupFile& file : entry.files) {
        val item = val::object();
        item.set("name", file.name);
        item.set("size", static_cast<double>(file.size));
        item.set("sha256", file.sha256);
        item.set("cardFile", IsCardLogoFile(file.name));
        files.call<void>("push", item);
    }
    out.set("files", files);
    return out;
}

// The plan that writes a backup's files back onto the card.
val RestorePlan(const val& files) {
    BackupFileBytes bytes;
    for (CardFile& file : FilesOf(files)) bytes[file.path] = std::move(file.bytes);
    return CardPlanValue(PlanRestoreFiles(std::move(bytes)));
}

// The frames of a backup's files, as the reader shows them: [{ name, width,
// height, grays }], one gray byte per pixel.
val Frames(const val& files, const std::string& modelLine) {
    const std::vector<CardFile> read = FilesOf(files);
    PutInMemoryCard(kBackupInMemory, read);
    BackupEntry entry;
    entry.folder = kBackupInMemory;
    entry.modelLine = modelLine;
    for (const CardFile& file : read)
        entry.files.push_back({file.path, file.bytes.size(), {}, BackupFile::State::Whole});
    val out = val::array();
    for (const InspectedFrame& frame : BackupFrames(entry)) {
        val item = val::object();
        item.set("name", frame.name);
        item.set("width", frame.width);
        item.set("height", frame.height);
        item.set("grays", BytesValue(FrameGrays(frame.bytes, frame.width, frame.height, frame.bitsPerPixel)));
        out.call<void>("push", item);
    }
    std::error_code error;
    std::filesystem::remove_all(kBackupInMemory, error);
    return out;
}

// The core's texts about backups, in the page's language.
val BackupTexts() {
    val texts = val::object();
    texts.set("damaged", Translated(kTextBackupDamaged));
    return texts;
}

}  // namespace

EMSCRIPTEN_BINDINGS(tavolet_backups) {
    emscripten::function("backupTexts", &BackupTexts);
    emscripten::function("sha256Hex", &Sha256Of);
    emscripten::function("backupIniText", &BackupIni);
    emscripten::function("parseBackupIni", &ParseIni);
    emscripten::function("restorePlan", &RestorePlan);
    emscripten::function("backupFrames", &Frames);
}

}  // namespace tavolet::web
