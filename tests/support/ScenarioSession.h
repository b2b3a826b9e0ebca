#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ScriptedInputProvider;
}

namespace testsupport {

/// One scripted run of the real program, headless, and the event log it writes. The log has one
/// line per event: "f<frame> <seconds>s <category>: <text>", frame 0 being the start-up before the
/// first frame. What is logged comes from the sources (ScenarioSources.cpp), each of which hooks
/// into one part of the game when the session starts; add a source there to log more.
///
/// Script (one command per line; blank lines and "#" comments are skipped):
///   frames N                    run N frames of 1/60 s
///   seconds S                   run S seconds of frames
///   until-scene NAME [MAX]      run until NAME is the active scene (fails after MAX seconds, 30 default)
///   until-idle [MAX]            run until no scene transition runs and the last uncover is done
///   change-scene NAME           GameManager.ChangeScene(NAME), logging its answer
///   touch F press X Y           finger F touches down at pixel (X, Y) on the next frame
///   touch F move X Y [FRAMES]   moves there over FRAMES frames (1 default)
///   touch F hold [FRAMES]       stays still
///   touch F release | cancel    lifts, or is taken away by the system
/// Touch steps queue on each finger's track and play from the next frame on, one step a frame.
class ScenarioSession {
public:
    /// Called after every frame.
    using FrameHook = std::function<void()>;

    /// A session over the current engine; the program's scene list must be registered.
    ScenarioSession();
    ~ScenarioSession();
    ScenarioSession(const ScenarioSession&) = delete;
    ScenarioSession& operator=(const ScenarioSession&) = delete;

    /// Starts the program (its first scene) and runs the script; false (with the reason in the
    /// log and in `error`) when a command is malformed or a wait runs out.
    bool Run(const std::string& script);
    /// Starts the program without a script; `Continue` and `Frames` then drive it step by step.
    void Start();
    /// Runs more of a script in the running program (no new start).
    bool Continue(const std::string& script);
    /// Runs `count` frames of 1/60 s (none once killed).
    void Frames(long long count);
    /// The fingers the session scripts; steps queued here play from the next frame on.
    engine::ScriptedInputProvider& input() { return *input_; }
    long long framesRun() const { return framesRun_; }
    /// Ends the run after `frames` frames, wherever the script is, as if the process were killed
    /// there (Run then returns true).
    void KillAfterFrames(long long frames) { killAfter_ = frames; }
    bool killed() const { return framesRun_ >= killAfter_; }
    /// The log so far, one line per event, each ending in a line feed.
    std::string Text() const;
    const std::vector<std::string>& lines() const { return lines_; }
    /// Why Run failed; empty when it did not.
    const std::string& error() const { return error_; }

    /// For sources: adds a line to the log.
    void Log(const std::string& category, const std::string& text);
    /// For sources: `hook` runs after every frame (to notice objects that appear or change).
    void EveryFrame(FrameHook hook) { frameHooks_.push_back(std::move(hook)); }
    /// For sources: `cleanup` runs when the session ends (to disconnect from static events).
    void OnEnd(std::function<void()> cleanup) { cleanups_.push_back(std::move(cleanup)); }

private:
    bool Fail(int lineNumber, const std::string& line, const std::string& why);
    bool Command(int lineNumber, const std::string& line);
    void Step();
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);

    std::vector<std::string> lines_;
    std::vector<FrameHook> frameHooks_;
    std::vector<std::function<void()>> cleanups_;
    std::shared_ptr<engine::ScriptedInputProvider> input_;
    long long startFrame_ = 0;
    long long framesRun_ = 0;
    long long killAfter_ = std::numeric_limits<long long>::max();
    double startTime_ = 0;
    std::string error_;
};

/// Connects the sources of log lines to a new session (defined in ScenarioSources.cpp).
void AddScenarioSources(ScenarioSession& session);

}  // namespace testsupport
