// The save container: the stream format, reading past the end, nested archives, saving and loading files.
#include "engine/base/file/Archive.h"

#include "engine/base/file/PackFormat.h"
#include "engine/base/file/PakBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace QuonGameSDK4th::Base::File {
namespace {

using Bytes = std::vector<unsigned char>;

// The names in a host folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A stream of the given bytes, ready to be read.
CArchive Loading(const Bytes& bytes) {
    CArchive archive(true);
    archive.GetBuffer() = bytes;
    archive.SetStoring(false);
    return archive;
}

TEST(Archive, StoresRawValuesWithCountedStrings) {
    CArchive archive(true);
    int number = 1;
    std::string text = "ab";
    unsigned char byte = 7;
    archive.Serialize(number).Serialize(text).Serialize(byte);
    EXPECT_EQ(archive.GetBuffer(), (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 0x61, 0x62, 7}));
    EXPECT_EQ(archive.GetPosition(), 11u);

    CArchive loading = Loading(archive.GetBuffer());
    int a = -1, b = -1;
    std::string s = "x";
    unsigned char c = 0;
    loading.Serialize(a).Serialize(s).Serialize(c).Serialize(b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(c, 7);
    EXPECT_EQ(b, 0); // past the end: zero, and the position stays
    EXPECT_EQ(loading.GetPosition(), 11u);
}

TEST(Archive, EveryScalarFormHasItsWidth) {
    CArchive archive(true);
    __int128 i128 = 0;
    double d = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    bool flag = true;
    unsigned int u = 0;
    char ch = 0;
    short sh = 0;
    int i = 0;
    unsigned long long ull = 0;
    float f = 0;
    wchar_t wc = 0;
    char32_t c32 = 0;
    unsigned short us = 0;
    unsigned char uc = 0;
    archive.Serialize(i128).Serialize(d).Serialize(l).Serialize(ul).Serialize(ll).Serialize(flag);
    archive.Serialize(u).Serialize(ch).Serialize(sh).Serialize(i).Serialize(ull).Serialize(f);
    archive.Serialize(wc).Serialize(c32).Serialize(us).Serialize(uc);
    EXPECT_EQ(archive.GetBuffer().size(), 16u + 8 + 8 + 8 + 8 + 1 + 4 + 1 + 2 + 4 + 8 + 4 + 4 + 4 + 2 + 1);
    EXPECT_EQ(archive.GetBuffer()[16 + 32], 1); // a flag is one byte 0 or 1

    CArchive loading = Loading({2});
    flag = false;
    loading.Serialize(flag);
    EXPECT_TRUE(flag);
}

TEST(Archive, StringsCutAtAZeroAndLengthsPastTheEndReadEmpty) {
    CArchive archive(true);
    std::string embedded("a\0b", 3);
    archive.Serialize(embedded);
    std::string read;
    Loading(archive.GetBuffer()).Serialize(read);
    EXPECT_EQ(read, "a");

    for (const uint32_t length : {4u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        Bytes bytes(4);
        WriteLittleEndian32(bytes.data(), length);
        bytes.insert(bytes.end(), {'x', 'y', 'z'});
        CArchive loading = Loading(bytes);
        read = "stale";
        loading.Serialize(read);
        EXPECT_EQ(read, "") << length;
        EXPECT_EQ(loading.GetPosition(), 4u) << length;
    }

    // An archive with no bytes at all reads empty strings too (its buffer has no storage to point at).
    CArchive nothing = Loading({});
    read = "stale";
    nothing.Serialize(read);
    EXPECT_EQ(read, "");
}

TEST(Archive, NestedArchivesRoundTripAndKeepTheirMode) {
    CArchive inner(true);
    unsigned char b1 = 9, b2 = 8, b3 = 7;
    inner.Serialize(b1).Serialize(b2).Serialize(b3);
    CArchive outer(true);
    outer.Serialize(inner);
    EXPECT_EQ(outer.GetBuffer(), (Bytes{3, 0, 0, 0, 9, 8, 7}));

    CArchive loading = Loading(outer.GetBuffer());
    CArchive restored(false);
    loading.Serialize(restored);
    EXPECT_EQ(restored.GetBuffer(), (Bytes{9, 8, 7}));
    EXPECT_TRUE(restored.IsLoading());
    EXPECT_EQ(restored.GetPosition(), 0u);

    CArchive truncated = Loading({200, 0, 0, 0, 1, 2});
    CArchive storing(true);
    truncated.Serialize(storing);
    EXPECT_TRUE(storing.GetBuffer().empty());
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_EQ(truncated.GetPosition(), 4u);
}

struct Record : ISerialize {
    int number = 0;
    std::string name;
    void Serialize(IArchive& archive) override { archive.Serialize(number).Serialize(name); }
};

TEST(Archive, SavesAndLoadsRecordsThroughFiles) {
    CorvelTest::TempFolder folder;
    const std::string path = folder.Windows("save\\slot\\save001.sav"); // the folders do not exist yet
    Record saved;
    saved.number = 42;
    saved.name = "\x83\x5C\x83\x74\x83\x67";
    CArchive storing(true);
    storing.Serialize(saved);
    ASSERT_TRUE(storing.Save(path));
    EXPECT_EQ(storing.GetPosition(), storing.GetBuffer().size());
    EXPECT_EQ(Entries(folder.Host() / "save/slot"), std::vector<std::string>{"save001.sav"});

    CArchive loading(false);
    ASSERT_TRUE(loading.Load(folder.Windows("SAVE\\Slot\\SAVE001.SAV")));
    EXPECT_TRUE(loading.IsLoading());
    Record loaded;
    loading.Serialize(loaded);
    EXPECT_EQ(loaded.number, 42);
    EXPECT_EQ(loaded.name, saved.name);
}

TEST(Archive, AnEmptyArchiveSavesAnEmptyFileThatDoesNotLoad) {
    CorvelTest::TempFolder folder;
    CArchive empty(true);
    ASSERT_TRUE(empty.Save(folder.Windows("empty.sav")));
    EXPECT_EQ(folder.Read("empty.sav"), "");
    CArchive loading(false);
    EXPECT_FALSE(loading.Load(folder.Windows("empty.sav")));
    EXPECT_TRUE(loading.GetBuffer().empty());
    EXPECT_TRUE(loading.IsLoading());

    EXPECT_FALSE(loading.Load(folder.Windows("missing.sav")));
    EXPECT_TRUE(loading.IsStoring()); // a file that cannot be opened leaves the archive cleared
}

TEST(Archive, DamagedSavesLoadAsNothing) {
    CorvelTest::TempFolder folder;
    std::string payload;
    ASSERT_TRUE(BuildPayload("stream bytes", &payload));
    for (size_t length = 0; length < payload.size(); ++length) {
        folder.Write("cut.sav", payload.substr(0, length));
        CArchive loading(false);
        EXPECT_FALSE(loading.Load(folder.Windows("cut.sav"))) << length;
        EXPECT_TRUE(loading.GetBuffer().empty());
    }
}

// No file can be opened while it lives: the limit of open files is the lowest free descriptor.
class NoMoreFiles {
public:
    NoMoreFiles() {
        getrlimit(RLIMIT_NOFILE, &m_Saved);
        const int lowest = dup(0);
        close(lowest);
        rlimit limit = m_Saved;
        limit.rlim_cur = static_cast<rlim_t>(lowest);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~NoMoreFiles() { setrlimit(RLIMIT_NOFILE, &m_Saved); }
    NoMoreFiles(const NoMoreFiles&) = delete;
    NoMoreFiles& operator=(const NoMoreFiles&) = delete;

private:
    rlimit m_Saved{};
};

TEST(Archive, AFailedSaveLeavesTheOldSaveAndNoOtherFile) {
    CorvelTest::TempFolder folder;
    CArchive first(true);
    int value = 1;
    first.Serialize(value);
    ASSERT_TRUE(first.Save(folder.Windows("data\\cfg.sav")));
    const std::string old = folder.Read("data/cfg.sav");

    CArchive second(true);
    value = 2;
    second.Serialize(value);
    {
        NoMoreFiles limit; // the new file cannot be made
        EXPECT_FALSE(second.Save(folder.Windows("data\\cfg.sav")));
    }
    EXPECT_EQ(folder.Read("data/cfg.sav"), old);

    // The save's own name is taken by a folder: the new file is written but cannot take its place.
    std::filesystem::create_directories(folder.Host() / "data/slot.sav/x");
    EXPECT_FALSE(second.Save(folder.Windows("data\\slot.sav")));
    EXPECT_TRUE(std::filesystem::exists(folder.Host() / "data/slot.sav/x"));
    EXPECT_EQ(Entries(folder.Host() / "data"), (std::vector<std::string>{"cfg.sav", "slot.sav"}));
}

TEST(Archive, TwoThreadsSavingOnePathAllSucceedAndTheFileAlwaysLoads) {
    CorvelTest::TempFolder folder;
    const std::string path = folder.Windows("shared.sav");
    constexpr int kSaves = 100;
    std::atomic<int> failedSaves{0}, failedLoads{0};
    auto saver = [&](int thread) {
        for (int i = 0; i < kSaves; ++i) {
            Record saved;
            saved.number = thread * kSaves + i;
            saved.name = std::string(100 + i, static_cast<char>('a' + thread));
            CArchive storing(true);
            storing.Serialize(saved);
            failedSaves += storing.Save(path) ? 0 : 1;

            // Whichever save came last, the file holds one whole record.
            CArchive loading(false);
            Record loaded;
            const bool whole = loading.Load(path) && (loading.Serialize(loaded), true) &&
                               loaded.number >= 0 && loaded.number < 2 * kSaves &&
                               loaded.name == std::string(100 + loaded.number % kSaves,
                                                          static_cast<char>('a' + loaded.number / kSaves));
            failedLoads += whole ? 0 : 1;
        }
    };
    std::thread first(saver, 0), second(saver, 1);
    first.join();
    second.join();
    EXPECT_EQ(failedSaves.load(), 0);
    EXPECT_EQ(failedLoads.load(), 0);
    EXPECT_EQ(Entries(folder.Host()), std::vector<std::string>{"shared.sav"});
}

TEST(Archive, CopyFromTakesBufferModeAndPosition) {
    CArchive source = Loading({1, 2, 3, 4});
    unsigned char skipped = 0;
    source.Serialize(skipped);
    CArchive copy(true);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetBuffer(), source.GetBuffer());
    EXPECT_TRUE(copy.IsLoading());
    EXPECT_EQ(copy.GetPosition(), 1u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
