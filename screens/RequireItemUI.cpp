/*
 * Passes the sprite to the referenced image and does nothing when none is set.
 */
#include "screens/RequireItemUI.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

void RequireItemUI::SetItemImage(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* image = itemImage.get()) image->SetSprite(std::move(sprite));
}
