#pragma once

namespace testsupport {

/// Forgets every catalogue the house scene loads from content (creatures, items, rooms, food,
/// story props, stories) and the creature skeletons and rigs, so that each test reads them afresh.
void ResetHouseContent();

}  // namespace testsupport
