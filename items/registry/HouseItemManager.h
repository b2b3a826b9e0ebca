#pragma once
#include "foundation/catalogue/CatalogueHolder.h"
#include "items/registry/HouseItemManagerData.h"

/// Holds the item catalogue for the whole run.
class HouseItemManager : public CatalogueHolder<HouseItemManager, HouseItemManagerData> {};
