/*
 * Converts the whole string to UTF-32LE with iconv and counts any conversion failure as invalid
 * input; the converted output is thrown away.
 */
#include "tests/support/Utf8Oracle.h"

#include <iconv.h>

#include <string>
#include <vector>

namespace kel::test {

bool isValidUtf8(std::string_view s) {
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string copy(s);
    char* in = copy.data();
    std::size_t inLeft = copy.size();
    // At most four output bytes per input byte, so one call can take everything.
    std::vector<char> out(4 * copy.size() + 8);
    bool ok = true;
    while (inLeft > 0 && ok) {
        char* o = out.data();
        std::size_t outLeft = out.size();
        ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
    }
    iconv_close(cd);
    return ok;
}

} // namespace kel::test
