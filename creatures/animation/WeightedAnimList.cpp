/*
 * Chooses among alternative animations by weight or by index. A random pick copies the entries'
 * weights into a vector, lets Draw turn them into an index and returns that entry's animation; an
 * empty list or a bad index goes to Missing, which logs and returns a default SpineAni. The sound
 * list works the same way over its own soundAnims, and also records its choice in currentIndex for
 * a later GetCurrentSound.
 */
#include "creatures/animation/WeightedAnimList.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "platform/Log.h"

void WeightedAnimList::Add(const SpineAni& anim, int weight) { anims.push_back({anim, weight}); }

SpineAni WeightedAnimList::Anim(int index) { return index == -1 ? RandomAnim() : SpecificAnim(index); }

int WeightedAnimList::Draw(const std::vector<int>& weights) {
    int total = 1;
    // Weights below 1 count as 1, both here and in the walk below, so the two sums agree: {0, 3}
    // gives total 5 and r from 0 to 4, where 0 and 1 take the first entry and 2 to 4 the second.
    for (int w : weights) total += std::max(w, 1);
    const int r = engine::Random::Range(0, total);
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += std::max(weights[i], 1);
        if (sum >= r) return static_cast<int>(i);
    }
    // r is at most the sum of the clamped weights, so the last entry ends the walk at the latest;
    // only an empty vector gets here.
    return 0;
}

SpineAni WeightedAnimList::Missing(int index, int count) {
    platform::Log::Error("WeightedAnimList: no animation at index " + std::to_string(index) + " of a list of " +
                         std::to_string(count));
    return SpineAni{};
}

SpineAni WeightedAnimList::RandomAnim() {
    if (anims.empty()) return Missing(0, 0);
    std::vector<int> weights;
    for (const WeightedAnim& a : anims) weights.push_back(a.weight);
    return anims[static_cast<std::size_t>(Draw(weights))].animation;
}

SpineAni WeightedAnimList::SpecificAnim(int index) {
    if (index < 0 || index >= static_cast<int>(anims.size())) return Missing(index, Count());
    return anims[static_cast<std::size_t>(index)].animation;
}

std::vector<SpineAni> WeightedAnimList::GetSpecificAnims(const std::vector<int>& sequence) {
    std::vector<SpineAni> result;
    // A virtual call, so in a sound list each valid index also moves currentIndex. -1 is not a
    // random pick here: it is logged as missing.
    for (int index : sequence) result.push_back(SpecificAnim(index));
    return result;
}

WeightedAnimList WeightedAnimList::Chain(const WeightedAnimList& other) const {
    WeightedAnimList chained;
    chained.anims = other.anims;
    chained.anims.insert(chained.anims.end(), anims.begin(), anims.end());
    return chained;
}

void WeightedAnimSoundList::Add(const SpineAni& anim, int weight, std::vector<SoundItem> sounds) {
    WeightedAnimSound entry;
    entry.animation = anim;
    entry.weight = weight;
    entry.sounds = std::move(sounds);
    soundAnims.push_back(std::move(entry));
}

SpineAni WeightedAnimSoundList::RandomAnim() {
    if (soundAnims.empty()) return Missing(0, 0);
    std::vector<int> weights;
    for (const WeightedAnimSound& a : soundAnims) weights.push_back(a.weight);
    currentIndex = Draw(weights);
    return soundAnims[static_cast<std::size_t>(currentIndex)].animation;
}

SpineAni WeightedAnimSoundList::SpecificAnim(int index) {
    if (index < 0 || index >= static_cast<int>(soundAnims.size())) return Missing(index, Count());
    currentIndex = index;
    return soundAnims[static_cast<std::size_t>(index)].animation;
}

SoundItem* WeightedAnimSoundList::GetCurrentSound() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(soundAnims.size())) return nullptr;
    auto& sounds = soundAnims[static_cast<std::size_t>(currentIndex)].sounds;
    if (sounds.empty()) return nullptr;
    // The pointer leads into the entry's own vector, so adding entries to the list can invalidate
    // it.
    return &sounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))];
}
