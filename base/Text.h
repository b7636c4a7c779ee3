#pragma once
// UTF-8 text held in one byte string, with the few code-point operations the program needs, and the one set
// of UTF-8 rules every part of the program reads, checks, repairs and cuts text with. Bytes are never
// validated on the way in: each decoding function below has one fixed way of reading malformed UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// ---- The UTF-8 rules: characters and boundaries, one decoder, one validator, one repair, one cut.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// A continuation byte (0x80..0xBF) never begins a character.
constexpr bool isContinuationByte(char b) {
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}
// A code point UTF-8 may carry: not a surrogate, not above U+10FFFF.
constexpr bool isScalarValue(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}
// The byte length a lead byte announces when nothing else is looked at: 1 below 0x80, 2 up to 0xDF (a stray
// continuation byte included), 3 up to 0xEF, 4 above.
constexpr std::uint32_t announcedLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : 4;
}

// Where the character holding byte p (p < s.size()) starts: p moved back over continuation bytes, 0 at the
// most. A run of stray continuation bytes belongs to the byte before it.
std::size_t characterStart(std::string_view s, std::size_t p);
// Where the character after the one starting at p begins: p + 1 moved past the continuation bytes that
// follow; s.size() when p is at or past the end.
std::size_t nextCharacter(std::string_view s, std::size_t p);
// The length of the longest prefix of at most `limit` bytes that cuts no character in two: the limit moved
// back over at most three continuation bytes to the lead they follow. A longer run of continuation bytes
// belongs to no character and is cut at the limit. A text of at most `limit` bytes is kept whole.
std::size_t cutAtCharacter(std::string_view s, std::size_t limit);

// How decode reads the bytes at a position; each reading has one fixed way with malformed bytes.
enum class Reading {
    // Well-formed sequences only: no overlong forms, surrogates or values above U+10FFFF. An ill-formed part
    // reads as U+FFFD, not ok, its length that of the maximal ill-formed part (1 to 3 bytes). The validator,
    // the repair, the text field and the report's cleaning read this way.
    WellFormed,
    // Continuation bytes are checked and nothing else; a byte that begins no complete sequence reads as its
    // Latin-1 code point, length 1, not ok. decodeUtf8 and mapCase read this way.
    Checked,
    // The lead byte alone sets the length (announcedLength) and its payload bits; each following byte gives
    // its low six bits unchecked. A sequence cut short by the end of the text keeps the bytes present and its
    // partial value, not ok. lenientDecodeAll and the native view's text input read this way.
    Lenient,
    // As Lenient, except that a stray continuation byte announces four bytes: how text is drawn and measured.
    LenientStraysAsFour,
};

struct Decoded {
    char32_t cp;
    std::uint32_t length; // 1 to 4 bytes, never past the end of the text
    bool ok;
};

// The code point at byte offset pos, which must lie inside s.
inline Decoded decode(std::string_view s, std::size_t pos, Reading reading);

// True when every byte of s belongs to a well-formed sequence (the clipboard refuses text that is not).
bool isWellFormedUtf8(std::string_view s);

// What a repair makes of bytes outside well-formed sequences.
enum class IllFormed {
    Skip,            // each such byte is dropped (the window's clipboard text, texts cleaned for a report)
    ReplaceEachByte, // each such byte becomes one U+FFFD (MIDI source names)
    ReplaceEachPart, // each maximal ill-formed part becomes one U+FFFD (the text field)
};
// Whether a NUL byte counts as ill-formed, for texts that are handed on as C strings.
enum class NulByte { WellFormed, IllFormed };
// Well-formed UTF-8 made of s: its well-formed sequences kept, every other byte handled as `illFormed` says.
std::string repairUtf8(std::string_view s, IllFormed illFormed, NulByte nul = NulByte::WellFormed);

// ---- decode, inline: text drawing and the text field's paste call it once per character.

namespace utf8 {

inline unsigned char byteAt(std::string_view s, std::size_t pos) {
    return static_cast<unsigned char>(s[pos]);
}

// The payload bits the lead byte of a sequence of `length` bytes carries.
inline char32_t leadPayload(unsigned char lead, std::uint32_t length) {
    return lead & (0x7Fu >> length);
}

inline Decoded wellFormed(std::string_view s, std::size_t pos) {
    const unsigned char lead = byteAt(s, pos);
    std::uint32_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // no overlong forms
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return {kReplacementCharacter, 1, false};
    }
    char32_t cp = leadPayload(lead, length);
    for (std::uint32_t k = 1; k < length; ++k) {
        if (pos + k >= s.size() || byteAt(s, pos + k) < low || byteAt(s, pos + k) > high)
            return {kReplacementCharacter, k, false};
        cp = (cp << 6) | (byteAt(s, pos + k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {cp, length, true};
}

inline Decoded checked(std::string_view s, std::size_t pos) {
    const unsigned char lead = byteAt(s, pos);
    const std::uint32_t length = lead >= 0xC0 && lead <= 0xF7 ? announcedLength(lead) : 0;
    if (length == 0 || s.size() - pos < length)
        return {lead, 1, false};
    char32_t cp = leadPayload(lead, length);
    for (std::uint32_t k = 1; k < length; ++k) {
        if (!isContinuationByte(s[pos + k]))
            return {lead, 1, false};
        cp = (cp << 6) | (byteAt(s, pos + k) & 0x3F);
    }
    return {cp, length, true};
}

inline Decoded lenient(std::string_view s, std::size_t pos, bool straysAsFour) {
    const unsigned char lead = byteAt(s, pos);
    const std::uint32_t length = straysAsFour && isContinuationByte(s[pos]) ? 4 : announcedLength(lead);
    char32_t cp = leadPayload(lead, length);
    std::uint32_t k = 1;
    for (; k < length && pos + k < s.size(); ++k)
        cp = (cp << 6) | (byteAt(s, pos + k) & 0x3F);
    return {cp, k, k == length};
}

} // namespace utf8

inline Decoded decode(std::string_view s, std::size_t pos, Reading reading) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80)
        return {lead, 1, true}; // the same in every reading
    switch (reading) {
    case Reading::WellFormed:
        return utf8::wellFormed(s, pos);
    case Reading::Checked:
        return utf8::checked(s, pos);
    case Reading::Lenient:
        return utf8::lenient(s, pos, false);
    case Reading::LenientStraysAsFour:
        break;
    }
    return utf8::lenient(s, pos, true);
}

} // namespace detail
} // namespace kel
