// Skeleton files: any text parses or is refused with the reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::SkeletonData::Parse(text, "fuzz");
    return 0;
}
