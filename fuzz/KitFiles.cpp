// Three small files of the kit, chosen by the first byte: the store service's distribution record
// ("<project>/udp/udp.json"), the AES secrets file and the deep-link configuration. Any text is
// read or refused with a logged error, and what is read, written again, reads as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "kit/config/AppConfig.h"
#include "foundation/common/KitSettings.h"
#include "kit/links/DeepLinkConfigObject.h"
#include "kit/utils/AES.h"
#include "kit/utils/AESSettings.h"
#include "platform/DataFolder.h"
#include "platform/codec/Json.h"

namespace fs = std::filesystem;
using Plumora::AppConfig;
using Plumora::Cryptography::AES;
using Plumora::Cryptography::AESSettings;
using Plumora::DeepLinking::DeepLinkConfigObject;

namespace {

// Runs one input through the same path the kit uses: the text goes into a file of the run folder,
// or into a registered text asset, and the kit's own loader picks it up from there. Whatever loads
// is turned back into JSON, loaded once more and compared field by field. The folder, project
// settings and environment variable are set up once and shared by later inputs. The platform name,
// store data and AES settings are static too, so the code resets them around its reads to keep one
// result from leaking into the next.
constexpr const char* kProject = "fuzz-project";

struct Files {
    fs::path udp;
    fs::path secrets;
};

// The first call does the setup, and later calls return the same paths. The settings asset is
// registered before the reload, so that the project id is there to be found.
const Files& TheFiles() {
    static const Files files = [] {
        // Files are written for every input: memory, not the disk.
        const fs::path folder = fuzz::MakeRunFolder("kit-files", "/dev/shm");
        platform::DataFolder::SetPath(folder);
        auto settings = std::make_shared<engine::TextAsset>();
        // The project id must be the same constant that builds the record's path below, giving
        // {"cloud_project_id": "fuzz-project"} and <folder>/fuzz-project/udp/udp.json.
        settings->text = std::string(R"({"cloud_project_id": ")") + kProject + "\"}";
        engine::Resources::Register(Plumora::KitSettings::RESOURCE_PATH, settings);
        Plumora::KitSettings::Reload();
        Files made{folder / kProject / "udp" / "udp.json", folder / "kit_secrets.json"};
        fs::create_directories(made.udp.parent_path());
        ::setenv(AESSettings::FILE_VARIABLE, made.secrets.c_str(), 1);
        return made;
    }();
    return files;
}

// A failed write fails the check instead of being skipped, because the loader would otherwise read
// the file left by an earlier input and the comparisons would mean nothing.
void Write(const fs::path& path, std::string_view text) {
    FUZZ_CHECK(platform::DataFolder::WriteAllText(path, std::string(text)));
}

// Compares exactly, including case, against a closed list. A store name that the reader learns to
// produce must be added here too, or the check in StoreRecord fails.
bool IsPlatformName(const std::string& name) {
    for (const char* known : {AppConfig::PLATFORM_NAME_ANDROID, AppConfig::PLATFORM_NAME_HUAWEI, AppConfig::PLATFORM_NAME_UDP,
                              AppConfig::PLATFORM_NAME_TPAY, "jiogamesstore", "onestore", "qooapp", "xiaomistore",
                              "samsunggalaxystore", "htc", "uptodown", "apptutti"})
        if (name == known) return true;
    return false;
}

void StoreRecord(const Files& files, std::string_view text) {
    Write(files.udp, text);
    // The update leaves its result in static members, so both are set to a known start. A name
    // that is still Android afterwards, with an empty record, then shows that nothing was taken
    // from the text.
    AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
    AppConfig::udp_store_data = {};
    AppConfig::UpdatePlafromNameFromUDP();
    FUZZ_CHECK(IsPlatformName(AppConfig::platform_name));
    // A copy, because the static record is cleared before the second read and is needed for the
    // comparison after it.
    const Plumora::UDPData read = AppConfig::udp_store_data;
    auto parsed = platform::Json::Parse(text);
    // The text is parsed here independently of the reader. Text that is no JSON, or JSON such as
    // [1] or "a" that is no object, must leave the name and all four fields as they were preset.
    if (!parsed || !parsed.value().is_object()) {
        FUZZ_CHECK(AppConfig::platform_name == AppConfig::PLATFORM_NAME_ANDROID);
        FUZZ_CHECK(read.key.empty() && read.udpStore.empty() && read.udpClientId.empty() && read.CloudProjectId.empty());
        return;
    }
    // The record written again (as the store service would) reads the same.
    const nlohmann::json record = {{"key", read.key}, {"udpStore", read.udpStore}, {"udpClientId", read.udpClientId},
                                   {"CloudProjectId", read.CloudProjectId}};
    Write(files.udp, record.dump());
    // Kept before the reset below overwrites it.
    const std::string platformName = AppConfig::platform_name;
    // Without this second reset, an update that read nothing would leave the first results in
    // place and the comparison would still pass.
    AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
    AppConfig::udp_store_data = {};
    AppConfig::UpdatePlafromNameFromUDP();
    FUZZ_CHECK(AppConfig::platform_name == platformName);
    FUZZ_CHECK(AppConfig::udp_store_data.key == read.key && AppConfig::udp_store_data.udpStore == read.udpStore &&
               AppConfig::udp_store_data.udpClientId == read.udpClientId &&
               AppConfig::udp_store_data.CloudProjectId == read.CloudProjectId);
}

bool SameSettings(const AESSettings& a, const AESSettings& b) {
    return a.password == b.password && a.salt == b.salt && a.initVector == b.initVector;
}

// Reads the same text by two routes, from the file named by the environment variable and directly
// from the string. Both must agree on whether it is accepted and on the values.
void Secrets(const Files& files, std::string_view text) {
    Write(files.secrets, text);
    const std::optional<AESSettings> loaded = AESSettings::Load();
    const std::optional<AESSettings> direct = AESSettings::FromJson(text, "fuzz");
    FUZZ_CHECK(loaded.has_value() == direct.has_value());
    // The check above makes this one test enough for both: past it, direct holds a value as well
    // and may be dereferenced.
    if (!loaded) return;
    FUZZ_CHECK(SameSettings(*loaded, *direct));
    const nlohmann::json written = {
        {"aes_password", loaded->password}, {"aes_salt", loaded->salt}, {"aes_init_vector", loaded->initVector}};
    Write(files.secrets, written.dump());
    const std::optional<AESSettings> again = AESSettings::Load();
    FUZZ_CHECK(again && SameSettings(*again, *loaded));

    // The value store under these secrets: a text comes back, or a vector of the wrong size is refused.
    AES::SetSettings(loaded);
    // Counts bytes, not characters, so a vector with non-ASCII text can have the right length on
    // screen and still be refused.
    const bool usable = loaded->initVector.size() == AES::IV_BYTES;
    // Both directions are checked. Encrypt returning with a vector of the wrong size fails the
    // first check, and a runtime_error with a vector of the right size, from either call, fails
    // the one in the handler.
    try {
        const std::string cipher = AES::Encrypt("fuzz value");
        FUZZ_CHECK(usable);
        FUZZ_CHECK(AES::Decrypt(cipher) == "fuzz value");
    } catch (const std::runtime_error&) {
        FUZZ_CHECK(!usable);
    }
    // The settings are static, so they are taken away again before the next input.
    AES::SetSettings(std::nullopt);
}

bool SameConfig(const DeepLinkConfigObject& a, const DeepLinkConfigObject& b) {
    // The sizes must be compared before the loop, which indexes both lists by the length of the
    // first.
    if (a.scheme != b.scheme || a.authority != b.authority ||
        a.platform_deep_link_data.size() != b.platform_deep_link_data.size())
        return false;
    for (std::size_t i = 0; i < a.platform_deep_link_data.size(); ++i) {
        const auto& x = a.platform_deep_link_data[i];
        const auto& y = b.platform_deep_link_data[i];
        if (x.enabled != y.enabled || x.platform != y.platform || x.deep_links != y.deep_links) return false;
    }
    return true;
}

void DeepLinkConfig(std::string_view text) {
    auto asset = std::make_shared<engine::TextAsset>();
    asset->text = std::string(text);
    engine::Resources::Register(DeepLinkConfigObject::RESOURCE_PATH, asset);
    const std::optional<DeepLinkConfigObject> loaded = DeepLinkConfigObject::Load();
    if (!loaded) return;
    // The list starts as an explicit array, as do the links below, so that an empty one is written
    // as [] and not as null.
    nlohmann::json written = {{"scheme", loaded->scheme}, {"authority", loaded->authority},
                              {"platform_deep_link_data", nlohmann::json::array()}};
    for (const auto& platformData : loaded->platform_deep_link_data) {
        nlohmann::json links = nlohmann::json::array();
        for (const auto& link : platformData.deep_links)
            links.push_back({{"enabled", link.enabled}, {"scheme", link.scheme}, {"authority", link.authority},
                             {"route", link.route}});
        written["platform_deep_link_data"].push_back(
            {{"enabled", platformData.enabled}, {"platform", platformData.platform}, {"deep_links", links}});
    }
    // The second read goes straight to the parser, so the registered asset still holds the input
    // text.
    const std::optional<DeepLinkConfigObject> again = DeepLinkConfigObject::FromJson(written.dump(), "fuzz");
    FUZZ_CHECK(again && SameConfig(*again, *loaded));
}

}  // namespace

// The selector is taken modulo 3, so every byte value reaches a reader: 7 gives 1, the secrets.
// Empty input must return before the view is built, since size - 1 would wrap around; a single
// byte is valid and gives empty text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const Files& files = TheFiles();
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: StoreRecord(files, text); break;
        case 1: Secrets(files, text); break;
        default: DeepLinkConfig(text); break;
    }
    return 0;
}
