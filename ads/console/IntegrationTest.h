#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Plumora {

/// One line of a test's result.
struct IntegrationTestResult {
    enum class Result { Succeeded = 0, Warning = 1, Failed = 2 };
    std::string text;
    Result result = Result::Succeeded;
};

/// An entry of the build's integration data file: a package or setting that is on or off, or a
/// test class to run.
struct IntegrationTestData {
    std::string argument;
    std::string test_class;
    bool enabled = false;
};

struct IntegrationTestDataRoot {
    std::vector<IntegrationTestData> data;
    /// Any entry of `argument` is enabled.
    bool AnyFlag(const std::string& argument) const;
    /// The first entry of `argument` is enabled (false without one).
    bool FirstFlag(const std::string& argument) const;
    /// Reads the file's JSON; nullopt (logged) when it does not read.
    static std::optional<IntegrationTestDataRoot> Parse(const std::string& text);
};

/// A self-check of the build: packages added, build symbols defined, settings loaded, packages
/// started. The base checks pass; subclasses override what they check.
class IntegrationTest {
public:
    using Result = IntegrationTestResult::Result;
    using Lines = std::vector<IntegrationTestResult>;

    virtual ~IntegrationTest() = default;

    std::string name;
    bool class_not_found = false;
    std::vector<std::string> scripting_define_symbols;
    std::vector<std::string> needed_scripting_symbols;
    std::vector<std::string> network_ids;
    std::shared_ptr<const IntegrationTestDataRoot> integration_data;

    virtual Lines TestIntegration();
    virtual Result CheckIfPackagesWereAdded() { return Result::Succeeded; }
    virtual Result CheckIfScriptingSymbolsWereAdded() { return Result::Succeeded; }
    virtual Result CheckIfConfigsWereLoaded() { return Result::Succeeded; }
    virtual Result CheckIfPackagesInitialised() { return Result::Succeeded; }
    /// One line per needed symbol: green when defined, red when not.
    Lines GetScriptingSymbolsResults() const;

    /// Test classes by full name ("Plumora.DummyTest"), registered beside each class.
    using Factory = std::function<std::unique_ptr<IntegrationTest>()>;
    static bool Register(const std::string& fullName, Factory factory);
    static std::unique_ptr<IntegrationTest> Create(const std::string& fullName);

    /// Classes of the program a test may ask for by full name (the wrappers and fronts of the
    /// kit); an outside SDK's class is never here on the desktop, where no SDK is linked.
    static bool ClassExists(const std::string& fullName);

protected:
    const IntegrationTestDataRoot& Data() const;
};

/// Runs the tests 5 s after start and again after 10, 20, 40 ... s until one cycle passes whole,
/// handing their lines to the "Integration tests" page.
class IntegrationTestController : public engine::Behaviour {
public:
    /// The text resource the build tools write.
    static constexpr const char* DATA_RESOURCE = "Plumora/integration_tests";

    std::vector<std::unique_ptr<IntegrationTest>> integration_tests;
    float timer = 5;
    float next_timer = 10;
    bool all_tests_passed = false;

    /// Where the lines go (the page, while it lives).
    std::function<void(const IntegrationTest::Lines&)> onResult;
    std::function<void(float)> onTimer;

    void Start() override;
    void Update() override;
    /// One cycle now.
    void RunCycle();
};

/// One test's lines on the page: its head line, or all lines after a tap, each in the colour of
/// its result (one label a line; the colour tags stay in the texts the page matches by).
class IntegrationTestEntry : public engine::Behaviour {
public:
    /// The head line's label; the other lines' labels follow it.
    engine::Ref<engine::Text> text;
    std::vector<engine::Ref<engine::Text>> labels;
    std::string full_text;
    std::string short_text;
    bool show_full = false;
    bool update_size = true;

    void Init(const IntegrationTest::Lines& lines);
    void Flip();
    /// The colour-tagged text shown now (the head line, or all lines).
    const std::string& shown() const { return show_full ? full_text : short_text; }
    /// Lays the shown labels out top-down; the height they take.
    float Measure();

private:
    void Show();
    IntegrationTest::Lines lines_;
};

/// The "Integration tests" page: a status line and one entry per test, reused cycle after cycle.
class ContentIntegrationTest : public engine::Behaviour {
public:
    static engine::Color ColourOf(IntegrationTestResult::Result result);
    /// "<color=#RRGGBBAA>text</color>\n" for each line.
    static std::string Tagged(const IntegrationTest::Lines& lines);

    engine::Ref<engine::RectTransform> transform_content_list;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Text> status;
    std::vector<engine::Ref<IntegrationTestEntry>> integration_test_entries;

    void UpdateTimer(float _timer);
    void UpdateTestResult(const IntegrationTest::Lines& _test_result);

    void OnEnable() override;
    void Update() override;

private:
    void Relayout();
};

/// Builds the page into `page` and its controller beside the console (kept with it).
ContentIntegrationTest* BuildIntegrationTestPage(engine::GameObject* page);

}  // namespace Plumora
