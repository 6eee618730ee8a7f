// End-to-end: tavolet-cli speaks English for an English system language (or
// TAVOLET_LANG=en): the core's texts come translated, in the same run as the
// command line's own.

#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

// Sets an environment variable (inherited by tavolet-cli) while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

class CliLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", TestCatalogueText() + "broken line\n");
        MakePicture(work_ / "start.jpg", 70, 50, 1);
        std::filesystem::create_directories(card_);
    }
    CliRun Run(const std::vector<std::string>& args) const { return RunCli(args, work_.path()); }

    TempFolder work_{"work"};
    std::filesystem::path card_ = work_ / "card";
    ScopedVariable noAll_{"LC_ALL", nullptr};
    ScopedVariable noMessages_{"LC_MESSAGES", nullptr};
    ScopedVariable config_{"XDG_CONFIG_HOME", (work_ / "config").c_str()};
};

const std::string kBrokenLine = std::to_string(kModelCount + 1);

TEST_F(CliLanguage, EnglishSystemGetsEnglishResults) {
    const ScopedVariable lang("LANG", "en_GB.UTF-8");
    const ScopedVariable override("TAVOLET_LANG", nullptr);
    const CliRun make = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg"});
    EXPECT_EQ(make.exitCode, 0) << make.err;
    EXPECT_EQ(make.err, "Errors in devices.ini:\nLine " + kBrokenLine + " skipped: too few fields (1 of 10)\n");
    EXPECT_EQ(make.out, "The firmware file has been written\nCard folder: " + card_.string() + "\n");
    std::filesystem::remove(work_ / "devices.ini");
    const CliRun missing = Run({"models"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("Cannot open devices.ini\nLooked in:\n" + (work_ / "devices.ini").string()))
        << missing.err;
    const CliRun picture = Run({"make", "--model-index", "1", "--catalogue", "nowhere.ini", "--card", card_.string(),
                                "--startup", "start.jpg"});
    EXPECT_EQ(picture.err, "Cannot open nowhere.ini\n");
}

TEST_F(CliLanguage, OverrideWinsOverTheSystemLanguage) {
    const ScopedVariable lang("LANG", "ru_RU.UTF-8");
    {
        const ScopedVariable override("TAVOLET_LANG", "en");
        const CliRun run = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "gone.jpg"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.find("Cannot read the file “gone.jpg”: the file does not exist") != std::string::npos)
            << run.err;
    }
    const ScopedVariable english("LANG", "en_US.UTF-8");
    const ScopedVariable override("TAVOLET_LANG", "ru");
    const CliRun run = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg"});
    EXPECT_EQ(run.out, "Файл для прошивки записан\nПапка карты: " + card_.string() + "\n");
    EXPECT_EQ(run.err, "Ошибки в devices.ini:\nСтрока " + kBrokenLine + " пропущена: мало полей (1 из 10)\n");
}

// A BMP header of a 24-bit picture of width × height and no pixels after it.
std::vector<std::uint8_t> BmpHeaderClaiming(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> bytes(54, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54, 4);   // the file's size, as far as it goes
    put(10, 54, 4);  // where the pixels start
    put(14, 40, 4);  // BITMAPINFOHEADER
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);   // planes
    put(28, 24, 2);  // bits per pixel
    return bytes;
}

bool HasCyrillic(const std::string& text) {
    // Cyrillic letters are U+0400 to U+04FF: lead bytes 0xD0 to 0xD3 in UTF-8.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD0 && byte <= 0xD3;
    });
}

// One run in one language: the help from the option table, a usage error,
// an error of the job and the results, all English or all Russian.
struct LanguageCase {
    const char* lang;
    const char* helpPart;     // a line of the translated help
    const char* usageError;   // the reason for a second --startup-dither, with the hint
    const char* missingCard;  // the card folder that is not there
    const char* modelsLine;   // the first line of `models`
    const char* dryRun;       // `make --dry-run` of a package model
    const char* written;      // the writer's success text, and the start of the line naming the card folder
    const char* inspectLine;  // a check line of `inspect` of the written card
    const char* fitNotes;     // what the width fit costs a tall and a flat picture
    const char* tooLarge;     // the reason a picture above the size limit is refused
};

const LanguageCase kLanguageCases[] = {
    {"en", "  --model-index N       the N-th model of the list, as `models` numbers them (1 = first)\n",
     "tavolet-cli: --startup-dither is given twice; see 'tavolet-cli --help'\n",
     "tavolet-cli: the card folder nowhere does not exist\n",
     " 1  Card 1bpp     64 × 48   1 bpp  card logo files (jinke/logo/logo.bin)\n",
     "ZOVIDERE.PAK: ", "The firmware file has been written\nCard folder: ",
     "        startup frame: pixels other than the white fill span ",
     "tall.bmp: the width fit cuts off 76% of the picture at the bottom; --startup-fit whole shows all of it\n"
     "flat.bmp: the width fit leaves the picture 64 × 2 pixels on the 64 × 48 screen; --shutdown-fit whole makes "
     "it larger\n",
     "the picture is too large: 60000 × 60000 pixels (at most 357 megapixels, such as 21 800 × 16 400)\n"},
    {"ru", "  --model-index N       N-я модель списка в нумерации команды `models` (1 — первая)\n",
     "tavolet-cli: --startup-dither указан дважды; справка: 'tavolet-cli --help'\n",
     "tavolet-cli: папки карты nowhere не существует\n",
     " 1  Card 1bpp     64 × 48   1 бит  файлы заставок на карте (jinke/logo/logo.bin)\n",
     "ZOVIDERE.PAK: ", "Файл для прошивки записан\nПапка карты: ",
     "        кадр заставки при включении: точки, отличные от белой заливки, занимают ",
     "tall.bmp: при вписывании по ширине снизу обрезано 76 % картинки; --startup-fit whole покажет её всю\n"
     "flat.bmp: при вписывании по ширине картинка занимает лишь 64 × 2 точек экрана 64 × 48; --shutdown-fit whole "
     "её увеличит\n",
     "картинка слишком велика: 60000 × 60000 точек (наибольшая — 357 млн точек, например 21 800 × 16 400)\n"},
};

TEST_F(CliLanguage, OneLanguagePerRun) {
    const ScopedVariable lang("LANG", nullptr);
    WriteText(work_ / "devices.ini", TestCatalogueText());
    // On the 64 × 48 screen: 76 % of 20 × 200 cut off, 640 × 20 down to 64 × 2.
    MakePicture(work_ / "tall.bmp", 20, 200, 4);
    MakePicture(work_ / "flat.bmp", 640, 20, 5);
    WriteBytes(work_ / "huge.bmp", BmpHeaderClaiming(60000, 60000));
    for (const LanguageCase& c : kLanguageCases) {
        SCOPED_TRACE(c.lang);
        const ScopedVariable override("TAVOLET_LANG", c.lang);
        const bool english = std::string(c.lang) == "en";
        const CliRun help = Run({"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find(c.helpPart), std::string::npos) << help.out;
        EXPECT_EQ(HasCyrillic(help.out), !english) << help.out;
        const CliRun usage = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg",
                                  "--startup-dither", "--startup-dither"});
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_EQ(usage.err, c.usageError);
        const CliRun noCard = Run({"make", "--model-index", "1", "--card", "nowhere", "--startup", "start.jpg"});
        EXPECT_EQ(noCard.exitCode, 1);
        EXPECT_EQ(noCard.err, c.missingCard);
        const CliRun models = Run({"models"});
        EXPECT_EQ(models.exitCode, 0);
        EXPECT_TRUE(models.out.starts_with(c.modelsLine)) << models.out;
        EXPECT_EQ(HasCyrillic(models.out), !english) << models.out;
        const CliRun dry =
            Run({"make", "--model-index", std::to_string(kPackage2), "--dry-run", "--startup", "start.jpg"});
        EXPECT_EQ(dry.exitCode, 0) << dry.err;
        EXPECT_TRUE(dry.out.starts_with(c.dryRun)) << dry.out;
        EXPECT_NE(dry.out.find(english ? " of 262144 bytes\n" : " из 262144 байт\n"), std::string::npos) << dry.out;
        const CliRun cut =
            Run({"make", "--model-index", "1", "--dry-run", "--startup", "tall.bmp", "--shutdown", "flat.bmp"});
        EXPECT_EQ(cut.exitCode, 0) << cut.err;
        EXPECT_EQ(cut.err, c.fitNotes);
        const CliRun huge = Run({"make", "--model-index", "1", "--dry-run", "--startup", "huge.bmp"});
        EXPECT_EQ(huge.exitCode, 1);
        EXPECT_TRUE(huge.err.ends_with(c.tooLarge)) << huge.err;
        const CliRun make = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg"});
        EXPECT_EQ(make.exitCode, 0) << make.err;
        // The second run also names the backup of the first one's logo.
        EXPECT_TRUE(make.out.starts_with(c.written + card_.string() + "\n")) << make.out;
        EXPECT_EQ(HasCyrillic(make.out), !english) << make.out;
        // Every line of the report is in the run's language, the tags aside.
        const CliRun inspect = Run({"inspect", card_.string(), "--model-index", "1"});
        EXPECT_EQ(inspect.exitCode, 0) << inspect.out << inspect.err;
        EXPECT_NE(inspect.out.find(c.inspectLine), std::string::npos) << inspect.out;
        std::istringstream lines(inspect.out);
        for (std::string line; std::getline(lines, line);) EXPECT_EQ(HasCyrillic(line), !english) << line;
    }
    // No LANG at all: Russian, the program's own language.
    const ScopedVariable unset("TAVOLET_LANG", nullptr);
    EXPECT_EQ(Run({"make", "--model-index", "1", "--card", "nowhere", "--startup", "start.jpg"}).err,
              kLanguageCases[1].missingCard);
}

}  // namespace
}  // namespace tavolet::clitest
