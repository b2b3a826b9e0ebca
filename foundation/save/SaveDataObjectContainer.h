#pragma once
#include <string>
#include <utility>

#include "foundation/save/SaveDataContainer.h"

/// A save container whose new elements are each a clone of the default (T provides `T Clone() const`).
template <class T>
class SaveDataObjectContainer : public SaveDataContainer<T> {
public:
    SaveDataObjectContainer(std::string key, T defaultValue, char separator, bool saveAutomatically, bool loadInstant)
        : SaveDataContainer<T>(std::move(key), std::move(defaultValue), separator, saveAutomatically, false) {
        // Loaded here rather than by the base, so loading already makes clones.
        if (loadInstant) this->Load();
    }

    T GetDefaultValue() const override { return this->defaultValue.Clone(); }
};
