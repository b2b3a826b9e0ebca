#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

/// One record of the saved-data file.
struct SavedDataParserPair {
    /// The key.
    std::string k;
    /// The value.
    std::string v;
};

/// The saved-data file as read: its pairs in file order.
class SavedDataParserPairs {
public:
    std::vector<SavedDataParserPair> pairs;

    /// Reads a file text: one JSON object whose "pairs" is an array of objects with the text
    /// members "k" and "v" (other members are ignored, white space around is allowed). The JSON
    /// is read strictly (no raw control characters, well-formed UTF-8); any other text or shape
    /// is an error with the reader's message.
    static platform::Result<SavedDataParserPairs> FromJson(std::string_view text);
};
