// The app configuration document and the kit settings: any text is applied or refused with a
// logged error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/KitAds.h"
#include "foundation/common/KitSettings.h"
#include "fuzz/FuzzSupport.h"
#include "kit/config/AppConfig.h"
#include "platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const bool once = [] {
        platform::PreferenceStore::InitInMemory();
        Plumora::KitAds::Register();
        return true;
    }();
    (void)once;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        (void)Plumora::KitSettings::FromJson(text, "fuzz");
    } else {
        Plumora::AppConfig::ResetForTests();
        (void)Plumora::AppConfig::InitData(text);
        (void)Plumora::AppConfig::GenerateAppConfigXML(text);
    }
    return 0;
}
