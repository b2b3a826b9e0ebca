/*
 * Gives sound tests a small, known world: three clips, two mixers and a camera, built in the
 * constructor before the test body runs. The clips and mixers are also registered as resources, so
 * code that loads them by name gets the very objects the test holds. The sound manager is left out
 * until a test calls StartManager, which lets the test prepare saved data or the catalogue first.
 * Time then advances through Steps or StepFor.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/SavedDataFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/camera/Screen.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundManagerData.h"
#include "foundation/sound/SoundObject.h"

/// A sound manager over small clips and mixers of the test's own, a main camera with an audio
/// source and listener, and frames of a binary-exact length so that times add up exactly.
class SoundFixture : public SavedDataFixture {
protected:
    // A power of two (1/8), so sums of steps carry no rounding error. The clip lengths are whole
    // multiples of it: 0.5 s is 4 steps, 1.5 s is 12 and 4 s is 32.
    static constexpr float kStep = 0.125f;

    SoundFixture() {
        SavedData::Init();
        engine::Screen::SetResolution(1920, 1080);
        mainMixer = MakeMixer("Main");
        storyMixer = MakeMixer("StoryTime");
        meow = Clip("Meow", 1.5f);
        purr = Clip("Purr", 4.0f);
        chirp = Clip("Chirp", 0.5f);
        catalogue = SoundManagerData::Create({Entry("meow", meow, "guid-meow"), Entry("purr", purr, "guid-purr"),
                                              Entry("chirp", chirp, "guid-chirp")});
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::AudioListener>();
        cameraAudio = cameraObject->AddComponent<engine::AudioSource>();
    }
    ~SoundFixture() override {
        // The resolution set in the constructor is global and would otherwise carry over into the
        // next test.
        engine::Screen::Reset();
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float length) {
        auto clip = engine::AudioClip::Create({.name = name, .length = length});
        engine::Resources::Register(engine::AudioClip::RESOURCE_FOLDER + name, clip);
        return clip;
    }
    static DisplayKVP<std::shared_ptr<engine::AudioClip>> Entry(const std::string& key,
                                                                std::shared_ptr<engine::AudioClip> clip,
                                                                const std::string& guid) {
        DisplayKVP<std::shared_ptr<engine::AudioClip>> entry(key, std::move(clip));
        // Replaces whatever id the entry has with a fixed one, so tests can name it.
        entry.Guid = guid;
        return entry;
    }
    static std::shared_ptr<engine::AudioMixer> MakeMixer(const std::string& name) {
        auto mixer = engine::AudioMixer::Create(name);
        // Both mixers expose the same two parameter names, each tied to its own group, so a volume
        // is identified by mixer and name together.
        mixer->ExposeParameter("MusicVolume", mixer->AddGroup("Music"));
        mixer->ExposeParameter("SFXVolume", mixer->AddGroup("SFX"));
        engine::Resources::Register(engine::AudioMixer::RESOURCE_FOLDER + name, mixer);
        return mixer;
    }

    /// The program's sound manager, made as the intro scene makes it.
    SoundManager* StartManager() {
        manager = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        return manager;
    }

    static float Parameter(const std::shared_ptr<engine::AudioMixer>& mixer, const std::string& name) {
        // A starting value far above any Decibels result for a volume up to 1, so a lookup that
        // leaves it untouched stands out.
        float decibels = 999;
        mixer->GetFloat(name, decibels);
        return decibels;
    }
    // Full volume 1 gives 0 dB, 0.1 gives -20 dB, and 0 gives minus infinity.
    static float Decibels(float linear) { return 20.0f * std::log10(linear); }

    // Dereferences the headless backend, so the engine must be running with that one.
    engine::HeadlessAudioBackend& Record() { return *engine->Module<engine::AudioModule>().headless(); }
    void Steps(int frames) { StepFrames(frames, kStep); }
    // Rounds to the nearest whole step: 0.3 s is 2.4 steps, so 2 are run and only 0.25 s pass. Use
    // multiples of kStep for exact times.
    void StepFor(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }

    std::shared_ptr<engine::AudioMixer> mainMixer, storyMixer;
    std::shared_ptr<engine::AudioClip> meow, purr, chirp;
    std::shared_ptr<SoundManagerData> catalogue;
    engine::Camera* camera = nullptr;
    engine::AudioSource* cameraAudio = nullptr;
    // Null until StartManager has been called.
    SoundManager* manager = nullptr;
};
