/*
 * Hides its own game object on waking, whatever testID and variantID hold.
 */
#include "kit/abtesting/ABTestObjectEnabler.h"

#include "engine/core/GameObject.h"

void ABTestObjectEnabler::Awake() { gameObject()->SetActive(false); }
