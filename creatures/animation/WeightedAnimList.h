#pragma once
#include <vector>

#include "creatures/animation/ISpineAnimationsController.h"
#include "foundation/sound/SoundItem.h"

/// An authored alternative animation and its weight.
struct WeightedAsset {
    AnimationReferenceAsset asset;
    int weight = 1;
};

/// A WeightedAsset with the sounds that go with it.
struct WeightedAssetSound : WeightedAsset {
    std::vector<SoundItem> sounds;
};

/// One entry of a weighted list: an animation on its track and its weight.
struct WeightedAnim {
    SpineAni animation;
    int weight = 1;
};

struct WeightedAnimSound : WeightedAnim {
    std::vector<SoundItem> sounds;
};

/// The alternative animations of one kind, drawn at random by weight.
///
/// The draw is r in [0, 1 + Σ max(w, 1)), walking the entries until the running sum reaches r:
/// kept on purpose, the first entry gets one chance more than its weight (weights 1, 1, 1 give
/// the first entry 2 draws in 4).
class WeightedAnimList {
public:
    virtual ~WeightedAnimList() = default;

    void Add(const SpineAni& anim, int weight);
    /// -1: a random entry; otherwise that entry.
    virtual SpineAni Anim(int index);
    virtual SpineAni RandomAnim();
    /// The entry's animation; an index outside the list is logged and gives an animation with no
    /// name, which plays nothing.
    virtual SpineAni SpecificAnim(int index);
    std::vector<SpineAni> GetSpecificAnims(const std::vector<int>& sequence);
    /// A new list of the other list's entries, then this one's.
    WeightedAnimList Chain(const WeightedAnimList& other) const;

    WeightedAnim& operator[](int index) { return anims.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(anims.size()); }

    std::vector<WeightedAnim> anims;

protected:
    /// The weighted draw over `weights`; 0 when the walk passes the end.
    static int Draw(const std::vector<int>& weights);
    static SpineAni Missing(int index, int count);
};

/// A weighted list whose entries carry sounds; remembers the entry chosen last.
class WeightedAnimSoundList : public WeightedAnimList {
public:
    void Add(const SpineAni& anim, int weight, std::vector<SoundItem> sounds);
    SpineAni RandomAnim() override;
    SpineAni SpecificAnim(int index) override;
    /// One of the sounds of the entry chosen last (uniform); null before any choice or without sounds.
    SoundItem* GetCurrentSound();
    int Count() const { return static_cast<int>(soundAnims.size()); }

    std::vector<WeightedAnimSound> soundAnims;
    int currentIndex = -1;
};
