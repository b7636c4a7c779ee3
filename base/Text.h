#pragma once
// UTF-8 text held in one byte string, with the few code-point operations the program needs. Bytes are never
// validated: malformed UTF-8 passes unchanged through everything that does not decode, and each decoding
// function below has one fixed way of reading it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kel {

class Text {
public:
    Text() = default;
    Text(const char* bytes); // a null pointer gives ""
    Text(const std::string& bytes) : bytes_(bytes) {}
    Text(std::string&& bytes) : bytes_(std::move(bytes)) {}

    friend Text operator+(const Text& a, const Text& b) { return Text(a.bytes_ + b.bytes_); }
    Text& operator+=(const Text& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    friend bool operator==(const Text&, const Text&) = default;
    friend auto operator<=>(const Text&, const Text&) = default;

    // True when key is empty or occurs as a byte sequence.
    bool contains(const Text& key) const;
    // Code points from `from` (inclusive) to `to` (exclusive); any byte that is not a continuation byte (or a
    // stray one at the start) begins a code point. Out-of-range indexes are clamped.
    Text substring(int from, int to) const;
    // A..Z lower-cased after lenient decoding; malformed input comes back re-encoded, not byte-identical.
    Text toLowerAscii() const;
    // Every code point (strict decoding) passed through fn and re-encoded.
    Text mapCase(char32_t (*fn)(char32_t)) const;

    const std::string& str() const { return bytes_; }
    const char* c_str() const { return bytes_.c_str(); }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); } // in bytes

private:
    std::string bytes_;
};

using TextList = std::vector<Text>;

namespace detail {

struct CasePair {
    std::uint32_t upper;
    std::uint32_t lower;
};

// Strict decoding of one code point at byte offset pos: {code point, length 1..4}. A byte that does not begin
// a complete sequence is read as a Latin-1 code point of length 1. Overlong forms, surrogates and values
// above U+10FFFF are not checked. A position at or past the end gives {0, 1}, so a walk always advances.
std::pair<char32_t, std::uint32_t> decodeUtf8(const std::string& s, std::size_t pos);
// The whole text, sequence lengths taken from lead bytes only; a sequence cut short by the end of the text
// yields its partial value.
std::u32string lenientDecodeAll(const std::string& s);
// Appends 1 to 4 bytes; no range check (the lead byte keeps its low eight bits).
void encodeUtf8(std::string& out, char32_t cp);
// Lower case of one code point: ASCII, Latin-1 (except U+00D7 and U+00DF) and the EU Latin letters of the
// extended table.
char32_t toLowerCp(char32_t cp);
// The 44 {upper, lower} pairs of the letters beyond Latin-1; count is set to 44.
const CasePair* extendedTable(std::size_t& count);

} // namespace detail
} // namespace kel
