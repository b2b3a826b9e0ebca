/*
 * Checks which elements lie under a point and which events a pointer then sends them. Raycasts are
 * tested first, since the presses, clicks and drags further down depend on what they find.
 * Pointers come in by two roads: injected straight into the event system, or scripted as input
 * that is read while frames are stepped. Small recorder components write the events they get into
 * one shared trace, so a test can compare the exact order across several objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/ui/RectMask2D.h"
#include "engine/input/ScriptedInputProvider.h"

using namespace engine;

namespace {

/// Writes every pointer event its object gets into a shared log, as "Event object".
class PressRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }

protected:
    // Without a log the event is dropped. The object's name is added because several objects may
    // share one trace.
    void Write(const std::string& event) {
        if (log) log->push_back(event + " " + name());
    }
};

/// Takes drags, like a scroll list around buttons.
class DragRecorder : public Behaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Unlike PressRecorder's log this one is used without a null check, so set it before the first
    // press: a press alone already sends the potential-drag event.
    std::vector<std::string>* log = nullptr;
    // One entry for each OnDrag, holding the movement since the pointer's previous position.
    std::vector<Vec2> deltas;
    void OnInitializePotentialDrag(PointerEventData&) override { log->push_back("potential " + name()); }
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin " + name()); }
    void OnDrag(PointerEventData& data) override {
        log->push_back("drag " + name());
        deltas.push_back(data.delta);
    }
    void OnEndDrag(PointerEventData&) override { log->push_back("end " + name()); }
};

class ThrowingPress : public Behaviour, public IPointerDownHandler {
public:
    // The message turns up again in the log line that AThrowingHandlerIsLoggedAndTheOthersStillRun
    // looks for, so change both together.
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

/// Asks in Update, as game code does, whether finger 3 is over the UI.
class OverUiProbe : public Behaviour {
public:
    std::vector<bool> frames;
    // Adds one entry a frame, so the index tells the frame. The current event system is used
    // unchecked and has to exist before frames are stepped; the fixture's constructor makes it.
    void Update() override { frames.push_back(EventSystem::current()->IsPointerOverGameObject(3)); }
};

class EventSystemTest : public testsupport::UiTest {
protected:
    EventSystemTest() {
        canvas = MakeCanvas("Canvas");
        events = MakeEventSystem();
    }

    // `clicks` is kept as a pointer by the listener, so the counter must live as long as the
    // button can be clicked. `corner` is the lower left one: {100, 100} with size {200, 100}
    // covers x 100 to 300 and y 100 to 200.
    Button* MakeButton(Component* parent, const std::string& name, Vec2 corner, Vec2 size, int* clicks) {
        auto* image = Element(parent, name, corner, size);
        auto* button = image->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    Canvas* canvas;
    EventSystem* events;
    // Starts empty for each test, as the fixture is built anew. Recorders get its address, so a
    // test that runs two gestures has to clear it between them.
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(EventSystemTest, RaycastAllIsFrontFirstAcrossSiblingsAndCanvases) {
    auto* panel = Element(canvas, "panel", {0, 0}, {400, 400});
    auto* childA = Element(panel, "childA", {50, 50}, {200, 200});
    Element(panel, "childB", {100, 100}, {200, 200});
    Element(MakeCanvas("Popup", 5), "top", {150, 150}, {100, 100});
    Element(MakeCanvas("Late", 0), "late", {150, 150}, {100, 100});  // same order as Canvas, made later

    using Names = std::vector<std::string>;
    // The point lies inside all five rectangles. Canvases sort first, by order 5 and then 0, with
    // the later made one in front on a tie. Within a canvas the later sibling is in front, and
    // children are in front of their parent.
    EXPECT_EQ(NamesAt({160, 160}), (Names{"top", "late", "childB", "childA", "panel"}));
    EXPECT_EQ(NamesAt({60, 60}), (Names{"childA", "panel"}));
    EXPECT_EQ(NamesAt({500, 500}), Names{});

    // Only the order among siblings changes: childA passes childB, but both stay in front of the
    // panel and behind the other canvases.
    childA->transform()->SetAsLastSibling();  // brought to the front, as a window is
    EXPECT_EQ(NamesAt({160, 160}), (Names{"top", "late", "childA", "childB", "panel"}));
    // Order 10 beats 5 and 0, so all of this canvas's elements move ahead as a block and keep
    // their order among themselves.
    canvas->SetSortingOrder(10);
    EXPECT_EQ(NamesAt({160, 160}), (Names{"childA", "childB", "panel", "top", "late"}));
}

// Each case changes one shared scene, looks for the target and undoes its change. An undo that
// does not restore the starting state would spoil the cases after it.
TEST_F(EventSystemTest, RaycastsSkipHiddenGraphicsAndHonourGroupsAndMasks) {
    auto* window = Element(canvas, "window", {0, 0}, {600, 600});
    auto* viewport = Element(window, "viewport", {0, 0}, {300, 300});
    auto* target = Element(viewport, "target", {0, 0}, {600, 600});
    auto* mask = viewport->gameObject()->AddComponent<RectMask2D>();
    auto* windowGroup = window->gameObject()->AddComponent<CanvasGroup>();
    auto* targetGroup = target->gameObject()->AddComponent<CanvasGroup>();
    auto* raycaster = canvas->GetComponent<GraphicRaycaster>();

    struct Case {
        std::string name;
        std::function<void(bool)> apply;  // true applies the change, false undoes it
        Vec2 point;
        bool hit;
    };
    // Both points lie inside the 600 x 600 target, but only the first is inside the 300 x 300
    // viewport that carries the mask.
    const Vec2 inside{100, 100}, outsideMask{400, 400};
    const std::vector<Case> cases = {
        {"plain", [](bool) {}, inside, true},
        {"not a raycast target", [&](bool on) { target->SetRaycastTarget(!on); }, inside, false},
        {"inactive", [&](bool on) { target->gameObject()->SetActive(!on); }, inside, false},
        {"parent inactive", [&](bool on) { viewport->gameObject()->SetActive(!on); }, inside, false},
        {"graphic disabled", [&](bool on) { target->SetEnabled(!on); }, inside, false},
        {"group lets raycasts through", [&](bool on) { windowGroup->SetBlocksRaycasts(!on); }, inside, false},
        {"nearer group ignores it",
         [&](bool on) {
             // The window's group alone would let the ray through. The target's group ignores its
             // parents and blocks by itself, so the window's setting no longer reaches the target.
             windowGroup->SetBlocksRaycasts(!on);
             targetGroup->SetIgnoreParentGroups(on);
         },
         inside, true},
        {"disabled group",
         [&](bool on) {
             // Same setting as above, but a disabled group has no say, so the target is hit as if
             // the group were not there.
             windowGroup->SetBlocksRaycasts(!on);
             windowGroup->SetEnabled(!on);
         },
         inside, true},
        // A window that is not interactable still catches touches, so they do not reach what is behind.
        {"group not interactable", [&](bool on) { windowGroup->SetInteractable(!on); }, inside, true},
        {"outside the mask", [](bool) {}, outsideMask, false},
        {"mask disabled", [&](bool on) { mask->SetEnabled(!on); }, outsideMask, true},
        {"scaled to nothing",
         [&](bool on) { window->transform()->SetLocalScale(on ? Vec3{0, 0, 1} : Vec3{1, 1, 1}); }, inside, false},
        {"raycaster disabled", [&](bool on) { raycaster->SetEnabled(!on); }, inside, false},
    };
    for (const Case& c : cases) {
        c.apply(true);
        std::vector<std::string> names = NamesAt(c.point);
        // The window and the viewport may be hit at the same point, so the target is searched for
        // by name instead of comparing the whole list.
        bool hit = std::find(names.begin(), names.end(), "target") != names.end();
        EXPECT_EQ(hit, c.hit) << c.name;
        c.apply(false);
    }
    // Outside the mask the window itself (above the mask) is still hit.
    EXPECT_EQ(NamesAt(outsideMask), (std::vector<std::string>{"window"}));
}

TEST_F(EventSystemTest, ATapOnAButtonClicksItOnceThroughTheTouchPipeline) {
    int clicks = 0, otherClicks = 0;
    MakeButton(canvas, "play", {100, 100}, {200, 100}, &clicks);
    MakeButton(canvas, "other", {400, 100}, {200, 100}, &otherClicks);
    auto script = std::make_shared<ScriptedInputProvider>();
    Input::SetProvider(script);
    auto* probe = GameObject::Create("probe")->AddComponent<OverUiProbe>();
    // Gets the probe running before the script begins. What it noted so far is cleared, so that
    // entry 0 is the frame of the press.
    StepFrames(1);
    probe->frames.clear();

    // Seven frames: press, two held, release, one of waiting, then a press and a release at a
    // point where there is no element.
    script->Finger(3).Press({150, 150}).Hold(2).Release().Wait(1).Press({1000, 1000}).Release();
    StepFrames(7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    // Over the UI from the press to the frame it lifts; not after, nor for a touch on nothing.
    EXPECT_EQ(probe->frames, (std::vector<bool>{true, true, true, true, false, false, false}));

    // With nothing touching, the mouse's main button is pointer -1.
    script->SetMouse({450, 150}, true);
    // The mouse is at (450, 150), inside "other", which covers x 400 to 600. Its button is still
    // down, so no click is due yet.
    StepFrames(2);
    EXPECT_TRUE(events->IsPointerOverGameObject(EventSystem::kMousePointerId));
    script->SetMouse({450, 150}, false);
    // The click comes with this frame, in which the button is seen to be up over the element it
    // was pressed on.
    StepFrames(1);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(EventSystemTest, ADragBeyondTheThresholdBeginsADragAndCancelsTheClick) {
    int clicks = 0;
    // The list is the parent of the button and the only one of the two that takes drags. A drag
    // begun on the item therefore goes to the list, while the press itself stays with the item.
    auto* list = Element<DragRecorder>(canvas, "list", {0, 0}, {600, 600});
    list->log = &trace;
    Button* button = MakeButton(list, "item", {100, 100}, {200, 100}, &clicks);
    // Sits on the same object as the Button, and both get the click: the counter and the trace
    // each show it.
    button->gameObject()->AddComponent<PressRecorder>()->log = &trace;

    // A small wobble under the threshold is still a tap.
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerMove(0, {155, 150});
    events->InjectPointerUp(0, {155, 150});
    EXPECT_EQ(clicks, 1);
    // The list hears of a potential drag at the press, before it is known whether one will follow.
    // The exit comes last, since a lifted pointer is over nothing any more.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter item", "down item", "potential list", "up item", "click item",
                                             "exit item"}));

    trace.clear();
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerMove(0, {155, 150});
    // Now 20 from the press point, where the earlier 5 was too little. The drag begins here, and
    // the item gets its "up" at once instead of at the release.
    events->InjectPointerMove(0, {170, 150});
    events->InjectPointerMove(0, {180, 160});
    events->InjectPointerUp(0, {180, 160});
    EXPECT_EQ(clicks, 1);
    // There is no "click item" and no second "up item" at the release: the press had already ended
    // when the drag began.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter item", "down item", "potential list", "begin list", "up item",
                                             "drag list", "drag list", "end list", "exit item"}));
    // Deltas are steps between moves, not distances from the press: 170 - 155 = 15 comes first,
    // although the pointer is 20 away from where it went down.
    EXPECT_EQ(list->deltas, (std::vector<Vec2>{{15, 0}, {10, 10}}));
}

TEST_F(EventSystemTest, APressClicksOnlyWhenItLiftsOverTheSameButton) {
    int clicks = 0;
    MakeButton(canvas, "play", {100, 100}, {200, 100}, &clicks);

    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerMove(0, {900, 900});  // no drag handler: sliding off is not a drag
    events->InjectPointerUp(0, {900, 900});
    EXPECT_EQ(clicks, 0);

    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerMove(0, {900, 900});
    // Back over the button before lifting. Where the pointer went in between does not matter, only
    // where it was pressed and where it lifts.
    events->InjectPointerMove(0, {160, 140});
    events->InjectPointerUp(0, {160, 140});
    EXPECT_EQ(clicks, 1);

    events->InjectPointerDown(0, {150, 150});
    // A cancel ends the press without a click, even though the pointer is still over the button.
    events->InjectPointerCancel(0);
    EXPECT_EQ(clicks, 1);

    // Two fingers on two buttons click both.
    int otherClicks = 0;
    MakeButton(canvas, "other", {400, 100}, {200, 100}, &otherClicks);
    // Each pointer id keeps its own press. The second finger lifts first, so neither press may
    // overwrite or end the other.
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerDown(1, {450, 150});
    events->InjectPointerUp(1, {450, 150});
    events->InjectPointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto* item = Element(canvas, "item", {100, 100}, {200, 100});
    // Shares the object with the recorder. Its throw must cost neither the recorder its "down" nor
    // the pointer its later up, click and exit.
    item->gameObject()->AddComponent<ThrowingPress>();
    item->gameObject()->AddComponent<PressRecorder>()->log = &trace;
    events->InjectPointerDown(0, {150, 150});
    events->InjectPointerUp(0, {150, 150});
    EXPECT_EQ(trace, (std::vector<std::string>{"enter item", "down item", "up item", "click item", "exit item"}));
    // The log line names the event, the object and the exception's message, which is enough to
    // find the broken handler.
    EXPECT_TRUE(log.Has("OnPointerDown on \"item\": broken handler")) << log.Dump();
}
