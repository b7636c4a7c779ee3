#pragma once
// The X server's own picture of a window or the screen: an xwd dump read into 0xRRGGBB words, the oracle of
// what a real server shows.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kel::test {

struct XwdPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // row by row, 0xRRGGBB
    // The pixel at (x, y); 0xffffffff (no colour) outside the picture.
    std::uint32_t at(int x, int y) const;
};

// Reads a ZPixmap dump of 24 bits a pixel (the root window of a 24-bit screen) or 32 (a window), in either
// byte order, its colours placed by the dump's own channel masks; nothing for any other dump or a cut one.
std::optional<XwdPicture> readXwd(std::string_view dump);
std::optional<XwdPicture> readXwdFile(const std::filesystem::path& file);

// Writes the picture as an opaque PNG (to keep what a test saw); false when it could not be written.
bool writePng(const XwdPicture& picture, const std::filesystem::path& file);

} // namespace kel::test
