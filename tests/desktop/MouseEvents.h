#pragma once
#include <SDL2/SDL.h>

namespace desktoptest {

/// A left-button mouse event at window pixel (x, y) from the top-left; `which` names the mouse.
inline SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    if (type == SDL_MOUSEMOTION) {
        e.motion = SDL_MouseMotionEvent{type, 0, 0, which, SDL_BUTTON_LMASK, x, y, 0, 0};
    } else {
        e.button = SDL_MouseButtonEvent{type, 0, 0, which, SDL_BUTTON_LEFT,
                                        static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED), 1, 0,
                                        x, y};
    }
    return e;
}

/// The same event through SDL's own queue, as a real mouse delivers it.
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e = MouseEvent(type, x, y);
    SDL_PushEvent(&e);
}

}  // namespace desktoptest
