/*
 * Collects SDL events between frames and hands them to the engine as one InputFrame. HandleEvent
 * records presses, moves and lifts in a table of fingers, with the left mouse button as finger 0
 * and touches numbered from 1. Poll, meant to run once a frame, reports one phase per finger, so a
 * tap that starts and ends between two polls still comes out as Began and then Ended a frame
 * later. Poll also uses up the typed text, key presses and wheel movement gathered since the last
 * call.
 */
#include "desktop/DesktopInput.h"

#include <algorithm>
#include <optional>

#include "engine/ui/EventSystem.h"

namespace desktop {
namespace {

std::optional<engine::KeyCode> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE: return engine::KeyCode::Space;
        case SDLK_ESCAPE: return engine::KeyCode::Escape;
        // The Android back button acts as Escape.
        case SDLK_AC_BACK: return engine::KeyCode::Escape;
        case SDLK_RETURN: return engine::KeyCode::Return;
        case SDLK_LEFT: return engine::KeyCode::LeftArrow;
        case SDLK_RIGHT: return engine::KeyCode::RightArrow;
        case SDLK_UP: return engine::KeyCode::UpArrow;
        case SDLK_DOWN: return engine::KeyCode::DownArrow;
        default: return std::nullopt;
    }
}

}  // namespace

DesktopInput::Finger& DesktopInput::Press(int id, engine::Vec2 position) {
    Finger& finger = fingers_[id];
    if (finger.delivered && (!finger.ended || finger.pressPending)) {
        // A press while the old one never lifted: close it first, the next frame starts the new one.
        finger.ended = true;
        finger.pressPending = true;
        // pendingAt stays where the new press went down, while pendingNow follows it until Poll
        // starts it.
        finger.pendingAt = finger.pendingNow = position;
        return finger;
    }
    // Both points start at the press, so the first movement is measured from there. The rising
    // order number lets Poll report fingers in the order they went down.
    finger = Finger{position, position, true, false, false, false, nextOrder_++};
    return finger;
}

void DesktopInput::Lift(int id, engine::Vec2 position, bool canceled) {
    auto it = fingers_.find(id);
    // Also catches the -1 that TouchId gives for a touch it does not know.
    if (it == fingers_.end()) return;
    if (it->second.pressPending) {
        // The pending press lifted before it began: a whole tap, after the old finger's end.
        it->second.pendingNow = position;
        it->second.pendingLifted = true;
        return;
    }
    it->second.position = position;
    // Only marks the end. If Began has not been reported yet, Poll sends that first and the end on
    // the next call.
    it->second.ended = true;
    it->second.canceled = canceled;
}

int DesktopInput::TouchId(SDL_FingerID finger, bool allocate) {
    if (auto it = touchIds_.find(finger); it != touchIds_.end()) return it->second;
    if (!allocate) return -1;
    int id = 1;
    // An id stays taken while its finger waits for its end to be reported. With 1 and 2 down and 1
    // just lifted, a new touch gets 3; after the next Poll, 1 is free again.
    while (fingers_.count(id) || std::any_of(touchIds_.begin(), touchIds_.end(), [&](auto& e) { return e.second == id; }))
        ++id;
    touchIds_[finger] = id;
    return id;
}

void DesktopInput::HandleEvent(const SDL_Event& event, int width, int height) {
    // SDL counts y from the top and the engine from the bottom: at height 600, y 100 becomes 500.
    auto fromTop = [&](float x, float y) { return engine::Vec2{x, static_cast<float>(height) - y}; };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
            mousePresent_ = true;
            mouse_ = fromTop(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (mouseHeld_)
                if (auto it = fingers_.find(0); it != fingers_.end()) {
                    // While a press is pending, movement belongs to it, and the old finger keeps
                    // the place where it ended.
                    if (it->second.pressPending) it->second.pendingNow = mouse_;
                    else if (!it->second.ended) it->second.position = mouse_;
                }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mousePresent_ = true;
            mouse_ = fromTop(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            mouseHeld_ = true;
            Press(0, mouse_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = fromTop(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            mouseHeld_ = false;
            Lift(0, mouse_, false);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Adds up, since several wheel events can arrive before the next Poll.
            wheel_ = wheel_ + engine::Vec2{event.wheel.preciseX, event.wheel.preciseY};
            break;
        case SDL_FINGERDOWN: {
            int id = TouchId(event.tfinger.fingerId, true);
            // SDL gives touch positions as fractions of the window: x 0.25 at width 800 is 200.
            Press(id, fromTop(event.tfinger.x * width, event.tfinger.y * height));
            break;
        }
        case SDL_FINGERMOTION: {
            int id = TouchId(event.tfinger.fingerId, false);
            if (auto it = fingers_.find(id); it != fingers_.end() && !it->second.ended)
                it->second.position = fromTop(event.tfinger.x * width, event.tfinger.y * height);
            break;
        }
        case SDL_FINGERUP: {
            int id = TouchId(event.tfinger.fingerId, false);
            // The SDL id is released at once, but the finger stays in fingers_ until Poll has
            // reported its end.
            touchIds_.erase(event.tfinger.fingerId);
            Lift(id, fromTop(event.tfinger.x * width, event.tfinger.y * height), false);
            break;
        }
        case SDL_TEXTINPUT: typedText_ += event.text.text; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Backspace and Return bring no text input event, so they are added here as '\b' and
            // '\n', once more for each key repeat.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) typedText_ += '\b';
            if (event.type == SDL_KEYDOWN &&
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
                typedText_ += '\n';
            if (auto key = KeyOf(event.key.keysym.sym)) {
                // Removing the key first serves both events: a release leaves it out, and a
                // repeated key down does not list it twice.
                std::erase(keysHeld_, *key);
                if (event.type == SDL_KEYDOWN) {
                    keysHeld_.push_back(*key);
                    // Remembers the press even if the key is released before the next Poll.
                    if (std::find(keysPressed_.begin(), keysPressed_.end(), *key) == keysPressed_.end())
                        keysPressed_.push_back(*key);
                }
            }
            break;
        default: break;
    }
}

void DesktopInput::CancelAll() {
    // Fingers are marked and not erased, so Poll can still tell the engine they were canceled. One
    // whose Began is still due gets that first, then Canceled.
    for (auto& [id, finger] : fingers_) {
        finger.pressPending = false;
        if (!finger.ended) {
            finger.ended = true;
            finger.canceled = true;
        }
    }
    // Later moves and lifts of these touches find no id and are ignored.
    touchIds_.clear();
    mouseHeld_ = false;
    keysHeld_.clear();
    keysPressed_.clear();
    typedText_.clear();
}

void DesktopInput::Poll(engine::InputFrame& frame) {
    // The map runs by id, so the fingers are sorted by press order instead.
    std::vector<std::pair<long long, int>> order;
    for (auto& [id, finger] : fingers_) order.emplace_back(finger.order, id);
    std::sort(order.begin(), order.end());
    for (auto [when, id] : order) {
        Finger& finger = fingers_[id];
        engine::Touch touch;
        touch.fingerId = id;
        if (finger.began) {
            touch.phase = engine::TouchPhase::Began;
            touch.position = finger.reported;  // where it went down, even if it moved since
            finger.began = false;
            // From here until its end is reported, the engine knows this finger.
            finger.delivered = true;
        } else if (finger.ended) {
            touch.phase = finger.canceled ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended;
            touch.position = finger.position;
            touch.deltaPosition = finger.position - finger.reported;
            finger.delivered = false;
            if (finger.pressPending) {
                const bool lifted = finger.pendingLifted;
                const engine::Vec2 at = finger.pendingAt, now = finger.pendingNow;
                frame.touches.push_back(touch);
                // Starts the parked press for the next Poll: reported takes the point where it
                // went down, and ended is already set if it has lifted.
                finger = Finger{now, at, true, lifted, false, false, nextOrder_++};
                // Skips the update of reported below, which would overwrite the new press's
                // starting point.
                continue;
            }
        } else {
            touch.position = finger.position;
            touch.deltaPosition = finger.position - finger.reported;
            touch.phase = touch.deltaPosition.x == 0 && touch.deltaPosition.y == 0 ? engine::TouchPhase::Stationary
                                                                                   : engine::TouchPhase::Moved;
        }
        finger.reported = touch.position;
        frame.touches.push_back(touch);
    }
    // Removes only fingers whose end has gone out. A quick tap has ended set at the first Poll but
    // is delivered by then, so it stays for the second, which reports Ended and clears delivered.
    std::erase_if(fingers_, [](const auto& entry) { return entry.second.ended && !entry.second.delivered && !entry.second.began; });
    frame.mousePresent = mousePresent_;
    frame.mousePosition = mouse_;
    frame.mouseButtonHeld = mouseHeld_;
    frame.keysHeld = keysHeld_;
    frame.typedText = std::move(typedText_);
    typedText_.clear();
    // A key pressed and released between two polls still counts as held for this one frame.
    for (engine::KeyCode key : keysPressed_)
        if (std::find(frame.keysHeld.begin(), frame.keysHeld.end(), key) == frame.keysHeld.end())
            frame.keysHeld.push_back(key);
    keysPressed_.clear();
    if (wheel_.x != 0 || wheel_.y != 0) {
        // Scroll views move by canvas units; a wheel notch is a comfortable step.
        if (engine::EventSystem* events = engine::EventSystem::current()) events->InjectScroll(mouse_, wheel_ * 30.0f);
        // Cleared even without an event system, so old wheel movement does not scroll a later
        // screen.
        wheel_ = {};
    }
}

}  // namespace desktop
