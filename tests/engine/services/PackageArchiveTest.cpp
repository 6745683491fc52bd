/*
 * Writes zip archives into a temporary folder, opens them through PackageArchive and compares what
 * comes back with the bytes that went in. The fixture supplies one well-formed archive; tests that
 * need other contents write their own beside it. Altered archives are made by reading the finished
 * file back, changing or cutting its bytes and writing it again before opening. Refusal shows up
 * at three levels: a null package, a null file or empty optional for one entry, and a read that
 * returns 0 with failed() set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ZipWriter.h"
#include "engine/PackageArchive.h"

using engine::PackageArchive;

namespace {

// Zero ends the loop for a finished, failed or closed file alike, so a caller that must tell them
// apart asks failed() afterwards. The chunk has to be above 0, or there is no buffer to read into.
std::vector<uint8_t> readInChunks(engine::PackageFile& file, size_t chunk) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(chunk);
    while (size_t got = file.read(buffer.data(), buffer.size()))
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    return out;
}

class PackageArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // packagePath without checking it again.
        ASSERT_FALSE(dir.path().empty());
        json = textBytes(R"({"id": 1, "name": "stone"})");
        noise = noiseBytes(100000, 7);
        // The last field chooses deflate over plain storage, so the three entries cover a
        // deflated, a stored and a zero-length one.
        entries = {{"table.json", json, true}, {"sheets/ui0.png", noise, false}, {"empty.txt", {}, true}};
        packagePath = dir.file("pack.zol");
        ASSERT_TRUE(makeZip(packagePath, entries));
    }

    TempDir dir;
    std::vector<uint8_t> json, noise;
    std::vector<ZipEntry> entries;
    std::string packagePath;
};

TEST_F(PackageArchiveTest, ReadsStoredDeflatedAndEmptyEntries) {
    auto package = PackageArchive::open(packagePath);
    ASSERT_NE(package, nullptr);
    for (const ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        auto file = package->openFile(entry.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->size(), entry.bytes.size());
        // Seven divides neither length: 26 bytes of json and 100000 of noise both leave 5 over, so
        // the last chunk is a short one.
        EXPECT_EQ(readInChunks(*file, 7), entry.bytes);
        uint8_t byte = 0;
        EXPECT_EQ(file->read(&byte, 1), 0u);  // at the end
        EXPECT_FALSE(file->failed());
        file->close();
        EXPECT_EQ(file->read(&byte, 1), 0u);  // closed

        // The whole entry in one call, as the loaders read it.
        auto whole = package->openFile(entry.name);
        ASSERT_NE(whole, nullptr);
        // One spare byte shows that read returns what the entry holds, not what was asked for, and
        // gives the empty entry a real buffer. The spare is dropped before comparing.
        std::vector<uint8_t> buffer(entry.bytes.size() + 1);
        EXPECT_EQ(whole->read(buffer.data(), buffer.size()), entry.bytes.size());
        buffer.pop_back();
        EXPECT_EQ(buffer, entry.bytes);

        auto all = package->readAll(entry.name);
        ASSERT_TRUE(all.has_value());
        EXPECT_EQ(*all, entry.bytes);
        EXPECT_TRUE(package->contains(entry.name));
    }
    EXPECT_EQ(package->openFile("missing.json"), nullptr);
    EXPECT_FALSE(package->readAll("missing.json").has_value());
    // Only a prefix of "sheets/ui0.png"; a folder part is not an entry of its own.
    EXPECT_EQ(package->openFile("sheets"), nullptr);
    EXPECT_FALSE(package->contains("TABLE.JSON"));  // names are exact
}

TEST_F(PackageArchiveTest, OpenFileOutlivesItsPackage) {
    auto package = PackageArchive::open(packagePath);
    ASSERT_NE(package, nullptr);
    auto file = package->openFile("sheets/ui0.png");
    ASSERT_NE(file, nullptr);
    package->close();
    EXPECT_FALSE(package->isOpen());
    EXPECT_EQ(package->openFile("table.json"), nullptr);
    package.reset();
    // Both close() and the package's destruction have happened by now, so the open file must
    // itself keep alive whatever it reads from.
    EXPECT_EQ(readInChunks(*file, 4096), noise);
}

TEST_F(PackageArchiveTest, OpensFromBytesInMemory) {
    auto package = PackageArchive::openFromData(readBytes(packagePath));
    ASSERT_NE(package, nullptr);
    auto all = package->readAll("table.json");
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, json);
    EXPECT_EQ(PackageArchive::openFromData(noiseBytes(4096, 3)), nullptr);
    EXPECT_EQ(PackageArchive::openFromData({}), nullptr);
}

// The name is judged by its components: ".." is refused only as a whole one, so "a..b.txt" and
// "..hidden" pass while "a/.." does not. Empty components fail too, which rules out "a//b" and the
// trailing slash of "dir/". Backslashes and drive colons are refused on every platform.
TEST(PackageEntryNames, OnlyRelativeNamesInsideThePackageAreSafe) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"table.json", true}, {"sheets/ui0.png", true}, {"a..b.txt", true},  {"..hidden", true},
        {"", false},          {"../x", false},          {"..", false},       {"a/../../x", false},
        {"a/..", false},      {"/etc/passwd", false},   {"a\\..\\b", false}, {"..\\x", false},
        {"C:/x", false},      {"c:x", false},           {"a//b", false},     {"./a", false},
        {"a/./b", false},     {"dir/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PackageArchive::isSafeEntryName(c.name), c.safe) << c.name;
    // The length is given because construction from the bare literal would stop at the zero byte
    // and test just "a".
    EXPECT_FALSE(PackageArchive::isSafeEntryName(std::string("a\0b", 3)));
}

TEST_F(PackageArchiveTest, PlantedEscapingEntriesAreNeverOpened) {
    const std::string path = dir.file("evil.zol");
    const std::vector<ZipEntry> evil = {{"../evil.txt", textBytes("x"), true},
                                        {"/abs.txt", textBytes("x"), true},
                                        {"a/../../up.txt", textBytes("x"), true},
                                        {"..\\win.txt", textBytes("x"), true},
                                        {"safe.txt", textBytes("ok"), true}};
    ASSERT_TRUE(makeZip(path, evil));
    auto package = PackageArchive::open(path);
    ASSERT_NE(package, nullptr);
    // Stops before the last entry, "safe.txt", which has to stay readable: a refused name costs
    // that entry, not the whole archive.
    for (size_t i = 0; i + 1 < evil.size(); ++i) {
        EXPECT_EQ(package->openFile(evil[i].name), nullptr) << evil[i].name;
        EXPECT_FALSE(package->readAll(evil[i].name).has_value()) << evil[i].name;
        EXPECT_FALSE(package->contains(evil[i].name)) << evil[i].name;
    }
    EXPECT_EQ(package->readAll("safe.txt"), textBytes("ok"));
}

TEST_F(PackageArchiveTest, MissingEmptyGarbageAndTruncatedArchivesAreRefused) {
    EXPECT_EQ(PackageArchive::open(dir.file("missing.zol")), nullptr);
    EXPECT_EQ(PackageArchive::open(dir.path().string()), nullptr);  // a folder

    writeBytes(dir.file("empty.zol"), {});
    EXPECT_EQ(PackageArchive::open(dir.file("empty.zol")), nullptr);

    writeBytes(dir.file("garbage.zol"), noiseBytes(8192, 11));
    EXPECT_EQ(PackageArchive::open(dir.file("garbage.zol")), nullptr);

    const auto whole = readBytes(packagePath);
    // Keeps the cuts below in range: 1000 must not pass the end, and size - 60 must not wrap below
    // zero.
    ASSERT_GT(whole.size(), 1000u);
    // A zip without a comment ends in a 22-byte record that locates the directory. Keeping size -
    // 1 clips that record, size - 23 removes it with one byte more, and the shorter cuts lose more
    // still.
    for (size_t keep : {size_t{4}, size_t{30}, size_t{1000}, whole.size() / 2, whole.size() - 60,
                        whole.size() - 23, whole.size() - 1}) {
        SCOPED_TRACE(keep);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        writeBytes(dir.file("cut.zol"), cut);
        EXPECT_EQ(PackageArchive::open(dir.file("cut.zol")), nullptr);
        EXPECT_EQ(PackageArchive::openFromData(cut), nullptr);
    }
}

TEST_F(PackageArchiveTest, DamagedEntryDataFailsInsteadOfGivingWrongBytes) {
    for (bool deflate : {false, true}) {
        SCOPED_TRACE(deflate ? "deflated" : "stored");
        const std::string path = dir.file("damaged.zol");
        std::string text;
        for (int i = 0; i < 3000; ++i)
            text += "line " + std::to_string(i) + " " + std::to_string(i * i % 997) + "\n";
        const auto payload = deflate ? textBytes(text) : noiseBytes(20000, 5);
        ASSERT_TRUE(makeZip(path, {{"data.bin", payload, deflate}, {"other.txt", textBytes("fine"), true}}));
        auto bytes = readBytes(path);
        // Flip bytes in the first entry's data, well past its local header; the directory stays intact.
        const size_t at = deflate ? 400 : 10000;
        ASSERT_LT(at + 4, bytes.size());
        // XOR with a nonzero value changes each of the four bytes whatever it held, so the damage
        // is certain.
        for (size_t i = at; i < at + 4; ++i) bytes[i] ^= 0x5a;
        writeBytes(path, bytes);

        auto package = PackageArchive::open(path);
        // Opening succeeds because the directory is intact; the damage comes to light when the
        // entry's data is read.
        ASSERT_NE(package, nullptr);
        EXPECT_FALSE(package->readAll("data.bin").has_value());
        auto file = package->openFile("data.bin");
        ASSERT_NE(file, nullptr);
        // The returned bytes are ignored: a caller learns from failed(), not from their number,
        // that they cannot be used.
        readInChunks(*file, 1024);
        EXPECT_TRUE(file->failed());
        // A single read of the stated size reports the damage too.
        auto once = package->openFile("data.bin");
        ASSERT_NE(once, nullptr);
        std::vector<uint8_t> buffer(static_cast<size_t>(once->size()));
        EXPECT_EQ(once->read(buffer.data(), buffer.size()), 0u);
        EXPECT_TRUE(once->failed());
        EXPECT_EQ(package->readAll("other.txt"), textBytes("fine"));
    }
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened to unsigned before shifting; as a plain int, a byte of 0x80 or more
    // shifted by 24 would not fit. The caller ensures that at + 4 stays within the vector.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void putLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Lowest byte first: 0x0102 is written as 02 01 00 00.
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rewrites the uncompressed size the local header and the central directory state for every
// entry of the archive (one entry here), the checksum left alone: a directory that lies.
std::vector<uint8_t> withStatedSize(std::vector<uint8_t> zip, uint32_t size) {
    // 46 is the fixed length of a central directory header, so the fields written below lie inside
    // the vector. Adding to at, not subtracting from size(), keeps a shorter input from wrapping
    // around.
    for (size_t at = 0; at + 46 <= zip.size(); ++at) {
        const uint32_t signature = le32(zip, at);
        // The size field sits at offset 22 in a local header and at 24 in a central one. Both get
        // the same value, so the two headers agree with each other and only the data contradicts
        // them.
        if (signature == 0x04034b50u) putLe32(zip, at + 22, size);
        if (signature == 0x02014b50u) putLe32(zip, at + 24, size);
    }
    return zip;
}

TEST_F(PackageArchiveTest, EntriesWhoseStatedSizeTheirBytesCannotHoldAreRefused) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "row " + std::to_string(i) + "\n";
    const auto payload = textBytes(text);
    // The payload is 1490 bytes. Deflate expands at most about 1032 to 1, so a factor of 1100 is
    // impossible and can be refused at opening. A stored entry must match exactly, so one byte off
    // is enough. Stating 1590 or 1390 for deflated data is plausible, and only inflating it
    // reveals the mismatch.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool deflate;
        uint32_t statedSize;
        bool opens;  // plausible from the directory alone; the read itself must then fail
    } cases[] = {
        {"deflated, 250 MB stated, 9 bytes held", textBytes("123456789"), true, 250u << 20, false},
        {"deflated, more stated than deflate could ever give", payload, true,
         static_cast<uint32_t>(payload.size()) * 1100, false},
        {"stored, more stated than held", payload, false, static_cast<uint32_t>(payload.size()) + 1, false},
        {"stored, less stated than held", payload, false, static_cast<uint32_t>(payload.size()) - 1, false},
        {"deflated, a little more stated than held", payload, true,
         static_cast<uint32_t>(payload.size()) + 100, true},
        {"deflated, less stated than held", payload, true, static_cast<uint32_t>(payload.size()) - 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("lying.zol");
        ASSERT_TRUE(makeZip(path, {{"table.json", c.bytes, c.deflate}}));
        writeBytes(path, withStatedSize(readBytes(path), c.statedSize));
        auto package = PackageArchive::open(path);
        ASSERT_NE(package, nullptr);
        EXPECT_FALSE(package->readAll("table.json").has_value());
        auto file = package->openFile("table.json");
        EXPECT_EQ(file != nullptr, c.opens);
        // For entries refused at opening there is nothing left to read.
        if (!file) continue;
        EXPECT_EQ(file->size(), c.statedSize);
        // Streamed in chunks, the end of the bytes before the stated end is a failure, not an end.
        readInChunks(*file, 64);
        EXPECT_TRUE(file->failed());
        // So is one read of the whole stated size.
        auto once = package->openFile("table.json");
        ASSERT_NE(once, nullptr);
        // Reached just for the two plausible cases, so this allocates 1590 or 1390 bytes and never
        // the 250 MB.
        std::vector<uint8_t> buffer(c.statedSize);
        EXPECT_EQ(once->read(buffer.data(), buffer.size()), 0u);
        EXPECT_TRUE(once->failed());
    }
}

}  // namespace
