#pragma once

/// The kind of an inventory or crafted item.
enum class ItemType { Drawing = 0, Hat = 1, Currency = 2 };
