#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class EmoticonManagerData;

/// Keeps the emoticon catalogue reachable for the whole program; a later copy removes its object.
class EmoticonManager : public engine::Behaviour {
public:
    static inline engine::Ref<EmoticonManager> Instance;

    /// The catalogue; the live one (or the default file) when none is set.
    std::shared_ptr<EmoticonManagerData> data;

    EmoticonManagerData* Data() const { return data.get(); }
    void Start() override;
    void OnDestroy() override;
};
