#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

/// Keeps a catalogue loaded for the whole run: one holder, kept across scenes (a second copy
/// destroys itself), holding the live catalogue, or the one at `Catalogue::DEFAULT_PATH`.
template <class Self, class Catalogue>
class CatalogueHolder : public engine::Behaviour {
public:
    static inline engine::Ref<Self> Instance;

    std::shared_ptr<Catalogue> data;
    Catalogue* Data() const { return data.get(); }

    void Awake() override {
        if (Instance && Instance.get() != this) {
            engine::Destroy(gameObject());
            return;
        }
        Instance = static_cast<Self*>(this);
        engine::KeepAcrossScenes(gameObject());
        if (!data) data = Catalogue::LiveOrLoad(Catalogue::DEFAULT_PATH);
    }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }
};
