/*
 * Checks asynchronous file access with real files in the test's data folder. A request is queued,
 * its work is done away from the main thread, and its callback arrives during a later engine step,
 * so the tests store results in locals and step frames until these change. Requests for one path
 * keep their order, which lets a read or a last append stand for the end of all the work queued
 * before it. An empty path is the exception, as it is answered inside the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/EngineTest.h"
#include "engine/core/GameObject.h"
#include "kit/FileWrapper.h"
#include "platform/DataFolder.h"

using Plumora::FileTaskCode;
using Plumora::FileWrapper;

namespace {

struct Settings {
    int volume = 0;
    std::string name;
};
// Lies in the same namespace as Settings because nlohmann::json finds the conversion by
// argument-dependent lookup.
void to_json(nlohmann::json& json, const Settings& settings) {
    json = {{"volume", settings.volume}, {"name", settings.name}};
}
void from_json(const nlohmann::json& json, Settings& settings) {
    // at() throws when the key is absent and get_to() throws when the type does not match, so a
    // damaged file cannot yield a half-filled record unnoticed.
    json.at("volume").get_to(settings.volume);
    json.at("name").get_to(settings.name);
}

/// Its conversion to JSON fails.
struct Unwritable {};
void to_json(nlohmann::json&, const Unwritable&) { throw std::runtime_error("cannot convert"); }

}  // namespace

class FileWrapperTest : public testsupport::EngineTest {
protected:
    // Runs before the base fixture is torn down, giving queued file work up to 10 s to finish
    // first.
    ~FileWrapperTest() override { FileWrapper::WaitUntilIdle(std::chrono::seconds(10)); }

    std::string Path(const std::string& name) const { return (dataDir / name).string(); }
    /// Steps frames until `done`, or gives up after 20 s of wall time: the file thread's fsyncs
    /// can be slow on a loaded machine, and a passing test never waits that long.
    bool Await(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine->Step(kFrame);
            // The second check skips the pause when the step just taken has delivered the awaited
            // callback.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

TEST_F(FileWrapperTest, WritesToOnePathRunInOrderAndAQueuedReadSeesTheLastText) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, FileTaskCode>> ended;
    std::string read = "<not read>";
    FileTaskCode readCode = FileTaskCode::NotCompleted;
    // The counter is captured by value because the callbacks run after the loop has ended. The
    // other captures are references to locals, so the test has to wait for the callbacks before it
    // returns.
    for (int i = 1; i <= 3; ++i)
        FileWrapper::WriteFileAsync(Path("config.json"), "text " + std::to_string(i), [&, i](FileTaskCode code) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ended.emplace_back(i, code);
        });
    // Queued without waiting for the writes. It still has to return "text 3", not an earlier text
    // or a missing file.
    FileWrapper::ReadFileAsync(Path("config.json"), [&](FileTaskCode code, const std::string& text) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        readCode = code;
        read = text;
    });
    EXPECT_TRUE(ended.empty()) << "callbacks come in a later frame";

    ASSERT_TRUE(Await([&] { return readCode != FileTaskCode::NotCompleted; }));
    EXPECT_EQ(ended, (std::vector<std::pair<int, FileTaskCode>>{
                         {1, FileTaskCode::Success}, {2, FileTaskCode::Success}, {3, FileTaskCode::Success}}));
    EXPECT_EQ(readCode, FileTaskCode::Success);
    EXPECT_EQ(read, "text 3");
    EXPECT_EQ(platform::DataFolder::ReadAllText(dataDir / "config.json").value(), "text 3");
    // The temporary file is gone once renamed into place.
    EXPECT_EQ(platform::DataFolder::ListFiles(dataDir).value(), std::vector<std::string>{"config.json"});
}

TEST_F(FileWrapperTest, AppendsCreateAndExtendTheFile) {
    int done = 0;
    // Adds 1 for a success and 0 for any other code. A failed append therefore leaves the count
    // below 2 and the wait below runs out.
    FileWrapper::AppendFileAsync(Path("log.txt"), "one\n", [&](FileTaskCode code) { done += code == FileTaskCode::Success; });
    // A null callback is allowed, and the text still has to land between the other two.
    FileWrapper::AppendFileAsync(Path("log.txt"), "two\n", nullptr);
    FileWrapper::AppendFileAsync(Path("log.txt"), "three\n", [&](FileTaskCode code) { done += code == FileTaskCode::Success; });
    ASSERT_TRUE(Await([&] { return done == 2; }));
    EXPECT_EQ(platform::DataFolder::ReadAllText(dataDir / "log.txt").value(), "one\ntwo\nthree\n");
}

TEST_F(FileWrapperTest, MissingFilesEmptyPathsAndMissingFoldersGiveCodesNotExceptions) {
    // NotCompleted marks a callback that has not run yet, here and in the other waits.
    FileTaskCode emptyRead = FileTaskCode::NotCompleted;
    std::string emptyText = "<unset>";
    FileWrapper::ReadFileAsync("", [&](FileTaskCode code, const std::string& text) {
        emptyRead = code;
        emptyText = text;
    });
    // No frame has been stepped since the call, so the callback must have run inside it.
    EXPECT_EQ(emptyRead, FileTaskCode::FileNotFound) << "at once";
    EXPECT_EQ(emptyText, "");
    FileTaskCode emptyWrite = FileTaskCode::NotCompleted;
    FileWrapper::WriteFileAsync("", "x", [&](FileTaskCode code) { emptyWrite = code; });
    EXPECT_EQ(emptyWrite, FileTaskCode::FileNotFound);

    FileTaskCode missing = FileTaskCode::NotCompleted;
    std::string missingText = "<unset>";
    FileWrapper::ReadFileAsync(Path("absent.json"), [&](FileTaskCode code, const std::string& text) {
        missing = code;
        missingText = text;
    });
    FileTaskCode noFolder = FileTaskCode::NotCompleted;
    // Writing does not create the missing folders. It ends in Error, whereas reading an absent
    // file gives FileNotFound.
    FileWrapper::WriteFileAsync(Path("no/such/folder/file.json"), "x", [&](FileTaskCode code) { noFolder = code; });
    FileTaskCode directory = FileTaskCode::NotCompleted;
    std::string directoryText = "<unset>";
    // The path exists but is a folder, so the read fails with Error instead of FileNotFound.
    FileWrapper::ReadFileAsync(dataDir.string(), [&](FileTaskCode code, const std::string& text) {
        directory = code;
        directoryText = text;
    });
    ASSERT_TRUE(Await([&] {
        return missing != FileTaskCode::NotCompleted && noFolder != FileTaskCode::NotCompleted &&
               directory != FileTaskCode::NotCompleted;
    }));
    EXPECT_EQ(missing, FileTaskCode::FileNotFound);
    EXPECT_EQ(missingText, "");
    EXPECT_EQ(noFolder, FileTaskCode::Error);
    EXPECT_EQ(directory, FileTaskCode::Error);
    EXPECT_EQ(directoryText, "") << "the failure description is not handed to readers";
}

TEST_F(FileWrapperTest, RecordsRoundTripThroughJsonFiles) {
    FileTaskCode written = FileTaskCode::NotCompleted;
    FileWrapper::Serialize(Path("settings.json"), Settings{7, "Fluffy"}, [&](FileTaskCode code) { written = code; });
    // The outer optional tells whether the callback has run, the inner one whether a record could
    // be read. A failed read thus ends as a set outer value holding an empty inner one.
    std::optional<std::optional<Settings>> read;
    FileWrapper::Deserialize<Settings>(Path("settings.json"), [&](std::optional<Settings> settings) { read = settings; });
    // Waiting for the read is enough to check the write as well, since the write was queued first
    // for the same path.
    ASSERT_TRUE(Await([&] { return read.has_value(); }));
    EXPECT_EQ(written, FileTaskCode::Success);
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ((*read)->volume, 7);
    EXPECT_EQ((*read)->name, "Fluffy");

    FileTaskCode failed = FileTaskCode::NotCompleted;
    FileWrapper::Serialize(Path("never.json"), Unwritable{}, [&](FileTaskCode code) { failed = code; });
    std::optional<std::optional<Settings>> missing, garbled;
    FileWrapper::Deserialize<Settings>(Path("absent.json"), [&](std::optional<Settings> settings) { missing = settings; });
    // Written synchronously, so the file is there before the read is queued. The text is valid
    // JSON, but "loud" is not a number and the conversion to Settings throws.
    ASSERT_TRUE(platform::DataFolder::WriteAllText(dataDir / "garbled.json", "{\"volume\": \"loud\"}"));
    FileWrapper::Deserialize<Settings>(Path("garbled.json"), [&](std::optional<Settings> settings) { garbled = settings; });
    ASSERT_TRUE(Await([&] { return failed != FileTaskCode::NotCompleted && missing && garbled; }));
    EXPECT_EQ(failed, FileTaskCode::Error);
    // The failed conversion must not leave even an empty file behind.
    EXPECT_FALSE(platform::DataFolder::FileExists(dataDir / "never.json"));
    EXPECT_FALSE(missing->has_value());
    EXPECT_FALSE(garbled->has_value());
}

TEST_F(FileWrapperTest, ASecondComponentDestroysItsObject) {
    auto* first = engine::GameObject::Create("Files")->AddComponent<FileWrapper>();
    engine::GameObject* second = engine::GameObject::Create("More files");
    // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
    // and must not be used after the step.
    engine::Ref<engine::GameObject> ref(second);
    second->AddComponent<FileWrapper>();
    StepFrames(1);
    EXPECT_FALSE(ref);
    // The component that came first stays the shared instance.
    EXPECT_EQ(FileWrapper::instance.get(), first);
}
