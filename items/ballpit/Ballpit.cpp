/*
 * Runs a ball pit that one adult per slot can visit, and moves the loose balls in it. A visit goes
 * from ActivateBallpit through Bounce and Leave to End, each step started by the callback of the
 * one before, with the slot carrying the animal, its way out and the interruption flag. Meanwhile
 * Update returns stray balls and MoveBalls passes the transforms through the physics, with the
 * sphere on the visitor as pusher. The balls are made in Awake, or later on the hatching event if
 * the pit is still boxed.
 */
#include "items/ballpit/Ballpit.h"

#include "creatures/GrownAnimal.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/common/HouseFloor.h"
#include "items/IHouseForItems.h"
#include "items/boxes/HatchingEvents.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Registration happens during static initialisation and ties the action's name to the method that
// starts a visit.
const bool kRegistered = Entry::Register<Ballpit>(Ballpit::ACTIVATE_BALLPIT, &Ballpit::ActivateBallpit);
}  // namespace

// ---- The sphere that follows the bouncer ----

void BallPitAnimalCollider::Start() {
    originalParent = transform()->parent();
    if (!boneFollower) boneFollower = GetComponent<engine::BoneFollower>();
}

void BallPitAnimalCollider::Update() {
    // StopFollow only clears the skeleton; the follower component itself is switched off here, on
    // the next update.
    if (engine::BoneFollower* follower = boneFollower.get()) follower->SetEnabled(static_cast<bool>(follower->skeleton));
}

bool BallPitAnimalCollider::following() const { return boneFollower && boneFollower->skeleton; }

void BallPitAnimalCollider::StartFollow(engine::SkeletonComponent* skeleton) {
    // Looked up here as well as in Start, so that a visit can begin before Start has run.
    if (!boneFollower) boneFollower = GetComponent<engine::BoneFollower>();
    engine::BoneFollower* follower = boneFollower.get();
    if (!follower || !skeleton) return;
    follower->followXYPosition = true;
    // Depth is not followed: the sphere keeps its own z in the pit and takes only x and y from the
    // bone.
    follower->followZPosition = false;
    follower->followBoneRotation = false;
    follower->followLocalScale = false;
    // Our creatures name their middle "body"; a rig with a centre bone gets that.
    const bool hasCentre = skeleton->skeleton() && skeleton->skeleton()->FindBone(BONE);
    follower->SetBone(skeleton, hasCentre ? BONE : FALLBACK_BONE);
    follower->SetEnabled(true);
    followTarget = skeleton->transform();
}

void BallPitAnimalCollider::StopFollow() {
    followTarget = nullptr;
    if (boneFollower) boneFollower->skeleton = nullptr;
}

// ---- The pit ----

void Ballpit::Awake() {
    (void)kRegistered;
    ItemBase::Awake();
    if (!animalCollider) animalCollider = GetComponentInChildren<BallPitAnimalCollider>(true);
    balls.clear();
    if (gameObject()->activeInHierarchy() && !itemBox) {
        MakeBalls();
        return;
    }
    // Still in its box: the balls come when the hatching window shows this pit.
    waitingForBox_ = true;
    // The event carries the tag of whichever item hatched, so other tags are ignored. The callback
    // captures this pit, which is why OnDestroy has to remove it if the box was never opened.
    hatchingToken_ = HatchingEvents::OnHatchingComplete.Add(this, [this](std::string key) {
        if (key != itemTag || !waitingForBox_) return;
        waitingForBox_ = false;
        HatchingEvents::OnHatchingComplete.Remove(hatchingToken_);
        MakeBalls();
    });
}

void Ballpit::Start() {
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
}

void Ballpit::OnDestroy() {
    if (waitingForBox_) HatchingEvents::OnHatchingComplete.Remove(hatchingToken_);
    waitingForBox_ = false;
}

// Fills rows from left to right and from the bottom up. Index 9 is column 2 of row 1, so it lies
// at x -1 + 2 * 0.425 = -0.15 and y 0.425 from the pit, at depth 0.3.
engine::Vec3 Ballpit::BallPosition(engine::Vec3 pit, int index) {
    const int column = index % BALLS_PER_ROW, row = index / BALLS_PER_ROW;
    return {pit.x + column * BALL_SPACING + FIRST_BALL_X, pit.y + row * BALL_SPACING, pit.z + BALL_DEPTH};
}

void Ballpit::MakeBalls() {
    if (!ballTemplate.build) return;
    const engine::Vec3 pit = transform()->position();
    // The list's size is both the loop counter and the index of the next place, so a second call
    // adds only the missing balls.
    while (static_cast<int>(balls.size()) < ballCount) {
        engine::GameObject* ball = engine::Instantiate(ballTemplate, ballParent ? ballParent.get() : transform());
        if (!ball) return;
        ball->transform()->SetPosition(BallPosition(pit, static_cast<int>(balls.size())));
        ball->transform()->SetRotation(engine::Quat::identity());
        auto* picture = ball->GetComponentInChildren<engine::SpriteRenderer>(true);
        // Without any ballMaterials the ball keeps the picture its template gave it.
        if (picture && !ballMaterials.empty())
            picture->SetSprite(engine::Sprite::Create(
                ballMaterials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ballMaterials.size())))],
                nullptr, {0, 0, BALL_ART_SIZE, BALL_ART_SIZE}, {0.5f, 0.5f}));
        // Pushed even when the ball has no picture: the loop counts entries, and skipping one
        // would make it run forever. Update and MoveBalls pass over empty entries.
        balls.push_back(picture);
    }
}

void Ballpit::Update() {
    const engine::Vec3 pit = transform()->position();
    for (auto& ball : balls) {
        engine::SpriteRenderer* picture = ball.get();
        if (!picture) continue;
        engine::Transform* at = picture->transform();
        // Strays are put back before MoveBalls reads the transforms, so the physics sees the ball
        // in its new place in the same frame and wakes.
        if (engine::Vec3::Distance(at->position(), pit) > RESET_DISTANCE) at->SetPosition(pit + RESET_OFFSET);
    }
    MoveBalls();
    UpdateHints();
}

void Ballpit::MoveBalls() {
    if (balls.empty()) return;
    const engine::Vec3 pit = transform()->position();
    // Shifted from pit-relative to world units on every call, because the balls' positions are in
    // world units and the pit itself may have moved.
    BallPitPhysics::Box box = insideBox;
    box.floorY += pit.y, box.wallTopY += pit.y, box.minX += pit.x, box.maxX += pit.x, box.minZ += pit.z, box.maxZ += pit.z;
    physics.box = box;
    ballPositions_.resize(balls.size());
    for (std::size_t i = 0; i < balls.size(); ++i)
        if (engine::SpriteRenderer* ball = balls[i].get()) ballPositions_[i] = ball->transform()->position();
    BallPitAnimalCollider* pusher = animalCollider.get();
    const bool pushing = pusher && pusher->following();
    const float radius = pushing ? pusher->radius : 0;
    // Step overwrites ballPositions_, so the starting places are kept to tell which balls moved.
    before_ = ballPositions_;
    physics.Step(ballPositions_, engine::Time::deltaTime(), pushing, pushing ? pusher->transform()->position() : pit, radius);
    if (physics.asleep() && !pushing) return;
    // Only the balls that moved: a moved transform is work for the renderers too.
    for (std::size_t i = 0; i < balls.size(); ++i)
        if (engine::SpriteRenderer* ball = balls[i].get())
            if (engine::Vec3::Distance(before_[i], ballPositions_[i]) > 1e-4f) ball->transform()->SetPosition(ballPositions_[i]);
}

// ---- Availability and intents ----

bool Ballpit::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    return animal && animal->IsAdult() && furniture::FirstFree(ballpitSlots, animal, checkIntent) != nullptr;
}

void Ballpit::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (!CheckAvailability(animal, target, true)) return;
    // FirstFree cannot return null here, since CheckAvailability has just made the same search
    // with the same arguments.
    furniture::FirstFree(ballpitSlots, animal, true)->intendedAnimal = animal;
}

void Ballpit::RemoveIntent(GrownAnimal* animal) {
    if (animal) furniture::ClearIntents(ballpitSlots, animal);
}

// ---- A visit ----

void Ballpit::ActivateBallpit(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Intents are not checked on arrival, so a place that is merely intended for another animal
    // does not turn this one away here.
    BallpitSlot* free = furniture::FirstFree(ballpitSlots, animal, false);
    if (!free) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    // The callbacks below keep a reference to this slot, so ballpitSlots must not grow or shrink
    // during a visit.
    BallpitSlot& slot = *free;
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    if (animalCollider) animalCollider->StartFollow(animal->GetComponent<engine::SkeletonAnimation>());
    // The way in can end three ways: success goes on to bouncing, an instant interruption ends the
    // visit on the spot, and any other failure still makes the adult jump out.
    auto entered = furniture::WhileHeld(slot, [this, &slot](bool success) {
        if (success)
            Bounce(slot);
        else if (slot.interruptIsInstant)
            End(slot, false);
        else
            Leave(slot);
    });
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    // A walking adult needs a slot with jumpIn and a dragged one a slot with dropIn. Any other
    // pairing, such as a dragged adult at a slot without dropIn, ends at once as failed.
    if (slot.jumpIn && !dragged) {
        furniture::Jump(animal, furniture::SlotPoint(*this, slot), entered, furniture::JUMP_FROM_FLOOR,
                        furniture::LAND_ON_FLOOR);
    } else if (slot.dropIn && dragged) {
        // A dragged adult has no walking place to return to, so Leave will take it to a point in
        // front of the pit instead.
        slot.originalAnimalPos = furniture::InFront(*this, LEAVE_DEPTH);
        animal->DropInto(furniture::SlotPoint(*this, slot), entered, DROP_SPEED);
    } else {
        End(slot, false);
    }
}

void Ballpit::Bounce(BallpitSlot& slot) {
    // The upper bound of Range is exclusive, so the + 1 is what makes seven bounces possible.
    slot.activeAnimal->Bounce(engine::Random::Range(MIN_BOUNCES, MAX_BOUNCES + 1), BOUNCE_SPEED, BOUNCE_HEIGHT,
                              furniture::WhileHeld(slot, [this, &slot](bool success) {
                                  // Both a finished bounce and an interruption that is not instant
                                  // lead to the jump out.
                                  if (!success && slot.interruptIsInstant)
                                      End(slot, false);
                                  else
                                      Leave(slot);
                              }),
                              BOUNCE_DELAY, nullptr, nullptr);
}

void Ballpit::Leave(BallpitSlot& slot) {
    furniture::Jump(slot.activeAnimal.get(), slot.originalAnimalPos,
                    furniture::WhileHeld(slot, [this, &slot](bool success) { End(slot, success); }),
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

void Ballpit::End(BallpitSlot& slot, bool success) {
    // The sphere is released before the slot completes, so the balls are no longer pushed once the
    // visit's completion is reported.
    if (animalCollider) animalCollider->StopFollow();
    slot.Complete(success);
}

// ---- Interruptions ----

void Ballpit::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    BallpitSlot* slot = furniture::Holding(ballpitSlots, animal);
    if (!slot) {
        platform::Log::Warning("Ballpit - The given Animal is not active inside a Slot.");
        platform::Log::Error("Ballpit - Given Animal not found in slots while trying to Interrupt.");
        // The interrupter waits for an answer all the same.
        if (callback) callback();
        return;
    }
    // The visit is not ended here. The flag is read when the running jump or bounce reports
    // failure, and decides between End and Leave.
    slot->interruptIsInstant = instant;
    if (callback) callback();
}

void Ballpit::InterruptAll(bool, const std::string&, Callback callback) {
    // The animals are gathered first, because interrupting them can empty the slots being read.
    std::vector<GrownAnimal*> inside;
    for (BallpitSlot& slot : ballpitSlots)
        if (GrownAnimal* animal = slot.activeAnimal.get()) inside.push_back(animal);
    for (GrownAnimal* animal : inside) animal->GetInterrupted(false, nullptr);
    if (callback) callback();
}

// ---- Drop hints ----

void Ballpit::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void Ballpit::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool adultDragged = house && house->IsAdultBeingDragged();
    std::vector<const Slot*> places;
    // Places are collected only until the hints are up; later calls pass an empty list and just
    // the changing flags.
    if (adultDragged && !hints_.shown())
        for (const BallpitSlot& slot : ballpitSlots)
            if (!slot.activeAnimal && slot.dropIn) places.push_back(&slot);
    hints_.Update(*this, HintAnchor(), adultDragged, renderer && renderer->isVisible(), places);
}
