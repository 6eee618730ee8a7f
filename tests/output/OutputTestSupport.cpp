#include "OutputTestSupport.h"

#include "output/CardPaths.h"

#ifdef _WIN32
#include <windows.h>

#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace tavolet::testsupport {

namespace fs = std::filesystem;

Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
    return bytes;
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void FillUp(const fs::path& path) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot create " + path.string());
    std::setvbuf(file, nullptr, _IONBF, 0);
    const Bytes block(512, 0);
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    while (std::fwrite(block.data(), 1, 1, file) == 1) {
    }
    std::fclose(file);
}

std::string OpenSslMd5Hex(const std::uint8_t* data, std::size_t length) {
#ifdef _WIN32
    // No OpenSSL for MinGW here: the system's own MD5 is the oracle.
    unsigned char digest[16];
    const unsigned int digestLength = sizeof digest;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool ok = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) == 0 &&
              BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0;
    for (std::size_t done = 0; ok && done < length;) {
        const ULONG part = static_cast<ULONG>(std::min<std::size_t>(length - done, 1u << 30));
        ok = BCryptHashData(hash, const_cast<PUCHAR>(data + done), part, 0) == 0;
        done += part;
    }
    ok = ok && BCryptFinishHash(hash, digest, digestLength, 0) == 0;
    if (hash != nullptr) BCryptDestroyHash(hash);
    if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!ok) throw std::runtime_error("Windows MD5 failed");
#else
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(data, length, digest, &digestLength, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("OpenSSL MD5 failed");
#endif
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// The package of the 8 x 2, 1-bit screen whose framebuffer is D3 CB, written
// out byte by byte.
Bytes ExpectedD3CbPackage() {
    Bytes file(5376, 0x00);
    const std::uint8_t header[32] = {0x6C, 0x6F, 0x67, 0x6F, 0x2E, 0x62, 0x69, 0x6E, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0xF4, 0x64, 0x00, 0x00, 0x60, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00};
    std::memcpy(file.data(), header, sizeof header);
    std::memcpy(file.data() + 992, "WOLF", 5);
    Bytes payload(4131, 0x00);
    std::memcpy(payload.data(), "PictureResource", 16);
    payload[16] = 0x01;
    payload[33] = 0x10;
    const std::uint8_t pictureHeader[16] = {0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x01, 0x00,
                                            0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(payload.data() + 4096, pictureHeader, 16);
    std::memcpy(payload.data() + 4112, "LOGO", 5);  // then eleven zero bytes
    const std::uint8_t stream[3] = {0x03, 0xD3, 0xCB};
    std::memcpy(payload.data() + 4128, stream, 3);
    std::copy(payload.begin(), payload.end(), file.begin() + 1024);
    std::fill(file.begin() + 1024 + 4131, file.end(), 0xFF);  // 221 fill bytes
    return file;
}

FaultPlan::FaultPlan(FileStep step, int occurrence) {
    previous_ = SetFileFaultHook([this, step, occurrence](FileStep now, const fs::path& path) {
        if (now == step && ++seen_ == occurrence) {
            fired_ = true;
            return true;
        }
        return previous_ && previous_(now, path);  // plans nest
    });
}

FaultPlan::~FaultPlan() { SetFileFaultHook(std::move(previous_)); }

CorruptedByte::CorruptedByte(std::string fileName, std::uint64_t offset) {
    previous_ = SetFileDataHook([this, fileName = std::move(fileName), offset](const fs::path& path, std::uint64_t at,
                                                                               std::span<std::uint8_t> data) {
        if (previous_) previous_(path, at, data);
        if (CardNameOf(path) == fileName && offset >= at && offset - at < data.size()) {
            data[offset - at] ^= 0xFF;
            ++flipped_;
        }
    });
}

CorruptedByte::~CorruptedByte() { SetFileDataHook(std::move(previous_)); }

SmallCard::SmallCard(bool readOnly) : SmallCard(readOnly, "64k") {}

SmallCard::SmallCard(bool readOnly, const std::string& size) {
#ifdef __linux__
    const unsigned long flags = readOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", path().c_str(), "tmpfs", flags, ("size=" + size).c_str()) == 0) {
        mounted_ = true;
        return;
    }
    reason_ = "cannot mount a " + size + " tmpfs (" + std::strerror(errno) +
              "); running as root or in a mount namespace is needed";
#else
    (void)readOnly;
    (void)size;
    reason_ = "mounting a small file system is only done on Linux";
#endif
}

SmallCard::~SmallCard() {
#ifdef __linux__
    if (mounted_) ::umount2(path().c_str(), MNT_DETACH);
#endif
}

DeviceInfo Device(OutputKind kind, int width, int height, int bitsPerPixel, int maxPackageSize) {
    DeviceInfo device;
    device.kind = kind;
    device.name = "Test reader";
    device.width = width;
    device.height = height;
    device.bitsPerPixel = bitsPerPixel;
    device.maxPackageSize = maxPackageSize;
    return device;
}

std::string StepName(FileStep step) {
    switch (step) {
    case FileStep::Open: return "open";
    case FileStep::Write: return "write";
    case FileStep::Flush: return "flush";
    case FileStep::Close: return "close";
    case FileStep::ReadBack: return "read-back";
    case FileStep::Rename: return "rename";
    }
    return "?";
}

std::string CardNameOf(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string ending = CardTemporaryPath("x").filename().string().substr(1);
    if (name.size() > ending.size() && name.ends_with(ending)) return name.substr(0, name.size() - ending.size());
    return name;
}

bool AnyTemporaryFileUnder(const fs::path& cardRoot) {
    for (const fs::path& file :
         {CardTemporaryPath(cardRoot / "ZOVIDERE.PAK"), CardTemporaryPath(cardRoot / "jinke" / "logo" / "logo.bin"),
          CardTemporaryPath(cardRoot / "jinke" / "logo" / "logo.md5")}) {
        std::error_code ignored;
        if (fs::exists(file, ignored)) return true;
    }
    return false;
}

}  // namespace tavolet::testsupport
