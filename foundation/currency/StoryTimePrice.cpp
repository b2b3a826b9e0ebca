/*
 * Splits a price text at its first slash, checks the key against the currency catalogue, then
 * reads the amount, and stops at the first failure with the reason in `error`.
 */
#include "foundation/currency/StoryTimePrice.h"

#include <charconv>

#include "engine/core/WholeNumber.h"
#include "foundation/currency/CurrencyManagerData.h"

std::optional<StoryTimePrice> StoryTimePrice::Parse(const std::string& value, std::string& error) {
    const auto slash = value.find('/');
    if (slash == std::string::npos) {
        error = "\"" + value + "\" has no \"/\" between the currency and the amount";
        return std::nullopt;
    }
    const std::string key = value.substr(0, slash);
    const CurrencyManagerData* currencies = CurrencyManagerData::Instance();
    // A catalogue that is not loaded fails the same way as an unknown key, so a price never names
    // an unchecked currency.
    if (!currencies || !currencies->ValueExists(key)) {
        error = "\"" + value + "\" names the currency \"" + key + "\", which the currency catalogue lacks";
        return std::nullopt;
    }
    const std::string amountText = value.substr(slash + 1);
    const std::optional<int> amount = engine::ParseWholeNumber(amountText);
    if (!amount) {
        error = "\"" + value + "\" has no whole amount after the \"/\"";
        return std::nullopt;
    }
    return StoryTimePrice{CurrencyItem(key), *amount};
}
