/*
 * Keeps one manager as Instance across scene changes and gives it a catalogue if none was set.
 */
#include "creatures/dialog/EmoticonManager.h"

#include "creatures/dialog/EmoticonManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void EmoticonManager::Start() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::KeepAcrossScenes(gameObject());
    if (!data) data = EmoticonManagerData::LiveOrLoad(EmoticonManagerData::DEFAULT_PATH);
}

void EmoticonManager::OnDestroy() {
    // A surplus copy removed by Start also ends up here and must not clear the first one's
    // Instance.
    if (Instance.get() == this) Instance.reset();
}
