#include "platform/BoundedRead.h"

#include <fstream>
#include <system_error>

namespace tavolet::platform {

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::uint64_t limit) {
    BoundedRead result;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        result.outcome = BoundedRead::Outcome::Missing;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.outcome = BoundedRead::Outcome::NotRegularFile;
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        result.outcome = BoundedRead::Outcome::SizeUnknown;
        result.systemMessage = error.message();
        return result;
    }
    result.size = static_cast<std::uint64_t>(size);
    if (result.size > limit) {
        result.outcome = BoundedRead::Outcome::TooLarge;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.outcome = BoundedRead::Outcome::CannotOpen;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(size));
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        result.bytes.clear();
        result.outcome = BoundedRead::Outcome::CannotRead;
    }
    return result;
}

}  // namespace tavolet::platform
