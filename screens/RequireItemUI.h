#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

/// Shows the picture of an item a screen asks for.
class RequireItemUI : public engine::Behaviour {
public:
    engine::Ref<engine::Image> itemImage;

    void SetItemImage(std::shared_ptr<engine::Sprite> sprite);
};
