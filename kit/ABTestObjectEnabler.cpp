/*
 * Switches its own game object off as soon as it awakes.
 */
#include "kit/ABTestObjectEnabler.h"

#include "engine/GameObject.h"

void ABTestObjectEnabler::Awake() { gameObject()->SetActive(false); }
