#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debug/ConsolePages.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

class Console;
class Input;

/// A word the console answers to.
struct DebugConsoleCommand {
    /// Takes the whole entered line.
    using CommandCallback = std::function<void(const std::string&)>;
    std::string command;
    std::string description;
    CommandCallback commandCallback;
};

/// The testers' console: hidden until the hidden button is pressed seven times in a row and a line
/// whose SHA-512 digest matches the build's key is typed; then a window of pages with a command
/// line. Its open state is saved, so it reopens by itself at the next start until it is closed.
class DebugConsole : public engine::Behaviour {
public:
    /// Saved-data key of the open state.
    static constexpr const char* KEY_SAVED_STATE = "debug_console_enabled";
    static constexpr int CLICK_THRESHOLD = 7;
    /// The console's canvas order: above every window of the game.
    static constexpr int SORTING_ORDER = 30000;
    /// Seconds the unlock field stays up.
    static constexpr double INPUT_ACTIVATION_LIMIT = 15;
    /// The default pages, in tab order.
    static const std::vector<std::string>& DefaultTabs();

    /// The live console; a second one that wakes while one is live destroys itself.
    static inline engine::Ref<DebugConsole> instance;

    /// The unlock digest (128 lower-case hex digits): the build's setting unless a test sets another.
    static const std::string& KEY();
    static void SetKeyForTests(std::string digest);

    engine::Ref<Input> input;
    engine::Ref<Console> console;
    engine::Ref<engine::InputField> input_field;
    engine::Ref<engine::GameObject> consoleContainer;
    engine::Ref<engine::Text> txtGameInfo;

    /// Used while open, and while closed (nothing registers the latter unless a caller does).
    std::map<std::string, DebugConsoleCommand> command_list;
    std::map<std::string, DebugConsoleCommand> locked_command_list;

    /// True while the window is shown.
    bool console_active() const { return consoleActive_; }
    bool input_active() const { return inputActive_; }
    double input_timeout() const { return inputTimeout_; }

    static engine::GameObject* AddTab(const std::string& _name, const PageBuilder& _tab);
    static void RemoveTab(const std::string& _name);
    static void AddCommand(const std::string& _name, const std::string& _description,
                           DebugConsoleCommand::CommandCallback _callback, bool _enable_on_locked_console);
    /// One "Versions" row: each package record's text form followed by a line break (the kit hands
    /// its records' texts, the kit standing above the console). A missing list is ignored.
    static void AddSDKVersion(const std::vector<std::string>* _package_versions);
    /// Hands the last completed ad to the "Ads" page.
    static void UpdateLastAdInfo(const std::string& _ad_network, const std::string& _ad_type, bool _reward_given);
    /// Where the last-ad text goes (the "Ads" page sets it while it lives).
    static inline std::function<void(const std::string&)> lastAdInfoSink;

    /// The live console is open.
    static bool IsOpen() { return instance && instance->console_active(); }

    void Show();
    void ShowUnlockField();
    void TryShow();
    void Close(const std::string& _command = {});
    /// The text field's end-of-edit: a command while open, the unlock line while closed.
    void OnEndEdit(const std::string& text);
    void ListAllCommands(const std::string& _command);
    /// The game-information line as it stands now.
    static std::string GameInfo();

    void Awake() override;
    /// Takes the program log into the "Logs" page while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RunCommand(const std::string& word, const std::string& text);
    void InitDefaultTabs();

    /// Command words in the order first added ("help" lists them so).
    std::vector<std::string> commandOrder_;
    bool consoleActive_ = false;
    bool inputActive_ = false;
    double inputTimeout_ = 0;
};

}  // namespace Plumora::Utils::Debug::Console
