// Asset bundles: any file loads as a bundle or is refused (never a crash), a loaded bundle holds
// exactly the archive's files, and a folder packed as the build does loads back with every file
// and its bytes. An odd first byte reads the rest as the file; an even one packs the rest.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "kit/utils/AssetBundle.h"
#include "platform/DataFolder.h"
#include "platform/codec/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
    static const fs::path root = fuzz::MakeRunFolder("bundle", "/dev/shm");
    return root;
}

void ReadAnyFile(const fs::path& file, std::string_view bytes) {
    FUZZ_CHECK(platform::DataFolder::WriteAllText(file, bytes));
    auto bundle = Plumora::AssetBundle::LoadFromFile(file);
    if (!bundle) return;
    FUZZ_CHECK(bundle.value()->name() == file.filename().string());
    // The assets are the archive's files: every entry that is neither a folder nor a link.
    auto archive = platform::ZipArchive::Open(file);
    FUZZ_CHECK(archive.ok());
    std::set<std::string> files;
    for (const platform::ZipEntry& entry : archive.value()->entries())
        if (!entry.IsFolder() && !entry.isSymlink) files.insert(entry.name);
    const auto names = bundle.value()->GetAllAssetNames();
    FUZZ_CHECK(std::set<std::string>(names.begin(), names.end()) == files && names.size() == files.size());
    for (const std::string& name : names) {
        FUZZ_CHECK(bundle.value()->Contains(name));
        FUZZ_CHECK(bundle.value()->LoadAssetText(name).has_value());
    }
}

/// A file name of letters and digits made from any bytes (empty stays empty).
std::string SafeName(std::string_view bytes) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789_-";
    std::string name;
    for (char c : bytes.substr(0, 24)) name += kLetters[static_cast<unsigned char>(c) % (sizeof kLetters - 1)];
    return name;
}

void PackFolder(std::uint8_t mode, std::string_view input) {
    const fs::path folder = Root() / "pack";
    const fs::path file = Root() / "packed.bundle";
    fs::remove_all(folder);
    fs::remove(file);
    fs::create_directories(folder);
    // Names and contents alternate, cut at NUL bytes; every second file goes into a subfolder. A few
    // files are enough: each one costs the packer a compressor of its own.
    std::map<std::string, std::string> expected;
    int index = 0;
    for (const auto& [key, content] : fuzz::SplitPairs(input)) {
        if (expected.size() == 6) break;
        const std::string name = SafeName(key);
        if (name.empty()) continue;
        const std::string relative = (index++ % 2 ? "sub/" : "") + name;
        if (expected.count(relative)) continue;
        fs::create_directories((folder / relative).parent_path());
        FUZZ_CHECK(platform::DataFolder::WriteAllText(folder / relative, content));
        expected[relative] = content;
    }
    const auto level = static_cast<platform::ZipCompressionLevel>((mode >> 1) % 3);
    FUZZ_CHECK(platform::ZipArchive::CreateFromDirectory(folder, file, level, false));
    auto bundle = Plumora::AssetBundle::LoadFromFile(file);
    FUZZ_CHECK(bundle.ok());
    const auto names = bundle.value()->GetAllAssetNames();
    FUZZ_CHECK(names.size() == expected.size());
    for (const auto& [name, content] : expected) {
        auto text = bundle.value()->LoadAssetText(name);
        FUZZ_CHECK(text && *text == content);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        ReadAnyFile(Root() / "any.bundle", input);
    else
        PackFolder(data[0], input);
    return 0;
}
