#pragma once

#include "platform/Drives.h"

#include <ostream>

namespace tavolet::platform {

// Failed comparisons of drive lines show their fields.
inline void PrintTo(const DriveLine& line, std::ostream* out) {
    *out << "{root \"" << line.root.string() << "\", name \"" << line.name << "\", kind " << line.kind << ", label \""
         << line.label << "\", capacity ";
    if (line.capacityBytes) {
        *out << *line.capacityBytes;
    } else {
        *out << "none";
    }
    *out << (line.mountPoint ? ", mount point" : "") << (line.readOnly ? ", read-only}" : "}");
}

}  // namespace tavolet::platform
