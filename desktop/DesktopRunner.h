#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/ArtLibrary.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopRenderer.h"

namespace engine {
class Engine;
}

namespace desktop {

class DesktopAudio;

/// How the front end shows the game.
struct DesktopSettings {
    /// Window (or offscreen picture) size in pixels.
    int width = 1280;
    int height = 720;
    /// Draws into memory instead of a window: screenshots of headless runs. No events, no sound.
    bool offscreen = false;
    /// Waits for the display's refresh between frames.
    bool vsync = true;
    /// Uses SDL's software renderer even where a GPU one exists (benchmarks, identical pictures).
    bool softwareRenderer = false;
    std::string title = "Fluffins";
};

/// The SDL2 front end of one engine: a window (or an offscreen picture) that shows every frame,
/// the mouse, touches and keys as engine input, the sound device as the audio back end, and the
/// window's size as the Screen size. A hidden or minimised window pauses the application (the
/// engine's pause reaches the kit and the sound) and resumes it when shown again; closing the
/// window ends the run, and the caller quits through the engine's normal quit.
class DesktopRunner {
public:
    /// The front end, or nullptr (with one log line naming why) when SDL cannot show anything.
    static std::unique_ptr<DesktopRunner> Open(const DesktopSettings& settings);
    /// Not yet showing anything: Open is the way to make one.
    DesktopRunner() = default;
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    /// Connects to the current engine: the Screen size, this input, and (when `withSound` and a
    /// device exists) the sound back end. Call before the first scene loads.
    void Attach(bool withSound);

    /// Handles waiting window events; false once the window has been closed.
    bool PumpEvents();
    /// Draws the engine's current state (not yet shown).
    void Draw();
    /// Shows what was drawn.
    void Show();
    /// What was drawn last, as RGBA rows from the top (call between Draw and Show).
    engine::PixelImage Capture();
    /// Capture written to `path` as PNG; false (logged) when it cannot be written.
    bool SaveScreenshot(const std::string& path);

    /// One frame: events, Step(`deltaTime`), draw, show. False once the window was closed (then
    /// no step is run). While the window is hidden the engine is paused and not stepped.
    bool Frame(float deltaTime) { return Frame(deltaTime, true); }
    /// One frame as above, drawn and shown only when `draw`: a test steps unseen frames without
    /// paying for their pictures and draws the ones it looks at.
    bool Frame(float deltaTime, bool draw);
    /// Runs in real time (frame time measured, capped by the engine) until the window closes or
    /// `frames` frames have run (all when negative). `lastFrame` runs between drawing and showing the
    /// final frame (a screenshot). Returns the frames run.
    long long Run(long long frames, const std::function<void()>& lastFrame = {});

    bool closed() const { return closed_; }
    bool paused() const { return paused_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    DesktopRenderer& renderer() { return *drawer_; }
    const std::shared_ptr<DesktopInput>& input() const { return input_; }
    /// The sound back end when one is attached (owned by the engine's audio module).
    DesktopAudio* audio() const { return audio_; }

private:
    bool Start(const DesktopSettings& settings);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void SetPaused(bool paused);
    void UpdateSize();

    DesktopSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    engine::ArtLibrary art_;
    std::unique_ptr<DesktopRenderer> drawer_;
    std::shared_ptr<DesktopInput> input_ = std::make_shared<DesktopInput>();
    DesktopAudio* audio_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool closed_ = false;
    bool paused_ = false;
    bool resumed_ = false;  // the next measured frame starts fresh
};

}  // namespace desktop
