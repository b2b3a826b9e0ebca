/*
 * Fires random operations at three creatures and checks afterwards how often each completion ran.
 * Each operation gets an id, and its callback raises the counter stored under that id. Whenever an
 * operation is allowed to silence an earlier one, the test marks the earlier call before going on,
 * so the marks are its model of the rules. After 120 steps and a long settling time, unmarked
 * calls must have run exactly once and marked ones at most once. This is repeated for twelve
 * seeds, each with fresh creatures and counters.
 */
#include <map>
#include <random>
#include <string>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/animation/SleepController.h"
#include "creatures/dialog/DialogController.h"
#include "engine/core/Transform.h"
#include "tests/support/CreatureFixture.h"

namespace {


/// Random plays, interruptions and destroys over the creature base, the jump, sleep and dialog
/// controllers: no completion ever runs twice, and every one that the rules keep runs once.
class CompletionPropertyTest : public CreatureFixture {
protected:
    static constexpr float kStep = 0.125f;

    struct Call {
        int count = 0;
        /// Whether the rules allow it never to run (a later play on its track, a destroyed owner).
        bool mayBeDropped = false;
        // Used only in the failure message. Values from 20 and from 25 tell the two looping
        // variants apart and include the track.
        int kind = -1;
    };

    CompletionPropertyTest() { MakeCatalogue({"cat"}); }

    engine::GameObject* MakeCreature(int index) {
        engine::GameObject* object = MakeSkeletonObject("creature" + std::to_string(index), "animals/cat");
        auto* jump = object->AddComponent<JumpingController>();
        // Each list holds a single clip, so the controllers have nothing to choose between and the
        // randomness stays in the test. Left and right share their clips.
        jump->jumpStartRightRefs = jump->jumpStartLeftRefs = {{"jump/start", 1}};
        jump->jumpFlyRightRefs = jump->jumpFlyLeftRefs = {{"jump/fly", 1}};
        jump->jumpEndStrictRightRefs = jump->jumpEndStrictLeftRefs = {{"jump/endStrict", 1}};
        jump->jumpEndRightRefs = jump->jumpEndLeftRefs = {{"jump/endSlide", 1}};
        jump->bounceRefs = {{"jump/bounce", 1}};
        auto* sleep = object->AddComponent<SleepController>();
        std::vector<WeightedAssetSound> loop{{{"sleep/loop", 1}, {}}}, stop{{{"sleep/stop", 1}, {}}};
        sleep->sleepRightRefs = sleep->sleepLeftRefs = loop;
        sleep->sleepStopRightRefs = sleep->sleepStopLeftRefs = stop;
        sleep->sleepStartRightRefs = sleep->sleepStartLeftRefs = {{{"sleep/start", 1}, {}}};
        sleep->sleepTurnRightRefs = sleep->sleepTurnLeftRefs = sleep->sleepActionRightRefs = sleep->sleepActionLeftRefs =
            {{{"sleep/turn", 1}, {}}};
        auto* dialog = object->AddComponent<DialogController>();
        dialog->bodyIdleRightRefs = dialog->bodyIdleLeftRefs = {{"idle/bodyRightIdle01", 1}};
        dialog->faceTalkNeutralRefs = dialog->faceTalkPositiveRefs = dialog->faceTalkNegativeRefs = {{"face/talk", 1}};
        auto* creature = object->AddComponent<TestCreature>();
        creature->Init("cat");
        jump->Init();
        sleep->Init();
        return object;
    }

    // The callback keeps the id and looks the counter up when it runs, so it stays valid while the
    // map grows.
    std::function<void()> Track(int id) {
        return [this, id] {
            ++calls[id].count;
        };
    }
    std::map<int, Call> calls;
};

TEST_F(CompletionPropertyTest, EveryCompletionRunsAtMostOnceAndExactlyOnceUnlessTheRulesDropIt) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        calls.clear();
        std::mt19937 rng(seed);
        // Gives a number from 0 to n - 1. The seed alone decides the numbers drawn, so a failing
        // seed can be run again.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // These references turn null when a creature is destroyed; later steps that pick it only
        // let time pass.
        std::vector<engine::Ref<engine::GameObject>> creatures;
        for (int i = 0; i < 3; ++i) creatures.emplace_back(MakeCreature(i));
        // Per creature: which call ids belong to it, and the last play id per track.
        std::map<int, std::vector<int>> owned;
        // The key is a creature and a track. Track -1 stands for its dialog, which follows the
        // same rule that a new one replaces the old.
        std::map<std::pair<int, int>, int> lastPlay;
        int nextId = 0;
        for (int step = 0; step < 120; ++step) {
            const int c = pick(3);
            engine::GameObject* object = creatures[static_cast<std::size_t>(c)].get();
            if (object) {
                auto* creature = object->GetComponent<TestCreature>();
                auto* jump = object->GetComponent<JumpingController>();
                auto* sleep = object->GetComponent<SleepController>();
                auto* dialog = object->GetComponent<DialogController>();
                const int id = nextId++;
                owned[c].push_back(id);
                calls[id];
                const long long now = static_cast<long long>(clock->UtcNowUnixSeconds());
                const int kind = pick(11);
                calls[id].kind = kind;
                switch (kind) {
                    case 0:
                    case 1: {
                        const int track = pick(3);
                        // The unknown name is deliberate: its completion is owed like that of a
                        // real clip.
                        const char* names[] = {"idle/bodyFrontIdle01", "zero", "no/such"};
                        // Marking a call that has already run does no harm, since the mark only
                        // lifts the demand that it runs, never the limit of one.
                        if (auto old = lastPlay.find({c, track}); old != lastPlay.end()) calls[old->second].mayBeDropped = true;
                        lastPlay[{c, track}] = id;
                        creature->PlayAnimation(names[pick(3)], pick(2) == 0, static_cast<AnimationTrack>(track), Track(id));
                        break;
                    }
                    case 2: {
                        const int track = pick(3);
                        if (auto old = lastPlay.find({c, track}); old != lastPlay.end()) calls[old->second].mayBeDropped = true;
                        lastPlay[{c, track}] = id;
                        if (pick(2)) {
                            calls[id].kind = 20 + track;
                            // Loop counts run from 0 to 3 and durations below are 0 or 1 second,
                            // so the zero cases come up often.
                            creature->PlayLoopAnimation("jump/bounce", pick(4), static_cast<AnimationTrack>(track), Track(id));
                        } else {
                            calls[id].kind = 25 + track;
                            creature->PlayAnimationFor("jump/fly", pick(2), static_cast<AnimationTrack>(track), Track(id));
                        }
                        break;
                    }
                    case 3: {
                        const engine::Vec3 end{static_cast<float>(pick(7)) - 3, 0, 0};
                        auto done = Track(id);
                        // Nothing is marked for jumps and sleeps. One that is cut short by a later
                        // operation still has to report, and only destroying the creature excuses
                        // it.
                        jump->JumpToDynamic(end, 10, static_cast<JumpLandingType>(pick(4)), false,
                                            [done](bool) { done(); }, nullptr, pick(2) == 0);
                        break;
                    }
                    case 4:
                        jump->End(pick(2) == 0, Track(id));
                        break;
                    case 5: {
                        auto done = Track(id);
                        jump->Bounce(pick(3), 1, 1, [done](bool) { done(); }, 0.1f, nullptr, nullptr);
                        break;
                    }
                    case 6: {
                        auto done = Track(id);
                        // The sleep may start now or a second ago and end between now and three
                        // seconds ahead, so it can have no length at all and must still complete.
                        sleep->StartSleepFor({now - pick(2), now + pick(4)}, static_cast<Direction>(pick(3)),
                                             [done](bool, float) { done(); });
                        break;
                    }
                    case 7:
                        sleep->End(pick(2) == 0, Track(id));
                        break;
                    case 8: {
                        // A new talk or listen drops the running one's callback, by rule.
                        for (int previous : owned[c])
                            if (calls[previous].count == 0 && previous != id && lastPlay.count({c, -1}) &&
                                lastPlay[{c, -1}] == previous)
                                calls[previous].mayBeDropped = true;
                        lastPlay[{c, -1}] = id;
                        DialogItem item("line", static_cast<Emotion>(pick(4)), EmoticonItem("none"),
                                        static_cast<DialogState>(pick(2)));
                        dialog->ParticipateInDialog(item, Direction::Right, 0.5f * static_cast<float>(pick(3)), Track(id));
                        break;
                    }
                    case 9:
                        // Ending the dialog may silence the running line, but the callback given
                        // to End is itself still owed.
                        if (lastPlay.count({c, -1})) calls[lastPlay[{c, -1}]].mayBeDropped = true;
                        dialog->End(pick(2) == 0, Track(id));
                        break;
                    // Only kind 10 gets here, and one in four of those destroys the creature,
                    // about one step in 44.
                    default:
                        if (pick(4) == 0) {
                            // The current id is in this list as well. It has to be, because a
                            // destroy passes no callback and its counter stays at 0.
                            for (int owner : owned[c]) calls[owner].mayBeDropped = true;
                            engine::Destroy(object);
                            creatures[static_cast<std::size_t>(c)].reset();
                        } else {
                            creature->ShowBubble(EmoticonItem("none"), 0.25f * static_cast<float>(pick(3)), Track(id));
                        }
                        break;
                }
            }
            // Zero to three frames. With zero, the next operation hits the creature before the
            // last one has had a frame.
            StepFrames(pick(4), kStep);
        }
        // Graceful jump ends wait for a landing; give every creature one last jump to land.
        for (auto& ref : creatures)
            if (engine::GameObject* object = ref.get())
                object->GetComponent<JumpingController>()->JumpToInstant({0, 0, 0}, 0.25f, 1, JumpLandingType::None,
                                                                         false, nullptr, nullptr);
        // Far longer than the longest sleep or loop started above, so a completion still missing
        // afterwards is lost and not late.
        StepSeconds(30, kStep);
        for (const auto& [id, call] : calls) {
            EXPECT_LE(call.count, 1) << "seed " << seed << " call " << id;
            if (!call.mayBeDropped) {
                EXPECT_EQ(call.count, 1) << "seed " << seed << " call " << id << " kind " << call.kind;
            }
        }
        // Ids start at 0 again with the next seed, so a callback left over from these creatures
        // would be counted against a new call.
        for (auto& ref : creatures)
            if (engine::GameObject* object = ref.get()) engine::Destroy(object);
        StepFrames(1);
    }
}

}  // namespace
