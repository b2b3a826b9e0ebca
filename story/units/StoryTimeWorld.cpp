#include "story/units/StoryTimeWorld.h"

void StoryTimeWorld::Reset() {
    isGrown = {};
    isAdult = {};
    jump = {};
    walkTo = {};
    warpAgent = {};
    enableAgent = {};
    interact = {};
    lockActions = {};
    animateDoor = {};
    spawnUnlockableItem = {};
    despawnUnlockableItem = {};
}
