/*
 * Carries out a story's effects on objects and skeletons, the lasting ones as routines that
 * advance once a frame. A public animation call checks its object or controller, builds a routine
 * from the helpers in the unnamed namespace and passes it to RunStoryRoutine, which starts it on
 * the services object itself and keeps the handle. Spawned objects, story sounds and skin
 * controllers are kept in members beside those handles. CleanUpStoryObjects empties them all, so
 * it has to run when a story ends.
 */
#include "story/units/base/StoryTimeServices.h"

#include <algorithm>

#include "creatures/animation/ISpineAnimationsController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "foundation/sound/SoundObject.h"
#include "items/store/CraftedItemBase.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/Log.h"
#include "story/units/picture/RendererColorOpacity.h"

using engine::Vec3;

namespace {

using Callback = StoryTimeServices::Callback;
using Progress = StoryTimeServices::Progress;

// Calling an empty std::function throws, so Report and Done test first and callers may leave
// either callback out.
void Report(const Progress& progress, float value) {
    if (progress) progress(value);
}
void Done(const Callback& done) {
    if (done) done();
}

/// What a curve routine animates on a transform.
enum class Channel { Position, Rotation, Scale };

// Position and rotation are written in world space but scale is local, so a scaled parent still
// affects the size seen.
void Put(engine::Transform* transform, Channel channel, Vec3 value) {
    switch (channel) {
        case Channel::Position:
            transform->SetPosition(value);
            break;
        case Channel::Rotation:
            transform->SetEulerAngles(value);
            break;
        case Channel::Scale:
            transform->SetLocalScale(value);
            break;
    }
}

// The curve's value is clamped, so a curve that overshoots cannot pass the target: from 2 to 6, a
// value of 0.25 gives 3 and a value of 1.2 gives 6. Euler angles are blended as plain numbers, so
// going from 350 to 10 turns back through 180 instead of taking the short way.
Vec3 Blend(Vec3 start, Vec3 target, const engine::AnimationCurve& curve, float share) {
    return start + (target - start) * engine::Mathf::Clamp01(curve.Evaluate(share));
}

// Takes its arguments by value because it runs on after the call that made it has returned. The
// transform reference is tested after each wait, as the object may be destroyed in between.
engine::Routine CurveRoutine(engine::Ref<engine::Transform> transform, Channel channel, Vec3 start, Vec3 target,
                             engine::AnimationCurve curve, float time, Callback done, Progress progress) {
    // A time of 0 or less skips the loop, which divides by the time, and never puts the start
    // value.
    if (time <= 0) {
        co_await engine::NextFrame{};
    } else {
        Put(transform.get(), channel, start);
        float elapsed = 0;
        while (true) {
            if (!transform) co_return;
            elapsed += engine::Time::deltaTime();
            // The share is not clamped: with a time of 1 and frames of 0.4 the reports are 0.4,
            // 0.8 and 1.2, then the closing 1.
            Report(progress, elapsed / time);
            // The progress callback may have destroyed the object, so the reference is tested
            // again before the write.
            if (!transform) co_return;
            Put(transform.get(), channel, Blend(start, target, curve, elapsed / time));
            if (elapsed >= time) break;
            co_await engine::NextFrame{};
        }
    }
    if (!transform) co_return;
    // Puts the exact target whatever the curve ended on; a curve that ends below 1 therefore
    // finishes with a jump.
    Put(transform.get(), channel, target);
    Report(progress, 1);
    Done(done);
}

// Bundles the end values with a curve for each, so that the routine holds its own copy of them
// all.
struct TransformTargets {
    Vec3 position, rotation, scale;
    engine::AnimationCurve positionCurve, rotationCurve, scaleCurve;
};

engine::Routine AnimateTransformRoutine(engine::Ref<engine::Transform> transform, TransformTargets to, float time,
                                        Callback done, Progress progress) {
    if (time <= 0) {
        co_await engine::NextFrame{};
    } else {
        // The start values are read once, when the routine begins. Changes made to the transform
        // from outside during the move are overwritten on the next frame, not blended in.
        const Vec3 position = transform->position(), rotation = transform->eulerAngles(),
                   scale = transform->localScale();
        float elapsed = 0;
        while (true) {
            if (!transform) co_return;
            elapsed += engine::Time::deltaTime();
            Report(progress, elapsed / time);
            // Tested again for the same reason as in CurveRoutine: the report just made may have
            // destroyed the object.
            if (!transform) co_return;
            const float share = elapsed / time;
            transform->SetPosition(Blend(position, to.position, to.positionCurve, share));
            transform->SetEulerAngles(Blend(rotation, to.rotation, to.rotationCurve, share));
            transform->SetLocalScale(Blend(scale, to.scale, to.scaleCurve, share));
            if (elapsed >= time) break;
            co_await engine::NextFrame{};
        }
    }
    if (!transform) co_return;
    transform->SetPosition(to.position);
    transform->SetEulerAngles(to.rotation);
    transform->SetLocalScale(to.scale);
    Report(progress, 1);
    Done(done);
}

// Moves in a straight line in all three axes and adds the arc to y alone. No curve is involved, so
// the pace along the line is even.
engine::Routine ParabolaRoutine(engine::Ref<engine::Transform> transform, Vec3 target, float height, float time,
                                Callback done, Progress progress) {
    if (time <= 0) {
        co_await engine::NextFrame{};
    } else {
        const Vec3 start = transform->position();
        float elapsed = 0;
        while (true) {
            if (!transform) co_return;
            elapsed += engine::Time::deltaTime();
            const float t = elapsed / time;
            // The line clamps at the target; the arc term does not, so it dips below on an
            // overshooting last frame before the exact end is put.
            Vec3 p = Vec3::Lerp(start, target, t);
            // The arc reaches its full height halfway: with a height of 2 it adds 1.5 at t = 0.25,
            // 2 at t = 0.5 and nothing at t = 1.
            p.y += 4 * height * t * (1 - t);
            transform->SetPosition(p);
            // Progress is reported after the move here, so the test at the top of the pass is
            // enough; whatever the callback destroys is noticed before the next write.
            Report(progress, t);
            if (elapsed >= time) break;
            co_await engine::NextFrame{};
        }
    }
    if (!transform) co_return;
    transform->SetPosition(target);
    Report(progress, 1);
    Done(done);
}

// Only the alpha is worked out anew. Red, green and blue come from the record, so a colour change
// made elsewhere during a fade is overwritten.
void PutAlpha(const std::vector<RendererColorOpacity>& records,
              const std::function<float(const RendererColorOpacity&)>& alpha) {
    for (const RendererColorOpacity& record : records) {
        // A record without a renderer is passed over and the others go on fading. OpacityRoutine
        // has no other object test, so it runs to its end and completes even when no renderer is
        // left.
        if (!record.renderer) continue;
        engine::Color c = record.color;
        c.a = alpha(record);
        if (const auto& material = record.renderer->material()) material->SetColor(c);
    }
}

engine::Routine OpacityRoutine(std::vector<RendererColorOpacity> records, float opacity, engine::AnimationCurve curve,
                               float time, Callback done, Progress progress) {
    // Zero waits a frame, a positive time fades, and a negative one falls through to the final
    // alpha without waiting.
    if (time == 0) {
        co_await engine::NextFrame{};
    } else if (time > 0) {
        float elapsed = 0;
        while (true) {
            elapsed += engine::Time::deltaTime();
            // Read at the elapsed seconds, not at the share: a curve over [0, 1] reaches its end
            // after one second whatever the time.
            const float blend = curve.Evaluate(elapsed);
            // Each renderer fades from its own start: at a blend of 0.5 towards 0, one that began
            // at 1 stands at 0.5 and one that began at 0.4 stands at 0.2.
            PutAlpha(records,
                     [&](const RendererColorOpacity& r) { return engine::Mathf::Lerp(r.opacity, opacity, blend); });
            Report(progress, elapsed / time);
            if (elapsed >= time) break;
            co_await engine::NextFrame{};
        }
    }
    // Makes up whatever the curve left over. With a time of 0.5 and a straight curve the blend is
    // only about 0.5 by the last pass, and this step covers the rest at once.
    PutAlpha(records, [&](const RendererColorOpacity&) { return opacity; });
    Report(progress, 1);
    Done(done);
}

// Times the animation with its own clock instead of listening to the track, so replacing the
// animation on that track does not cut the wait short. The shared pointer keeps the controller
// alive meanwhile.
engine::Routine PlayOnceRoutine(std::shared_ptr<ISpineAnimationsController> controller, std::string animation,
                                int track, Callback done, Progress progress) {
    std::shared_ptr<engine::TrackEntry> entry = controller->SetAnimation(animation, track, false);
    // Without a track entry the end is 0, so the loop is skipped and the routine completes without
    // waiting.
    const float end = entry ? entry->animationEnd : 0;
    float elapsed = 0;
    while (elapsed < end) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        // The pass that reaches the end stays silent, so the closing 1 is reported once: an end of
        // 1 with frames of 0.4 gives 0.4, 0.8, 1.
        if (elapsed < end) Report(progress, elapsed / end);
    }
    Report(progress, 1);
    Done(done);
}

engine::Routine PlayLoopRoutine(std::shared_ptr<ISpineAnimationsController> controller, std::string animation,
                                int track, int loopCount, Callback done) {
    // A loop count of 0 or below still plays once. Each pass sets the animation again as a
    // non-looping one, which starts it over.
    for (int played = 0; played < std::max(1, loopCount); ++played) {
        std::shared_ptr<engine::TrackEntry> entry = controller->SetAnimation(animation, track, false);
        const float duration = entry ? entry->animationEnd - entry->animationStart : 0;
        if (duration > 0) {
            engine::WaitSeconds wait{duration};
            co_await wait;
        } else {
            // An animation with no length, or none at all, still takes a frame per pass, so a
            // large count does not run through in a single frame.
            co_await engine::NextFrame{};
        }
    }
    Done(done);
}

}  // namespace

// A cross-cast: it succeeds only when the concrete services class also derives from Behaviour,
// which this class does not require.
engine::Behaviour* StoryTimeServices::Host() { return dynamic_cast<engine::Behaviour*>(this); }

void StoryTimeServices::RunStoryRoutine(engine::Routine routine) {
    engine::Behaviour* host = Host();
    // Without a host the routine is dropped and its completion never comes, so a unit waiting on
    // it does not go on.
    if (!host) {
        platform::Log::Error("StoryTimeServices: the story services are not a behaviour; the animation does not run");
        return;
    }
    // Forget the routines that have ended so the list does not grow over a long story.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(),
                       [](engine::RoutineHandle h) { return !engine::Engine::Current().IsRoutineRunning(h); }),
        routines_.end());
    routines_.push_back(host->StartRoutine(std::move(routine)));
}

void StoryTimeServices::ChangePosition(engine::Transform* transform, Vec3 start, Vec3 target,
                                       engine::AnimationCurve curve, float time, Callback onActionComplete,
                                       Progress onProgress) {
    // A null transform starts nothing and calls neither callback; the other animation calls treat
    // a null object or controller the same way.
    if (!transform) return;
    RunStoryRoutine(CurveRoutine(engine::Ref<engine::Transform>(transform), Channel::Position, start, target, curve,
                                 time, std::move(onActionComplete), std::move(onProgress)));
}

void StoryTimeServices::ChangeRotation(engine::Transform* transform, Vec3 start, Vec3 target,
                                       engine::AnimationCurve curve, float time, Callback onActionComplete,
                                       Progress onProgress) {
    if (!transform) return;
    RunStoryRoutine(CurveRoutine(engine::Ref<engine::Transform>(transform), Channel::Rotation, start, target, curve,
                                 time, std::move(onActionComplete), std::move(onProgress)));
}

void StoryTimeServices::ChangeScale(engine::Transform* transform, Vec3 start, Vec3 target, engine::AnimationCurve curve,
                                    float time, Callback onActionComplete, Progress onProgress) {
    if (!transform) return;
    RunStoryRoutine(CurveRoutine(engine::Ref<engine::Transform>(transform), Channel::Scale, start, target, curve, time,
                                 std::move(onActionComplete), std::move(onProgress)));
}

// Takes no start values, unlike the Change methods: the routine reads them from the transform when
// it begins.
void StoryTimeServices::AnimateTransform(engine::Transform* transform, Vec3 position, Vec3 rotation, Vec3 scale,
                                         engine::AnimationCurve positionCurve, engine::AnimationCurve rotationCurve,
                                         engine::AnimationCurve scaleCurve, float time, Callback onActionComplete,
                                         Progress onProgress) {
    if (!transform) return;
    RunStoryRoutine(
        AnimateTransformRoutine(engine::Ref<engine::Transform>(transform),
                                TransformTargets{position, rotation, scale, positionCurve, rotationCurve, scaleCurve},
                                time, std::move(onActionComplete), std::move(onProgress)));
}

void StoryTimeServices::ParabolaMove(engine::Transform* transform, Vec3 target, float height, float time,
                                     Callback onActionComplete, Progress onProgress) {
    if (!transform) return;
    RunStoryRoutine(ParabolaRoutine(engine::Ref<engine::Transform>(transform), target, height, time,
                                    std::move(onActionComplete), std::move(onProgress)));
}

// The colours are recorded during this call, before the routine starts, so the fade begins from
// the alphas found now. Renderers added to the object later are not faded.
void StoryTimeServices::AnimateOpacity(engine::GameObject* object, float opacity, engine::AnimationCurve curve,
                                       float time, Callback onActionComplete, Progress onProgress) {
    if (!object) return;
    std::vector<RendererColorOpacity> records;
    auto record = [&](engine::Renderer* renderer) {
        const auto& material = renderer->material();
        // A renderer without a material is recorded as opaque white; PutAlpha writes nothing to it
        // while it still has none.
        engine::Color color = material ? material->color() : engine::Color(1, 1, 1, 1);
        records.emplace_back(renderer, color, color.a);
    };
    if (auto* own = object->GetComponent<engine::Renderer>()) record(own);
    // Should this list hold the object's own renderer again, it is recorded twice with the same
    // colour, and the second write merely repeats the first.
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>()) record(renderer);
    RunStoryRoutine(
        OpacityRoutine(std::move(records), opacity, curve, time, std::move(onActionComplete), std::move(onProgress)));
}

void StoryTimeServices::PlayAnimationOnAnimationController(std::shared_ptr<ISpineAnimationsController> controller,
                                                           const std::string& animation, AnimationTrack track,
                                                           Callback onComplete, Progress onProgress) {
    if (!controller) return;
    // The enum's numeric value serves as the track index, so renumbering AnimationTrack would move
    // animations to other tracks.
    RunStoryRoutine(PlayOnceRoutine(std::move(controller), animation, static_cast<int>(track), std::move(onComplete),
                                    std::move(onProgress)));
}

void StoryTimeServices::PlayLoopAnimationOnAnimationController(std::shared_ptr<ISpineAnimationsController> controller,
                                                               const std::string& animation, AnimationTrack track,
                                                               int loopCount, Callback onComplete) {
    if (!controller) return;
    RunStoryRoutine(
        PlayLoopRoutine(std::move(controller), animation, static_cast<int>(track), loopCount, std::move(onComplete)));
}

namespace {

template <class Map>
SkinController<engine::SkeletonComponent>& SkinsOf(Map& controllers, engine::SkeletonComponent* skeleton) {
    auto& slot = controllers[skeleton];
    // The map is keyed by address, and a new skeleton may get the address of a destroyed one.
    // Comparing with the skeleton the controller itself refers to catches that, and an empty slot
    // on first use, and makes a new controller for both.
    if (!slot || slot->skeletonAnimation.get() != skeleton)
        slot = std::make_unique<SkinController<engine::SkeletonComponent>>(skeleton);
    return *slot;
}

}  // namespace

// This and the two attachment calls go through the same controller for a skeleton, so what one
// call leaves set there is found by the next. A null skeleton is ignored.
void StoryTimeServices::SwapSkin(engine::SkeletonComponent* skeleton, const std::string& skin) {
    if (skeleton) SkinsOf(skinControllers_, skeleton).SwapActiveSkin(skin);
}

void StoryTimeServices::ActivateAttachment(engine::SkeletonComponent* skeleton, const AttachmentData& data) {
    if (skeleton) SkinsOf(skinControllers_, skeleton).ActivateSlotSkin(data);
}

void StoryTimeServices::DeactivateAttachment(engine::SkeletonComponent* skeleton, const AttachmentData& data) {
    if (skeleton) SkinsOf(skinControllers_, skeleton).DeactivateSlotSkin(data);
}

void StoryTimeServices::RemoveFollower(engine::GameObject* follower) {
    if (!follower) return;
    engine::Transform* holder = follower->transform()->parent();
    // Only the direct parent is looked at; a follower nested deeper under a holder is left where
    // it is.
    if (!holder || !holder->gameObject()->GetComponent<engine::BoneFollower>()) return;
    // The follower has to leave the holder first, or it would be destroyed along with it.
    follower->transform()->SetParent(holder->parent(), true);
    engine::Destroy(holder->gameObject());
}

engine::GameObject* StoryTimeServices::SpawnObject(const engine::Template* original, Vec3 position, Vec3 rotation,
                                                   Vec3 scale) {
    engine::GameObject* object =
        original ? engine::Instantiate(*original, nullptr, position, engine::Quat::Euler(rotation)) : nullptr;
    // Also covers a template that yields no object, so the caller gets an object to work with in
    // either case.
    if (!object) {
        object = engine::GameObject::Create("NewSpawnedObject");
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(rotation);
    }
    // With (1, 1, 1) no scale is written, so this call cannot bring a copy made at scale 2 back to
    // 1.
    if (!(scale == Vec3{1, 1, 1})) object->transform()->SetLocalScale(scale);
    createdObjects_.emplace_back(object);
    return object;
}

void StoryTimeServices::DespawnObject(engine::GameObject* object) {
    if (!object) return;
    // Entries whose object is already gone are dropped in the same sweep. An object that was never
    // listed is destroyed all the same.
    createdObjects_.erase(
        std::remove_if(createdObjects_.begin(), createdObjects_.end(),
                       [&](const engine::Ref<engine::GameObject>& o) { return !o || o.get() == object; }),
        createdObjects_.end());
    engine::Destroy(object);
}

void StoryTimeServices::AddSpawnedObjectToCreateObjectsList(engine::GameObject* object) {
    if (object) createdObjects_.emplace_back(object);
}

void StoryTimeServices::AddStorySound(SoundObject* sound) {
    if (sound) storySounds_.emplace_back(sound);
}

// Only forgets the sound and does not stop it. Entries for sounds that no longer exist go too,
// even when null is passed.
void StoryTimeServices::RemoveStorySound(SoundObject* sound) {
    storySounds_.erase(std::remove_if(storySounds_.begin(), storySounds_.end(),
                                      [&](const engine::Ref<SoundObject>& s) { return !s || s.get() == sound; }),
                       storySounds_.end());
}

void StoryTimeServices::AddDrawingToSlot(int drawingIndex, int slotIndex) {
    IStoryDrawingSlots* slots = engine::Service<IStoryDrawingSlots>::Get();
    if (!slots) {
        platform::Log::Warning("StoryTimeServices: the house has no drawing slots; the drawing is not hung");
        return;
    }
    slots->AddDrawingToSlot(drawingIndex, slotIndex);
}

engine::GameObject* StoryTimeServices::InstantiateFakePicture(Vec3 position, Vec3 rotation, int index) {
    const std::vector<int> chosen = ChosenDrawings();
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    // A missing store, an index out of range and an unknown drawing all end in the same null. With
    // two drawings chosen, 0 and 1 are valid while -1 and 2 are not. The base ChosenDrawings is
    // empty, so a services class has to override it before a picture can appear.
    std::shared_ptr<CraftedDrawing> drawing =
        store && index >= 0 && index < static_cast<int>(chosen.size()) ? store->GetCraftedItemDrawing(chosen[index])
                                                                        : nullptr;
    engine::GameObject* picture = drawing ? drawing->CreateItemImageObject() : nullptr;
    if (!picture) {
        platform::Log::Warning("StoryTimeServices: there is no chosen drawing " + std::to_string(index) +
                               " to show; the story goes on without it");
        return nullptr;
    }
    picture->transform()->SetPosition(position);
    picture->transform()->SetEulerAngles(rotation);
    createdObjects_.emplace_back(picture);
    return picture;
}

// Routines are stopped before the objects go, so none is left animating them. Without a host the
// handle list is empty anyway, since RunStoryRoutine stores nothing then.
void StoryTimeServices::CleanUpStoryObjects() {
    if (engine::Behaviour* host = Host())
        for (engine::RoutineHandle handle : routines_) host->StopRoutine(handle);
    routines_.clear();
    for (const engine::Ref<SoundObject>& sound : storySounds_)
        if (sound) sound->Stop();
    storySounds_.clear();
    // Objects destroyed earlier by other means leave empty references, which are passed over.
    for (const engine::Ref<engine::GameObject>& object : createdObjects_)
        if (object) engine::Destroy(object.get());
    createdObjects_.clear();
    // Drops the skin state kept for each skeleton; the next skin call builds a new controller.
    skinControllers_.clear();
}
