#pragma once
// Floor records are declared with the items, the lowest folder that keeps them.
#include "items/CollectibleData.h"
