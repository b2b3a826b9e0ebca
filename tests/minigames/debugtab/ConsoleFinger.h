#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "debug/Console.h"
#include "debug/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputProvider.h"
#include "minigames/debugtab/FluffinsDebugTab.h"
#include "tests/support/RoadPlayer.h"

namespace debugtabtest {

/// The tests' unlock line; the build's own line is not in the tree.
inline const std::string kUnlockLine = "let the testers in";

/// A tester's finger on the console: taps through the touch hub, `step(frames)` between them.
struct ConsoleFinger {
    engine::ScriptedInputProvider* input = nullptr;
    std::function<void(int)> step;

    void TapAt(engine::Vec2 at) const {
        input->Finger(0).Press(at).Release().Wait();
        step(3);
    }
    void Tap(engine::Transform* piece) const {
        ASSERT_TRUE(piece);
        ASSERT_TRUE(piece->gameObject()->activeInHierarchy()) << piece->gameObject()->name();
        TapAt(testsupport::ScreenMiddle(piece->gameObject()));
    }
    static engine::Transform* Window() {
        using Plumora::Utils::Debug::Console::DebugConsole;
        return DebugConsole::instance ? DebugConsole::instance->console->transform() : nullptr;
    }
    /// The tap pattern, the key line, the tab buttons and "Fluffins": the tab shown, or nullptr
    /// (with a failure) when any step does not answer.
    FluffinsDebugTab* OpenFluffinsTab() const {
        using Plumora::Utils::Debug::Console::DebugConsole;
        for (int i = 0; i < DebugConsole::CLICK_THRESHOLD; ++i) TapAt({30, 30});
        input->Type(kUnlockLine + "\n");
        step(3);
        if (!DebugConsole::IsOpen()) {
            ADD_FAILURE() << "the console did not open";
            return nullptr;
        }
        Tap(Window()->Find("TabsButton"));
        Tap(Window()->Find("NavigationMenu/Button-Fluffins"));
        engine::Transform* page = Window()->Find("Tab-Fluffins");
        auto* tab = page ? page->gameObject()->GetComponent<FluffinsDebugTab>() : nullptr;
        if (!tab || !tab->gameObject()->activeInHierarchy()) ADD_FAILURE() << "the Fluffins tab is not shown";
        return tab;
    }
    /// Shows one page of the tab by its button.
    void Page(FluffinsDebugTab* tab, const std::string& name) const { Tap(tab->transform()->Find("Page-" + name)); }
};

}  // namespace debugtabtest
