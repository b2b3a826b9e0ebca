#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/SceneListSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "platform/DataFolder.h"
#include "platform/FramePacer.h"
#include "platform/Log.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

void PrintHelp() {
    std::puts(
        "Usage: fluffins [options]\n"
        "Runs the game headless, starting from the intro scene.\n"
        "\n"
        "  --frames N       stop after N frames\n"
        "  --seconds S      stop after S seconds of game time (60 frames a second)\n"
        "  --data-dir DIR   keep saved data in DIR instead of the user's data folder\n"
        "  --fast           run frames as fast as possible (by default they keep to the wall clock)\n"
        "  --help           show this text\n"
        "\n"
        "Without --frames or --seconds it runs 10 seconds of game time.");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    long long frames = -1;
    double seconds = -1;
    std::string dataDir;
    bool fast = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](const char* option) -> std::string_view {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fluffins: %s needs a value (see --help)\n", option);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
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
        } else if (arg == "--fast") {
            fast = true;
        } else {
            std::fprintf(stderr, "fluffins: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    if (frames < 0) frames = static_cast<long long>((seconds >= 0 ? seconds : 10.0) / kFrameSeconds + 0.5);

    if (!dataDir.empty()) platform::DataFolder::SetPath(dataDir);
    // The authored content: FLUFFINS_CONTENT_DIR when set, else the content folder of this checkout.
    if (const char* content = std::getenv("FLUFFINS_CONTENT_DIR"); !content || !*content)
        engine::Resources::SetContentRoot(FLUFFINS_SOURCE_DIR "/content");
    RegisterProgramScenes();
    engine::Engine engine;
    engine::SceneManager::sceneLoaded.Add([](engine::Scene* scene, engine::LoadSceneMode) {
        platform::Log::Info("Scene loaded: " + scene->name());
    });
    engine.LoadFirstScene(0);
    // Paced like a device, so time-outs that count game time give servers real seconds.
    platform::FramePacer pacer(kFrameSeconds, !fast);
    for (long long frame = 0; frame < frames; ++frame) {
        engine.Step(kFrameSeconds);
        pacer.WaitForNextFrame();
    }
    engine.SendApplicationQuit();
    platform::Log::Info("Stopped after " + std::to_string(frames) + " frames.");
    return 0;
}
