/*
 * Runs the include checker on the real source tree and on small trees written for one test, then
 * feeds the frozen-list comparison with text made by hand. The first test is the one that guards
 * the repository: it finds the root, checks it against the list file and can rewrite that file
 * when the environment asks for it. The fixture tests write files into a temporary folder, scan it
 * and compare file, line and part of the reason. The last test builds its violations directly and
 * touches no files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layout/IncludeDirection.h"
#include "tests/support/EngineTest.h"

namespace {

std::string Report(const std::vector<layout::IncludeViolation>& violations) {
    std::string out;
    for (const auto& v : violations) out += v.ToString() + "\n";
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// A file that cannot be opened gives an empty text. For the frozen list that means each standing
// violation is reported as unlisted.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tree's forbidden includes are the frozen list's, no more; the list holds none that is gone.
// FLUFFINS_UPDATE_LAYOUT=1 deletes the gone ones from the list (it never adds one).
TEST(IncludeDirection, TheTreeKeepsTheDirectionTable) {
    // The environment wins over the path compiled in.
    const char* source = std::getenv("FLUFFINS_SOURCE_DIR");
#ifdef FLUFFINS_SOURCE_DIR
    if (!source) source = FLUFFINS_SOURCE_DIR;  // run by hand, outside ctest
#endif
    // Has to be fatal, because a path cannot be built from a null pointer.
    ASSERT_NE(source, nullptr) << "FLUFFINS_SOURCE_DIR names the source tree";
    const std::filesystem::path root(source);
    // Guards against a wrong root. A folder without sources would give no violations, each list
    // entry would look gone, and an update run would then delete them all.
    ASSERT_TRUE(std::filesystem::is_directory(root / "engine" / "core"));
    const std::string listName = "tests/layout/FrozenBackEdges.txt";
    const std::string listText = ReadFile(root / listName);

    auto check = layout::CheckFrozenList(layout::CheckIncludeDirection(root), listText, listName);
    const char* update = std::getenv("FLUFFINS_UPDATE_LAYOUT");
    // Requires exactly "1". Comparing the texts leaves an up-to-date file untouched, while a wrong
    // order alone is enough for a rewrite.
    if (update && std::string(update) == "1" && check.shrunk != listText) {
        // The temporary stream replaces the whole file and closes at the end of the statement.
        std::ofstream(root / listName) << check.shrunk;
        std::cout << "Rewrote " << listName << " without:\n" << Lines(check.faults);
        // The rewrite has dealt with these, so the run may pass. `unlisted` is not cleared: a new
        // forbidden include fails an update run too.
        check.faults.clear();
    }
    EXPECT_TRUE(check.unlisted.empty())
        << Report(check.unlisted)
        << "Point the include down the README's direction table; a lower folder asks a higher one through an "
           "interface of its own that the higher one sets with engine::Service<I>.";
    EXPECT_TRUE(check.faults.empty()) << Lines(check.faults)
                                      << "FLUFFINS_UPDATE_LAYOUT=1 build/dev/tests/tests_layout deletes these lines "
                                         "and sorts the rest.";
}

// A small tree with allowed and forbidden includes: the checker names each forbidden one by file
// and line, and only those.
class IncludeDirectionFixture : public ::testing::Test {
protected:
    // Each test gets a tree of its own, removed afterwards, so files of one test cannot show up in
    // another's scan.
    void SetUp() override { root = testsupport::MakeTempFolder("fluffins-layout"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& file, const std::string& text) {
        // An output stream does not create missing folders, so they have to exist first.
        std::filesystem::create_directories((root / file).parent_path());
        // The temporary closes here, which puts the text on disk before the checker reads it.
        // Writing the same path again replaces the file.
        std::ofstream(root / file) << text;
    }
    std::filesystem::path root;
};

TEST_F(IncludeDirectionFixture, NamesFileAndLineOfEachForbiddenInclude) {
    // Nothing to report here: an angle-bracket include, the file's own facility and platform/ are
    // all allowed.
    Write("engine/core/A.h",
          "#pragma once\n#include <vector>\n#include \"engine/core/B.h\"\n#include \"platform/Log.h\"\n");
    // The third line has blanks before and after the '#', which the checker must still recognise.
    Write("engine/render/R.cpp",
          "#include \"engine/render/R.h\"\n#include \"engine/core/A.h\"\n  #  include \"engine/ui/Canvas.h\"\n");
    // camera is in ui's entry and physics is not, so only the second line is refused.
    Write("engine/ui/U.cpp", "#include \"engine/camera/Camera.h\"\n#include \"engine/physics/Physics.h\"\n");
    Write("engine/core/C.cpp", "// #include \"desktop/Window.h\" is fine in a comment\n#include \"desktop/Window.h\"\n");
    Write("engine/tween/T.cpp", "\n#include \"foundation/save/SavedData.h\"\n#include \"Local.h\"\n");
    // core is open to the other facilities in the map, but widgets has no entry, so even this
    // include is refused.
    Write("engine/widgets/W.h", "#include \"engine/core/A.h\"\n");
    Write("platform/P.cpp", "#include \"platform/Log.h\"\n#include \"engine/core/A.h\"\n");
    // foundation/currency stands above kit/ and the engine but below screens/, so only the third
    // include is reported.
    Write("foundation/currency/F.cpp",
          "#include \"kit/analytics/AnalyticsWrapper.h\"\n#include \"engine/ui/Slider.h\"\n#include \"screens/HatchingUI.h\"\n");
    // This file and the next two must add nothing: a .txt is not a source, and hidden folders and
    // build/ are not entered.
    Write("engine/core/notes.txt", "#include \"screens/HatchingUI.h\"\n");
    Write(".git/hooks/H.cpp", "#include \"screens/HatchingUI.h\"\n");
    Write("build/dev/_deps/D.cpp", "#include \"Local.h\"\n");

    auto violations = layout::CheckIncludeDirection(root);
    struct Expected {
        const char* file;
        int line;
        const char* reasonPart;
    };
    // Listed in the checker's order, by file and then line, because the loop below compares by
    // index. Facility names inside a reason are alphabetical, not in the order of the map.
    const std::vector<Expected> expected = {
        {"engine/core/C.cpp", 2, "never includes desktop/"},
        {"engine/render/R.cpp", 3, "render may include only itself, platform/ and core"},
        {"engine/tween/T.cpp", 2, "never includes the game folder foundation/"},
        {"engine/tween/T.cpp", 3, "by the full path from the repository root"},
        {"engine/ui/U.cpp", 2, "ui may include only itself, platform/ and camera, core, input, render"},
        {"engine/widgets/W.h", 1, "not a facility of the direction table"},
        {"foundation/currency/F.cpp", 3, "foundation/currency/ stands below screens/"},
        {"platform/P.cpp", 2, "platform/ includes no engine/"},
    };
    // Fatal, because the loop indexes both vectors up to the expected size.
    ASSERT_EQ(violations.size(), expected.size()) << Report(violations);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(violations[i].file, expected[i].file);
        EXPECT_EQ(violations[i].line, expected[i].line) << violations[i].file;
        EXPECT_NE(violations[i].reason.find(expected[i].reasonPart), std::string::npos) << violations[i].ToString();
    }
    // The loop looks for parts of the reason; this pins the full text once.
    EXPECT_EQ(violations[0].ToString(),
              "engine/core/C.cpp:2: includes \"desktop/Window.h\": engine/ never includes desktop/ (linked only by "
              "the program)");
}

// The rows above the engine: each folder includes its own row and those below it. One file per
// case, its include on line 2.
TEST_F(IncludeDirectionFixture, GameFoldersIncludeOnlyDownTheTable) {
    struct Case {
        const char* folder;
        const char* include;
        const char* refusal;  // part of the reason; empty when the include is allowed
    };
    // Each refusal names both folders or the rule that applied, so a case cannot pass by being
    // refused for another reason.
    const std::vector<Case> cases = {
        // A back edge from each row.
        {"foundation/save", "kit/KitManager.h", "foundation/save/ stands below kit/ in the direction table"},
        {"foundation/timer", "foundation/sound/SoundManager.h", "foundation/timer/ stands below foundation/sound/"},
        {"debug", "kit/KitManager.h", "debug/ stands below kit/"},
        {"kit", "ads/AdServices.h", "kit/ stands below ads/"},
        {"ads", "foundation/scene/Loader.h", "ads/ stands below foundation/scene/"},
        {"foundation/currency", "creatures/Animal.h", "foundation/currency/ stands below creatures/"},
        {"creatures", "items/Bed.h", "creatures/ stands below items/"},
        {"items", "screens/HatchingUI.h", "items/ stands below screens/"},
        {"screens", "story/StoryTimeManager.h", "screens/ stands below story/"},
        {"story", "house/HouseController.h", "story/ stands below house/"},
        {"house", "minigames/Minigame.h", "house/ stands below minigames/"},
        {"minigames", "app/SceneListSetup.h", "minigames/ never includes app/ (linked only by the program)"},
        {"house", "desktop/DesktopRunner.h", "house/ never includes desktop/ (linked only by the program)"},
        {"desktop", "foundation/save/SavedData.h", "desktop/ includes only engine/ and platform/"},
        {"desktop", "app/SceneListSetup.h", "desktop/ includes only engine/ and platform/"},
        {"app", "tests/support/EngineTest.h", "app/ stands below tests/support/"},
        {"tests/support", "tests/house/HouseFixture.h", "tests/support/ never includes tests/house/"},
        {"kit", "bench/BenchSupport.h", "kit/ never includes bench/"},
        // Down the table, and within a row.
        {"minigames", "house/HouseController.h", ""},
        {"house", "story/StoryTimeManager.h", ""},
        {"foundation/scene", "ads/AdServices.h", ""},
        {"foundation/scene", "foundation/sound/SoundManager.h", ""},
        {"foundation/save", "foundation/common/Strings.h", ""},
        {"kit", "debug/DebugConsole.h", ""},
        {"creatures", "engine/ui/Slider.h", ""},
        {"debug", "platform/Log.h", ""},
        {"desktop", "engine/render/Sprite.h", ""},
        {"desktop", "desktop/TextureCache.h", ""},
        {"app", "desktop/DesktopRunner.h", ""},
        {"app", "minigames/Minigame.h", ""},
        {"tests/support", "app/SceneListSetup.h", ""},
        {"tests/house", "tests/creatures/CreatureFixture.h", ""},
        {"bench", "tests/desktop/XvfbServer.h", ""},
        {"fuzz", "fuzz/FuzzSupport.h", ""},
        // Folders the table does not hold, and includes not written from the root.
        {"widgets", "engine/core/GameObject.h", "widgets/ is not a folder of the direction table"},
        {"foundation/pets", "foundation/save/SavedData.h", "foundation/pets/ is not a group of the direction table"},
        {"foundation", "foundation/save/SavedData.h", "foundation/ keeps its files in the groups"},
        {"house", "gadgets/Gadget.h", "gadgets/ is not a folder of the direction table"},
        {"house", "foundation/pets/Pet.h", "foundation/pets/ is not a group of the direction table"},
        {"items", "Local.h", "items/ includes by the full path from the repository root"},
    };
    // The pointers refer into `cases`, which is const and outlives the map.
    std::map<std::string, const Case*> byFile;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The index keeps cases of one folder apart: kit/ appears as kit/Case3.cpp and
        // kit/Case17.cpp.
        std::string file = std::string(cases[i].folder) + "/Case" + std::to_string(i) + ".cpp";
        Write(file, "#pragma once\n#include \"" + std::string(cases[i].include) + "\"\n");
        byFile[file] = &cases[i];
    }

    std::map<std::string, layout::IncludeViolation> refused;
    // One scan serves all cases. Each file has a single quoted include, so keying by file loses no
    // violation.
    for (const auto& v : layout::CheckIncludeDirection(root)) refused[v.file] = v;
    for (const auto& [file, c] : byFile) {
        auto found = refused.find(file);
        if (std::string(c->refusal).empty()) {
            // The message is built only when the check fails, and then `found` points at a real
            // entry; on success it is the end iterator and is not read.
            EXPECT_TRUE(found == refused.end()) << found->second.ToString();
            continue;
        }
        if (found == refused.end()) {
            // Not fatal, so the remaining cases still run. The continue is needed because `found`
            // has no entry to read here.
            ADD_FAILURE() << file << " including " << c->include << " passed";
            continue;
        }
        EXPECT_EQ(found->second.line, 2) << file;
        EXPECT_NE(found->second.reason.find(c->refusal), std::string::npos) << found->second.ToString();
    }
}

// The list keeps an include that still stands, reports one that is new (file and line) and one
// of its own lines whose include is gone (list line), and shrinks by that line only.
TEST_F(IncludeDirectionFixture, FrozenListOnlyShrinks) {
    Write("story/Run.cpp", "#include \"engine/core/GameObject.h\"\n#include \"house/HouseController.h\"\n"
                           "#include \"house/Door.h\"\n");
    // The list still names a house/ include for this file, which it no longer has: this is the
    // entry that must go.
    Write("items/Bed.cpp", "#include \"engine/core/GameObject.h\"\n");
    const std::string list =
        "# Forbidden includes still to cut.\n"
        "items/Bed.cpp -> house/HouseController.h\n"
        "story/Run.cpp -> house/HouseController.h\n";

    auto check = layout::CheckFrozenList(layout::CheckIncludeDirection(root), list, "Frozen.txt");
    ASSERT_EQ(check.unlisted.size(), 1u) << Report(check.unlisted);
    EXPECT_EQ(check.unlisted[0].file, "story/Run.cpp");
    EXPECT_EQ(check.unlisted[0].line, 3);
    EXPECT_EQ(check.faults, std::vector<std::string>{
                                "Frozen.txt:2: \"items/Bed.cpp -> house/HouseController.h\" is no longer a forbidden "
                                "include in the tree: delete this line"});
    // The new house/Door.h include is missing here on purpose: it is reported, never added.
    EXPECT_EQ(check.shrunk, "# Forbidden includes still to cut.\nstory/Run.cpp -> house/HouseController.h\n");

    // The shortened text goes back in and must come out the same with no faults, so a second
    // update would change nothing.
    auto again = layout::CheckFrozenList(layout::CheckIncludeDirection(root), check.shrunk, "Frozen.txt");
    EXPECT_TRUE(again.faults.empty()) << Lines(again.faults);
    EXPECT_EQ(again.shrunk, check.shrunk);
}

// One entry covers every line of its include in the file; a line that is no entry, or one listed
// twice, is reported, and the entries must stay sorted.
TEST(FrozenList, ReportsLinesThatAreNoEntriesAndKeepsTheOrder) {
    // The first two differ only in line and share one edge, "house/A.cpp -> minigames/M.h".
    const std::vector<layout::IncludeViolation> violations = {
        {"house/A.cpp", 3, "minigames/M.h", "house/ stands below minigames/"},
        {"house/A.cpp", 9, "minigames/M.h", "house/ stands below minigames/"},
        {"kit/K.cpp", 1, "ads/Ads.h", "kit/ stands below ads/"},
    };
    const std::string list =
        "# notes\n"
        "\n"
        "kit/K.cpp -> ads/Ads.h\n"
        "house/A.cpp minigames/M.h\n"
        "house/A.cpp -> minigames/M.h\n"
        "kit/K.cpp -> ads/Ads.h\n"
        " -> ads/Ads.h\n";

    auto check = layout::CheckFrozenList(violations, list, "L");
    EXPECT_TRUE(check.unlisted.empty()) << Report(check.unlisted);
    EXPECT_EQ(check.faults, (std::vector<std::string>{
                                "L:4: \"house/A.cpp minigames/M.h\" is not `file -> included header`: delete this line",
                                "L:6: \"kit/K.cpp -> ads/Ads.h\" is listed twice: delete this line",
                                "L:7: \" -> ads/Ads.h\" is not `file -> included header`: delete this line",
                                "L:5: the entries are not sorted from here on",
                            }));
    // The blank line is kept as a note, and the two valid entries follow in sorted order, each
    // once.
    EXPECT_EQ(check.shrunk, "# notes\n\nhouse/A.cpp -> minigames/M.h\nkit/K.cpp -> ads/Ads.h\n");
}

}  // namespace
