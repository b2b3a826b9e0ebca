/*
 * Checks when AnimationState entries start, fade, complete and are disposed, and in what order
 * listeners hear of it. A test sets or queues entries on a numbered track, moves time with Update
 * and compares the Journal's texts and, where timing matters, its frame numbers. Setting an
 * animation changes the current entry at once, but its notifications go out during Update. Poses
 * are checked through Apply, which writes the blended tracks into a Skeleton. Many expected
 * numbers rest on walk looping in 1 s and nod lasting 0.5 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/skeleton/SkeletonFixture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Every state-wide notification as text, with the number of the Update that raised it.
struct Journal {
    // The handlers keep this Journal's address, so it must stay in place and outlive the last
    // Update of the state it listens to.
    explicit Journal(AnimationState& state) {
        auto note = [this](const char* kind) {
            return [this, kind](TrackEntry& e) { Note(std::string(kind) + " " + e.animationName()); };
        };
        state.start.Add(note("start"));
        state.interrupt.Add(note("interrupt"));
        state.end.Add(note("end"));
        state.dispose.Add(note("dispose"));
        state.complete.Add(note("complete"));
        state.event.Add([this](TrackEntry&, const SkeletonEvent& e) {
            // An event without a string shows its integer instead, so the result reads "event
            // sound purr" or "event step 1".
            Note("event " + e.name + " " + (e.stringValue.empty() ? std::to_string(e.intValue) : e.stringValue));
        });
    }
    // texts[i] and frames[i] describe the same notice, so both lists have to grow and be cleared
    // together.
    void Note(std::string text) {
        texts.push_back(std::move(text));
        frames.push_back(frame);
    }
    void Clear() { texts.clear(), frames.clear(); }
    // Set by the test before Update; where a test leaves it alone, its notices carry 0.
    int frame = 0;
    std::vector<std::string> texts;
    std::vector<int> frames;
};

std::vector<float> Repeat(float step, int count) { return std::vector<float>(static_cast<size_t>(count), step); }

// The fixture's lean holds this at 1 and leanBack at -1, so the value shows the blend weights
// directly.
float BodyX(const Skeleton& skeleton) { return skeleton.FindBone("body")->x; }

}  // namespace

TEST(AnimationState, LoopRaisesItsEventsAndOneCompletePerLoopForAnySplitOfTime) {
    struct Split {
        const char* name;
        std::vector<float> steps;
    };
    // Each split adds up to 3.5 s, for example 35 × 0.1 or 5 × 0.7. The single step crosses three
    // loop ends in one Update, and the quarter-second frames land right on the keys.
    const std::vector<Split> splits = {
        {"tenths", Repeat(0.1f, 35)},       {"0.7 s frames", Repeat(0.7f, 5)},
        {"one step of 3.5 s", {3.5f}},      {"60 fps", Repeat(1 / 60.0f, 210)},
        {"frames on the keys", Repeat(0.25f, 14)}, {"uneven", {0.25f, 0.05f, 1.2f, 0.3f, 0.9f, 0.8f}},
    };
    struct Expected {
        std::string text;
        double time;
    };
    std::vector<Expected> expected;
    for (int loop = 0; loop < 4; ++loop) {
        // Of the fourth loop just 3.25 and 3.5 fit, so the list holds 3 × 4 + 2 = 14 notices; a
        // key at exactly 3.5 counts as reached.
        for (Expected e : {Expected{"event step 1", 0.25}, Expected{"event sound purr", 0.5},
                           Expected{"event step 2", 0.75}, Expected{"complete walk", 1.0}})
            if (loop + e.time <= 3.5) expected.push_back({e.text, loop + e.time});
    }

    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        AnimationState state(skeletonfixture::Data());
        Journal journal(state);
        std::vector<float> keyTimes;
        auto walk = state.SetAnimation(0, "walk", true);
        walk->event.Add([&](TrackEntry&, const SkeletonEvent& e) { keyTimes.push_back(e.time); });
        // The index is the frame number, so entry 0 is the time before the first Update.
        std::vector<double> elapsedAfter{0};
        for (float step : split.steps) {
            journal.frame++;
            state.Update(step);
            elapsedAfter.push_back(elapsedAfter.back() + step);
        }

        // The extra notice is the start. ASSERT stops here on a mismatch because the loop below
        // indexes both journal lists by the expected count.
        ASSERT_EQ(journal.texts.size(), expected.size() + 1) << ::testing::PrintToString(journal.texts);
        EXPECT_EQ(journal.texts[0], "start walk");
        for (size_t i = 0; i < expected.size(); ++i) {
            // Raised in the frame whose step carried time past the key, never earlier or later.
            int frame = 1;
            while (elapsedAfter[static_cast<size_t>(frame)] + 1e-4 < expected[i].time) ++frame;
            // With 0.7 s frames the loop end at 1.0 belongs to frame 2, since 0.7 < 1.0 <= 1.4.
            // The 1e-4 absorbs rounding in the summed steps, so a key at 3.5 is still found in the
            // last frame and the search stays inside elapsedAfter.
            EXPECT_EQ(journal.texts[i + 1], expected[i].text) << "notice " << i;
            EXPECT_EQ(journal.frames[i + 1], frame) << expected[i].text << " at " << expected[i].time;
        }
        EXPECT_EQ(walk->completedLoops(), 3);
        // Key times are counted within the loop: the fourth event (i = 3) gives 0.25 again, not
        // 1.25.
        for (size_t i = 0; i < keyTimes.size(); ++i) EXPECT_FLOAT_EQ(keyTimes[i], 0.25f * static_cast<float>(i % 3 + 1));
    }
}

TEST(AnimationState, NonLoopingEntryCompletesOnceAndItsHandlerCanQueueTheIdleLoop) {
    AnimationState state(skeletonfixture::Data());
    Journal journal(state);
    auto intro = state.SetAnimation(0, "intro", false);
    // The journal was attached first, so it notes the completion before this handler switches.
    // Without the name check, introLoop's own completions would restart it, as the signal is
    // state-wide.
    state.complete.Add([&](TrackEntry& e) {
        if (e.animationName() == "intro") state.SetAnimation(0, "introLoop", true);
    });
    for (journal.frame = 1; journal.frame <= 8; ++journal.frame) state.Update(0.5f);

    EXPECT_EQ(journal.texts, (std::vector<std::string>{"start intro", "event sound purr", "event loader 0",
                                                       "complete intro", "interrupt intro", "start introLoop",
                                                       "end intro", "dispose intro", "complete introLoop",
                                                       "complete introLoop"}));
    // The switch happens inside Update 4, so interrupt and start still go out in that frame, while
    // intro ends in frame 5. introLoop starts at 0 in frame 4 and lasts 1 s, two frames, so it
    // completes in 6 and 8.
    EXPECT_EQ(journal.frames, (std::vector<int>{1, 1, 3, 4, 4, 4, 5, 5, 6, 8}));
    EXPECT_EQ(intro->completedLoops(), 1);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "introLoop");
}

TEST(AnimationState, SetAnimationInterruptsThenEndsTheCurrentEntryAndDropsTheQueue) {
    AnimationState state(skeletonfixture::Data());
    Journal journal(state);
    auto walk = state.SetAnimation(0, "walk", true);
    state.Update(0.1f);
    auto blink = state.AddAnimation(0, "blink", false, 0);
    auto nod = state.AddAnimation(0, "nod", false, 0);
    bool queuedStarted = false;
    blink->start.Add([&](TrackEntry&) { queuedStarted = true; });
    journal.Clear();

    auto intro = state.SetAnimation(0, "intro", false);
    // The track changes within the call: intro is current, fades from walk, and the link from walk
    // to the queue is cut.
    EXPECT_EQ(state.GetCurrent(0), intro);
    EXPECT_EQ(intro->mixingFrom(), walk);
    EXPECT_EQ(walk->next(), nullptr);
    EXPECT_TRUE(journal.texts.empty()) << "notifications wait for the next Update";
    state.Update(0.1f);
    // Queued entries that did not start get a dispose and nothing else. No mix is set, so walk
    // ends in the same Update that starts intro.
    EXPECT_EQ(journal.texts, (std::vector<std::string>{"dispose blink", "dispose nod", "interrupt walk", "start intro",
                                                       "end walk", "dispose walk", "event sound purr"}));
    EXPECT_FALSE(queuedStarted);
    EXPECT_TRUE(walk->isDisposed());
    EXPECT_EQ(intro->mixingFrom(), nullptr);

    // Set twice before an update: the first entry never shows or completes, the second fades
    // from what was really showing.
    journal.Clear();
    auto dropped = state.SetAnimation(0, "walk", true);
    auto kept = state.SetAnimation(0, "nod", false);
    EXPECT_EQ(kept->mixingFrom(), intro);
    state.Update(0.6f);
    // The dropped walk still gets start, interrupt, end and dispose, so a listener that pairs
    // start with end stays balanced. The 0.6 s step runs past nod's 0.5 s, hence its completion
    // here.
    EXPECT_EQ(journal.texts, (std::vector<std::string>{"interrupt intro", "start walk", "interrupt walk", "end walk",
                                                       "dispose walk", "start nod", "end intro", "dispose intro",
                                                       "complete nod"}));
    EXPECT_EQ(dropped->completedLoops(), 0);
    EXPECT_TRUE(dropped->isDisposed());
}

TEST(AnimationState, QueuedAnimationStartsAtItsDelay) {
    struct Case {
        const char* name;
        const char* first;  // nullptr: the track is empty
        float playedBefore;
        float defaultMix;
        float delay;
        bool delayAfterTrackTime;  // delay = the first entry's track time + `delay`
        float startsAfter;
    };
    // startsAfter counts from the moment of queueing. A positive delay is a point on the previous
    // entry's track time: walk at 0.3 with delay 0.8 gives 0.5. Zero or less counts from that
    // entry's end or next loop end: walk at 1.3 waits until 2.0, so 0.7, and walk at 0.2 with
    // -0.25 waits until 0.75, so 0.55.
    const std::vector<Case> cases = {
        {"delay counts on the previous entry's track time", "walk", 0.3f, 0, 0.5f, true, 0.5f},
        {"delay 0 after a one-shot: at its end", "nod", 0.2f, 0, 0, false, 0.3f},
        {"delay 0 after a loop: at its next loop end", "walk", 1.3f, 0, 0, false, 0.7f},
        {"delay 0 with a mix: the end minus the mix", "nod", 0, 0.2f, 0, false, 0.3f},
        {"negative delay: that much before the loop end", "walk", 0.2f, 0, -0.25f, false, 0.55f},
        {"empty track: it waits the delay itself", nullptr, 0, 0, 0.4f, false, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState state(skeletonfixture::Data());
        state.defaultMix = c.defaultMix;
        std::shared_ptr<TrackEntry> first;
        if (c.first) {
            first = state.SetAnimation(0, c.first, std::string(c.first) == "walk");
            state.Update(c.playedBefore);
        }
        // first is null for the empty track, whose case leaves delayAfterTrackTime false, so it is
        // not dereferenced there.
        float delay = c.delayAfterTrackTime ? static_cast<float>(first->trackTime()) + c.delay : c.delay;
        auto queued = state.AddAnimation(0, "blink", false, delay);
        if (!first) {
            EXPECT_EQ(state.GetCurrent(0), queued) << "current at once, playing after its delay";
        }
        double elapsed = 0, startedAt = -1, trackTimeAtStart = -1;
        queued->start.Add([&](TrackEntry& e) {
            startedAt = elapsed;
            trackTimeAtStart = e.trackTime();
        });
        const float step = 0.04f;
        // The 3 s limit ends the loop if the entry fails to start; startedAt is then still -1 and
        // the checks below fail.
        while (startedAt < 0 && elapsed < 3) {
            // Advanced before Update because the start handler reads it from inside that call.
            elapsed += step;
            state.Update(step);
        }
        EXPECT_GE(startedAt, c.startsAfter - 1e-4);
        EXPECT_LT(startedAt, c.startsAfter + step);
        // The overshoot carries into the new entry: a start due at 0.5 comes in the step reaching
        // 0.52, with the track time already at 0.02.
        EXPECT_NEAR(trackTimeAtStart, startedAt - c.startsAfter, 1e-4) << "starts exactly at its delay";
        EXPECT_EQ(state.GetCurrent(0), queued);
        if (first) {
            EXPECT_EQ(queued->mixingFrom(), c.defaultMix > 0 ? first : nullptr) << "the one before fades over the mix";
        }
    }
}

TEST(AnimationState, EmptyAnimationFadesTheTrackOutThenEmptiesIt) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TrackEntry>(AnimationState&, TrackEntry& current)> fade;
        float fadeStartsAfter;
    };
    const std::vector<Case> cases = {
        {"set with a mix", [](AnimationState& s, TrackEntry&) { return s.SetEmptyAnimation(0, 0.5f); }, 0},
        {"queued 0.5 s from now",
         [](AnimationState& s, TrackEntry& current) {
             // lean's track time stands at 0.1, so the delay passed is 0.6, which is 0.5 s from
             // now.
             return s.AddEmptyAnimation(0, 0.5f, static_cast<float>(current.trackTime()) + 0.5f);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skeleton skeleton(skeletonfixture::Data());
        AnimationState state(skeletonfixture::Data());
        auto lean = state.SetAnimation(0, "lean", true);
        state.Update(0.1f);
        Journal journal(state);
        auto empty = c.fade(state, *lean);
        auto advance = [&](float seconds) {
            // Adding 0.5 before the cast rounds to the nearest count, so 0.45 s gives 9 steps even
            // if the float quotient falls just short of 9.
            for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) state.Update(0.05f);
            state.Apply(skeleton);
        };
        if (c.fadeStartsAfter > 0) {
            advance(c.fadeStartsAfter - 0.05f);
            EXPECT_FLOAT_EQ(BodyX(skeleton), 1) << "not fading before its delay";
            advance(0.05f);
        }
        advance(0.25f);
        EXPECT_EQ(state.GetCurrent(0), empty);
        EXPECT_NEAR(empty->mixTime(), 0.25f, 1e-4);
        // Half of the 0.5 s mix has passed, so lean's weight is 1 - 0.25 / 0.5 = 0.5 and the body
        // keeps half of its x of 1.
        EXPECT_NEAR(lean->effectiveAlpha(), 0.5f, 1e-4);
        EXPECT_NEAR(BodyX(skeleton), 0.5f, 1e-4);
        advance(0.25f);
        EXPECT_EQ(state.GetCurrent(0), nullptr);
        EXPECT_FLOAT_EQ(BodyX(skeleton), 0) << "back to the setup pose";
        // The empty animation lasts no time: it completes as it starts, then ends when the fade is over.
        EXPECT_EQ(journal.texts, (std::vector<std::string>{"interrupt lean", "start <empty>", "complete <empty>",
                                                           "end lean", "dispose lean", "end <empty>", "dispose <empty>"}));
    }
}

TEST(AnimationState, ReplacedEntryFadesOverTheMixAndHigherTracksBlendByAlpha) {
    Skeleton skeleton(skeletonfixture::Data());
    AnimationState state(skeletonfixture::Data());
    auto lean = state.SetAnimation(0, "lean", true);
    state.Update(0.1f);
    auto back = state.SetAnimation(0, "leanBack", true);
    // Set after SetAnimation but before the next Update, so the fade uses it from its first step.
    back->mixDuration = 0.4f;

    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_NEAR(lean->effectiveAlpha(), 0.75f, 1e-5);
    EXPECT_NEAR(back->effectiveAlpha(), 0.25f, 1e-5);
    // 0.1 s of a 0.4 s mix gives 0.75 × 1 + 0.25 × -1 = 0.5.
    EXPECT_NEAR(BodyX(skeleton), 0.5f, 1e-5);

    state.Update(0.3f);
    state.Apply(skeleton);
    EXPECT_TRUE(lean->isDisposed());
    EXPECT_FLOAT_EQ(back->effectiveAlpha(), 1);
    EXPECT_FLOAT_EQ(BodyX(skeleton), -1);

    auto upper = state.SetAnimation(1, "lean", true);
    upper->alpha = 0.25f;
    state.Update(0.1f);
    state.Apply(skeleton);
    // Track 1 blends onto track 0's result by its alpha: -1 + 0.25 × (1 - -1) = -0.5.
    EXPECT_NEAR(BodyX(skeleton), -0.5f, 1e-5);
}

TEST(AnimationState, BadCallsAreLoggedAndLeaveTheTracksAlone) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TrackEntry>(AnimationState&)> call;
        const char* error;
    };
    // Both ends of the track range are covered, and an empty name counts as unknown rather than as
    // the empty animation.
    const std::vector<Case> cases = {
        {"track above 11", [](AnimationState& s) { return s.SetAnimation(12, "walk", true); },
         "AnimationState.SetAnimation: track 12 is outside 0..11 (skeleton fixture)"},
        {"negative track", [](AnimationState& s) { return s.AddEmptyAnimation(-1, 0, 0); },
         "AnimationState.AddEmptyAnimation: track -1 is outside 0..11 (skeleton fixture)"},
        {"unknown animation", [](AnimationState& s) { return s.SetAnimation(0, "run", true); },
         "AnimationState.SetAnimation: skeleton fixture has no animation \"run\"; track 0 is unchanged"},
        {"unknown queued animation", [](AnimationState& s) { return s.AddAnimation(0, "", false, 0); },
         "AnimationState.AddAnimation: skeleton fixture has no animation \"\"; track 0 is unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState state(skeletonfixture::Data());
        auto walk = state.SetAnimation(0, "walk", true);
        testsupport::LogCapture log;
        EXPECT_EQ(c.call(state), nullptr);
        EXPECT_TRUE(log.Has(c.error)) << log.Dump();
        EXPECT_EQ(state.GetCurrent(0), walk);
        EXPECT_EQ(walk->next(), nullptr);
    }
}
