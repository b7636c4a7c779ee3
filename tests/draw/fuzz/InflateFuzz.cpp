// Fuzz target: our inflate against zlib. Both must accept the same streams and give the same bytes, and
// neither may produce more than the limit.

#include "draw/Inflate.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kLimit = size_t(1) << 20;

// zlib's verdict with the same limit: the output buffer holds one byte more, so a stream that passes the
// limit cannot end inside it.
bool zlibInflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t& produced) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        abort();
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    produced = z.total_out;
    inflateEnd(&z);
    return rc == Z_STREAM_END && produced <= kLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> reference(kLimit + 1);
    const kel::flate::Output ours = kel::flate::inflateZlib(data, size, kLimit, size * 4);
    if (ours.bytes.size() > kLimit || (!ours.ok && !ours.bytes.empty()))
        abort();
    size_t produced = 0;
    const bool zlibOk = zlibInflate(data, size, reference, produced);
    if (ours.ok != zlibOk)
        abort();
    if (ours.ok &&
        (produced != ours.bytes.size() || std::memcmp(ours.bytes.data(), reference.data(), produced) != 0))
        abort();
    return 0;
}
