#pragma once
#include <memory>
#include <string>

#include "debug/Console.h"
#include "debug/DebugConsole.h"
#include "debug/DebugConsoleBuilder.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/InputField.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"
#include "platform/codec/Crypto.h"
#include "tests/support/KitTest.h"

namespace consoletest {

using Plumora::Utils::Debug::Console::ActionButton;
using Plumora::Utils::Debug::Console::Console;
using Plumora::Utils::Debug::Console::DebugConsole;

/// The test's unlock line; the build's own line is not in the tree.
inline const std::string kUnlockLine = "let the testers in";

/// A console built as the intro builds it, over a 1280 x 720 screen, driven by scripted touches
/// and typed text.
class ConsoleTest : public testsupport::KitTest {
protected:
    ConsoleTest() {
        SavedData::Init();
        engine::Screen::SetResolution(1280, 720);
        engine::Input::SetProvider(input);
        DebugConsole::SetKeyForTests(platform::Crypto::Sha512Hex(kUnlockLine));
    }
    ~ConsoleTest() override { DebugConsole::SetKeyForTests({}); }

    DebugConsole* Build() {
        console = Plumora::Utils::Debug::Console::BuildDebugConsole();
        StepFrames(2);
        return console;
    }

    /// A press and lift at `at` (screen pixels from the bottom-left).
    void Tap(engine::Vec2 at) {
        input->Finger(0).Press(at).Release().Wait();
        StepFrames(3);
    }
    void TapHidden(int times) {
        for (int i = 0; i < times; ++i) Tap({30, 30});
    }
    /// Types `line` and Return into the focused field.
    void Type(const std::string& line) {
        input->Type(line + "\n");
        StepFrames(3);
    }
    bool FieldShown() const { return console->input && console->input->gameObject()->activeInHierarchy(); }
    bool WindowShown() const { return console->console && console->console->gameObject()->activeInHierarchy(); }
    int SavedOpen() const { return Plumora::SavedDataReader::GetInt(DebugConsole::KEY_SAVED_STATE, -1); }
    void Open() {
        TapHidden(DebugConsole::CLICK_THRESHOLD);
        Type(kUnlockLine);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input = std::make_shared<engine::ScriptedInputProvider>();
    DebugConsole* console = nullptr;
};

}  // namespace consoletest
