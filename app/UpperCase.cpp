#include "app/UpperCase.h"

#include "base/Text.h"

namespace kelspende::ui {
namespace {

// Latin Extended-A pairs a capital with the small letter after it, the capital on even code points in these
// runs and on odd ones between them.
bool evenCapitalRun(char32_t cp) {
    return (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
}
bool oddCapitalRun(char32_t cp) {
    return (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
}

char32_t latinUpper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z')
        return cp - 0x20;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
        return cp - 0x20;
    if (cp == 0xFF)
        return 0x178; // ÿ → Ÿ
    if (cp == 0x131)
        return 'I'; // dotless ı
    if (evenCapitalRun(cp) && (cp & 1) == 1)
        return cp - 1;
    if (oddCapitalRun(cp) && (cp & 1) == 0)
        return cp - 1;
    if (cp == 0x219 || cp == 0x21B)
        return cp - 1; // ș → Ș, ț → Ț
    if (cp == 0x180)
        return 0x243; // ƀ → Ƀ
    if (cp == 0x192)
        return 0x191; // ƒ → Ƒ
    // Latin Extended Additional: capitals on even code points, except the few letters in between.
    if (((cp >= 0x1E00 && cp <= 0x1E95) || (cp >= 0x1EA0 && cp <= 0x1EFF)) && (cp & 1) == 1)
        return cp - 1;
    return cp;
}

char32_t greekUpper(char32_t cp) {
    switch (cp) {
    // Letters with tonos, small and capital, lose it; the dialytika stays.
    case 0x386:
    case 0x3AC:
        return 0x391;
    case 0x388:
    case 0x3AD:
        return 0x395;
    case 0x389:
    case 0x3AE:
        return 0x397;
    case 0x38A:
    case 0x3AF:
        return 0x399;
    case 0x38C:
    case 0x3CC:
        return 0x39F;
    case 0x38E:
    case 0x3CD:
        return 0x3A5;
    case 0x38F:
    case 0x3CE:
        return 0x3A9;
    case 0x390:
    case 0x3CA:
        return 0x3AA;
    case 0x3B0:
    case 0x3CB:
        return 0x3AB;
    case 0x3C2:
        return 0x3A3; // final sigma
    default:
        break;
    }
    if (cp >= 0x3B1 && cp <= 0x3C9)
        return cp - 0x20;
    return cp;
}

char32_t cyrillicUpper(char32_t cp) {
    if (cp >= 0x430 && cp <= 0x44F)
        return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F)
        return cp - 0x50;
    return cp;
}

} // namespace

char32_t upperCp(char32_t cp) {
    if (cp < 0x250 || (cp >= 0x1E00 && cp < 0x1F00))
        return latinUpper(cp);
    if (cp >= 0x370 && cp < 0x400)
        return greekUpper(cp);
    if (cp >= 0x400 && cp < 0x460)
        return cyrillicUpper(cp);
    return cp;
}

std::string upperCase(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const kel::detail::Decoded d = kel::detail::decode(utf8, pos, kel::detail::Reading::WellFormed);
        const char32_t upper = d.ok ? upperCp(d.cp) : d.cp;
        if (upper == d.cp)
            out.append(utf8, pos, d.length);
        else
            kel::detail::encodeUtf8(out, upper);
        pos += d.length;
    }
    return out;
}

} // namespace kelspende::ui
