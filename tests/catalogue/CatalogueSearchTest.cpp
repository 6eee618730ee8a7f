#include "catalogue/CatalogueSearch.h"

#include "catalogue/Catalogue.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

namespace fs = std::filesystem;

struct RecordingSink : CatalogueSink {
    std::vector<std::string> fatals, warnings, names;
    void fatal(const std::string& text) override { fatals.push_back(text); }
    void warning(const std::string& text) override { warnings.push_back(text); }
    void modelAdded(const DeviceInfo& device) override { names.push_back(device.name); }
};

// A scratch tree: work/ (made the current folder), config/, home/,
// prefix/bin/ (the executable's folder) and prefix/share/tavolet/.
class SearchTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests run at once in separate processes from sharing a tree; what
        // a broken-off run left behind is removed first.
        root_ = fs::temp_directory_path() /
                ("tavolet-search-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        for (const char* folder : {"work", "config", "home", "prefix/bin", "prefix/share/tavolet"}) {
            fs::create_directories(Under(folder));
        }
        previous_ = fs::current_path();
        // Needed besides Input().currentFolder, because a file found here is opened by its bare
        // name, which the system resolves against the current folder.
        fs::current_path(Under("work"));
    }
    void TearDown() override {
        // Left before the removal, because Windows does not delete a folder that is current.
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    CatalogueSearchInput Input() const {
        CatalogueSearchInput input;
        input.currentFolder = (Under("work")).string();
        input.xdgConfigHome = (Under("config")).string();
        input.home = (Under("home")).string();
        input.executableFolder = (Under("prefix/bin")).string();
        return input;
    }
    // Separators as the system writes them, so that the expected paths match
    // what the search builds on Windows too.
    fs::path Under(const std::string& relative) const { return root_ / fs::path(relative).make_preferred(); }
    std::string Path(const std::string& relative) const { return Under(relative).string(); }
    void Put(const std::string& relative, const std::string& model) const {
        // The model's name marks the file, so the name loaded tells which place was read. The
        // parent folder must exist, or nothing is written; the stream closes at the end of the
        // statement, before a search can look.
        std::ofstream(Under(relative), std::ios::binary) << model << ":600:800:4:0:0:0:0:0:0\n";
    }

    fs::path root_, previous_;
};

TEST_F(SearchTree, TakesTheFirstOfTheFourPlacesThatHoldsTheFile) {
    const std::string places[4] = {"work/devices.ini", "config/tavolet/devices.ini", "prefix/bin/devices.ini",
                                   "prefix/share/tavolet/devices.ini"};
    // The current folder's file keeps its bare name, as it always had.
    const std::string opened[4] = {"devices.ini", Path(places[1]), Path(places[2]), Path(places[3])};
    fs::create_directories(Under("config/tavolet"));
    // Bit i of present puts a file in place i, so 16 rounds cover every combination. With present
    // = 6, places 1 and 2 hold one: first becomes 1, two paths are tried and place1 is the model
    // loaded.
    for (int present = 0; present < 16; ++present) {
        for (int i = 0; i < 4; ++i) {
            if (present & (1 << i)) {
                Put(places[i], "place" + std::to_string(i));
            } else {
                // Files stay from the round before; removing one that is not there is no error.
                fs::remove(Under(places[i]));
            }
        }
        const CatalogueSearch search = FindCatalogue(Input());
        RecordingSink sink;
        std::vector<DeviceInfo> table;
        const bool loaded = LoadFoundCatalogue(search, table, sink);
        int first = 0;
        while (first < 4 && !(present & (1 << first))) ++first;
        if (first == 4) {
            EXPECT_FALSE(search.found) << "present " << present;
            EXPECT_FALSE(loaded);
            ASSERT_EQ(search.tried.size(), 4u);
            ASSERT_EQ(sink.fatals.size(), 1u);
            EXPECT_EQ(sink.fatals[0], "Не могу открыть devices.ini\nИскал здесь:\n" + Path(places[0]) + "\n" +
                                          Path(places[1]) + "\n" + Path(places[2]) + "\n" + Path(places[3]));
            continue;
        }
        ASSERT_TRUE(search.found) << "present " << present;
        EXPECT_EQ(*search.found, opened[first]) << "present " << present;
        EXPECT_EQ(search.tried.size(), static_cast<std::size_t>(first + 1)) << "present " << present;
        EXPECT_TRUE(loaded);
        EXPECT_EQ(sink.names, std::vector<std::string>{"place" + std::to_string(first)}) << "present " << present;
        EXPECT_TRUE(sink.fatals.empty());
    }
}

TEST_F(SearchTree, ConfigFolderFollowsTheXdgRules) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<std::string> expected;  // second place, if any
    };
    const std::string config = Path("config");
    const std::string home = Path("home");
    // The XDG folder counts when it is set, not empty and absolute; otherwise .config under the
    // home folder takes its place. That folder is not created here, so the list is built without
    // needing it on the disk.
    const Case cases[] = {
        {"both set", config, home, Path("config/tavolet/devices.ini")},
        {"xdg unset", std::nullopt, home, Path("home/.config/tavolet/devices.ini")},
        {"xdg empty", std::string(), home, Path("home/.config/tavolet/devices.ini")},
        {"xdg relative", std::string("rel/config"), home, Path("home/.config/tavolet/devices.ini")},
        {"xdg only", config, std::nullopt, Path("config/tavolet/devices.ini")},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"home empty", std::nullopt, std::string(), std::nullopt},
    };
    for (const Case& c : cases) {
        CatalogueSearchInput input = Input();
        input.xdgConfigHome = c.xdg;
        input.home = c.home;
        const std::vector<CataloguePlace> places = CataloguePlaces(input);
        // With neither folder usable the second place drops out and three remain.
        ASSERT_EQ(places.size(), c.expected ? 4u : 3u) << c.name;
        EXPECT_EQ(places[0].shownPath, Path("work/devices.ini")) << c.name;
        if (c.expected) {
            EXPECT_EQ(places[1].shownPath, *c.expected) << c.name;
        }
        EXPECT_EQ(places.back().shownPath, Path("prefix/share/tavolet/devices.ini")) << c.name;
    }
}

TEST_F(SearchTree, UnknownExecutableFolderLeavesTwoPlaces) {
    CatalogueSearchInput input = Input();
    // Two of the places are derived from this folder, the one beside the executable and the share
    // folder, so both go.
    input.executableFolder.clear();
    const CatalogueSearch search = FindCatalogue(input);
    EXPECT_FALSE(search.found);
    EXPECT_EQ(search.tried, (std::vector<std::string>{Path("work/devices.ini"), Path("config/tavolet/devices.ini")}));
}

TEST_F(SearchTree, AFolderNamedDevicesIniIsPassedOver) {
    // A plain test for existence would stop at this folder; the search has to go on to the file
    // beside the executable.
    fs::create_directories(Under("work/devices.ini"));
    Put("prefix/bin/devices.ini", "beside");
    const CatalogueSearch search = FindCatalogue(Input());
    ASSERT_TRUE(search.found);
    EXPECT_EQ(*search.found, Path("prefix/bin/devices.ini"));
}

TEST_F(SearchTree, TextsNameTheFileRead) {
    fs::create_directories(Under("config/tavolet"));
    std::ofstream(Under("config/tavolet/devices.ini"), std::ios::binary) << "A:1:1:1:0:0:0:0:0:0\nbroken\n";
    RecordingSink sink;
    std::vector<DeviceInfo> table;
    ASSERT_TRUE(LoadFoundCatalogue(FindCatalogue(Input()), table, sink));
    const std::string problem = ":\nСтрока 2 пропущена: мало полей (1 из 10)";
    EXPECT_EQ(sink.warnings, std::vector<std::string>{"Ошибки в " + Path("config/tavolet/devices.ini") + problem});
    // The current folder's file is named as before.
    std::ofstream(Under("work/devices.ini"), std::ios::binary) << "A:1:1:1:0:0:0:0:0:0\nbroken\n";
    // The current folder comes first, so the new file wins although the other is still there.
    RecordingSink local;
    ASSERT_TRUE(LoadFoundCatalogue(FindCatalogue(Input()), table, local));
    EXPECT_EQ(local.warnings, std::vector<std::string>{"Ошибки в devices.ini" + problem});
}

}  // namespace
}  // namespace tavolet
