// File URI lists: decoding into local paths and encoding a path.

#include "platform/mac/UriList.h"

namespace kel {
namespace {

// -1 marks a non-hexadecimal character; percentDecode treats it as a bad escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only ASCII letters change; bytes of 0x80 and up stay as they are. Used for the case-insensitive
// scheme and host comparisons.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The percent-decoded text; false when a '%' is not followed by two hexadecimal digits.
bool percentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // "a%2Fb" decodes to "a/b". A "%4" at the end fails because lo is -1. Decoded bytes can be
        // anything, including NUL, which pathOfLine checks.
        const int hi = i + 1 < in.size() ? hexValue(in[i + 1]) : -1;
        const int lo = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// The local path of one line, or empty when the line carries none.
std::string pathOfLine(std::string line) {
    // Only trailing NUL, tab and space are stripped; leading ones stay and make the scheme check
    // fail.
    while (!line.empty() && (line.back() == '\0' || line.back() == '\t' || line.back() == ' '))
        line.pop_back();
    if (line.empty() || line[0] == '#' || line.size() < 5 || lowerAscii(line.substr(0, 5)) != "file:")
        return {};
    std::string rest = line.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest.erase(0, 2);
        const size_t slash = rest.find('/');
        if (slash == std::string::npos)
            return {};
        const std::string hostName = lowerAscii(rest.substr(0, slash));
        if (!hostName.empty() && hostName != "localhost")
            return {};
        rest.erase(0, slash);
    }
    std::string path;
    // The NUL test runs after decoding, since "%00" only turns into a NUL then.
    if (!percentDecode(rest, path) || path.empty() || path.find('\0') != std::string::npos)
        return {};
    if (path[0] != '/')
        return {}; // a relative path would be resolved against whatever folder the program runs in
    return path;
}

} // namespace

std::vector<std::string> decodeUriList(const std::string& list) {
    std::vector<std::string> paths;
    size_t start = 0;
    // CR and LF each end a line, so CR LF leaves an empty line between them, which pathOfLine
    // rejects. The <= lets a last line without a terminator be read. An empty list gives one empty
    // line and no paths.
    while (start <= list.size()) {
        size_t end = list.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = list.size();
        std::string path = pathOfLine(list.substr(start, end - start));
        if (!path.empty())
            paths.push_back(std::move(path));
        start = end + 1;
    }
    return paths;
}

std::string encodeFileUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : path) {
        // Taken as unsigned so the shift and mask work on high bytes: a space gives %20, the bytes
        // C3 A9 give %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

} // namespace kel
