// The preference store's file: any text loads (a damaged one as empty), and what a store saves
// loads back with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "fuzz/FuzzSupport.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

using platform::PreferenceStore;

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // Memory-backed where there is one: every save flushes to the device.
        auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        return fuzz::MakeRunFolder("prefs", base);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = Folder() / PreferenceStore::kFileName;
    FUZZ_CHECK(platform::DataFolder::WriteAllText(file, text));
    PreferenceStore::Init(Folder());
    // Every getter on a key the text may hold, with each type.
    for (const char* key : {"a", "k", "Sounds_Level", "", "PlayerPref_has_backup"}) {
        (void)PreferenceStore::GetString(key, "x");
        (void)PreferenceStore::GetInt(key, 7);
        (void)PreferenceStore::GetFloat(key, 0.5f);
        (void)PreferenceStore::HasKey(key);
    }
    // Round trip: the store as loaded, saved and loaded again, answers the same.
    const std::string s = PreferenceStore::GetString("a", "<none>");
    const int i = PreferenceStore::GetInt("k", -1);
    const bool has = PreferenceStore::HasKey("Sounds_Level");
    const float f = PreferenceStore::GetFloat("Sounds_Level", -1);
    if (!PreferenceStore::Save()) return 0;
    PreferenceStore::Init(Folder());
    FUZZ_CHECK(PreferenceStore::GetString("a", "<none>") == s);
    FUZZ_CHECK(PreferenceStore::GetInt("k", -1) == i);
    FUZZ_CHECK(PreferenceStore::HasKey("Sounds_Level") == has);
    const float again = PreferenceStore::GetFloat("Sounds_Level", -1);
    FUZZ_CHECK(again == f || (again != again && f != f));
    return 0;
}
