/*
 * Runs a line-based script against the engine and keeps a log stamped with frames and seconds
 * since the session began. Run loads the first scene and hands the text to Continue, which strips
 * remarks and gives each remaining line to Command. Time passes through Step, which advances the
 * engine by a fixed sixtieth of a second and then calls the frame hooks; touch commands only fill
 * the scripted fingers for later frames. Once killed() holds, Step does nothing and the rest of
 * the script is skipped as a success.
 */
#include "tests/support/ScenarioSession.h"

#include <charconv>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"

namespace testsupport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class T>
bool Parse(const std::string& text, T& value) {
    // The whole word must be a number: "12x" and an empty text fail, and so does "+5", since
    // from_chars takes no plus sign.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A blank line gives an empty list, which Continue tests so that Command can rely on a first word.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

ScenarioSession::ScenarioSession() : input_(std::make_shared<engine::ScriptedInputProvider>()) {
    engine::Input::SetProvider(input_);
    // Log subtracts these, so its stamps start near zero however long the engine has already run.
    startFrame_ = engine::Engine::Current().time().frameCount;
    startTime_ = engine::Engine::Current().time().unscaledTime;
    AddScenarioSources(*this);
}

ScenarioSession::~ScenarioSession() {
    for (auto& cleanup : cleanups_) cleanup();
}

void ScenarioSession::Log(const std::string& category, const std::string& text) {
    const engine::TimeState& time = engine::Engine::Current().time();
    std::string frame = std::to_string(time.frameCount - startFrame_);
    char seconds[32];
    // to_chars writes no terminating null, so the text is built from the range up to end.
    auto end = std::to_chars(seconds, seconds + sizeof seconds, time.unscaledTime - startTime_, std::chars_format::fixed, 3).ptr;
    // Pads the frame to four digits: 7 becomes f0007, while 12345 stays whole.
    lines_.push_back("f" + std::string(frame.size() < 4 ? 4 - frame.size() : 0, '0') + frame + " " +
                     std::string(seconds, end) + "s " + category + ": " + text);
}

std::string ScenarioSession::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
}

void ScenarioSession::Step() {
    if (killed()) return;
    ++framesRun_;
    engine::Engine::Current().Step(kFrame);
    // The size is read again each round, so a hook added by another hook runs in the same frame.
    for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
}

bool ScenarioSession::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    // Rounds to the nearest frame, so half a second is 30 frames and not 29 through float error.
    auto frames = static_cast<long long>(maxSeconds / kFrame + 0.5);
    for (long long i = 0; i < frames && !done() && !killed(); ++i) Step();
    // A kill ends the wait as a success, so callers do not report a timeout for it.
    return done() || killed();
}

// Returns false so that a command can fail in one return statement.
bool ScenarioSession::Fail(int lineNumber, const std::string& line, const std::string& why) {
    error_ = "script line " + std::to_string(lineNumber) + " \"" + line + "\": " + why;
    Log("scenario", "FAILED " + error_);
    return false;
}

bool ScenarioSession::Run(const std::string& script) {
    Start();
    return Continue(script);
}

void ScenarioSession::Start() { engine::Engine::Current().LoadFirstScene(0); }

void ScenarioSession::Frames(long long count) {
    for (long long i = 0; i < count && !killed(); ++i) Step();
}

bool ScenarioSession::Continue(const std::string& script) {
    std::istringstream in(script);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Cuts off the remark but still counts the line, so error messages give the number as in
        // the script.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (Words(line).empty()) continue;
        if (killed()) return true;
        if (!Command(lineNumber, line)) return false;
    }
    return true;
}

bool ScenarioSession::Command(int lineNumber, const std::string& line) {
    std::vector<std::string> w = Words(line);
    const std::string& verb = w[0];
    double seconds = 0;
    long long count = 0;
    // A negative or malformed count falls through to the last line and fails as "not a command".
    if (verb == "frames" && w.size() == 2 && Parse(w[1], count) && count >= 0) {
        for (long long i = 0; i < count; ++i) Step();
        return true;
    }
    if (verb == "seconds" && w.size() == 2 && Parse(w[1], seconds) && seconds >= 0) {
        // The condition is never true, so the full time runs unless the program is killed: 2
        // seconds are 120 frames.
        StepUntil([] { return false; }, seconds);
        return true;
    }
    if (verb == "until-scene" && (w.size() == 2 || w.size() == 3)) {
        double max = 30;
        if (w.size() == 3 && !Parse(w[2], max)) return Fail(lineNumber, line, "the limit must be seconds");
        std::string name = w[1];
        if (!StepUntil([&] { return engine::SceneManager::GetActiveScene()->name() == name; }, max))
            return Fail(lineNumber, line, "the scene was not reached in time");
        return true;
    }
    if (verb == "until-idle" && w.size() <= 2) {
        double max = 30;
        if (w.size() == 2 && !Parse(w[1], max)) return Fail(lineNumber, line, "the limit must be seconds");
        auto idle = [] {
            SceneTransitionManager* t = SceneTransitionManager::Instance.get();
            // Without a transition manager there is nothing to wait for.
            return !t || (!t->IsTransitionActive() && t->State() == TransitionState::AnimateInDone);
        };
        if (!StepUntil(idle, max)) return Fail(lineNumber, line, "the transition did not end in time");
        return true;
    }
    if (verb == "change-scene" && w.size() == 2) {
        GameManager* game = GameManager::Instance.get();
        if (!game) return Fail(lineNumber, line, "there is no game manager");
        bool accepted = game->ChangeScene(w[1]);
        // A refusal is only logged; the script goes on.
        Log("scenario", "change-scene " + w[1] + (accepted ? " accepted" : " refused"));
        return true;
    }
    if (verb == "touch" && w.size() >= 3) {
        int finger = 0;
        if (!Parse(w[1], finger)) return Fail(lineNumber, line, "the finger must be a number");
        auto& track = input_->Finger(finger);
        const std::string& step = w[2];
        float x = 0, y = 0;
        int frames = 1;
        // The word count is checked before w[3] and w[4] are read.
        auto position = [&] { return w.size() >= 5 && Parse(w[3], x) && Parse(w[4], y); };
        if (step == "press" && w.size() == 5 && position()) track.Press({x, y});
        else if (step == "move" && (w.size() == 5 || w.size() == 6) && position() &&
                 (w.size() == 5 || Parse(w[5], frames)))
            track.MoveTo({x, y}, frames);
        else if (step == "hold" && (w.size() == 3 || (w.size() == 4 && Parse(w[3], frames)))) track.Hold(frames);
        else if (step == "release" && w.size() == 3) track.Release();
        else if (step == "cancel" && w.size() == 3) track.Cancel();
        else return Fail(lineNumber, line, "not a touch step (press X Y, move X Y [frames], hold [frames], release, cancel)");
        return true;
    }
    return Fail(lineNumber, line, "not a command");
}

}  // namespace testsupport
