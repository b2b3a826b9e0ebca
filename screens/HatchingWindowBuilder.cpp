/*
 * Turns a layout section into the hatching window's object tree: a backdrop filling the window, a
 * spotlight on it and a shadow parented to the spotlight. All values are read and checked before
 * the first object is created, so a section that does not read leaves nothing behind in the
 * canvas. The root stays inactive while the HatchingUI component gets its images, sounds and tap
 * listeners, and only then is it switched on and off again.
 */
#include "screens/HatchingWindowBuilder.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/sound/SoundItem.h"
#include "platform/Log.h"
#include "screens/HatchingUI.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// A missing key gives a default SoundItem, so each sound is optional in the layout. An entry that
// is there but is no object with a text "name" gives nullopt instead, and that stops the whole
// build.
std::optional<SoundItem> ReadSound(const SceneLayout& layout, const nlohmann::json& section, const std::string& key) {
    auto it = section.find(key);
    if (it == section.end()) return SoundItem{};
    if (!it->is_object() || !it->contains("name") || !(*it)["name"].is_string()) {
        layout.Error(key, "must be a sound {\"name\": key, \"group\": \"<mixer>/<group>\"}");
        return std::nullopt;
    }
    SoundItem item;
    from_json(*it, item);
    return item;
}

// With `fill` the image follows its parent's size and `position` is ignored; `size` then only sets
// the sprite's rectangle. Otherwise the image is anchored to the parent's centre, with `position`
// as the offset from there.
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 size,
                         Vec2 position, bool fill) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform* rect = RectTransform::Ensure(object);
    if (fill) {
        // Anchors in opposite corners with a zero size delta make the rectangle exactly as large
        // as the parent.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    } else {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
    }
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(sprite, nullptr, {0, 0, size.x, size.y}));
    // Pictures let taps through by default, so the spotlight and the shadow do not keep them from
    // the backdrop, which the caller switches back on.
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

HatchingUI* BuildHatchingWindow(const SceneLayout& layout, const nlohmann::json& section, engine::Transform* canvas) {
    const nlohmann::json* backdrop = layout.Section(section, "backdrop");
    const nlohmann::json* spotlight = layout.Section(section, "spotlight");
    const nlohmann::json* shadow = layout.Section(section, "shadow");
    // These stay empty both when a subsection is missing and when a value does not read, so one
    // check below covers both cases.
    std::optional<std::string> backdropSprite, spotlightSprite, shadowSprite;
    std::optional<Vec2> spotlightSize, spotlightPosition, shadowSize;
    if (backdrop) backdropSprite = layout.Text(*backdrop, "sprite", "");
    if (spotlight) {
        spotlightSprite = layout.Text(*spotlight, "sprite", "");
        spotlightSize = layout.Vector2(*spotlight, "size", {900, 900});
        spotlightPosition = layout.Vector2(*spotlight, "position", {0, 0});
    }
    if (shadow) {
        shadowSprite = layout.Text(*shadow, "sprite", "");
        shadowSize = layout.Vector2(*shadow, "size", {360, 90});
    }
    auto light = ReadSound(layout, section, "lightTransitionSound");
    auto slide = ReadSound(layout, section, "boxSlidesToCenterSound");
    auto appear = ReadSound(layout, section, "itemAppearSound");
    // Checked only after everything was read, so one run can report several bad entries rather
    // than just the first.
    if (!backdropSprite || !spotlightSprite || !spotlightSize || !spotlightPosition || !shadowSprite || !shadowSize ||
        !light || !slide || !appear || !canvas) {
        platform::Log::Error("Scene layout " + layout.source() + ": the hatching window is not built");
        return nullptr;
    }

    GameObject* root = GameObject::Create("HatchingUI", canvas);
    // Inactive until the fields below are set, so that the window does not wake with its images
    // and sounds still unset.
    root->SetActive(false);
    RectTransform* rect = RectTransform::Ensure(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});

    engine::Image* dim = MakeImage("Backdrop", root->transform(), *backdropSprite, {400, 300}, {}, true);
    dim->SetRaycastTarget(true);  // the whole window is the tap surface
    // The spotlight's height also places the shadow: at the default 900 the shadow's centre lies
    // 135 units below the spotlight's.
    engine::Image* spot = MakeImage("Spotlight", root->transform(), *spotlightSprite, *spotlightSize,
                                    *spotlightPosition, false);
    // The shadow lies under the egg's feet, a little below the spotlight's middle.
    engine::Image* under = MakeImage("Shadow", spot->transform(), *shadowSprite, *shadowSize,
                                     {0, -spotlightSize->y * 0.15f}, false);

    auto* window = root->AddComponent<HatchingUI>();
    window->backgroundImage = dim;
    window->spotLightImage = spot;
    window->spotlightRect = spot->gameObject()->GetComponent<RectTransform>();
    window->shadowImage = under->gameObject();
    window->lightTransitionSound = *light;
    window->boxSlidesToCenterSound = *slide;
    window->itemAppearSound = *appear;
    auto* tap = dim->gameObject()->AddComponent<engine::Button>();
    // One tap calls all three handlers in turn; each acts only when its own kind of target is
    // shown. They are bound by name, so renaming a handler means changing the text here too.
    tap->onClick.AddPersistentListener(window, "OnClickEgg");
    tap->onClick.AddPersistentListener(window, "OnBoxClick");
    tap->onClick.AddPersistentListener(window, "OnClickEggBox");
    // Created once with the scene so that it registers itself, then closed until an egg opens it.
    root->SetActive(true);
    root->SetActive(false);
    // In a scene that is still loading nothing wakes yet: the window wakes when it first opens,
    // and is the one to open until then.
    if (!HatchingUI::Instance) HatchingUI::MakeInstance(window);
    return window;
}
