/*
 * Builds the house scene's camera objects from a layout: two confiner rectangles, a target group,
 * the virtual cameras and the CameraController that owns them. Build checks the controller values
 * and the main camera before it creates an object, then makes the confiners and the group, since
 * each camera is bound to them. The controller comes last, on an inactive object that is switched
 * on once its fields are filled. If a confiner or camera can't be built, the objects made so far
 * are destroyed and the result is empty.
 */
#include "house/camera/HouseCameraRig.h"

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraConfiner2D.h"
#include "engine/camera/CameraFramingBody.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ConfinerShape.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "house/camera/CameraHysteresis.h"
#include "house/camera/IBoxedItemSpan.h"
#include "house/camera/InactiveAreaMask.h"
#include "house/camera/ConfinerController.h"
#include "house/camera/LockCameraYZ.h"
#include "items/registry/ItemManager.h"

using namespace engine;
using nlohmann::json;

namespace {

// The cameras' order in the layout is the rig's index order.
const char* const CAMERA_KEYS[CameraController::CAMERA_COUNT] = {"standard", "follow", "group",
                                                                 "storyFollow", "storyGroup", "scroll"};

// One confiner's two components, on the same object: the controller rewrites the polygon, while
// the cameras are bound to the shape.
struct Confiner {
    PolygonCollider2D* polygon = nullptr;
    ConfinerShape* shape = nullptr;
};

// The item registry's record of where the boxed items lie, as the active area asks for it.
class RegistryBoxSpan final : public IBoxedItemSpan {
public:
    // On false both outputs are left untouched, so the caller must not read them. A single
    // recorded item gives lo equal to hi and counts as a valid span.
    bool GetSidemostItemPositions(float& leftmost, float& rightmost) const override {
        ItemManager* registry = ItemManager::Instance.get();
        if (!registry) return false;
        auto [lo, hi] = registry->GetSidemostItemPositions();
        if (lo > hi) return false;  // nothing recorded
        leftmost = lo;
        rightmost = hi;
        return true;
    }
};
RegistryBoxSpan registryBoxSpan;  // holds nothing: it reads the registry when asked

// The shadow at each edge of the reachable area, and beyond it the veil over what the child
// cannot reach yet; the veil rides on its shadow, so it follows the edge and takes its height.
void AddEdgeSprites(ActiveAreaConfinerController& area) {
    constexpr int SHADOW_ORDER = 60;
    // A source that is already set is kept. The object pointed to has static lifetime, so the
    // pointer outlives every area built here.
    if (!ActiveAreaConfinerController::boxedItems)
        ActiveAreaConfinerController::boxedItems = &registryBoxSpan;
    for (bool right : {false, true}) {
        GameObject* shadow = GameObject::Create(right ? "Right Border Shadow" : "Left Border Shadow", area.transform());
        auto* shade = shadow->AddComponent<SpriteRenderer>();
        // The pivot sits on the area's edge, so the shadow reaches inwards: the right one has
        // pivot x 1 and extends to the left, the left one has pivot x 0 and extends to the right.
        shade->SetSprite(Sprite::Create(right ? "house/border_shadow#right" : "house/border_shadow#left", nullptr,
                                        {0, 0, 80, 1000}, {right ? 1.0f : 0.0f, 0.5f}));
        shade->SetSortingOrder(SHADOW_ORDER);
        GameObject* veil = GameObject::Create(right ? "Right Inactive Mask" : "Left Inactive Mask", shadow->transform());
        auto* picture = veil->AddComponent<SpriteRenderer>();
        // The pivot is opposite to the shadow's. The veil gets no position of its own, so both
        // pivots share the edge and the veil reaches outwards from it. Its order 59 draws it
        // beneath the shadow's 60.
        picture->SetSprite(Sprite::Create("house/inactive_mask", nullptr, {0, 0, 2400, 1000}, {right ? 0.0f : 1.0f, 0.5f}));
        picture->SetSortingOrder(SHADOW_ORDER - 1);
        veil->AddComponent<InactiveAreaMask>()->spriteRenderer = picture;
        (right ? area.rightBorderShadow : area.leftBorderShadow) = shade;
        (right ? area.rightInactiveMask : area.leftInactiveMask) = picture;
    }
}

// Makes one confiner object from its layout entry, with the active-area controller when `active`
// is set. `object` is assigned only once the entry has passed its checks, so after an empty result
// it still holds the caller's null and there is nothing to destroy.
std::optional<Confiner> BuildConfiner(const SceneLayout& layout, const json& section, const std::string& key,
                                      GameObject*& object, bool active) {
    const json* entry = layout.Section(section, key);
    if (!entry) return std::nullopt;
    auto name = layout.Text(*entry, "name", key);
    auto lo = layout.Vector2(*entry, "min", {-10, -5});
    auto hi = layout.Vector2(*entry, "max", {10, 5});
    if (!name || !lo || !hi) return std::nullopt;
    // The rectangle needs a real width and height: equal values fail. Testing for "not less" also
    // turns away NaN, which compares false.
    if (!(lo->x < hi->x && lo->y < hi->y)) {
        layout.Error(key, "min must lie below and left of max");
        return std::nullopt;
    }
    object = GameObject::Create(*name);
    Confiner c;
    c.polygon = object->AddComponent<PolygonCollider2D>();
    c.polygon->SetIsTrigger(true);
    c.shape = object->AddComponent<ConfinerShape>();
    c.shape->FollowCollider(c.polygon);
    ConfinerController* controller = active ? object->AddComponent<ActiveAreaConfinerController>()
                                            : object->AddComponent<ConfinerController>();
    controller->confiner = c.polygon;
    // The cast holds because `active` also chose the controller's type above. A flag that yields
    // no value counts as false.
    if (active && layout.Flag(*entry, "shadows", false).value_or(false))
        AddEdgeSprites(*static_cast<ActiveAreaConfinerController*>(controller));
    Vec3 centre{(lo->x + hi->x) / 2, (lo->y + hi->y) / 2, 0};
    // The polygon must already be assigned, since RebuildConfiner needs it to write to. With min
    // (-10, -5) and max (10, 5) the bounds have centre (0, 0) and size 20 by 10, which give those
    // same corners back.
    controller->RebuildConfiner(Bounds(centre, {hi->x - lo->x, hi->y - lo->y, 0}));
    return c;
}

// Makes one virtual camera from its entry. The values of the main section and the confiner's name
// are checked before the object is created, so a null result leaves nothing behind for the caller
// to clean up.
VirtualCamera* BuildCamera(const SceneLayout& layout, const json& entry, const std::string& key,
                           const Confiner& total, const Confiner& activeArea, Transform* groupTarget) {
    auto name = layout.Text(entry, "name", key);
    auto position = layout.Vector3(entry, "position", {0, 0, -10});
    auto deadZone = layout.Vector2(entry, "deadZone", {0, 0});
    auto offset = layout.Vector3(entry, "trackedObjectOffset", {});
    auto minSize = layout.Number(entry, "minimumOrthoSize", 1);
    auto maxSize = layout.Number(entry, "maximumOrthoSize", 5000);
    auto confinerKey = layout.Text(entry, "confiner", "active");
    auto noise = layout.Flag(entry, "noise", false);
    auto followGroup = layout.Flag(entry, "followsGroup", false);
    if (!name || !position || !deadZone || !offset || !minSize || !maxSize || !confinerKey || !noise || !followGroup)
        return nullptr;
    if (*confinerKey != "active" && *confinerKey != "total") {
        layout.Error(key + ".confiner", "must be \"active\" or \"total\"");
        return nullptr;
    }
    GameObject* object = GameObject::Create(*name);
    // Off while being set up; the controller makes the standard camera live.
    object->SetActive(false);
    object->transform()->SetPosition(*position);
    auto* camera = object->AddComponent<VirtualCamera>();
    CameraFramingBody& body = camera->AddFramingBody();
    body.deadZoneWidth = deadZone->x;
    body.deadZoneHeight = deadZone->y;
    body.trackedObjectOffset = *offset;
    body.minimumOrthoSize = *minSize;
    body.maximumOrthoSize = *maxSize;
    // Only cameras whose entry asks for noise get the component.
    if (*noise) {
        CameraNoise& n = camera->AddNoise();
        n.profile = CameraNoise::DefaultProfile();
        // Still until a shake sets the gains.
        n.amplitudeGain = 0;
        n.frequencyGain = 0;
    }
    // Group cameras follow the target group's transform from the start; the others get no follow
    // target here.
    if (*followGroup) camera->SetFollow(groupTarget);
    auto* confiner = object->AddComponent<CameraConfiner2D>();
    confiner->SetBoundingShape(*confinerKey == "total" ? total.shape : activeArea.shape);
    // A camera following a dragged creature to the edge must not run on past it: framing resumes
    // from where the view stopped, so the way back moves the view at once.
    confiner->confineCameraObject = true;

    if (const json* hysteresis = layout.Section(entry, "hysteresis", false)) {
        auto zone = layout.Vector3(*hysteresis, "triggerSize", {4, 10, 40});
        if (!zone) return camera;
        auto* trigger = object->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize(*zone);
        // The collider starts disabled because the normal dead zone is in force; CameraHysteresis
        // enables it when it opens the zone. It is added before that component, which looks up its
        // collider once and keeps it.
        trigger->SetEnabled(false);
        object->AddComponent<CameraHysteresis>();
    }
    if (const json* lock = layout.Section(entry, "lockYZ", false)) {
        auto lockY = layout.Flag(*lock, "lockY", false);
        auto posY = layout.Number(*lock, "posY", 0);
        auto lockZ = layout.Flag(*lock, "lockZ", false);
        auto posZ = layout.Number(*lock, "posZ", -10);
        // This asks whether the four values could be read, not whether they are true: an entry
        // with lockY false still gets the component, with that axis left unlocked.
        if (lockY && posY && lockZ && posZ) {
            auto* l = object->AddComponent<LockCameraYZ>();
            l->lockY = *lockY;
            l->posY = *posY;
            l->lockZ = *lockZ;
            l->posZ = *posZ;
        }
    }
    return camera;
}

}  // namespace

// Loads the layout by LAYOUT_NAME and hands it to the overload below; a layout that can't be
// loaded gives an empty result.
std::optional<HouseCameraRig::Parts> HouseCameraRig::Build() {
    auto layout = SceneLayout::Load(LAYOUT_NAME);
    if (!layout) return std::nullopt;
    return Build(*layout);
}

// Builds the whole rig or returns nothing. A caller that gets Parts can count on all three
// pointers being set.
std::optional<HouseCameraRig::Parts> HouseCameraRig::Build(const SceneLayout& layout) {
    const json& root = layout.root();
    const json* controllerSection = layout.Section(root, "controller");
    const json* confiners = layout.Section(root, "confiners");
    const json* cameras = layout.Section(root, "cameras");
    if (!controllerSection || !confiners || !cameras) return std::nullopt;
    auto aspect = layout.Number(*controllerSection, "targetAspectRatio", 16.0f / 9.0f);
    auto lensSize = layout.Number(*controllerSection, "orthographicSize", 5);
    auto zoomOut = layout.Number(*controllerSection, "maxZoomOut", 6);
    auto zoomIn = layout.Number(*controllerSection, "maxZoomIn", 3);
    auto lerp = layout.Curve(*controllerSection, "lerpCurve", AnimationCurve::EaseInOut(0, 0, 1, 1));
    auto shake = layout.Curve(*controllerSection, "defaultShakeCurve", AnimationCurve::Linear(0, 1, 1, 0));
    if (!aspect || !lensSize || !zoomOut || !zoomIn || !lerp || !shake) return std::nullopt;
    // Equal zoom limits are allowed: 3 and 3 pass, while maxZoomIn 4 with maxZoomOut 3 fails. The
    // aspect must be above zero because it is a width-to-height ratio.
    if (!(*aspect > 0) || !(*lensSize > 0) || !(*zoomIn > 0) || *zoomIn > *zoomOut) {
        layout.Error("controller", "needs targetAspectRatio and orthographicSize > 0, and 0 < maxZoomIn <= maxZoomOut");
        return std::nullopt;
    }

    Camera* main = Camera::main();
    // A scene still being built has not woken its camera, so it is not the main one yet: take
    // the newest camera tagged for it.
    if (!main)
        for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>(true))
            if (camera->gameObject()->CompareTag("MainCamera")) main = camera;
    // Checked before the first object is created, so this return needs no cleanup.
    if (!main) {
        layout.Error("cameras", "the scene has no main camera to drive");
        return std::nullopt;
    }
    // The rig drives the main camera through a brain; a scene camera without one gets it here.
    if (!main->gameObject()->GetComponent<CameraBrain>()) main->gameObject()->AddComponent<CameraBrain>();

    Parts parts;
    GameObject* totalObject = nullptr;
    GameObject* activeObject = nullptr;
    auto total = BuildConfiner(layout, *confiners, "total", totalObject, false);
    auto activeArea = BuildConfiner(layout, *confiners, "active", activeObject, true);
    // Both confiners are attempted before this test, so one may exist while the other failed; the
    // null check covers the one that was never made.
    if (!total || !activeArea) {
        for (GameObject* o : {totalObject, activeObject})
            if (o) Engine::Current().DestroyImmediate(o);
        return std::nullopt;
    }
    parts.totalArea = totalObject->GetComponent<ConfinerController>();
    parts.activeArea = activeObject->GetComponent<ActiveAreaConfinerController>();

    GameObject* groupObject = GameObject::Create("Camera Target Group");
    auto* group = groupObject->AddComponent<CameraTargetGroup>();

    // Kept in CAMERA_KEYS order, with one entry for each key, so CameraIndex values index it
    // directly. It also lists what has to be destroyed if a later camera fails.
    std::vector<VirtualCamera*> built;
    for (const char* key : CAMERA_KEYS) {
        const json* entry = layout.Section(*cameras, key);
        VirtualCamera* camera =
            entry ? BuildCamera(layout, *entry, key, *total, *activeArea, groupObject->transform()) : nullptr;
        if (!camera) {
            // The cameras go first, then the confiners and the group they refer to. All three of
            // those objects exist by now, so no null check is needed.
            for (VirtualCamera* c : built) Engine::Current().DestroyImmediate(c->gameObject());
            for (GameObject* o : {totalObject, activeObject, groupObject}) Engine::Current().DestroyImmediate(o);
            return std::nullopt;
        }
        // Every camera starts from the same lens size, whatever its own minimum and maximum are.
        camera->lens.orthographicSize = *lensSize;
        built.push_back(camera);
    }

    // The controller's fields are in place before it wakes.
    GameObject* rig = GameObject::Create("Camera Rig");
    // Switched off before the component is added, so that adding it doesn't wake the controller
    // with its default values.
    rig->SetActive(false);
    auto* controller = rig->AddComponent<CameraController>();
    // The order matters: the controller picks its cameras by CameraIndex, so they are handed over
    // in that order.
    for (VirtualCamera* c : built) controller->AddVirtualCamera(c);
    controller->targetGroup = group;
    controller->targetAspectRatio = *aspect;
    controller->maxZoomOut = *zoomOut;
    controller->maxZoomIn = *zoomIn;
    controller->lerpCurve = *lerp;
    controller->defaultShakeCurve = *shake;
    // The standard camera goes on before the rig, so it is already active when the controller
    // wakes; the other cameras stay off until they are made live.
    built[CameraController::STANDARD]->gameObject()->SetActive(true);
    rig->SetActive(true);
    parts.controller = controller;
    return parts;
}
