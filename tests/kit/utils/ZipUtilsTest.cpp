/*
 * Packs folders and extracts archives in a temporary folder and checks both the files on disk and
 * the logged messages. Zip and Extract report failure by returning false and logging, while the
 * lower functions such as ExtractToFile throw. Extraction goes entry by entry: when one is
 * refused, those before it stay on disk and those after it are not written. Several tests rely on
 * this by placing a good entry before and after the one in question.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/utils/ZipUtils.h"
#include "platform/DataFolder.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ZipFixture.h"

namespace fs = std::filesystem;
using Plumora::Utils::ZipUtils;
using testsupport::ZipFixtureEntry;

namespace {

// Returns an empty text when the file cannot be opened, so comparing with a non-empty text also
// checks that the file exists.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first and replaces a file that is already there. The stream is a
// temporary, so the file is closed when the call returns.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ZipUtilsTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Built from temp and therefore declared after it. The folder itself is not created here, so
    // extraction has to make it.
    fs::path destination = temp / "out";
    testsupport::LogCapture log;
};

}  // namespace

TEST_F(ZipUtilsTest, PackedFolderUnpacksToTheSameFilesAtEveryLevel) {
    WriteText(temp / "src" / "a.txt", "alpha");
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: three control bytes and five characters make 8.
    WriteText(temp / "src" / "sub" / "b.bin", std::string("\0\1\2 beta", 8));
    fs::create_directories(temp / "src" / "empty");
    struct Case {
        platform::ZipCompressionLevel level;
        bool includeBase;
        // Where the files are expected below the output: with the base folder included they lie
        // under "src/".
        std::string root;
    };
    const Case cases[] = {{platform::ZipCompressionLevel::Optimal, false, ""},
                          {platform::ZipCompressionLevel::Fastest, true, "src/"},
                          {platform::ZipCompressionLevel::NoCompression, true, "src/"}};
    int n = 0;
    for (const Case& c : cases) {
        std::string archive = (temp / ("a" + std::to_string(n) + ".zip")).string();
        // The counter grows only here, so archive a0.zip belongs to out0. Separate outputs are
        // needed because extraction stops at files that exist.
        fs::path out = temp / ("out" + std::to_string(n++));
        ASSERT_TRUE(ZipUtils::Zip((temp / "src").string(), archive, c.level, c.includeBase));
        ASSERT_TRUE(ZipUtils::Extract(archive, out.string())) << log.Dump();
        EXPECT_EQ(ReadText(out / c.root / "a.txt"), "alpha");
        EXPECT_EQ(ReadText(out / c.root / "sub" / "b.bin"), std::string("\0\1\2 beta", 8));
        // An empty folder has no file that would bring it along, so it needs an entry of its own
        // in the archive.
        EXPECT_TRUE(fs::is_directory(out / c.root / "empty"));
    }
}

TEST_F(ZipUtilsTest, ZipFailsOnAMissingFolderOrAnExistingArchive) {
    EXPECT_FALSE(ZipUtils::Zip((temp / "none").string(), (temp / "a.zip").string(),
                               platform::ZipCompressionLevel::Optimal, false));
    EXPECT_TRUE(log.HasContaining("ZipUtils::Zip, Failed zipping folder with message: "));
    fs::create_directories(temp / "src");
    WriteText(temp / "taken.zip", "keep");
    EXPECT_FALSE(ZipUtils::Zip((temp / "src").string(), (temp / "taken.zip").string(),
                               platform::ZipCompressionLevel::Optimal, false));
    // The archive that was already there must keep its content after the refusal.
    EXPECT_EQ(ReadText(temp / "taken.zip"), "keep");
}

TEST_F(ZipUtilsTest, AnEmptyFolderPacksToAValidEmptyArchive) {
    fs::create_directories(temp / "src");
    ASSERT_TRUE(ZipUtils::Zip((temp / "src").string(), (temp / "e.zip").string(),
                              platform::ZipCompressionLevel::Optimal, false));
    // Opening the file directly shows that it is a real archive without entries and not just an
    // empty file.
    auto archive = platform::ZipArchive::Open(temp / "e.zip");
    ASSERT_TRUE(archive) << archive.errorText();
    EXPECT_TRUE(archive.value()->entries().empty());
    EXPECT_TRUE(ZipUtils::Extract((temp / "e.zip").string(), destination.string())) << log.Dump();
}

TEST_F(ZipUtilsTest, EscapingEntriesAreRefusedAndEarlierEntriesStay) {
    struct Case {
        const char* what;
        std::vector<ZipFixtureEntry> entries;
    };
    // In each case a good entry precedes the refused one and another follows it. With the
    // destination temp/out, both "../x" and "sub/../../x" would end at temp/x, the path that the
    // absolute entry names directly. The third field marks an entry as a symbolic link, with its
    // content as the target.
    const Case cases[] = {
        {"parent", {{"first.txt", "1"}, {"../x", "evil"}, {"after.txt", "2"}}},
        {"nested parent", {{"first.txt", "1"}, {"sub/../../x", "evil"}, {"after.txt", "2"}}},
        {"absolute", {{"first.txt", "1"}, {(temp / "x").string(), "evil"}, {"after.txt", "2"}}},
        {"symlink", {{"first.txt", "1"}, {"link", temp.path().string(), true}, {"after.txt", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, first.txt from the previous case would stop the extraction before the
        // entry under test is reached.
        fs::remove_all(destination);
        fs::remove(temp / "x");
        testsupport::WriteZipFile(temp / "evil.zip", c.entries);
        log.Clear();
        EXPECT_FALSE(ZipUtils::Extract((temp / "evil.zip").string(), destination.string()));
        EXPECT_EQ(ReadText(destination / "first.txt"), "1");
        EXPECT_FALSE(fs::exists(destination / "after.txt"));
        EXPECT_FALSE(fs::exists(temp / "x"));
        EXPECT_FALSE(fs::is_symlink(destination / "link"));
        EXPECT_TRUE(log.HasContaining("ZipUtils::Extract, Failed unzipping archive with message: ")) << log.Dump();
        // An error raised while entries are being extracted is logged with this extra part; one
        // from opening the archive is not.
        EXPECT_TRUE(log.HasContaining(", Stack: "));
    }
}

TEST_F(ZipUtilsTest, ALinkAlreadyInTheDestinationDoesNotLeadOutside) {
    fs::create_directories(destination);
    fs::create_directories(temp / "elsewhere");
    // The entry names below contain no parent steps. They would leave the destination only because
    // "door" is a link, so checking the text of the path cannot catch them.
    fs::create_directory_symlink(temp / "elsewhere", destination / "door");
    testsupport::WriteZipFile(temp / "a.zip", {{"door/x.txt", "evil"}, {"door/made/deeper/y.txt", "evil"}});
    EXPECT_FALSE(ZipUtils::Extract((temp / "a.zip").string(), destination.string()));
    EXPECT_FALSE(fs::exists(temp / "elsewhere" / "x.txt"));
    // The first archive stops at door/x.txt and never gets to its deeper entry. This one starts
    // with the deeper path, which would need new folders behind the link.
    testsupport::WriteZipFile(temp / "b.zip", {{"door/made/deeper/y.txt", "evil"}, {"door/", ""}});
    EXPECT_FALSE(ZipUtils::Extract((temp / "b.zip").string(), destination.string()));
    // Not even an empty folder is made through the link.
    EXPECT_TRUE(fs::is_empty(temp / "elsewhere"));
}

TEST_F(ZipUtilsTest, AnExistingFileStopsTheExtractionWithEarlierEntriesKept) {
    // The existing file stands in the way of the second of three entries, so a.txt is written,
    // b.txt is kept and c.txt is not reached.
    WriteText(destination / "b.txt", "mine");
    testsupport::WriteZipFile(temp / "a.zip", {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}});
    EXPECT_FALSE(ZipUtils::Extract((temp / "a.zip").string(), destination.string()));
    EXPECT_EQ(ReadText(destination / "a.txt"), "A");
    EXPECT_EQ(ReadText(destination / "b.txt"), "mine");
    EXPECT_FALSE(fs::exists(destination / "c.txt"));
}

TEST_F(ZipUtilsTest, OverwriteReplacesAnExistingFile) {
    WriteText(destination / "b.txt", "mine");
    testsupport::WriteZipFile(temp / "a.zip", {{"b.txt", "B"}});
    auto archive = platform::ZipArchive::Open(temp / "a.zip");
    ASSERT_TRUE(archive);
    // Called directly because the overwrite flag is passed here. It has no result to check, so a
    // failure would show as an exception.
    ZipUtils::ExtractToDirectory(*archive.value(), destination.string(), true);
    EXPECT_EQ(ReadText(destination / "b.txt"), "B");
    // Exactly one entry in the destination means that replacing the file left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(destination), fs::directory_iterator()), 1);
}

TEST_F(ZipUtilsTest, AFoldersOnlyArchiveMakesTheFolders) {
    // The names end with a slash and have no content, which is how an archive stores folders.
    testsupport::WriteZipFile(temp / "d.zip", {{"one/", ""}, {"one/two/", ""}, {"three/", ""}});
    EXPECT_TRUE(ZipUtils::Extract((temp / "d.zip").string(), destination.string())) << log.Dump();
    EXPECT_TRUE(fs::is_directory(destination / "one" / "two"));
    EXPECT_TRUE(fs::is_directory(destination / "three"));
}

TEST_F(ZipUtilsTest, StreamExtractionLeavesTheStreamToTheCaller) {
    std::vector<std::uint8_t> bytes = testsupport::MakeZipBytes({{"dir/f.txt", "stream"}});
    std::stringstream stream(std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(ZipUtils::Extract(stream, destination.string())) << log.Dump();
    EXPECT_EQ(ReadText(destination / "dir" / "f.txt"), "stream");
    // Reading may have left the end-of-file state set, so it is cleared before going back to the
    // start. The seek then shows that the extraction did not close the caller's stream.
    stream.clear();
    stream.seekg(0);
    EXPECT_TRUE(stream.good());

    std::stringstream garbage("PK\3\4 not really an archive");
    log.Clear();
    EXPECT_FALSE(ZipUtils::Extract(garbage, destination.string()));
    EXPECT_TRUE(log.HasContaining("ZipUtils::Extract, Failed unzipping archive with message: "));
    // This failure comes from opening the archive, before an entry is handled, so the stack part
    // is absent from the message.
    EXPECT_FALSE(log.HasContaining(", Stack: "));
}

TEST_F(ZipUtilsTest, DamagedOrMissingArchivesFailWithoutThrowing) {
    EXPECT_FALSE(ZipUtils::Extract((temp / "missing.zip").string(), destination.string()));
    std::vector<std::uint8_t> bytes = testsupport::MakeZipBytes({{"f.txt", std::string(5000, 'z')}});
    // Half of the bytes are cut off at the end, where a zip archive keeps its directory of
    // entries.
    bytes.resize(bytes.size() / 2);
    std::ofstream(temp / "cut.zip", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(ZipUtils::Extract((temp / "cut.zip").string(), destination.string()));
}

TEST_F(ZipUtilsTest, MissingArgumentsNameTheParameter) {
    testsupport::WriteZipFile(temp / "a.zip", {{"a.txt", "A"}});
    auto archive = platform::ZipArchive::Open(temp / "a.zip");
    ASSERT_TRUE(archive);
    // Returns the text of a std::invalid_argument, or "no error" when the call goes through. Other
    // exception types are not caught and fail the test.
    auto message = [](auto call) {
        try {
            call();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    platform::ZipArchive& zip = *archive.value();
    // The exception text is exactly the name of the missing parameter: a null entry gives
    // "_source", and an empty path gives the name of the path parameter of the function called.
    EXPECT_EQ(message([&] { ZipUtils::ExtractRelativeToDirectory(zip, nullptr, destination.string()); }), "_source");
    EXPECT_EQ(message([&] { ZipUtils::ExtractRelativeToDirectory(zip, &zip.entries()[0], ""); }),
              "_destination_directory_name");
    EXPECT_EQ(message([&] { ZipUtils::ExtractToFile(zip, &zip.entries()[0], "", false); }), "_destination_file_name");
}
