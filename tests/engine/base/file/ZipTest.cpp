// The packed payload: round trips, its layout, and the payloads it must refuse.
#include "engine/base/file/Zip.h"

#include "engine/base/file/PackFormat.h"
#include "engine/base/file/PakBuilder.h"

#include <gtest/gtest.h>

#include <random>

namespace QuonGameSDK4th::Base::File {
namespace {

std::string Unpacked(std::string payload, bool* ok) {
    CZip zip;
    zip.SetPacked(payload.data(), static_cast<uint32_t>(payload.size()));
    *ok = zip.Unpack();
    EXPECT_EQ(*ok, zip.GetUnpacked() != nullptr);
    return *ok ? std::string(reinterpret_cast<const char*>(zip.GetUnpacked()), zip.GetUnpackedSize()) : "";
}

std::string RandomBytes(size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator());
    }
    return bytes;
}

TEST(Zip, RoundTripsAndStoresTheSizeAfterTheZlibStream) {
    // Runs of one byte pack as tightly as deflate allows.
    for (const std::string& data : {std::string("a"), std::string(16 << 20, '\0'), RandomBytes(5000)}) {
        std::string payload;
        ASSERT_TRUE(BuildPayload(data, &payload));
        bool ok = false;
        EXPECT_EQ(Unpacked(payload, &ok), data);
        EXPECT_TRUE(ok);

        std::string plain = payload;
        ScramblePayload(reinterpret_cast<unsigned char*>(plain.data()), static_cast<uint32_t>(plain.size()));
        EXPECT_EQ(static_cast<unsigned char>(plain[0]), 0x78); // zlib at the highest level
        EXPECT_EQ(static_cast<unsigned char>(plain[1]), 0xDA);
        EXPECT_EQ(ReadLittleEndian32(reinterpret_cast<const unsigned char*>(plain.data()) + plain.size() - 4),
                  data.size());
    }
}

TEST(Zip, PackingNeedsASource) {
    CZip zip;
    EXPECT_FALSE(zip.Pack());
    zip.SetSource("", 0);
    EXPECT_FALSE(zip.Pack());
    EXPECT_EQ(zip.GetPacked(), nullptr);
    std::string payload;
    EXPECT_FALSE(BuildPayload("", &payload));
}

// A payload of "hello" with its unscrambled bytes changed, scrambled again.
std::string Damaged(void (*change)(std::string& plain)) {
    std::string payload;
    EXPECT_TRUE(BuildPayload("hello", &payload));
    auto* bytes = reinterpret_cast<unsigned char*>(payload.data());
    ScramblePayload(bytes, static_cast<uint32_t>(payload.size()));
    change(payload);
    ScramblePayload(reinterpret_cast<unsigned char*>(payload.data()), static_cast<uint32_t>(payload.size()));
    return payload;
}

void SetStoredSize(std::string& plain, uint32_t size) {
    WriteLittleEndian32(reinterpret_cast<unsigned char*>(plain.data()) + plain.size() - 4, size);
}

TEST(Zip, RefusesPayloadsThatDoNotHoldWhatTheyClaim) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"shorter than the size field", "abc"},
        {"only a size field", Damaged([](std::string& p) { p = p.substr(p.size() - 4); })},
        {"size whose + 1 overflows", Damaged([](std::string& p) { SetStoredSize(p, 0xFFFFFFFFu); })},
        {"size above the cap", Damaged([](std::string& p) { SetStoredSize(p, (1u << 30) + 1); })},
        {"size larger than the data", Damaged([](std::string& p) { SetStoredSize(p, 6); })},
        {"size no zlib data that short could hold",
         Damaged([](std::string& p) { SetStoredSize(p, 100000); })},
        {"size smaller than the data", Damaged([](std::string& p) { SetStoredSize(p, 4); })},
        {"damaged zlib data", Damaged([](std::string& p) { p[3] = static_cast<char>(p[3] ^ 0x55); })},
        {"truncated zlib data", Damaged([](std::string& p) { p.erase(2, 3); })},
    };
    for (const auto& [what, payload] : cases) {
        bool ok = true;
        Unpacked(payload, &ok);
        EXPECT_FALSE(ok) << what;
    }
}

TEST(Zip, NameKeysSumSignedBytes) {
    EXPECT_EQ(PakNameKey("ab"), 0xC3u);
    EXPECT_EQ(PakNameKey("\xFF"), 0xFFFFFFFFu);
    EXPECT_EQ(PakNameKey(std::string("a\0b", 3)), 0x61u); // up to the first zero
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
