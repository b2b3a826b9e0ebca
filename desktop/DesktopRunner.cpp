/*
 * Opens an SDL window or an in-memory picture and carries the current engine through frames of
 * events, step, draw and show. Start makes the surface or window, then the SDL renderer, then the
 * drawer that depends on it, and the destructor releases them in the opposite direction. Window
 * events change the size, paused and closed state, which Frame and Run consult before they step
 * the engine. Attach needs a current engine, so it comes after Open and before the first frame.
 */
#include "desktop/DesktopRunner.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "desktop/DesktopAudio.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "platform/Log.h"
#include "platform/codec/Png.h"

namespace desktop {

// Start may stop halfway with a window or surface already made; dropping the runner here runs its
// destructor, so the early returns in Start need no clean-up of their own.
std::unique_ptr<DesktopRunner> DesktopRunner::Open(const DesktopSettings& settings) {
    auto runner = std::make_unique<DesktopRunner>();
    if (!runner->Start(settings)) return nullptr;
    return runner;
}

bool DesktopRunner::Start(const DesktopSettings& settings) {
    settings_ = settings;
    // Zero or negative sizes become 1, so surface and window creation get a usable size.
    width_ = std::max(1, settings.width);
    height_ = std::max(1, settings.height);
    if (settings.offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        // A missing surface gives a null renderer too, so the one check below covers both
        // failures.
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            platform::Log::Error(std::string("Desktop: no offscreen picture can be drawn (") + SDL_GetError() + ")");
            return false;
        }
    } else {
        // SDL reads this hint when it creates an X11 window, so it has to be set first; "0" keeps
        // the desktop's compositor running. The next hint stops SDL from also reporting mouse
        // clicks as touches, which would deliver one press twice.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            platform::Log::Warning(std::string("Desktop: no display can be opened (") + SDL_GetError() + "); running headless");
            return false;
        }
        // Without a display SDL falls back to drawing nowhere; a person would see nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        // Naming a driver in the environment is taken as a deliberate choice, so an explicit
        // "dummy" or "offscreen" still gets a window, while SDL picking one of them itself counts
        // as having no display.
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        if (driver && (!requested || !*requested) &&
            (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
            platform::Log::Warning("Desktop: no display can be opened (DISPLAY and WAYLAND_DISPLAY reach none); running headless");
            return false;
        }
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) {
            platform::Log::Warning(std::string("Desktop: the window does not open (") + SDL_GetError() + "); running headless");
            return false;
        }
        Uint32 flags = settings.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (settings.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        // The second try leaves out the vsync flag too; the sleep at the end of each pass in Run
        // then sets the pace.
        if (!renderer_ && !settings.softwareRenderer) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            platform::Log::Warning(std::string("Desktop: nothing can draw in the window (") + SDL_GetError() +
                                   "); running headless");
            return false;
        }
        // The window may not have been given the size asked for, so the real one is read back.
        UpdateSize();
        // Typed text reaches the engine (the testers' console); SDL leaves it off on some systems.
        SDL_StartTextInput();
    }
    drawer_ = std::make_unique<DesktopRenderer>(renderer_, art_);
    return true;
}

DesktopRunner::~DesktopRunner() {
    drawer_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video stays started for the process: quitting it unloads the X libraries, whose
    // never-freed start-up memory then shows as leaks no tool can name.
}

void DesktopRunner::UpdateSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A size with a zero side is ignored and the last usable one stays, so drawing and Capture
    // keep positive dimensions.
    if (w > 0 && h > 0) width_ = w, height_ = h;
    if (engine::Engine::HasCurrent()) engine::Screen::SetResolution(width_, height_);
}

// Sets the resolution again because the size found in Start may have been read before any engine
// existed, when UpdateSize skips the engine.
void DesktopRunner::Attach(bool withSound) {
    engine::Screen::SetResolution(width_, height_);
    if (settings_.offscreen) return;
    engine::Input::SetProvider(input_);
    if (!withSound) return;
    if (auto audio = DesktopAudio::Open()) {
        // The plain pointer is taken before the move hands ownership to the audio module; it is
        // valid only as long as that module keeps the back end.
        audio_ = audio.get();
        engine::Engine::Current().Module<engine::AudioModule>().SetBackend(std::move(audio));
    }
}

void DesktopRunner::SetPaused(bool paused) {
    // Hiding and minimising can both be reported for one action; only a real change goes on, so
    // the engine gets one pause and one resume.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) input_->CancelAll();
    else resumed_ = true;
    if (engine::Engine::HasCurrent()) engine::Engine::Current().SendApplicationPause(paused);
}

void DesktopRunner::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
        // Key and button releases may go to another window from here on, so input is cancelled,
        // but the game keeps running.
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->CancelAll(); break;
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        default: break;
    }
}

bool DesktopRunner::PumpEvents() {
    // An offscreen run never starts SDL's event system, so there is no queue to poll.
    if (settings_.offscreen) return !closed_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closed_ = true;
        else if (event.type == SDL_WINDOWEVENT) {
            // SDL's queue outlives windows: a closed earlier window's last events may still wait in it.
            if (event.window.windowID == SDL_GetWindowID(window_)) HandleWindowEvent(event.window);
        } else {
            input_->HandleEvent(event, width_, height_);
        }
    }
    return !closed_;
}

void DesktopRunner::Draw() { drawer_->Draw(width_, height_); }

void DesktopRunner::Show() {
    if (!settings_.offscreen) SDL_RenderPresent(renderer_);
}

engine::PixelImage DesktopRunner::Capture() {
    // The rows are packed with no padding, so the pitch passed to SDL is exactly the width times 4
    // bytes: 1280 pixels take 5120 bytes a row.
    platform::PngImage rows{width_, height_, std::vector<std::uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.rgba.data(), width_ * 4) != 0) {
        platform::Log::Error(std::string("Desktop: the picture cannot be read back (") + SDL_GetError() + ")");
        return {};
    }
    return engine::PixelImage::FromPngImage(rows);
}

bool DesktopRunner::SaveScreenshot(const std::string& path) {
    engine::PixelImage image = Capture();
    auto written = platform::Png::WriteFile(path, image.ToPngImage());
    if (!written) {
        platform::Log::Error("Screenshot not written: " + written.errorText());
        return false;
    }
    platform::Log::Info("Screenshot written to " + path);
    return true;
}

bool DesktopRunner::Frame(float deltaTime, bool draw) {
    if (!PumpEvents()) return false;
    // A paused frame still returns true: false is kept for a closed window, so callers looping on
    // the result carry on while it is hidden.
    if (paused_) return true;
    engine::Engine::Current().Step(deltaTime);
    if (draw) {
        Draw();
        Show();
    }
    return true;
}

// Paused passes do not count towards `frames`. `lastFrame` is skipped when `frames` is negative or
// the window closes early, since the count then never equals it.
long long DesktopRunner::Run(long long frames, const std::function<void()>& lastFrame) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    auto last = Clock::now();
    long long run = 0;
    while ((frames < 0 || run < frames) && PumpEvents()) {
        if (paused_) {
            // Hidden: nothing to draw; wake for the event that shows the window again.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        auto now = Clock::now();
        // Pretends the previous frame began 16.667 ms ago. Otherwise a window hidden for ten
        // seconds would hand the engine a ten second step.
        if (resumed_) last = now - kFrame, resumed_ = false;
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Engine::Current().Step(dt);
        ++run;
        Draw();
        if (run == frames && lastFrame) lastFrame();
        Show();
        // Without vsync (or where the display ignores it) keep to about 60 frames a second.
        auto spent = Clock::now() - now;
        // Measured from the start of the pass: 5 ms of work leaves about 11.7 ms to sleep. The
        // sleep falls within the next measured step, so game time keeps up with real time.
        if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
    }
    return run;
}

}  // namespace desktop
