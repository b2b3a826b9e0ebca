/*
 * Runs an in-game debug console: it opens on a typed unlock line, takes commands while open, and
 * passes tabs and texts on to its window. Awake claims the shared instance and adds the default
 * pages, Start registers the built-in commands and hides the parts, and Update watches the press
 * count and the unlock timer. Lines from the text field arrive at OnEndEdit, which reads them as
 * commands while the window is open and as an unlock attempt otherwise. Show and Close save the
 * open state that the next Start reads. Tabs, commands and versions added through the static calls
 * are dropped while no console lives.
 */
#include "debug/DebugConsole.h"

#include <cmath>

#include <fmt/format.h>

#include "debug/Console.h"
#include "debug/ConsoleParts.h"
#include "debug/ContentSDKDebugging.h"
#include "debug/ContentText.h"
#include "debug/console/ContentSavedData.h"
#include "debug/console/SavedDataPage.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/format/Culture.h"
#include "engine/format/DateTime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"
#include "platform/SystemInfo.h"
#include "platform/codec/Crypto.h"

#ifndef FLUFFINS_CONSOLE_KEY
#define FLUFFINS_CONSOLE_KEY ""
#endif

namespace Plumora::Utils::Debug::Console {

namespace {

// Holds the digest in a function-local static, built on the first call. The reference is writable
// so that SetKeyForTests can replace the text in place and later KEY() calls see the new value.
std::string& Key() {
    static std::string key = FLUFFINS_CONSOLE_KEY;
    return key;
}

const std::vector<engine::Color> kLogColours = {
    {1, 0.45f, 0.4f, 1}, {1, 0.45f, 0.4f, 1}, {1, 0.85f, 0.3f, 1}, consoleparts::kTextColour, {1, 0.45f, 0.4f, 1}};
const std::vector<engine::Color> kPlainColours = {consoleparts::kTextColour};

/// The first word: the line split at single spaces, element 0.
std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

}  // namespace

const std::vector<std::string>& DebugConsole::DefaultTabs() {
    static const std::vector<std::string> tabs = {"Ads", "Versions", "Logs", "Stats", "SDK Debugging",
                                                  "SDK Debugging Logs", "Integration tests", "Saved Data"};
    return tabs;
}

const std::string& DebugConsole::KEY() { return Key(); }
void DebugConsole::SetKeyForTests(std::string digest) { Key() = std::move(digest); }

void DebugConsole::Awake() {
    // A second console destroys its whole object and leaves before it touches instance or adds
    // tabs. OnEnable and Start compare instance with this too, so a copy neither subscribes to the
    // log nor registers commands.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // The tabs come first because the page builder for "SDK Debugging" is what fills
    // content_sdk_debugging, which the next line tests. The start hooks run last, so they already
    // find instance set.
    InitDefaultTabs();
    if (console && console->content_sdk_debugging) console->content_sdk_debugging->Init();
    ConsoleStartHooks::RunAll();
}

void DebugConsole::OnEnable() {
    if (instance.get() == this && console) console->SubscribeLog();
}

void DebugConsole::OnDisable() {
    if (console) console->UnsubscribeLog();
}

void DebugConsole::Start() {
    // AddCommand writes to instance, not to this, so a copy that got past here would replace the
    // live console's callbacks with its own.
    if (instance.get() != this) return;
    AddCommand("close", "Closes console", [this](const std::string& line) { Close(line); }, false);
    AddCommand("help", "List of all commands", [this](const std::string& line) { ListAllCommands(line); }, false);
    if (input_field) {
        // The listener holds a Ref and tests it, so an edit that ends after the console is gone is
        // ignored.
        engine::Ref<DebugConsole> self(this);
        input_field->onEndEdit.AddListener(this, [self](const std::string& text) {
            if (self) self->OnEndEdit(text);
        });
    }
    // Hides the parts by hand instead of calling Close, which would store 0 under KEY_SAVED_STATE
    // before the test below could read it.
    consoleActive_ = inputActive_ = false;
    inputTimeout_ = 0;
    if (console) console->gameObject()->SetActive(false);
    if (input) input->SetActive(false);
    if (consoleContainer) consoleContainer->SetActive(false);
    if (SavedDataReader::GetInt(KEY_SAVED_STATE, 0) > 0) {
        // Show does not bring up the text field, which is already visible after an unlock, so a
        // console reopened from the saved state has to show and focus it here.
        Show();
        if (input) input->SetActive(true);
        if (input_field) input_field->ActivateInputField();
    }
}

void DebugConsole::OnDestroy() {
    // The end of a duplicate must not clear the reference to the live console.
    if (instance.get() == this) instance.reset();
}

void DebugConsole::InitDefaultTabs() {
    if (!console) return;
    Console* window = console.get();
    // Names are matched exactly. A name without a branch here, such as "Ads" or "Stats", is looked
    // up in ConsolePageBuilders, so renaming a default tab means changing its branch or its
    // registration as well.
    for (const std::string& name : DefaultTabs()) {
        PageBuilder builder;
        if (name == "Versions")
            builder = [window](engine::GameObject* page) {
                window->content_versions = BuildTextPage(page, window, false, false, kPlainColours);
            };
        else if (name == "Logs")
            builder = [window](engine::GameObject* page) {
                window->content_logs = BuildTextPage(page, window, false, true, kLogColours);
            };
        else if (name == "SDK Debugging Logs")
            builder = [window](engine::GameObject* page) {
                window->content_sdk_debugging_logs = BuildTextPage(page, window, true, true, kPlainColours);
            };
        else if (name == "SDK Debugging")
            builder = [window](engine::GameObject* page) { window->content_sdk_debugging = BuildSDKDebuggingPage(page); };
        else if (name == "Saved Data")
            builder = [window](engine::GameObject* page) {
                window->content_saved_data =
                    BuildSavedDataPage(page->transform(), SavedDataManager::SnapshotStorageType::Local);
            };
        else
            builder = ConsolePageBuilders::Find(name);
        if (!builder)
            // A page whose folder is not in this build: the tab stays, saying so.
            builder = [name](engine::GameObject* page) {
                consoleparts::Panel("Background", page->transform(), consoleparts::kField);
                consoleparts::Label("Text", page->transform(), "The page \"" + name + "\" is not in this build.", 18);
            };
        window->AddTab(name, builder);
    }
    window->HideAllTabs();
}

void DebugConsole::Update() {
    if (consoleActive_ && txtGameInfo) txtGameInfo->SetText(GameInfo());
    TryShow();
    // inputActive_ stays true after an unlock, so it is the consoleActive_ test that keeps the
    // timer from closing an open window. Unscaled time lets the countdown go on while the game's
    // time is stopped.
    if (inputActive_ && !consoleActive_) {
        inputTimeout_ -= engine::Time::unscaledDeltaTime();
        if (inputTimeout_ <= 0) Close();
    }
}

void DebugConsole::TryShow() {
    if (inputActive_ || ActionButton::actions_couted() < CLICK_THRESHOLD) return;
    // Clearing the count here means that a new attempt after a timeout needs the full number of
    // presses again.
    ActionButton::Reset();
    ShowUnlockField();
    // Set after ShowUnlockField, which returns at once when this flag is already true.
    inputActive_ = true;
    inputTimeout_ = INPUT_ACTIVATION_LIMIT;
}

void DebugConsole::ShowUnlockField() {
    if (inputActive_) return;
    if (input) input->SetActive(true);
    if (input_field) input_field->ActivateInputField();
}

void DebugConsole::Show() {
    if (consoleActive_) return;
    if (consoleContainer) consoleContainer->SetActive(true);
    consoleActive_ = true;
    if (console) console->gameObject()->SetActive(true);
    SavedData::SetInt(KEY_SAVED_STATE, 1);
}

// Serves the "close" command, the timeout and a rejected unlock line alike. Clearing both flags
// lets TryShow react to presses again, and the stored 0 keeps the console shut at the next start.
void DebugConsole::Close(const std::string&) {
    ActionButton::Reset();
    consoleActive_ = false;
    inputActive_ = false;
    if (consoleContainer) consoleContainer->SetActive(false);
    if (console) console->gameObject()->SetActive(false);
    if (input) input->SetActive(false);
    SavedData::SetInt(KEY_SAVED_STATE, 0);
}

void DebugConsole::OnEndEdit(const std::string& text) {
    if (input_field) input_field->SetText("");
    const std::string word = FirstWord(text);
    if (consoleActive_) {
        RunCommand(word, text);
        // Return hands the keyboard back; the command line keeps it while the console stays open.
        if (consoleActive_ && input_field) input_field->ActivateInputField();
        return;
    }
    // The digest is taken over the whole line, spaces included, and compared as text, so the
    // stored digest needs the same letter case that Sha512Hex returns. An empty key skips this
    // test.
    if (!KEY().empty() && platform::Crypto::Sha512Hex(text) == KEY()) {
        Show();
        return;
    }
    // A locked command leaves the field up and the timer running: by itself this branch neither
    // opens the window nor extends the time.
    if (auto found = locked_command_list.find(word); found != locked_command_list.end()) {
        if (found->second.commandCallback) found->second.commandCallback(text);
        return;
    }
    Close();
}

void DebugConsole::RunCommand(const std::string& word, const std::string& text) {
    // An empty line, or one that starts with a space, has an empty first word and is dropped
    // without an answer.
    if (word.empty()) return;
    auto found = command_list.find(word);
    if (found == command_list.end()) {
        if (console) console->LogAnswer("Command '" + word + "' not found, use 'help' to get all commands");
        return;
    }
    if (found->second.commandCallback) found->second.commandCallback(text);
}

void DebugConsole::ListAllCommands(const std::string&) {
    // Registration order, as the commands were added ("close" before "help").
    std::string text = "List of all available commands:";
    for (const std::string& key : commandOrder_) {
        auto found = command_list.find(key);
        if (found != command_list.end()) text += "\n'" + key + "' - " + found->second.description;
    }
    if (console) console->LogAnswer(text);
}

std::string DebugConsole::GameInfo() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const float delta = engine::Time::unscaledDeltaTime();
    // Truncates rather than rounds: a delta of 0.016 s gives 62.5 and shows 62. A zero delta shows
    // 0 instead of dividing by it.
    const long fps = delta > 0 ? static_cast<long>(1.0f / delta) : 0;
    return "Game ID: " + platform::SystemInfo::ApplicationIdentifier() + ", v: " + platform::SystemInfo::Version() +
           "\nScene ID: " + (scene ? scene->name() : std::string()) + "\nCurrent time: " +
           engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff", engine::Culture::Invariant()) + "   " +
           fmt::format("FPS: {:<3}", fps);
}

engine::GameObject* DebugConsole::AddTab(const std::string& _name, const PageBuilder& _tab) {
    return instance && instance->console ? instance->console->AddTab(_name, _tab) : nullptr;
}

void DebugConsole::RemoveTab(const std::string& _name) {
    if (instance && instance->console) instance->console->RemoveTab(_name);
}

void DebugConsole::AddCommand(const std::string& _name, const std::string& _description,
                              DebugConsoleCommand::CommandCallback _callback, bool _enable_on_locked_console) {
    if (!instance) return;
    DebugConsoleCommand command{_name, _description, std::move(_callback)};
    // The locked list gets its copy before the command is moved into the main list below.
    if (_enable_on_locked_console) instance->locked_command_list[_name] = command;
    // Must be tested before the assignment, since operator[] inserts a missing key. Adding a known
    // name again replaces its description and callback but keeps its place in "help".
    if (!instance->command_list.contains(_name)) instance->commandOrder_.push_back(_name);
    instance->command_list[_name] = std::move(command);
}

void DebugConsole::AddSDKVersion(const std::vector<std::string>* _package_versions) {
    if (!_package_versions || !instance || !instance->console) return;
    std::string text;
    for (const std::string& record : *_package_versions) text += record + "\n";
    instance->console->LogVersion(text);
}

void DebugConsole::UpdateLastAdInfo(const std::string& _ad_network, const std::string& _ad_type, bool _reward_given) {
    const std::string text = "Last completed ad info:\nAd network: " + _ad_network + "\nAd type: " + _ad_type +
                             "\nReward given: " + (_reward_given ? "True" : "False") + "\n";
    if (lastAdInfoSink) lastAdInfoSink(text);
}

}  // namespace Plumora::Utils::Debug::Console
