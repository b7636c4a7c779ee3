#pragma once
// CRC-32 (reflected polynomial 0xEDB88320, initial value and final XOR 0xFFFFFFFF), eight bytes per step.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kel::detail::crc {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

// Table 0 is the classic byte table; table k advances a byte by k further zero bytes.
extern const Tables tables;

uint32_t crc32(const uint8_t* data, size_t length);

} // namespace kel::detail::crc
