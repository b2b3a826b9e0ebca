#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

TEST(IncludeDirection, TheTreeKeepsTheDirectionTable) {
    const char* source = std::getenv("FLUFFINS_SOURCE_DIR");
#ifdef FLUFFINS_SOURCE_DIR
    if (!source) source = FLUFFINS_SOURCE_DIR;  // run by hand, outside ctest
#endif
    ASSERT_NE(source, nullptr) << "FLUFFINS_SOURCE_DIR names the source tree";
    ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(source) / "engine" / "core"));
    auto violations = layout::CheckIncludeDirection(source);
    EXPECT_TRUE(violations.empty()) << Report(violations);
}

// A small tree with allowed and forbidden includes: the checker names each forbidden one by file
// and line, and only those.
class IncludeDirectionFixture : public ::testing::Test {
protected:
    void SetUp() override { root = testsupport::MakeTempFolder("fluffins-layout"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    std::filesystem::path root;
};

TEST_F(IncludeDirectionFixture, NamesFileAndLineOfEachForbiddenInclude) {
    Write("engine/core/A.h",
          "#pragma once\n#include <vector>\n#include \"engine/core/B.h\"\n#include \"platform/Log.h\"\n");
    Write("engine/render/R.cpp",
          "#include \"engine/render/R.h\"\n#include \"engine/core/A.h\"\n  #  include \"engine/ui/Canvas.h\"\n");
    Write("engine/ui/U.cpp", "#include \"engine/camera/Camera.h\"\n#include \"engine/physics/Physics.h\"\n");
    Write("engine/core/C.cpp", "// #include \"desktop/Window.h\" is fine in a comment\n#include \"desktop/Window.h\"\n");
    Write("engine/tween/T.cpp", "\n#include \"foundation/save/SavedData.h\"\n#include \"Local.h\"\n");
    Write("engine/widgets/W.h", "#include \"engine/core/A.h\"\n");
    Write("platform/P.cpp", "#include \"platform/Log.h\"\n#include \"engine/core/A.h\"\n");
    Write("foundation/currency/F.cpp",
          "#include \"kit/AnalyticsWrapper.h\"\n#include \"engine/ui/Slider.h\"\n#include \"screens/HatchingUI.h\"\n");
    Write("engine/core/notes.txt", "#include \"screens/HatchingUI.h\"\n");

    auto violations = layout::CheckIncludeDirection(root);
    struct Expected {
        const char* file;
        int line;
        const char* reasonPart;
    };
    const std::vector<Expected> expected = {
        {"engine/core/C.cpp", 2, "never includes desktop/"},
        {"engine/render/R.cpp", 3, "render may include only itself, platform/ and core"},
        {"engine/tween/T.cpp", 2, "never includes the game folder foundation/"},
        {"engine/tween/T.cpp", 3, "by the full path from the repository root"},
        {"engine/ui/U.cpp", 2, "ui may include only itself, platform/ and camera, core, input, render"},
        {"engine/widgets/W.h", 1, "not a facility of the direction table"},
        {"foundation/currency/F.cpp", 3, "foundation never includes screens/"},
        {"platform/P.cpp", 2, "platform/ includes no engine/"},
    };
    ASSERT_EQ(violations.size(), expected.size()) << Report(violations);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(violations[i].file, expected[i].file);
        EXPECT_EQ(violations[i].line, expected[i].line) << violations[i].file;
        EXPECT_NE(violations[i].reason.find(expected[i].reasonPart), std::string::npos) << violations[i].ToString();
    }
    EXPECT_EQ(violations[0].ToString(),
              "engine/core/C.cpp:2: includes \"desktop/Window.h\": engine/ never includes desktop/ (linked only by "
              "the program)");
}

}  // namespace
