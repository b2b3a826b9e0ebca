/*
 * Reads a framed picture back from a save camera, scales it down or up to the saved height and
 * puts it in the crafted items store as a drawing. CameraSetup comes first, since it supplies the
 * target and the size that ConvertToImage insists on. RenderImage then switches the camera on, and
 * OnPostRender does the conversion and switches it off again. The id of a stored drawing is passed
 * on to the minigame frame when there is one.
 */
#include "minigames/drawing/ColoringSave.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "items/store/CraftedItemBase.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/ColoringController.h"
#include "minigames/drawing/DrawingUI.h"
#include "minigames/drawing/TextureExtension.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/Log.h"

void ColoringSave::Awake() {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (engine::Camera* camera = cam.get()) camera->SetEnabled(false);
}

void ColoringSave::CameraSetup(int width, int height) {
    engine::Camera* camera = cam.get();
    if (!camera || width < 1 || height < 1) return;
    imageWidth = width;
    imageHeight = height;
    camera->targetTexture = std::make_shared<engine::RenderTexture>("(runtime) render texture drawing save", width, height);
    const engine::Vec3 at = drawCanvas ? drawCanvas->position() : engine::Vec3{0, 0, 0};
    camera->transform()->SetPosition({at.x, at.y, at.z - 20});
    // The orthographic size is half the visible height in world units: a picture 600 pixels high
    // is 6 units high and needs 3.0.
    camera->orthographicSize = static_cast<float>(imageHeight) / 100.0f * 0.5f;
}

void ColoringSave::RenderImage() {
    if (engine::Camera* camera = cam.get()) camera->SetEnabled(true);
    // The picture as the frame ends: the next rendering comes after this frame's last changes.
    shouldRender = true;
}

void ColoringSave::OnPostRender() {
    if (!shouldRender) return;
    // Cleared before the conversion because ConvertToImage renders the camera again; a post-render
    // call coming from that would otherwise start a second conversion.
    shouldRender = false;
    ConvertToImage();
    if (engine::Camera* camera = cam.get()) camera->SetEnabled(false);
    if (ColoringController* controller = ColoringController::Instance.get())
        if (DrawingUI* ui = controller->drawingUI.get()) ui->SetGameUIActive(false);
}

int ColoringSave::SavedWidth(int width, int height, int maxHeight) {
    // Dividing both sides by the same factor keeps the proportions: 800 × 600 at a saved height of
    // 256 gives c = 2.34375 and a width of 341. The height must not be zero, which ConvertToImage
    // checks beforehand.
    const double c = static_cast<double>(height) / maxHeight;
    return static_cast<int>(std::nearbyint(width / c));
}

int ColoringSave::ConvertToImage() {
    engine::Camera* camera = cam.get();
    if (!camera || !camera->targetTexture || imageWidth < 1 || imageHeight < 1) {
        platform::Log::Error("ColoringSave: no picture framed to save");
        return -1;
    }
    camera->Render();
    engine::Texture2D image("drawing", imageWidth, imageHeight, engine::TextureFormat::ARGB32);
    image.ReadPixels({0, 0, imageWidth, imageHeight}, 0, 0, camera->targetTexture.get());
    image.Apply();
    const int height = maxHeight;
    const int width = SavedWidth(imageWidth, imageHeight, maxHeight);
    auto scaled = TextureExtension::ScaleTexture(image, width, height);
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    if (!scaled || !store) {
        platform::Log::Error("ColoringSave: the drawing cannot be stored (no crafted items store)");
        return -1;
    }
    MinigameManager* frame = MinigameManager::Instance.get();
    const std::string instructions = frame ? frame->minigameInstructions : std::string();
    auto drawing = std::make_shared<CraftedDrawing>();
    drawing->houseSpot = CraftedDrawing::NOT_HANGING;
    drawing->SetItemTexture(scaled);
    drawing->baseItemID = ColoringController::Instance ? ColoringController::Instance->pictureIndex : 0;
    drawing->SetItemType(ItemType::Drawing);
    const int templateNumber = MinigameManager::InstructionTemplate(instructions);
    // The number comes from instruction text, so it is cast only when it lies in 0 to 2; a 7, for
    // example, becomes Picture.
    drawing->drawingTemplate = templateNumber >= 0 && templateNumber <= 2 ? static_cast<TemplateType>(templateNumber)
                                                                          : TemplateType::Picture;
    const int id = store->AddCraftedItem(drawing, true);
    if (id < 0) {
        // Nothing was stored: the house must not wait for a drawing that does not exist.
        platform::Log::Error("ColoringSave: the drawing could not be written; nothing goes back to the house");
        return -1;
    }
    savedId = id;
    if (frame) {
        // Empty or whitespace-only instructions hold no key to file the creation under, so the
        // general house key is used instead.
        const bool blank = instructions.find_first_not_of(" \t\r\n") == std::string::npos;
        frame->AddMinigameCreation(blank ? MinigameManager::CREATION_FOR_HOUSE_STRING : MinigameManager::InstructionKey(instructions),
                                   id, true);
        frame->minigameRewards = "craftedItem," + std::to_string(id);
    }
    return id;
}
