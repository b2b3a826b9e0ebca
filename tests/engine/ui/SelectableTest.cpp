/*
 * Drives buttons, sliders and toggles on a root canvas, through injected pointer events and direct
 * setter calls, and checks the resulting tints, values and listener calls. The fixture builds the
 * canvas and event system before each test, and elements are placed by their lower-left corner, so
 * a pointer position can be read straight off an element's rectangle. Pointer events and setters
 * take effect at once, while a change to a canvas group shows only after a frame has been stepped.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

class SelectableTest : public testsupport::UiTest {
protected:
    SelectableTest() {
        canvas = MakeCanvas("Canvas");
        events = MakeEventSystem();
    }
    // One test installs an invoker that captures its own local variables by reference. Clearing it
    // here keeps it from being called after those variables are gone, and gives the next test a
    // state with no invoker.
    ~SelectableTest() override { PersistentCallInvoker::Set(nullptr); }

    Canvas* canvas;
    EventSystem* events;
};

}  // namespace

TEST_F(SelectableTest, ButtonTintsItsGraphicByStateAndClicksOnlyWhenInteractable) {
    auto* image = Element(canvas, "play", {100, 100}, {200, 100});
    image->SetColor({1, 0, 0, 1});
    auto* button = image->gameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    button->SetColors(colors);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Nothing assigned a target graphic, so the button must have taken the Image on its own
    // object. The tint checks below depend on that, hence the ASSERT.
    ASSERT_EQ(button->targetGraphic(), image);

    events->InjectPointerDown(0, {150, 150});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(image->tint(), colors.pressedColor);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));  // game code's colour is never overwritten
    // The drawn colour is the product of colour and tint, channel by channel: red 1 x 0.5 = 0.5,
    // green and blue 0 x 0.5 = 0, alpha 1 x 1 = 1.
    EXPECT_EQ(image->drawnColor(), (Color{0.5f, 0, 0, 1}));
    // The button covers (100, 100) to (300, 200), so this point is off it. The finger is still
    // down, which is why coming back shows the pressed tint again and lifting there counts as a
    // click.
    events->InjectPointerMove(0, {900, 900});
    EXPECT_EQ(image->tint(), colors.normalColor);
    events->InjectPointerMove(0, {150, 150});
    EXPECT_EQ(image->tint(), colors.pressedColor);
    events->InjectPointerUp(0, {150, 150});
    EXPECT_EQ(image->tint(), colors.normalColor);
    EXPECT_EQ(clicks, 1);
    // A finger that went down elsewhere and slides over it only highlights it.
    events->InjectPointerDown(1, {900, 900});
    // A click needs the press as well as the release on the button. This finger was pressed on
    // empty canvas, so its release below adds none.
    events->InjectPointerMove(1, {150, 150});
    EXPECT_EQ(image->tint(), colors.highlightedColor);
    events->InjectPointerUp(1, {150, 150});
    EXPECT_EQ(image->tint(), colors.normalColor);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), colors.disabledColor);
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 1);

    // A canvas group that is not interactable disables the buttons below it; the module shows
    // the change within the frame.
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The button's own flag is true again at this point, so the disabled tint can come only from
    // the group on its parent.
    group->SetInteractable(false);
    StepFrames(1);
    EXPECT_EQ(image->tint(), colors.disabledColor);
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    StepFrames(1);
    EXPECT_EQ(image->tint(), colors.normalColor);
}

TEST_F(SelectableTest, ClickListenersRunInOrderAndSurviveOneThatThrows) {
    auto* button = Element(canvas, "play", {100, 100}, {200, 100})->gameObject()->AddComponent<Button>();
    std::vector<std::string> calls;
    button->onClick.AddListener([&] { calls.push_back("first"); });
    // The exception must be caught around this one listener and logged under the event's name, or
    // "last" would not run and Invoke would throw into the test.
    button->onClick.AddListener([&] { throw std::runtime_error("oops"); });
    auto last = button->onClick.AddListener([&] { calls.push_back("last"); });
    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(log.Has("Button.onClick: oops")) << log.Dump();

    button->onClick.RemoveListener(last);
    button->onClick.RemoveAllListeners();
    calls.clear();
    button->onClick.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectableTest, PersistentListenersCallMethodsByNameThroughTheInstalledInvoker) {
    auto* slider = Element(canvas, "volume", {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
    auto* target = GameObject::Create("settings");
    // Only the target and the method name are given here, and the name is looked up at each call.
    // That is why this listener, added before there is an invoker, works once one is installed
    // below.
    slider->onValueChanged.AddPersistentListener(target, "OnSoundsSliderChange");
    slider->SetValue(0.5f);
    EXPECT_TRUE(log.HasContaining("cannot call \"OnSoundsSliderChange\" on settings because no method registry"));

    std::vector<std::string> called;
    PersistentCallInvoker::Set([&](Object& object, const std::string& method, const std::vector<std::any>& args) {
        // Returning false tells the event that the method is unknown, which produces the "has no
        // registered method" message checked below.
        if (method != "OnSoundsSliderChange") return false;
        // The any_cast succeeds only if the slider passes exactly a float. std::to_string prints
        // six decimals, so 0.25 becomes "0.250000".
        called.push_back(static_cast<GameObject&>(object).name() + "." + method + "(" +
                         std::to_string(std::any_cast<float>(args.at(0))) + ")");
        return true;
    });
    slider->SetValue(0.25f);
    EXPECT_EQ(called, (std::vector<std::string>{"settings.OnSoundsSliderChange(0.250000)"}));
    slider->onValueChanged.AddPersistentListener(target, "Missing");
    // Both listeners run on this change: the known one brings the count of calls to two, and
    // "Missing" is only logged.
    slider->SetValue(1);
    EXPECT_TRUE(log.HasContaining("settings has no registered method \"Missing\""));
    EXPECT_EQ(called.size(), 2u);
}

TEST_F(SelectableTest, SliderNotifiesChangesAndSizesItsFill) {
    auto* slider = Element(canvas, "stars", {100, 100}, {400, 40})->gameObject()->AddComponent<Slider>();
    auto* fillArea = Element(slider, "fillArea", {0, 0}, {400, 40});
    auto* fill = GameObject::Create("fill", fillArea->transform())->AddComponent<Image>();
    // With no size of its own the fill is sized by its anchors alone, so its width is the area's
    // 400 times the anchored fraction. Element would have given it a fixed size.
    fill->rectTransform()->SetSizeDelta({0, 0});
    slider->SetFillRect(fill->rectTransform());
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->SetMaxValue(3);
    slider->SetValue(2);
    slider->SetValue(2);  // unchanged: no event
    EXPECT_EQ(changes, (std::vector<float>{2}));
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 2.0f / 3);
    EXPECT_NEAR(fill->rectTransform()->rect().width, 400 * 2.0f / 3, 1e-3f);

    // The silent setter skips the event but must still resize the fill.
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(fill->rectTransform()->rect().width, 0);
    slider->SetValue(7);  // clamped to the maximum
    EXPECT_EQ(slider->value(), 3);
    slider->SetMaxValue(4);  // the value stays; the fill shrinks
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
    slider->SetMaxValue(2);  // a smaller range pulls the value in, with an event
    EXPECT_EQ(changes, (std::vector<float>{2, 3, 2}));

    slider->SetWholeNumbers(true);
    slider->SetMaxValue(10);
    slider->SetValue(4.5f);  // halves go to the even neighbour
    EXPECT_EQ(slider->value(), 4);

    // A press on the bar jumps to that point and a drag follows the finger at once.
    events->InjectPointerDown(0, {100 + 300, 120});
    // The bar starts at x 100 and is 400 wide, so the press is at 300 / 400 x 10 = 7.5, which
    // rounds to 8.
    EXPECT_EQ(slider->value(), 8);
    events->InjectPointerMove(0, {100 + 42, 120});
    // 42 / 400 x 10 = 1.05, which rounds to 1.
    EXPECT_EQ(slider->value(), 1);
    events->InjectPointerUp(0, {100 + 42, 120});
}

TEST_F(SelectableTest, ToggleNotifiesOnClicksAndSetsButNotWithoutNotify) {
    auto* toggle = Element(canvas, "music", {100, 100}, {100, 100})->gameObject()->AddComponent<Toggle>();
    auto* check = Element(toggle, "check", {10, 10}, {80, 80});
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    ASSERT_TRUE(toggle->isOn());
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    // The check mark is hidden and shown through its tint's alpha, which the silent setter below
    // updates too.
    EXPECT_EQ(check->tint().a, 0);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(check->tint().a, 1);
    // The check mark covers 110 to 190 on both axes, so this press lands on the toggle's child and
    // must still reach the toggle.
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerUp(0, {150, 150});
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(SelectableTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The tabs start at x 100, 250 and 400, so the presses at x 460 below hit the third.
        auto* toggle = Element(canvas, "tab" + std::to_string(i), {100.0f + 150 * i, 100}, {100, 100})
                           ->gameObject()
                           ->AddComponent<Toggle>();
        // Set before joining, because a new toggle is on and the group would otherwise receive
        // several that are on. The listener is added last, so none of this setup is recorded.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener(
            [&, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(toggle);
    }
    toggles[2]->SetIsOn(true);
    // The toggle that loses its place reports before the one that takes it.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));

    // Clicking the one that is on leaves it on while switching off is not allowed.
    changes.clear();
    events->InjectPointerDown(0, {460, 150});
    events->InjectPointerUp(0, {460, 150});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(changes.empty());
    group->SetAllowSwitchOff(true);
    events->InjectPointerDown(0, {460, 150});
    events->InjectPointerUp(0, {460, 150});
    EXPECT_FALSE(group->AnyTogglesOn());
}
