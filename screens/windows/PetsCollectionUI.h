#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine
class PetsCollectionUI;

/// What the pets collection asks of the house: a creature's object and a camera scroll to it.
/// The house answers through engine::Service<IPetsCollectionHouse> while it lives.
class IPetsCollectionHouse {
public:
    virtual ~IPetsCollectionHouse() = default;
    /// The creature's object in the house, or null.
    virtual engine::Transform* AnimalInHouse(const std::string& animalKey) = 0;
    virtual void ScrollCameraTo(engine::Transform* target, float seconds) = 0;
};

/// One cell of the collection: a locked creature's tinted egg with a question mark, or the
/// picture of an owned creature's stage.
class EggUI : public engine::Behaviour {
public:
    std::string animalKey;
    engine::Ref<PetsCollectionUI> petsCollectionUI;
    engine::Ref<engine::GameObject> questionMarkObject;
    engine::Ref<engine::Image> mainImage;
    /// The art and margin shown last (for tests and pictures).
    std::string shownArt;
    float shownMargin = 0;

    void UpdateEggSprite();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int stageToken_ = 0;
};

/// The house window that lists every creature of the catalogue; a tap on a creature living in
/// the house scrolls the camera to it and closes the window.
class PetsCollectionUI : public UserInterfaceBase {
public:
    static inline engine::Ref<PetsCollectionUI> Instance;
    static inline engine::Event<> OnOpen{true};
    static inline engine::Event<> OnClose{true};
    /// Seconds of the scroll to a tapped creature.
    static constexpr float SCROLL_TIME = 1.5f;

    engine::Color lockedEggColor{0.55f, 0.5f, 0.7f, 1};
    engine::Ref<engine::RectTransform> content;
    SoundItem uiClickSound;
    std::map<std::string, engine::Ref<EggUI>> animalEggs;

    void Open() override;
    void Close() override;
    void UpdateEgg(const std::string& animalKey);
    void PlayUIClickSound();
    void InternalOnClickEgg(const std::string& animalKey);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildGrid();
    void RefreshAll();
};

PetsCollectionUI* BuildPetsCollectionWindow(engine::Transform* canvas);
