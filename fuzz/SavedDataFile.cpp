// The saved-data file reader, and the writer's promise that every store reads back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataParserPairs.h"
#include "fuzz/FuzzSupport.h"

namespace {

/// A "{" value whose every quote follows a backslash (as SetJSON stores JSON) is written in the
/// files' old form and reads back with bare quotes: the same JSON for GetJSON.
bool ReadsAsSameJson(const std::string& stored, const std::string& read) {
    if (stored.empty() || stored.front() != '{') return false;
    std::string unescaped;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '"') return false;
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == '"') {
            unescaped += '"';
            ++i;
        } else {
            unescaped += stored[i];
        }
    }
    return read == unescaped;
}

void CheckReadsBack(const std::map<std::string, std::string>& store) {
    std::string text = SavedData::GenerateJSON(store);
    auto read = SavedDataParserPairs::FromJson(text);
    FUZZ_CHECK(read.ok());
    FUZZ_CHECK(read.value().pairs.size() == store.size());
    auto it = store.begin();
    for (const SavedDataParserPair& pair : read.value().pairs) {
        FUZZ_CHECK(pair.k == it->first);
        FUZZ_CHECK(pair.v == it->second || ReadsAsSameJson(it->second, pair.v));
        ++it;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        // Any file text: read it; what reads is written again and must read back the same.
        auto read = SavedDataParserPairs::FromJson(input);
        if (!read.ok()) return 0;
        std::map<std::string, std::string> store;
        for (const SavedDataParserPair& pair : read.value().pairs) store[pair.k] = pair.v;
        CheckReadsBack(store);
    } else {
        // Any store: keys and values split at NUL bytes; only valid UTF-8 survives unchanged.
        std::map<std::string, std::string> store;
        for (const auto& [key, value] : fuzz::SplitPairs(input))
            if (fuzz::IsUtf8(key) && fuzz::IsUtf8(value)) store[key] = value;
        CheckReadsBack(store);
    }
    return 0;
}
