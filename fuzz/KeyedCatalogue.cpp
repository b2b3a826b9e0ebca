// Keyed catalogue files: any text gives a catalogue or none, with its problems logged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/currency/CurrencyManagerData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto catalogue = CurrencyManagerData::FromJson(text, "fuzz");
    if (catalogue) {
        for (const std::string& key : catalogue->Keys()) {
            FUZZ_CHECK(catalogue->ValueExists(key));
            (void)catalogue->GetIndex(key);
        }
    }
    CurrencyManagerData::ResetForTests();
    return 0;
}
