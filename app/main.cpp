/*
 * Starts the game from the command line and drives it until its frame count is reached or its
 * window is closed. Options are parsed first, then turned into a window or headless run and a
 * frame count. Data folder, launch link, content root, services and scenes are set up before the
 * engine loads its first scene. Without a window the loop here steps the engine itself; with one,
 * the desktop runner does. Both ways end in the same quit step.
 */
#include <charconv>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ads/AdServices.h"
#include "ads/KitAds.h"
#include "app/SceneListSetup.h"
#include "desktop/DesktopRunner.h"
#include "desktop/ProgramQuit.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "foundation/save/SavedData.h"
#include "kit/utils/ZipSnapshotArchives.h"
#include "platform/DataFolder.h"
#include "platform/FramePacer.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

void PrintHelp() {
    std::puts(
        "Usage: fluffins [options]\n"
        "Runs the game from the intro scene: in a window when a display is there (DISPLAY or\n"
        "WAYLAND_DISPLAY set), headless otherwise.\n"
        "\n"
        "  --frames N          stop after N frames\n"
        "  --seconds S         stop after S seconds of game time (60 frames a second)\n"
        "  --data-dir DIR      keep saved data in DIR instead of the user's data folder\n"
        "  --window WxH        window size in pixels (default 1280x720)\n"
        "  --headless          no window, sound or input, even where a display is there\n"
        "  --screenshot FILE   write the last frame as a PNG (drawn offscreen when headless)\n"
        "  --test-ads          serve every interstitial and rewarded video from the on-screen test ads\n"
        "  --link URL          start as if opened by the deep link URL\n"
        "  --fast              headless, run frames as fast as possible (by default they keep to\n"
        "                      the wall clock, as on a device)\n"
        "  --help              show this text\n"
        "\n"
        "Headless, without --frames or --seconds it runs 10 seconds of game time; in a window it\n"
        "runs until the window is closed.");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // Succeeds when the whole text is one number: 12 passes, while 12x stops at the x and fails,
    // as does an empty text. from_chars also refuses leading spaces and a plus sign.
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 fails because 720x2 is
    // not a number. Each side must lie between 1 and 16384.
    auto x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// Negative frames or seconds and empty strings mean that the option was not given; the parser
// refuses negative numbers, so they cannot come from the user.
struct Options {
    long long frames = -1;
    double seconds = -1;
    std::string dataDir;
    std::string launchLink;
    bool headless = false;
    bool fast = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;
};

// 0 to run, else the exit code (help shown, or a bad option).
int ParseOptions(int argc, char** argv, Options& options) {
    long long& frames = options.frames;
    double& seconds = options.seconds;
    std::string& dataDir = options.dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves i on to the option's value, so the loop does not read it as an option of its own.
        // The view points into argv, which lasts as long as the program. A missing value ends the
        // program with code 2.
        auto value = [&](const char* option) -> std::string_view {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fluffins: %s needs a value (see --help)\n", option);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            // Negative because 0 means run; main turns it into exit code 0.
            return -1;
        } else if (arg == "--frames") {
            if (!ParseNumber(value("--frames"), frames) || frames < 0) {
                std::fprintf(stderr, "fluffins: --frames takes a whole number of frames\n");
                return 2;
            }
        } else if (arg == "--seconds") {
            if (!ParseNumber(value("--seconds"), seconds) || seconds < 0) {
                std::fprintf(stderr, "fluffins: --seconds takes a number of seconds\n");
                return 2;
            }
        } else if (arg == "--data-dir") {
            dataDir = value("--data-dir");
        } else if (arg == "--test-ads") {
            // Stored at once in the ad services rather than in Options, before main registers the
            // kit's ads.
            Plumora::AdServices::test_ads_requested = true;
        } else if (arg == "--link") {
            options.launchLink = value("--link");
        } else if (arg == "--window") {
            if (!ParseSize(value("--window"), options.width, options.height)) {
                std::fprintf(stderr, "fluffins: --window takes a size like 1280x720\n");
                return 2;
            }
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot") {
            options.screenshot = value("--screenshot");
        } else if (arg == "--fast") {
            options.fast = true;
        } else {
            std::fprintf(stderr, "fluffins: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    return 0;
}

// A window needs a display; without one the run is headless, said once.
bool WantWindow(const Options& options) {
    if (options.headless) return false;
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        return value && *value;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
    platform::Log::Info("No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = ParseOptions(argc, argv, options); code != 0) return code < 0 ? 0 : code;
    long long frames = options.frames;
    const double seconds = options.seconds;
    const std::string& dataDir = options.dataDir;
    const bool windowed = WantWindow(options);
    // --frames wins over --seconds. Half a frame is added to round to the nearest: the float step
    // is slightly above 1/60, so 10 seconds come to just under 600 frames and a plain cast would
    // give 599.
    if (frames < 0 && !windowed) frames = static_cast<long long>((seconds >= 0 ? seconds : 10.0) / kFrameSeconds + 0.5);

    if (!dataDir.empty()) platform::DataFolder::SetPath(dataDir);
    if (!options.launchLink.empty()) {
        // Only the link changes; the other settings are read and written back as they were.
        platform::SystemInfoSettings system = platform::SystemInfo::Settings();
        system.launchUrl = options.launchLink;
        platform::SystemInfo::SetSettings(system);
    }
    // The authored content: FLUFFINS_CONTENT_DIR when set, else the content folder of this checkout.
    if (const char* content = std::getenv("FLUFFINS_CONTENT_DIR"); !content || !*content)
        engine::Resources::SetContentRoot(FLUFFINS_SOURCE_DIR "/content");
    // In a window, a count still negative after this means no limit.
    if (frames < 0 && windowed && seconds >= 0) frames = static_cast<long long>(seconds / kFrameSeconds + 0.5);
    Plumora::KitAds::Register();
    Plumora::Utils::ZipSnapshotArchives::Register();
    RegisterProgramScenes();
    engine::Engine engine;
    // Added before the first scene is loaded, so that one is logged too.
    engine::SceneManager::sceneLoaded.Add([](engine::Scene* scene, engine::LoadSceneMode) {
        platform::Log::Info("Scene loaded: " + scene->name());
    });

    desktop::DesktopSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    std::unique_ptr<desktop::DesktopRunner> window = windowed ? desktop::DesktopRunner::Open(settings) : nullptr;
    // A display was announced but no window opened: the run goes on headless and needs a count, as
    // the loop below runs no frame while frames is -1.
    if (windowed && !window && frames < 0) frames = static_cast<long long>(10.0 / kFrameSeconds + 0.5);
    long long run = 0;
    if (window) {
        window->Attach(true);
        engine.LoadFirstScene(0);
        run = window->Run(frames, [&] {
            if (!options.screenshot.empty()) window->SaveScreenshot(options.screenshot);
        });
        // A window closed early still gets its picture of the last frame shown.
        if (run != frames && !options.screenshot.empty()) {
            // Also reached by a run without a limit, whose frames of -1 matches no run count.
            window->Draw();
            window->SaveScreenshot(options.screenshot);
        }
    } else {
        // Headless screenshots are drawn offscreen at the same size as the window would be.
        settings.offscreen = true;
        auto offscreen = options.screenshot.empty() ? nullptr : desktop::DesktopRunner::Open(settings);
        if (offscreen) offscreen->Attach(false);
        engine.LoadFirstScene(0);
        // Paced like a device, so time-outs that count game time give servers real seconds.
        platform::FramePacer pacer(kFrameSeconds, !options.fast);
        for (; run < frames; ++run) {
            engine.Step(kFrameSeconds);
            pacer.WaitForNextFrame();
        }
        // offscreen is null when no picture was asked for or the runner could not open; the frames
        // have run either way.
        if (offscreen) {
            offscreen->Draw();
            offscreen->SaveScreenshot(options.screenshot);
        }
    }
    // Hands over a bounded wait for saves still being written, so that quitting can let them
    // finish.
    desktop::ProgramQuit([](std::chrono::milliseconds limit) { return SavedData::WaitForPendingSaves(limit); });
    platform::Log::Info("Stopped after " + std::to_string(run) + " frames.");
    return 0;
}
