// Peak memory of the game in a window against a bare SDL window with the same renderer and mixer
// device on the same (private Xvfb) display, each in a child process of its own, from one run.
// The game is the program itself from a fresh data folder, left on its start screen with its
// music; the bare side opens the window, the renderer and the mixer device and presents cleared
// frames for as long. Usage: bench_WindowMemory [seconds] (default 60).
#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/desktop/XvfbServer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

/// The child's peak resident size in MiB (ru_maxrss), or a negative number when it failed.
double PeakOfChild(const std::function<void()>& child, double seconds, bool stop) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        child();
        _exit(0);
    }
    if (stop) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        kill(pid, SIGTERM);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    return usage.ru_maxrss / 1024.0;
}

void BareWindow(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) _exit(2);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) _exit(3);
    // The flags the game's window asks for.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) _exit(4);
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) _exit(5);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 250, 220, 230, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

void Game(const std::string& dataDir) {
    const std::string program = FLUFFINS_PROGRAM;
    execl(program.c_str(), program.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(6);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    // Both sides open the same mixer device; without one named, a silent one.
    setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
    desktoptest::XvfbServer server(kWidth, kHeight);
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.error().c_str());
        return 1;
    }
    const std::string dataDir = (std::filesystem::temp_directory_path() / "fluffins-bench-memory").string();
    std::filesystem::remove_all(dataDir);
    const double bare = PeakOfChild([&] { BareWindow(seconds); }, seconds, false);
    const double game = PeakOfChild([&] { Game(dataDir); }, seconds, true);
    std::filesystem::remove_all(dataDir);
    if (bare < 0 || game < 0) {
        std::fprintf(stderr, "a side did not run (bare %.1f, game %.1f)\n", bare, game);
        return 1;
    }
    std::printf("peak RSS over %.0f s: game %.1f MiB, bare SDL window %.1f MiB, game above bare %.1f MiB (goal <= 32)\n",
                seconds, game, bare, game - bare);
    return 0;
}
