/*
 * Opens and closes windows and checks that two things stay in step: which window UIManager regards
 * as active, and whether TouchControls lets fingers reach the world. Opening a window registers it
 * and switches touches off; closing the last one frees the registry and switches them on again.
 * Windows animate, so tests step time and look both at the state right after a request and at the
 * state once the motion has ended. The remaining tests cover what bends that pattern: a playing
 * story, drawing pickers, destroyed windows, scene changes and a second manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/SavedDataFixture.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "foundation/window/UserInterfaceBase.h"
#include "story/StoryTimeManager.h"

using namespace engine;

namespace {

// Sets up one manager, one touch hub and two closed windows, A and B, on a shared canvas. Objects
// are held by plain pointers and never deleted here.
class UIManagerTest : public SavedDataFixture {
protected:
    // Order matters: saved data is ready before the manager that keeps its button flags there, and
    // the canvas exists before MakeWindow uses it as the default parent.
    UIManagerTest() {
        SavedData::Init();
        Input::SetProvider(script);
        manager = GameObject::Create("UIManager")->AddComponent<UIManager>();
        hub = GameObject::Create("touch")->AddComponent<TouchControls>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        a = MakeWindow("A");
        b = MakeWindow("B");
        StepFrames(1);
    }

    /// A closed window: inactive, at scale 0, under the canvas.
    UserInterfaceBase* MakeWindow(const std::string& name, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent ? parent : canvas->transform());
        object->AddComponent<RectTransform>();
        auto* window = object->AddComponent<UserInterfaceBase>();
        object->transform()->SetLocalScale({0, 0, 0});
        object->SetActive(false);
        return window;
    }

    /// Opens and waits for the open animation to end.
    void OpenFully(UserInterfaceBase* window) {
        window->Open();
        // Waits for both conditions, for at most 60 steps. A failed ASSERT leaves only this
        // helper, and the calling test runs on.
        ASSERT_TRUE(StepUntil([window] { return window->isOpen() && !window->isMoving(); }, 60));
    }

    std::shared_ptr<ScriptedInputProvider> script = std::make_shared<ScriptedInputProvider>();
    UIManager* manager = nullptr;
    // Goes with the untitled scene, as do the canvas and both windows. Once a test has loaded
    // another scene it must use TouchControls::Instance instead.
    TouchControls* hub = nullptr;
    GameObject* canvas = nullptr;
    UserInterfaceBase* a = nullptr;
    UserInterfaceBase* b = nullptr;
};

}  // namespace

TEST_F(UIManagerTest, OpeningBOverABringsBToTheFrontClosesAAndKeepsTouchesOffUntilTheLastCloses) {
    // Held long enough to be still down when A opens, so there is a touch for the opening window
    // to cancel.
    script->Finger(0).Press({10, 10}).Hold(200);
    StepFrames(1);
    ASSERT_EQ(hub->activeTouches().size(), 1u);

    OpenFully(a);
    EXPECT_EQ(manager->GetActiveWindow(), a);
    EXPECT_FALSE(hub->touchesEnabled());
    EXPECT_TRUE(hub->activeTouches().empty());  // the finger down when A opened was cancelled
    EXPECT_EQ(a->transform()->localScale(), (Vec3{1, 1, 0}));

    // Puts B at the back first; otherwise it would already be the last sibling and the check below
    // would prove nothing.
    b->transform()->SetAsFirstSibling();
    int closedA = 0;
    a->onFinishClosing = [&] { ++closedA; };
    b->Open();
    EXPECT_EQ(b->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    // The registry changes hands at once, while A is only starting to shrink. Touches must not
    // come back on in between.
    EXPECT_EQ(manager->GetActiveWindow(), b);
    EXPECT_TRUE(a->isMoving());
    EXPECT_FALSE(hub->touchesEnabled());

    StepSeconds(0.2);  // A closes over 0.35 / 1.5 s
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // 0.35 / 1.5 is about 0.233 s, so A is still shown at 0.2 s and gone at 0.25 s.
    StepSeconds(0.05);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(a->transform()->localScale(), (Vec3{0, 0, 0}));
    ASSERT_TRUE(StepUntil([this] { return b->isOpen(); }, 60));
    EXPECT_FALSE(hub->touchesEnabled());
    EXPECT_EQ(manager->GetActiveWindow(), b);

    b->Close();
    // Closing a window at rest frees the registry and the touches right away, before the closing
    // animation has played.
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
    EXPECT_TRUE(hub->touchesEnabled());
    StepSeconds(0.3);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(hub->touchesEnabled());
    EXPECT_EQ(closedA, 1);
}

TEST_F(UIManagerTest, RequestsWhileAWindowMovesAndASecondOpenRequest) {
    // Counters, so that a callback fired twice or for an interrupted motion shows up as a wrong
    // number.
    int opened = 0, closed = 0;
    a->onFinishOpening = [&] { ++opened; };
    a->onFinishClosing = [&] { ++closed; };

    // A second open request on an open window closes it.
    OpenFully(a);
    a->Open();
    EXPECT_TRUE(a->isMoving());
    EXPECT_TRUE(hub->touchesEnabled());
    // Just over the 0.233 s a normal close takes.
    StepSeconds(0.25);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    // Open while opening is ignored; Close while opening scales down over the full 0.35 s.
    a->Open();
    StepFrames(3);
    a->Open();
    EXPECT_TRUE(a->isMoving());
    a->Close();
    EXPECT_EQ(manager->GetActiveWindow(), a);  // an in-motion close leaves the registry alone
    EXPECT_FALSE(hub->touchesEnabled());
    // Brackets the slower close: after 0.3 s the window is still there, after 0.4 s the 0.35 s
    // have passed.
    StepSeconds(0.3);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(a->isMoving());
    EXPECT_EQ(opened, 1);  // the cut-short opening never reported itself finished
    EXPECT_EQ(closed, 2);
    // It was the last window: the registry is free and world touches are back.
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
    EXPECT_TRUE(hub->touchesEnabled());
}

// A is interrupted halfway, so its close ends well after B has become active. That late finish
// must neither clear B's registration nor give touches back.
TEST_F(UIManagerTest, OpeningBOverAStillOpeningAKeepsBActive) {
    a->Open();
    StepFrames(2);
    b->Open();
    EXPECT_EQ(manager->GetActiveWindow(), b);
    // Longer than the 0.35 s either motion can take, so A has vanished and B is fully open.
    StepSeconds(0.5);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->isOpen());
    EXPECT_EQ(manager->GetActiveWindow(), b);
    EXPECT_FALSE(hub->touchesEnabled());
    b->Close();
    EXPECT_TRUE(hub->touchesEnabled());
}

TEST_F(UIManagerTest, WhileAStoryPlaysNoWindowOperationChangesTouches) {
    auto* story = GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
    story->waitForAnimalManager = false;  // no creatures in this scene
    StepFrames(1);
    ASSERT_EQ(StoryTimeManager::Instance.get(), story);
    story->SetIsStoryTimePlaying(true);
    // Both starting states are needed: with touches off a wrong switch-on would show, with touches
    // on a wrong switch-off.
    for (bool touchesOn : {false, true}) {
        SCOPED_TRACE(touchesOn);
        hub->EnableTouches(touchesOn);
        OpenFully(a);
        EXPECT_EQ(hub->touchesEnabled(), touchesOn);
        b->Open();  // closes A
        StepSeconds(0.5);
        EXPECT_EQ(hub->touchesEnabled(), touchesOn);
        b->Close();
        StepSeconds(0.5);
        // Goes through the registry calls directly as well, since they can reach the touch switch
        // without any window being opened or closed.
        manager->RemoveActiveWindow();
        manager->SetActiveDrawingWindow(a, true);
        manager->RemoveActiveDrawingWindowWithoutClose();
        EXPECT_EQ(hub->touchesEnabled(), touchesOn);
    }

    // Once the story ends the registry drives touches again.
    story->SetIsStoryTimePlaying(false);
    // Starts from on, so the false below can only come from opening A.
    hub->EnableTouches(true);
    OpenFully(a);
    EXPECT_FALSE(hub->touchesEnabled());
}

TEST_F(UIManagerTest, DrawingPickerOverAnOpenWindowLeavesItOpen) {
    UserInterfaceBase* picker = MakeWindow("Picker");
    // Starts at the back, so its place at the front shows that registering the picker raised it,
    // though it is never opened here.
    picker->transform()->SetAsFirstSibling();
    OpenFully(a);
    manager->SetActiveDrawingWindow(picker, false);
    EXPECT_EQ(manager->GetActiveWindow(), a);
    EXPECT_EQ(manager->GetActiveDrawingWindow(), picker);
    EXPECT_EQ(picker->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    // Long enough for a close to have run its course, had registering the picker started one on A.
    StepSeconds(0.5);
    EXPECT_TRUE(a->isOpen());
    // A was active in its own right, so only the picker is forgotten.
    manager->RemoveActiveDrawingWindowWithoutClose();
    EXPECT_EQ(manager->GetActiveDrawingWindow(), nullptr);
    EXPECT_EQ(manager->GetActiveWindow(), a);

    // With no window open the picker becomes the active window too; forgetting it forgets both
    // and leaves touches as they are.
    a->Close();
    StepSeconds(0.5);
    EXPECT_TRUE(hub->touchesEnabled());
    manager->SetActiveDrawingWindow(picker, true);
    EXPECT_EQ(manager->GetActiveWindow(), picker);
    EXPECT_FALSE(hub->touchesEnabled());
    manager->RemoveActiveDrawingWindowWithoutClose();
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
    EXPECT_EQ(manager->GetActiveDrawingWindow(), nullptr);
    EXPECT_FALSE(hub->touchesEnabled());

    manager->SetActiveWindow(a, false);
    // Dropping the registration works for a window that is not on screen: A was closed above and
    // is only registered here.
    manager->RemoveActiveWindowWithoutClose();
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
}

// The window disappears without Close ever being called, so no closing animation runs that could
// release the registry.
TEST_F(UIManagerTest, DestroyingTheOpenWindowGivesTouchesBack) {
    OpenFully(a);
    ASSERT_FALSE(hub->touchesEnabled());
    Destroy(a->gameObject());
    StepFrames(1);
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
    EXPECT_TRUE(hub->touchesEnabled());
}

TEST_F(UIManagerTest, ASceneChangeClearsTheActiveWindow) {
    SceneList::Clear();
    SceneList::Register("First", [] {});
    // The new scene builds its own hub, because the fixture's does not survive the change.
    SceneList::Register("Second", [] { GameObject::Create("touch")->AddComponent<TouchControls>(); });
    engine->LoadFirstScene(0);
    ASSERT_TRUE(UIManager::Instance);  // kept across scenes
    // A window on a canvas that lives across scenes.
    GameObject* keptCanvas = GameObject::Create("Kept canvas");
    keptCanvas->AddComponent<RectTransform>();
    KeepAcrossScenes(keptCanvas);
    // The parent is passed explicitly, as the default canvas went with the untitled scene.
    UserInterfaceBase* settings = MakeWindow("Settings", keptCanvas->transform());
    StepFrames(1);
    OpenFully(settings);
    ASSERT_EQ(manager->GetActiveWindow(), settings);

    ASSERT_TRUE(SceneManager::LoadSceneAsync("Second"));
    StepUntil([] { return SceneManager::GetActiveScene()->name() == "Second"; }, 10);
    StepFrames(1);
    // The window itself lives on with its kept canvas, so it is the scene change, not a destroyed
    // window, that empties the registry.
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
    ASSERT_TRUE(TouchControls::Instance);
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
}

TEST_F(UIManagerTest, OneRegistryRemembersButtonFirstAnimations) {
    // Refs, because the duplicate component is expected to be destroyed and a plain pointer could
    // not be tested afterwards.
    Ref<GameObject> second(GameObject::Create("second"));
    Ref<UIManager> duplicate(second->AddComponent<UIManager>());
    StepFrames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(second);
    EXPECT_EQ(UIManager::Instance.get(), manager);

    EXPECT_FALSE(manager->GetButtonFirstAnimationCompleted(UIManager::Button::MinigamesButton));
    manager->SetButtonFirstAnimationCompleted(UIManager::Button::MinigamesButton, true);
    // The flag is written to saved data by the setter itself, as "1" for done.
    EXPECT_EQ(SavedData::GetString(UIManager::BUTTON_FIRST_ANIM_SAVED_DATA_STRING, ""), "1");
    EXPECT_TRUE(manager->GetButtonFirstAnimationCompleted(UIManager::Button::MinigamesButton));

    // A later run reads it back.
    DestroyImmediate(manager->gameObject());
    // The first manager has to be gone by now, or this one would be the duplicate that removes
    // itself.
    auto* next = GameObject::Create("UIManager")->AddComponent<UIManager>();
    EXPECT_TRUE(next->GetButtonFirstAnimationCompleted(UIManager::Button::MinigamesButton));
    next->SetButtonFirstAnimationCompleted(UIManager::Button::MinigamesButton, false);
    // Spells the key out instead of using the constant, so a change to the stored name, which
    // would lose flags already saved, fails here. A cleared flag is kept as "0", not removed.
    EXPECT_EQ(SavedData::GetString("Button_First_Animation", ""), "0");
}
