/*
 * Runs the build's self-checks on a growing timer and shows their results on a console page.
 * IntegrationTestController creates the tests at start, from a fixed list and from the data file,
 * and each cycle passes their lines to ContentIntegrationTest through callbacks. The first line of
 * a result is its head: it carries the test's name and overall outcome, decides whether the cycle
 * passed, and is what the page uses to find the row to update. Rows keep their lines and rebuild
 * labels when new results arrive or the row is tapped, while the page measures and stacks them on
 * its next layout.
 */
#include "ads/console/IntegrationTest.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <set>
#include <typeinfo>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "debug/ConsolePages.h"
#include "debug/ConsoleParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace Plumora {

using Result = IntegrationTestResult::Result;

// ---- data file ----

bool IntegrationTestDataRoot::AnyFlag(const std::string& argument) const {
    // Differs from FirstFlag when an argument is repeated: with X disabled and then X enabled,
    // this returns true and FirstFlag returns false.
    return std::any_of(data.begin(), data.end(), [&](const auto& entry) { return entry.argument == argument && entry.enabled; });
}

bool IntegrationTestDataRoot::FirstFlag(const std::string& argument) const {
    for (const auto& entry : data)
        if (entry.argument == argument) return entry.enabled;
    return false;
}

// Only text that is not a JSON object gives nullopt. An object without a "data" array gives an
// empty root, and items that are not objects are skipped.
std::optional<IntegrationTestDataRoot> IntegrationTestDataRoot::Parse(const std::string& text) {
    // The false argument turns exceptions off, so bad text comes back as a discarded value.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        platform::Log::Error("Integration test data does not read as JSON; no optional tests run.");
        return std::nullopt;
    }
    IntegrationTestDataRoot root;
    auto list = json.find("data");
    if (list == json.end() || !list->is_array()) return root;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        IntegrationTestData entry;
        // A field that is missing or of the wrong type keeps its default, so an entry whose
        // "enabled" is the string "true" stays disabled.
        if (auto v = item.find("argument"); v != item.end() && v->is_string()) entry.argument = v->get<std::string>();
        if (auto v = item.find("test_class"); v != item.end() && v->is_string()) entry.test_class = v->get<std::string>();
        if (auto v = item.find("enabled"); v != item.end() && v->is_boolean()) entry.enabled = v->get<bool>();
        root.data.push_back(std::move(entry));
    }
    return root;
}

// ---- base test ----

namespace {

// A function-local static is built on first use. Test classes register during static
// initialisation, whose order across source files is not fixed, so a plain global map might not
// exist yet.
std::map<std::string, IntegrationTest::Factory>& Factories() {
    static std::map<std::string, IntegrationTest::Factory> factories;
    return factories;
}

const std::set<std::string>& ProgramClasses() {
    static const std::set<std::string> classes = {
        "Plumora.FirebaseWrapper",    "Plumora.SingularWrapper",    "Plumora.SuperAwesomeWrapper",
        "Plumora.KidozWrapper",       "Plumora.IronSourceWrapper",  "Plumora.Ads.PlumAdsWrapper",
        "Plumora.Ads.PlumAds",        "Plumora.SoomlaWrapper"};
    return classes;
}

std::string TypeName(const std::exception& error) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is copied into a string and then
    // freed; free accepts the null pointer of a failed call.
    char* demangled = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(error).name();
    std::free(demangled);
    return name;
}

}  // namespace

// Returns a reference, so the fallback is a static that outlives the call. Checks can read flags
// before integration_data is set and find none.
const IntegrationTestDataRoot& IntegrationTest::Data() const {
    static const IntegrationTestDataRoot empty;
    return integration_data ? *integration_data : empty;
}

bool IntegrationTest::Register(const std::string& fullName, Factory factory) {
    Factories()[fullName] = std::move(factory);
    return true;
}

// Gives null for an unknown name and also for a name registered with an empty factory, which must
// not be called.
std::unique_ptr<IntegrationTest> IntegrationTest::Create(const std::string& fullName) {
    auto found = Factories().find(fullName);
    return found == Factories().end() || !found->second ? nullptr : found->second();
}

bool IntegrationTest::ClassExists(const std::string& fullName) { return ProgramClasses().contains(fullName); }

// The head line starts as succeeded and is corrected at the end, because its outcome depends on
// the steps below it. A test without its class stops after one failed line.
IntegrationTest::Lines IntegrationTest::TestIntegration() {
    // The ids are cleared before the checks run, so ids gathered in an earlier cycle are not
    // listed again.
    network_ids.clear();
    Lines results{{name, Result::Succeeded}};
    if (class_not_found) {
        results.push_back({"Could not find test class", Result::Failed});
        results[0].result = Result::Failed;
        return results;
    }
    bool failed = false;
    auto step = [&](Result outcome, const std::string& bad, const std::string& good) {
        // A warning adds no line and does not fail the test.
        if (outcome == Result::Warning) return;
        failed |= outcome == Result::Failed;
        results.push_back({outcome == Result::Failed ? bad : good, outcome});
    };
    step(CheckIfPackagesWereAdded(), "Packages were not added", "Packages were added");
    step(CheckIfScriptingSymbolsWereAdded(), "Scripting symbols were not added", "Scripting symbols were added");
    const Result configs = CheckIfConfigsWereLoaded();
    std::string detail;
    // Read only after the configs check, which can fill network_ids. The ids join the same result
    // line: with "a" and "b" and a pass, the text is "Configs were loaded\nNetwork Ids:\na\nb".
    for (const std::string& id : network_ids) detail += "\n" + id;
    if (!network_ids.empty()) detail = (configs == Result::Failed ? "\nInfo:" : "\nNetwork Ids:") + detail;
    step(configs, "Configs were not loaded" + detail, "Configs were loaded" + detail);
    step(CheckIfPackagesInitialised(), "Packages were not initialised", "Packages were initialised");
    results[0].result = failed ? Result::Failed : Result::Succeeded;
    return results;
}

IntegrationTest::Lines IntegrationTest::GetScriptingSymbolsResults() const {
    Lines lines;
    for (const std::string& symbol : needed_scripting_symbols) {
        const bool defined = std::find(scripting_define_symbols.begin(), scripting_define_symbols.end(), symbol) !=
                             scripting_define_symbols.end();
        lines.push_back({symbol, defined ? Result::Succeeded : Result::Failed});
    }
    return lines;
}

// ---- controller ----

void IntegrationTestController::Start() {
    // Starts out empty and stays so when the file is absent or unreadable, so the built-in tests
    // still run and see no flags.
    auto data = std::make_shared<IntegrationTestDataRoot>();
    auto asset = engine::Resources::Load<engine::TextAsset>(DATA_RESOURCE);
    const bool found = asset != nullptr;
    if (!found) {
        platform::Log::Info("No test integration data file found!");
    } else if (auto parsed = IntegrationTestDataRoot::Parse(asset->text)) {
        *data = std::move(*parsed);
    }
    for (const char* builtIn : {"Plumora.CompliantIntegrationTest", "Plumora.DefaultPackagesIntegrationTest",
                                "Plumora.AdNetworkIntegrationTest", "Plumora.AdvertisingIDIntegrationTest",
                                "Plumora.AndroidApiLevelTest"})
        if (auto test = IntegrationTest::Create(builtIn)) integration_tests.push_back(std::move(test));
    for (const auto& entry : data->data) {
        if (!entry.enabled || entry.test_class.empty()) continue;
        auto test = IntegrationTest::Create(entry.test_class);
        // An unregistered class gets a placeholder named after it, so the page shows a failed row.
        // A built-in test that is not registered is simply left out.
        if (!test) {
            test = std::make_unique<IntegrationTest>();
            test->name = entry.test_class;
            test->class_not_found = true;
        }
        integration_tests.push_back(std::move(test));
    }
    // Done last so that every test, placeholders included, shares the same data.
    for (auto& test : integration_tests) test->integration_data = data;
}

void IntegrationTestController::Update() {
    if (all_tests_passed) return;
    // The lower bound keeps the countdown moving on a frame with zero delta, and the upper bound
    // stops one long stall from using up the whole wait.
    timer -= std::clamp(engine::Time::unscaledDeltaTime(), 1e-6f, engine::Time::maximumDeltaTime());
    if (onTimer) onTimer(timer);
    if (timer >= 0) return;
    RunCycle();
}

void IntegrationTestController::RunCycle() {
    // Assumes a pass until a failed head line or an exception says otherwise, so a cycle without
    // tests also passes.
    all_tests_passed = true;
    // The delay doubles after being taken: the first cycle sets 10 and leaves 20 for the next, the
    // second sets 20 and leaves 40.
    timer = next_timer;
    next_timer *= 2;
    IntegrationTest::Lines symbols{{"Scripting Define Symbols", Result::Succeeded}};
    for (auto& test : integration_tests) {
        try {
            IntegrationTest::Lines lines = test->TestIntegration();
            if (!lines.empty() && lines[0].result == Result::Failed) all_tests_passed = false;
            if (onResult) onResult(lines);
            // Symbols from all tests go into one shared list. A test that throws in
            // TestIntegration contributes none in that cycle.
            for (auto& line : test->GetScriptingSymbolsResults()) symbols.push_back(line);
        } catch (const std::exception& error) {
            // The page shows what was thrown; the cycle goes on with the next test.
            all_tests_passed = false;
            if (onResult)
                onResult({{test->name.empty() ? "Failed test" : test->name, Result::Failed},
                          {TypeName(error) + ": " + error.what(), Result::Failed}});
        }
    }
    // The head line always exists, so begin() + 1 is valid even when no symbols were added. This
    // outcome colours the symbols row and leaves all_tests_passed alone.
    if (std::any_of(symbols.begin() + 1, symbols.end(), [](const auto& line) { return line.result == Result::Failed; }))
        symbols[0].result = Result::Failed;
    if (onResult) onResult(symbols);
    if (all_tests_passed) {
        // UpdateTimer takes -1 as the sign that everything passed. Update stops counting from here
        // on, so this is the last value it receives.
        timer = -1;
        if (onTimer) onTimer(timer);
    }
}

// ---- page ----

engine::Color ContentIntegrationTest::ColourOf(Result result) {
    switch (result) {
        case Result::Failed: return {1, 0, 0, 1};
        case Result::Warning: return {1, 0.92f, 0.016f, 1};
        default: return {0, 1, 0, 1};
    }
}

std::string ContentIntegrationTest::Tagged(const IntegrationTest::Lines& lines) {
    // Indexed by the enum's value, so the order must stay Succeeded, Warning, Failed.
    static const char* kHex[] = {"00FF00FF", "FFEB04FF", "FF0000FF"};
    std::string text;
    for (const auto& line : lines)
        text += std::string("<color=#") + kHex[static_cast<int>(line.result)] + ">" + line.text + "</color>\n";
    return text;
}

void ContentIntegrationTest::UpdateTimer(float _timer) {
    if (!status) return;
    status->SetText(_timer <= -1 ? "All integration tests passed" : fmt::format("Time till next attempt: {:.2f}", _timer));
}

void ContentIntegrationTest::UpdateTestResult(const IntegrationTest::Lines& _test_result) {
    if (_test_result.empty() || !transform_content_list) return;
    IntegrationTestEntry* entry = nullptr;
    // Searches inside the tagged text, so a row is found again after its result, and with it the
    // colour tag, has changed. Head texts therefore have to tell the rows apart.
    for (const auto& candidate : integration_test_entries)
        if (candidate && candidate->shown().find(_test_result[0].text) != std::string::npos) {
            entry = candidate.get();
            break;
        }
    if (!entry) {
        engine::GameObject* row = engine::GameObject::Create("IntegrationTestEntry", transform_content_list->transform());
        engine::RectTransform* rect = engine::RectTransform::Ensure(row);
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({-8, 30});
        row->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.05f});
        entry = row->AddComponent<IntegrationTestEntry>();
        engine::Ref<IntegrationTestEntry> ref(entry);
        row->AddComponent<engine::Button>()->onClick.AddListener(row, [ref] {
            if (ref) ref->Flip();
        });
        integration_test_entries.emplace_back(entry);
    }
    entry->Init(_test_result);
    Relayout();
}

void ContentIntegrationTest::OnEnable() {
    // The layout comes first so that the scroll position is applied to the current content height.
    Relayout();
    if (scrollRect) scrollRect->SetNormalizedPosition({0, 0});
}

void ContentIntegrationTest::Update() { Relayout(); }

// Stacks the rows from the top with gaps of 4. Two rows of height 30 land at 0 and -34, and the
// content becomes 68 high. Positions are set on every call, but a row is measured only when its
// text or expansion has changed.
void ContentIntegrationTest::Relayout() {
    if (!transform_content_list) return;
    float y = 0;
    for (const auto& entry : integration_test_entries) {
        if (!entry) continue;
        auto* rect = entry->gameObject()->GetComponent<engine::RectTransform>();
        if (entry->update_size) rect->SetSizeDelta({rect->sizeDelta().x, entry->Measure() + 8});
        rect->SetAnchoredPosition({0, -y});
        y += rect->sizeDelta().y + 4;
    }
    transform_content_list->SetSizeDelta({transform_content_list->sizeDelta().x, y});
}

void IntegrationTestEntry::Init(const IntegrationTest::Lines& lines) {
    update_size = true;
    lines_ = lines;
    full_text = short_text = ContentIntegrationTest::Tagged(lines);
    // The tags close before each newline, so cutting at the first one leaves a complete tagged
    // head line.
    if (auto end = short_text.find('\n'); end != std::string::npos) short_text = short_text.substr(0, end);
    Show();
}

void IntegrationTestEntry::Flip() {
    show_full = !show_full;
    update_size = true;
    Show();
}

// Labels are created when needed and then reused. Collapsing a row hides the surplus ones, and
// expanding it shows them again with fresh text and colour.
void IntegrationTestEntry::Show() {
    const size_t count = show_full ? lines_.size() : std::min<size_t>(lines_.size(), 1);
    while (labels.size() < count) {
        engine::Text* label = consoleparts::Label("Line", transform(), "", 16);
        consoleparts::TopLeft(label->gameObject(), {6, 0}, {0, 20});
        label->rectTransform()->SetAnchors({0, 1}, {1, 1});
        label->rectTransform()->SetSizeDelta({-12, 20});
        labels.emplace_back(label);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]) continue;
        labels[i]->gameObject()->SetActive(i < count);
        if (i >= count) continue;
        labels[i]->SetText(lines_[i].text);
        labels[i]->SetColor(ContentIntegrationTest::ColourOf(lines_[i].result));
    }
    text = labels.empty() ? engine::Ref<engine::Text>() : labels.front();
}

// Hidden labels take no space. A single label 20 high gives 4 + 20 = 24, and Relayout adds 8 for a
// row of 32. Clearing update_size keeps the row from being measured again each frame.
float IntegrationTestEntry::Measure() {
    update_size = false;
    float y = 4;
    for (const auto& label : labels) {
        if (!label || !label->gameObject()->activeSelf()) continue;
        engine::RectTransform* rect = label->rectTransform();
        // A result line can contain newlines, such as the list of network ids, so the height comes
        // from the text and not from a fixed line height.
        rect->SetSizeDelta({rect->sizeDelta().x, label->preferredHeight()});
        rect->SetAnchoredPosition({0, -y});
        y += label->preferredHeight();
    }
    return y;
}

ContentIntegrationTest* BuildIntegrationTestPage(engine::GameObject* page) {
    using namespace consoleparts;
    auto* content = page->AddComponent<ContentIntegrationTest>();
    engine::GameObject* statusObject = engine::GameObject::Create("Status", page->transform());
    Stretch(statusObject, {0, 1}, {1, 1}, {0, -32}, {0, 0});
    content->status = Label("Text", statusObject->transform(), "Time till next attempt: 5.00", 17);
    ScrollList list = MakeScrollList(page->transform(), {0, 0}, {0, -36});
    content->scrollRect = list.scroll;
    content->transform_content_list = list.content;

    // The controller runs whether or not the page is shown: it lives on the console's own object.
    engine::GameObject* owner = engine::GameObject::Create("IntegrationTestController", page->transform()->root());
    auto* controller = owner->AddComponent<IntegrationTestController>();
    engine::Ref<ContentIntegrationTest> ref(content);
    // The controller sits outside the page's object and can outlive it, so both callbacks test the
    // Ref before using the page.
    controller->onResult = [ref](const IntegrationTest::Lines& lines) {
        if (ref) ref->UpdateTestResult(lines);
    };
    controller->onTimer = [ref](float timer) {
        if (ref) ref->UpdateTimer(timer);
    };
    return content;
}

namespace {
const bool pageRegistered = Utils::Debug::Console::ConsolePageBuilders::Register(
    "Integration tests", [](engine::GameObject* page) { BuildIntegrationTestPage(page); });
}  // namespace

}  // namespace Plumora
