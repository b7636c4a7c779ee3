#pragma once
// glibc's converter as the independent judge of UTF-8: it refuses overlong forms, surrogates, values past
// U+10FFFF and sequences cut short.

#include <string_view>

namespace kel::test {

// True when every byte of s belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view s);

} // namespace kel::test
