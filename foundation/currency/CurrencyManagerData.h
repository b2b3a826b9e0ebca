#pragma once
#include <vector>

#include "foundation/currency/CurrencyData.h"
#include "foundation/catalogue/KeyedCatalogue.h"

/// The currency catalogue: every currency of the game under its key, in authored order.
class CurrencyManagerData : public KeyedCatalogue<CurrencyManagerData, CurrencyData> {
public:
    /// Resource path of the game's currency catalogue (content/catalogues/currencies.json).
    static constexpr const char* DEFAULT_PATH = "catalogues/currencies";

    /// The entries in authored order.
    const std::vector<Entry>& currencyDict() const { return entries(); }
};
