#pragma once

// The models the command-line tests use: every depth of both kinds on small
// screens, plus the awkward ones.

#include "catalogue/DeviceInfo.h"

#include <string>

namespace tavolet::clitest {

enum TestModelIndex : int {
    kCard1 = 1,
    kCard2,
    kCard3,  // 61 × 33: an odd pixel count, the last nibble is dropped
    kCard4,
    kCard8,
    kPackage1,
    kPackage2,
    kPackage3,
    kPackage4,
    kPackage8,
    kTinyLimit,  // a package limit no picture fits
    kOnePixel,   // a framebuffer of 1 / 8 byte, truncated to none
    kModelCount = kOnePixel,
};

inline std::string TestCatalogueText() {
    return "Card 1bpp:64:48:1:0:0:0:40:64:8\n"
           "Card 2bpp:30:20:2:0:0:0:0:0:0\n"
           "Card 3bpp:61:33:3:0:0:0:0:0:0\n"
           "Card 4bpp:60:80:4:0:0:0:70:60:10\n"
           "Card 8bpp:50:40:8:0:0:0:0:0:0\n"
           "Package 1bpp:40:30:1:8:65536:0:0:0:0\n"
           "Package 2bpp:64:48:2:1:262144:0:0:0:0\n"
           "Package 3bpp:36:20:3:1:262144:0:0:0:0\n"
           "Package 4bpp:90:120:4:1:262144:0:0:0:0\n"
           "Package 8bpp:50:40:8:1:262144:0:0:0:0\n"
           "Tiny limit:64:48:2:1:100:0:0:0:0\n"
           "One pixel:1:1:1:0:0:0:0:0:0\n";
}

// The same models as records, read as the catalogue reader reads them.
DeviceInfo TestModel(int index);

}  // namespace tavolet::clitest
