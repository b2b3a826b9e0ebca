#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// One entry of a hand-made archive; names are stored exactly as given ("../x" included).
struct ZipFixtureEntry {
    std::string name;
    std::string data;
    /// Stored with Unix link attributes, `data` being the link's target.
    bool symlink = false;
};

/// The bytes of a zip archive holding `entries` in order (libzip's writer, no checks on names).
std::vector<std::uint8_t> MakeZipBytes(const std::vector<ZipFixtureEntry>& entries);
/// Writes MakeZipBytes(entries) to `path`.
void WriteZipFile(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries);

}  // namespace testsupport
