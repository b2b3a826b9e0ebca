/*
 * Sets up the story-governed objects of a scene in a fixed order: templates first, then the
 * catalogue, then the manager that joins the two. The order matters because the manager may place
 * its first objects as soon as it wakes, and by then it needs both. A scene without the section
 * gets no manager at all.
 */
#include "items/unlockable/UnlockableItemsBuilder.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/common/ResourcesHelper.h"
#include "foundation/scene/SceneLayout.h"
#include "items/unlockable/UnlockableItemManager.h"
#include "items/unlockable/UnlockableItemManagerData.h"

void BuildUnlockableItems(const SceneLayout& layout, const nlohmann::json& root) {
    const nlohmann::json* section = layout.Section(root, "unlockableItems", false);
    if (!section) return;
    if (auto templates = section->find("templates"); templates != section->end() && templates->is_array()) {
        for (const nlohmann::json& entry : *templates) {
            auto name = layout.Text(entry, "name", "");
            auto art = layout.Text(entry, "art", "");
            auto size = layout.Vector2(entry, "size", {100, 100});
            auto order = layout.Number(entry, "sortingOrder", -4);
            // One bad entry costs only itself; the rest of the list is still registered.
            if (!name || name->empty() || !art || art->empty() || !size || !order) {
                layout.Error("unlockableItems", "a template needs a name, an art path and a size; it is skipped");
                continue;
            }
            auto made = std::make_shared<engine::Template>();
            made->name = *name;
            // The build function runs long after this loop, so it captures plain copies and not
            // the JSON entry or the optionals.
            const std::string artPath = *art;
            const engine::Vec2 pixels = *size;
            const int sorting = static_cast<int>(*order);
            made->build = [artPath, pixels, sorting](engine::Transform* parent) {
                engine::GameObject* object = engine::GameObject::Create("Unlockable", parent);
                auto* picture = object->AddComponent<engine::SpriteRenderer>();
                picture->SetSprite(engine::Sprite::Create(artPath, nullptr, {0, 0, pixels.x, pixels.y}, {0.5f, 0.0f}));
                picture->SetSortingOrder(sorting);
                return object;
            };
            // The key is the folder plus the name, so a record with templateName "Lamp" needs an
            // entry named "Lamp".
            engine::Resources::Register<engine::Template>(std::string(ResourcesHelper::UNLOCKABLE_ITEM_FOLDER) + *name, made);
        }
    } else {
        // Reported without stopping: the manager is still made, and templates registered elsewhere
        // can serve its records.
        layout.Error("unlockableItems", "needs a list \"templates\"");
    }
    auto catalogue = UnlockableItemManagerData::LiveOrLoad(
        layout.Text(*section, "catalogue", UnlockableItemManagerData::DEFAULT_PATH).value_or(UnlockableItemManagerData::DEFAULT_PATH));
    engine::GameObject* object = engine::GameObject::Create("UnlockableItemManager");
    // Inactive while its fields are set: Awake can go straight on to placing objects, which reads
    // both the catalogue and the default parent.
    object->SetActive(false);
    auto* manager = object->AddComponent<UnlockableItemManager>();
    manager->catalogue = catalogue;
    manager->objectParent = engine::GameObject::Create("UnlockableItems")->transform();
    object->SetActive(true);
}
