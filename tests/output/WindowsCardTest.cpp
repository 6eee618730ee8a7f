// Windows only, run under Wine: both writers onto the drives the test prefix
// is given (tests/support/wine-prefix.sh; E: removable, F: fixed), through
// the temporary name, the read-back and the move over the final name.

#include "OutputTestSupport.h"
#include "output/CardWriters.h"
#include "output/UserMessage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::AnyTemporaryFileUnder;
using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::CardNameOf;
using testsupport::Device;
using testsupport::ExpectedD3CbPackage;
using testsupport::OpenSslMd5Hex;
using testsupport::ReadFileBytes;
using testsupport::Slot;
using testsupport::StepName;
using testsupport::WriteFileBytes;

const std::wstring kCardWide = L"\u041a\u0430\u0440\u0442\u0430";  // "Карта"

// The folder behind a test drive, seen through Wine's Z: (the Unix root).
fs::path UnixFolderOf(char letter) {
    std::string folder =
        std::string("Z:") + TAVOLET_BINARY_DIR + "/wine-drives/" + static_cast<char>(letter - 'A' + 'a');
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return fs::path(folder);
}

Bitmap BlackAndWhite() {
    // The 8 x 2 picture whose frame at {2, 0} is D3 CB.
    Bitmap picture(4, 2);
    for (const auto& [x, y] : {std::pair{1, 0}, std::pair{2, 1}}) {
        std::uint8_t* pixel = picture.row(y) + 3 * x;
        pixel[0] = pixel[1] = pixel[2] = 255;
    }
    return picture;
}

struct Root {
    char drive;
    std::wstring folder;  // below the drive's root, empty for the root itself
};

TEST(WindowsCard, BothWritersOntoWineDrives) {
    for (const Root& where : {Root{'E', L""}, Root{'F', L""}, Root{'E', kCardWide}}) {
        const fs::path drive = std::string(1, where.drive) + ":\\";
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(drive, ignored)) fs::remove_all(entry.path(), ignored);
        const fs::path card = where.folder.empty() ? drive : drive / fs::path(where.folder);
        fs::create_directories(card);
        const fs::path unixCard =
            where.folder.empty() ? UnixFolderOf(where.drive) : UnixFolderOf(where.drive) / fs::path(where.folder);
        const std::string context = card.string();

        // An older logo and package, and a list the reader must no longer see.
        fs::create_directories(card / "jinke" / "logo");
        WriteFileBytes(card / "jinke" / "logo" / "logo.bin", Bytes(4, 0x11));
        WriteFileBytes(card / "jinke" / "logo" / "logo.md5", Bytes(32, 'a'));
        WriteFileBytes(card / "ZOVIDERE.PAK", Bytes(300, 0x22));
        WriteFileBytes(card / "ZOVIDERE.LST", BytesOf("old list"));

        std::vector<std::string> steps;
        const FileFaultHook previous = SetFileFaultHook([&](FileStep step, const fs::path& path) {
            steps.push_back(StepName(step) + " " + CardNameOf(path));
            return false;
        });
        Slot startup(BlackAndWhite(), {2, 0});
        Slot shutdown;
        const UserMessages logo =
            WriteCardLogoFiles(card, Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job());
        const UserMessages package =
            WriteFirmwarePackageToCard(card, Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), 2, startup.job());
        SetFileFaultHook(previous);

        const UserMessages success = {{UserMessage::Kind::Info, kTextWritten}};
        // The old package is still there when the logo files are written.
        const UserMessages packageLeft = {{UserMessage::Kind::Info, kTextWritten},
                                          {UserMessage::Kind::Info, kTextOldPackageLeft}};
        EXPECT_EQ(logo, packageLeft) << context;
        EXPECT_EQ(package, success) << context;
        const std::vector<std::string> expected = {
            "open logo.bin",      "write logo.bin",         "flush logo.bin",      "close logo.bin",
            "read-back logo.bin", "open logo.md5",          "write logo.md5",      "flush logo.md5",
            "close logo.md5",     "read-back logo.md5",     "rename logo.bin",     "rename logo.md5",
            "open ZOVIDERE.PAK",  "write ZOVIDERE.PAK",     "write ZOVIDERE.PAK",  "flush ZOVIDERE.PAK",
            "close ZOVIDERE.PAK", "read-back ZOVIDERE.PAK", "rename ZOVIDERE.PAK",
        };
        EXPECT_EQ(steps, expected) << context;

        // What the Unix side holds, byte for byte.
        const Bytes bin = {0xD3, 0xCB, 0xFF, 0xFF};
        EXPECT_EQ(ReadFileBytes(unixCard / "jinke" / "logo" / "logo.bin"), bin) << context;
        EXPECT_EQ(ReadFileBytes(unixCard / "jinke" / "logo" / "logo.md5"),
                  BytesOf(OpenSslMd5Hex(bin.data(), bin.size())))
            << context;
        EXPECT_EQ(ReadFileBytes(unixCard / "ZOVIDERE.PAK"), ExpectedD3CbPackage()) << context;
        EXPECT_FALSE(fs::exists(unixCard / "ZOVIDERE.LST")) << context;
        EXPECT_FALSE(AnyTemporaryFileUnder(card)) << context;
    }
}

TEST(WindowsCard, AMissingDriveGivesTheCreateError) {
    Slot startup(BlackAndWhite(), {2, 0});
    Slot shutdown;
    const UserMessages refused = {{UserMessage::Kind::Warning, kTextCreateFailed}};
    EXPECT_EQ(
        WriteCardLogoFiles(fs::path("Q:\\"), Device(OutputKind::CardFiles, 8, 2, 1), 2, startup.job(), shutdown.job()),
        refused);
    EXPECT_EQ(WriteFirmwarePackageToCard(fs::path("Q:\\"), Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000), 2,
                                         startup.job()),
              refused);
}

}  // namespace
}  // namespace tavolet
