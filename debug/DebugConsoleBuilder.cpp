/*
 * Assembles the console's object tree in code and wires the parts into the DebugConsole component.
 * The root stays inactive while the button, window, menu, information line and text field are
 * made, and switching it on at the end starts the console with its references filled in. The
 * window's parts hang under one container that can be hidden as a whole, while the press button
 * and the text field sit directly under the root.
 */
#include "debug/DebugConsoleBuilder.h"

#include "debug/Console.h"
#include "debug/ConsoleParts.h"
#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Plumora::Utils::Debug::Console {

using engine::GameObject;
using namespace consoleparts;

namespace {
// Also sets the left edge of the text field, which starts 8 units to the right of the button.
constexpr float kHiddenButtonSize = 100;
}  // namespace

DebugConsole* BuildDebugConsole() {
    GameObject* root = GameObject::Create("DebugConsole");
    // Built whole before it wakes, so the console finds its parts in Awake.
    root->SetActive(false);
    engine::RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>()->SetSortingOrder(DebugConsole::SORTING_ORDER);
    root->AddComponent<engine::GraphicRaycaster>();
    engine::KeepAcrossScenes(root);

    // A child of the root rather than of the container, so it still takes presses while the window
    // is hidden.
    GameObject* hidden = GameObject::Create("ActionButton", root->transform());
    engine::RectTransform* hiddenRect = engine::RectTransform::Ensure(hidden);
    hiddenRect->SetAnchors({0, 0}, {0, 0});
    hiddenRect->SetPivot({0, 0});
    hiddenRect->SetSizeDelta({kHiddenButtonSize, kHiddenButtonSize});
    hiddenRect->SetAnchoredPosition({0, 0});
    hidden->AddComponent<ActionButton>();

    engine::Image* container = Panel("ConsoleContainer", root->transform(), kPanel, true);
    GameObject* windowObject = GameObject::Create("Console", container->transform());
    engine::RectTransform* windowRect = Stretch(windowObject, {0, 0}, {1, 1});
    auto* window = windowObject->AddComponent<Console>();
    window->window = windowRect;

    // The button's callback keeps a Ref and tests it, so a press does nothing once the window is
    // gone.
    engine::Ref<Console> windowRef(window);
    engine::Button* tabs = Button("TabsButton", windowObject->transform(), "Tabs", [windowRef] {
        if (windowRef) windowRef->ShowHideButtons();
    });
    TopLeft(tabs->gameObject(), {8, -8}, {96, Console::CELL_HEIGHT});

    GameObject* menu = GameObject::Create("NavigationMenu", windowObject->transform());
    // The left offset of 112 clears the Tabs button: 8 margin, 96 width and 8 gap. The strip is
    // one cell high.
    window->navigation_menu = Stretch(menu, {0, 1}, {1, 1}, {112, -8 - Console::CELL_HEIGHT}, {-8, -8});
    auto* grid = menu->AddComponent<engine::GridLayoutGroup>();
    // The vertical gap is what remains of a row step after the cell, so rows of CELL_HEIGHT cells
    // start ROW_STEP apart.
    grid->SetSpacing({Console::CELL_GAP, Console::ROW_STEP - Console::CELL_HEIGHT});
    window->navigation_menu_layout = grid;

    GameObject* info = GameObject::Create("GameInfo", windowObject->transform());
    Stretch(info, {0.5f, 0}, {1, 0}, {8, 2}, {-8, 48});
    engine::Text* infoText = Label("Text", info->transform(), "", 13, false);

    // The command line stands outside the window: it is also the unlock field, shown alone.
    GameObject* inputObject = GameObject::Create("Input", root->transform());
    Stretch(inputObject, {0, 0}, {0.5f, 0}, {kHiddenButtonSize + 8, 6}, {-8, 44});
    auto* inputHolder = inputObject->AddComponent<Input>();
    inputObject->AddComponent<engine::Image>()->SetColor(kField);
    auto* field = inputObject->AddComponent<engine::InputField>();
    engine::Text* fieldText = Label("Text", inputObject->transform(), "", 18, false);
    fieldText->SetAlignment(engine::TextAnchor::MiddleLeft);
    field->SetTextComponent(fieldText);

    auto* console = root->AddComponent<DebugConsole>();
    console->console = window;
    console->consoleContainer = container->gameObject();
    console->input = inputHolder;
    console->input_field = field;
    console->txtGameInfo = infoText;
    // Awake reads the console reference, so the assignments above have to come first. When another
    // console already lives, Awake destroys this root, and the pointer returned is that copy, not
    // the live console.
    root->SetActive(true);
    return console;
}

}  // namespace Plumora::Utils::Debug::Console
