// The packed payload: round trips, its layout, and the payloads it must refuse.
#include "engine/base/file/Zip.h"

#include "engine/base/file/Adler32.h"
#include "engine/base/file/PackFormat.h"
#include "engine/base/file/PakBuilder.h"

#include <gtest/gtest.h>

#include <random>

#include <zlib.h>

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
        {"damaged checksum",
         Damaged([](std::string& p) { p[p.size() - 5] = static_cast<char>(p[p.size() - 5] ^ 1); })},
        {"no checksum", Damaged([](std::string& p) { p.erase(p.size() - 8, 4); })},
    };
    for (const auto& [what, payload] : cases) {
        bool ok = true;
        Unpacked(payload, &ok);
        EXPECT_FALSE(ok) << what;
    }
}

TEST(Zip, ChecksumIsZlibsAtEveryLengthAndForTheLargestBytes) {
    // Lengths around the 16-byte steps and the 5552-byte reductions; 0xFF bytes give the largest sums.
    const std::string random = RandomBytes(70000);
    const std::string full(70000, '\xFF');
    for (const std::string* data : {&random, &full}) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
        for (size_t length : {0, 1, 15, 16, 17, 31, 5551, 5552, 5553, 5568, 11104, 11120, 65535, 70000}) {
            for (size_t start : {0, 3}) {
                EXPECT_EQ(Adler32(bytes + start, length - std::min(length, start)),
                          ::adler32(1, bytes + start, static_cast<uInt>(length - std::min(length, start))))
                    << length << " from " << start;
            }
        }
    }
}

// A stream like a save's (long zero runs among values) damaged at random: unpacking takes a payload exactly
// when zlib's own one-call unpacking takes it, and gives the same bytes.
TEST(Zip, UnpackAgreesWithZlibOnDamagedStreams) {
    std::string data(60000, '\0');
    std::mt19937 generator(11);
    for (int i = 0; i < 150; ++i) {
        data[generator() % data.size()] = static_cast<char>(generator());
    }
    std::string payload;
    ASSERT_TRUE(BuildPayload(data, &payload));
    ScramblePayload(reinterpret_cast<unsigned char*>(payload.data()), static_cast<uint32_t>(payload.size()));
    const std::string plain = payload;
    int refused = 0;
    for (int round = 0; round < 600; ++round) {
        std::string damaged = plain;
        const size_t stream = damaged.size() - 4;
        switch (round % 3) {
        case 0: // one bit, anywhere in the stream or its checksum
            damaged[generator() % stream] ^= static_cast<char>(1 << (generator() % 8));
            break;
        case 1: // a byte near the end, where the checksum lies
            damaged[stream - 1 - generator() % 8] = static_cast<char>(generator());
            break;
        default: // the stream cut short, its size field kept
            damaged.erase(generator() % stream, 1 + generator() % 16);
            break;
        }
        const size_t streamSize = damaged.size() - 4;
        const uint32_t stored =
            ReadLittleEndian32(reinterpret_cast<const unsigned char*>(damaged.data()) + streamSize);
        std::string expected(stored, '\0');
        uLongf length = stored;
        const bool zlibTakes = ::uncompress(reinterpret_cast<Bytef*>(expected.data()), &length,
                                            reinterpret_cast<const Bytef*>(damaged.data()),
                                            static_cast<uLong>(streamSize)) == Z_OK &&
                               length == stored;
        refused += zlibTakes ? 0 : 1;
        ScramblePayload(reinterpret_cast<unsigned char*>(damaged.data()),
                        static_cast<uint32_t>(damaged.size()));
        bool ok = false;
        const std::string unpacked = Unpacked(damaged, &ok);
        ASSERT_EQ(ok, zlibTakes) << "round " << round;
        if (ok) {
            EXPECT_EQ(unpacked, expected) << "round " << round;
        }
    }
    EXPECT_GT(refused, 300);
}

TEST(Zip, NameKeysSumSignedBytes) {
    EXPECT_EQ(PakNameKey("ab"), 0xC3u);
    EXPECT_EQ(PakNameKey("\xFF"), 0xFFFFFFFFu);
    EXPECT_EQ(PakNameKey(std::string("a\0b", 3)), 0x61u); // up to the first zero
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
