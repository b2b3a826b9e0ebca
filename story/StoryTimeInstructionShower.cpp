/*
 * Animates an instruction panel over a darkening background and destroys its own object at the
 * end. CreateDefault builds the object tree and wires the three references; Init must follow, as
 * it sets the picture and starts the Show routine. Show moves opacity and height together and then
 * runs the callback. The stored routine handle ties these together: Init uses it to restart, Stop
 * to cancel, and 0 means no show is running.
 */
#include "story/StoryTimeInstructionShower.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/window/CanvasReferences.h"

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void StoryTimeInstructionShower::Init(float time, std::shared_ptr<engine::Sprite> sprite,
                                      std::function<void()> callback) {
    if (image) image->SetSprite(std::move(sprite));
    // A show still running is cancelled, so its callback never runs.
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(Show(time, std::move(callback)));
}

void StoryTimeInstructionShower::Stop() {
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
}

engine::Routine StoryTimeInstructionShower::Show(float time, std::function<void()> callback) {
    // A time of 5 gives 1 second up, 3 held and 1 down; a panel 640 high travels 576. With time 0
    // both loops are skipped, so nothing divides by zero.
    const float fadeTime = time / 5;
    const float distance = instructions ? 0.9f * instructions->rect().height : 0.0f;
    auto place = [this](float alpha, float y) {
        if (bg) bg->SetColor({0, 0, 0, alpha});
        if (instructions) instructions->SetAnchoredPosition({0, y});
    };
    for (float elapsed = 0; elapsed < fadeTime; elapsed += engine::Time::deltaTime()) {
        place(Lerp(0, 0.5f, elapsed / fadeTime), Lerp(0, distance, elapsed / fadeTime));
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{3 * fadeTime};
    for (float elapsed = 0; elapsed < fadeTime; elapsed += engine::Time::deltaTime()) {
        place(Lerp(0.5f, 0, elapsed / fadeTime), Lerp(distance, 0, elapsed / fadeTime));
        co_await engine::NextFrame{};
    }
    place(0, 0);
    // Cleared before the callback, so that a Stop or Init called from it does not try to stop the
    // routine it is running in.
    routine_ = 0;
    if (callback) callback();
    engine::Destroy(gameObject());
}

StoryTimeInstructionShower* StoryTimeInstructionShower::CreateDefault() {
    CanvasReferences* canvas = CanvasReferences::Instance.get();
    if (!canvas) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("StoryTimeInstructions", canvas->transform());
    auto* rootRect = engine::RectTransform::Ensure(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* shade = root->AddComponent<engine::Image>();
    shade->SetColor({0, 0, 0, 0});
    // Raycasts are off on all three images, so the panel takes no touches from what lies beneath
    // it.
    shade->SetRaycastTarget(false);

    // The panel hangs just below the bottom edge and rises by nine tenths of its height.
    engine::GameObject* panel = engine::GameObject::Create("Panel", root->transform());
    auto* panelRect = engine::RectTransform::Ensure(panel);
    panelRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    // With the pivot on the top edge, y = 0 hides the whole panel and y = 576 leaves its lowest 64
    // units hidden.
    panelRect->SetPivot({0.5f, 1});
    panelRect->SetSizeDelta({900, 640});
    panelRect->SetAnchoredPosition({0, 0});
    auto* card = panel->AddComponent<engine::Image>();
    card->SetSprite(engine::Sprite::Create("story/instruction_card", nullptr, {0, 0, 900, 640}));
    card->SetRaycastTarget(false);

    engine::GameObject* picture = engine::GameObject::Create("Picture", panel->transform());
    auto* pictureRect = engine::RectTransform::Ensure(picture);
    pictureRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    pictureRect->SetSizeDelta({700, 460});
    pictureRect->SetAnchoredPosition({0, 10});
    auto* pictureImage = picture->AddComponent<engine::Image>();
    pictureImage->SetRaycastTarget(false);

    auto* shower = root->AddComponent<StoryTimeInstructionShower>();
    shower->bg = shade;
    shower->image = pictureImage;
    shower->instructions = panelRect;
    return shower;
}
