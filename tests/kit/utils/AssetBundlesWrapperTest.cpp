/*
 * Loads asset bundles, which are zip archives, from platform folders below the streaming assets,
 * and checks the outlined label of GUIUtils. A load returns a task: Finish() steps frames until it
 * is done, and then the test reads either its result or its error. The platform name comes from
 * the static system info, which the fixture resets around each test. The label test replaces the
 * static drawing function and records what is drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/utils/AssetBundlesWrapper.h"
#include "kit/utils/GUIUtils.h"
#include "platform/DataFolder.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/SystemInfo.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ZipFixture.h"

namespace fs = std::filesystem;
using Plumora::AssetBundle;
using Plumora::AssetBundlesWrapper;

namespace {

class AssetBundlesWrapperTest : public testsupport::EngineTest {
protected:
    AssetBundlesWrapperTest() {
        // Loads run inside the call: frames stepped in a busy test run cannot outpace a worker.
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        platform::SystemInfo::Reset();
        // Only the path is built here; a test creates the subfolders it needs.
        folder = AssetBundlesWrapper::StreamingAssetsPath() / "AssetBundles";
    }
    ~AssetBundlesWrapperTest() override { platform::SystemInfo::Reset(); }

    /// Steps until the task ends, as a routine polling it would.
    template <class T>
    bool Finish(const platform::TaskPtr<T>& task) {
        // The limit of 1200 steps turns a task that never ends into a failed assertion instead of
        // a hanging test.
        return StepUntil([&] { return task->isDone(); }, 1200);
    }

    fs::path folder;
};

}  // namespace

TEST_F(AssetBundlesWrapperTest, AndroidLoadsFromTheCustomPlatformFolder) {
    EXPECT_EQ(AssetBundlesWrapper::StreamingAssetsPath(), platform::DataFolder::GetPath() / "StreamingAssets");
    fs::create_directories(folder / "CustomPlatform");
    // The entry "hats/" is a folder, and GetAllAssetNames must leave it out.
    testsupport::WriteZipFile(folder / "CustomPlatform" / "hats", {{"hats/red.json", "{\"colour\": \"red\"}"}, {"hats/", ""}});
    fs::create_directories(folder / "android");
    // A bundle of the same name with other content lies in the "android" folder. If the load
    // picked that folder, wrong.json would be found below.
    testsupport::WriteZipFile(folder / "android" / "hats", {{"wrong.json", "{}"}});

    auto task = AssetBundlesWrapper::LoadAssetBundle("hats");
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task->succeeded()) << task->error();
    std::shared_ptr<AssetBundle> bundle = *task->result();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "hats");
    EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"hats/red.json"});
    EXPECT_EQ(bundle->LoadAssetText("hats/red.json").value_or(""), "{\"colour\": \"red\"}");
    EXPECT_FALSE(bundle->LoadAssetText("wrong.json"));
}

TEST_F(AssetBundlesWrapperTest, MissingOrDamagedBundlesFailWithTheirName) {
    auto missing = AssetBundlesWrapper::GetAssetBundle("CustomPlatform", "nothing_here");
    ASSERT_TRUE(Finish(missing));
    // A missing file is reported through the task and not by an exception, and the error has to
    // name the bundle.
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(missing->error().find("nothing_here"), std::string::npos) << missing->error();

    fs::create_directories(folder / "CustomPlatform");
    // The text starts with the signature of a zip entry, so a look at the first bytes is not
    // enough to tell that it is damaged.
    std::ofstream(folder / "CustomPlatform" / "broken") << "PK\3\4 this is not an archive";
    auto damaged = AssetBundlesWrapper::GetAssetBundle("CustomPlatform", "broken");
    ASSERT_TRUE(Finish(damaged));
    EXPECT_TRUE(damaged->failed());
    EXPECT_NE(damaged->error().find("broken"), std::string::npos);
    EXPECT_TRUE(log.HasContaining("AssetBundlesWrapper: cannot load the bundle: "));
}

TEST_F(AssetBundlesWrapperTest, AnUnsupportedPlatformGetsNothing) {
    auto settings = platform::SystemInfo::Settings();
    settings.platformName = "webgl";
    platform::SystemInfo::SetSettings(settings);
    auto task = AssetBundlesWrapper::LoadAssetBundle("hats");
    // The task is already complete without a step. It succeeds with a null bundle, so a caller has
    // to check the pointer as well as the success.
    ASSERT_TRUE(task->succeeded());
    EXPECT_EQ(*task->result(), nullptr);
    EXPECT_TRUE(log.Has("Platform not supported: webgl"));
}

TEST(GUIUtils, OutlinedLabelDrawsTheBorderFirstAndKeepsTheStyle) {
    struct Draw {
        engine::Rect at;
        engine::Color colour;
    };
    std::vector<Draw> draws;
    // The function holds references to locals of this test and is static, so it is set back to
    // null below before they go out of scope.
    Plumora::GUIUtils::drawLabel = [&](engine::Rect at, const std::string& text, const Plumora::GUIStyle& style) {
        EXPECT_EQ(text, "Fluffins");
        draws.push_back({at, style.normalTextColor});
    };
    Plumora::GUIStyle style = Plumora::GUIStyles::label_bold_24();
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(style.fontSize, 24);
    style.normalTextColor = engine::Color::white();
    Plumora::GUIUtils::OutlinedLabel({10, 20, 100, 30}, "Fluffins", style, engine::Color::black());
    Plumora::GUIUtils::drawLabel = nullptr;
    ASSERT_EQ(draws.size(), 5u);
    // The border is drawn one unit to the left, right, below and above the position (10, 20). The
    // text itself comes last at the exact position, so that it lies on top.
    const float expected[5][2] = {{9, 20}, {11, 20}, {10, 21}, {10, 19}, {10, 20}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(draws[i].at.x, expected[i][0]);
        EXPECT_EQ(draws[i].at.y, expected[i][1]);
        // The first four draws use the border colour and the fifth the colour of the style.
        EXPECT_EQ(draws[i].colour, i < 4 ? engine::Color::black() : engine::Color::white());
    }
    // The border colour must not remain in the caller's style.
    EXPECT_EQ(style.normalTextColor, engine::Color::white());
}
