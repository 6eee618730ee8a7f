#pragma once

// What the failing-card tests share: small models and pictures, the checks
// every failing case ends with, and a card folder inside a sandbox whose
// other content must never change.

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "output/CardWriters.h"
#include "output/OutputTestSupport.h"
#include "output/UserMessage.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavolet::hardening {

using testsupport::Bytes;
using testsupport::Device;
using testsupport::Slot;

// 8 x 2 at 1 bit per pixel: the startup frame is D3 CB with this picture at
// {2, 0}; the package is testsupport::ExpectedD3CbPackage().
DeviceInfo SmallCardModel();
DeviceInfo SmallPackageModel();
Bitmap BlackAndWhitePicture();
inline constexpr Placement kBlackAndWhitePlace{2, 0};
Bitmap NoisePicture(int width, int height, std::uint32_t seed);

// The frame the writers must store for a slot.
Bytes RenderedFrame(const Slot& slot, const DeviceInfo& device);

std::filesystem::path LogoBinOf(const std::filesystem::path& card);
std::filesystem::path LogoMd5Of(const std::filesystem::path& card);
std::filesystem::path PackageOf(const std::filesystem::path& card);
std::filesystem::path ListOf(const std::filesystem::path& card);

UserMessages Success();
UserMessages Warnings(std::initializer_list<const char*> texts);
std::string Describe(const UserMessages& messages);

// The user is told the truth: exactly `expected`, and never the success
// text among warnings.
void ExpectTold(const UserMessages& got, const UserMessages& expected, const std::string& context = {});

// Every entry under `folder` (relative path, kind, size, modification
// time), leaving out `skip` and what it holds.
std::vector<std::string> Snapshot(const std::filesystem::path& folder, const std::filesystem::path& skip = {});

// A sandbox folder holding the card folder "card" and a neighbour with a
// file, so that a write outside the card shows. Removed at the end.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path card() const { return folder_.path() / "card"; }
    // Records what is outside the card now; expectUntouched() compares.
    void remember();
    void expectUntouched(const std::string& context = {}) const;

private:
    testsupport::TempFolder folder_;
    std::vector<std::string> outside_;
};

// The program goes on working: both writers succeed on a healthy card
// afterwards, in the same process, with the right bytes.
void ExpectHealthyCardStillWorks(const std::string& context = {});

}  // namespace tavolet::hardening
