#include "catalogue/Catalogue.h"
#include "fuzz/FuzzCheck.h"
#include "text/NameText.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct CountingSink : tavolet::CatalogueSink {
    int fatals = 0, warnings = 0, models = 0;
    void fatal(const std::string&) override { ++fatals; }
    void warning(const std::string&) override { ++warnings; }
    void modelAdded(const tavolet::DeviceInfo& device) override {
        ++models;
        // Every name must be displayable, and told apart from the others.
        const std::string shown = tavolet::DisplayNameUtf8(device.name);
        FUZZ_CHECK(tavolet::IsValidUtf8(shown));
        FUZZ_CHECK(device.name.find(':') == std::string::npos);
        FUZZ_CHECK(names.insert(shown).second);
        // Only screens that can be made are offered.
        FUZZ_CHECK(device.width > 0 && device.height > 0 && tavolet::IsWritableDepth(device.bitsPerPixel));
        // Measured grays are taken only when sound: black to white, never falling.
        if (!device.grays.empty()) {
            FUZZ_CHECK(device.grays.size() >= 2 && device.grays.size() <= (std::size_t{1} << device.bitsPerPixel));
            FUZZ_CHECK(device.grays.front() == 0 && device.grays.back() == 100);
            FUZZ_CHECK(std::is_sorted(device.grays.begin(), device.grays.end()));
        }
    }
    std::set<std::string> names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (size == 0 || !file) {
        if (file) std::fclose(file);
        return 0;
    }
    std::vector<tavolet::DeviceInfo> table;
    CountingSink sink;
    tavolet::ReadDeviceCatalogue(file, table, sink);
    std::fclose(file);

    FUZZ_CHECK(table.size() <= static_cast<std::size_t>(tavolet::kMaxDevices));
    FUZZ_CHECK(sink.models == static_cast<int>(table.size()));
    FUZZ_CHECK(sink.fatals == 0);
    FUZZ_CHECK(sink.warnings <= 1);
    for (const auto& device : table)
        FUZZ_CHECK(device.kind ==
                   (device.packageFlag == 0 ? tavolet::OutputKind::CardFiles : tavolet::OutputKind::FirmwarePackage));

    // Splitting never stores more than the field starts it has room for.
    std::vector<char> line(data, data + std::min<std::size_t>(size, tavolet::kLineBufferSize - 1));
    line.push_back('\0');
    char* fields[tavolet::kMaxFields + 1];
    fields[tavolet::kMaxFields] = nullptr;
    const int count = tavolet::SplitFields(line.data(), fields);
    FUZZ_CHECK(count >= 1 && count <= tavolet::kMaxFields);
    FUZZ_CHECK(fields[tavolet::kMaxFields] == nullptr);
    return 0;
}
