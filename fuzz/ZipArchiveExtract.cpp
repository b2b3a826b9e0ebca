// Zip extraction of any bytes: never a crash or hang, and nothing written outside the target folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/utils/ZipUtils.h"

namespace fs = std::filesystem;

namespace {

/// A private folder holding only the target folder "out" (and whatever an escape would add).
/// Emptied after every input; libFuzzer may end the process without clean-up, so at most the
/// empty folder stays behind.
const fs::path& Root() {
    static const fs::path root = [] {
        fs::path folder = fs::temp_directory_path() / ("fluffins-fuzz-zip-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const fs::path& root = Root();
    const fs::path out = root / "out";
    std::stringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    Plumora::Utils::ZipUtils::Extract(stream, out.string());
    for (const auto& entry : fs::directory_iterator(root)) FUZZ_CHECK(entry.path().filename() == "out");
    if (fs::exists(out))
        for (const auto& entry : fs::recursive_directory_iterator(out)) FUZZ_CHECK(!entry.is_symlink());
    fs::remove_all(out);
    return 0;
}
