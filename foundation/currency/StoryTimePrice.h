#pragma once
#include <optional>
#include <string>

#include "foundation/currency/CurrencyItem.h"

/// A number of units of one currency, made from a Currency price text: a key of the currency
/// catalogue, "/", and a whole amount ("reward/2").
struct StoryTimePrice {
    CurrencyItem currency;
    int amount = 0;

    /// The price of `value`; none, with the reason in `error`, when the first part is not a key of
    /// the currency catalogue or the second is not a whole number.
    static std::optional<StoryTimePrice> Parse(const std::string& value, std::string& error);
};
