#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
class AudioReferences;

/// Plays clips of the audio reference catalogue once by key, for authored events: through the main
/// camera's audio source or through a source on a given object. Keeps the sources it has used and
/// drops those that are gone once a minute. The first controller is the instance; a later one
/// removes only itself.
class AudioController : public engine::Behaviour {
public:
    /// Seconds between clean-ups of the source list.
    static constexpr float CLEANUP_TIME = 60.0f;

    /// The first controller.
    static inline engine::Ref<AudioController> Instance;
    /// The sources used so far; entry 0 is the main camera's.
    static inline std::vector<engine::Ref<engine::AudioSource>> audioSources;

    /// Seconds since the last clean-up.
    float cleanupTimer = 0;

    /// Plays the key's clip once through the main camera's source; an unknown key is logged.
    static void PlayOneShotGlobal(const std::string& key);
    /// Plays the key's clip once through `audioSourceObject`'s source, giving the object a source
    /// (registered once) when it has none in the list; an unknown key is logged.
    static void PlayOneShotFromObject(engine::GameObject* audioSourceObject, const std::string& key);
    /// True when the catalogue has the key; otherwise logs
    /// "AudioController - Reference does not exist. Key: " + key and returns false.
    static bool CheckAudioReference(const std::string& key);
    /// Removes the sources that are gone, last to first; entry 0 stays the camera's (found again).
    static void CleanList();

    /// Becomes the instance, or removes this component when one exists.
    void Awake() override;
    /// Starts the list with the main camera's source (adding one to the camera when it has none).
    void Start() override;
    /// Counts toward the next clean-up, after the other per-frame work.
    void LateUpdate() override;
    /// Stops being the instance.
    void OnDestroy() override;

private:
    static engine::AudioSource* CameraSource();
    static AudioReferences* References();
};
