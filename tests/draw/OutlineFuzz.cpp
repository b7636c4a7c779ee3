// Arbitrary bytes as a logo outline: reading must end, never fault, and build at most one path vertex per
// byte of input.
#include "draw/KelBrand.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kel::raster::Path path = kel::brand::detail::readOutline(text, 0.5f);
    // Every number takes at least one byte, and a close takes its letter.
    if (path.vertices().size() > size)
        std::abort();
    return 0;
}
