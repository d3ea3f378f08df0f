// GlobalIds: a 128-bit FNV-1a hash, mixed so that neighbouring identities differ in every bit, base-64 encoded.
#include "workbench/exchange/ifc/IfcGlobalId.h"

#include <cstdint>

namespace wb::geometry::ifc {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

using U128 = unsigned __int128;

U128 Fnv1a128(std::string_view text) {
    const U128 prime = (U128(1) << 88) | 0x13B;
    U128 h = (U128(0x6C62272E07BB0142ULL) << 64) | 0x62B821756295C58DULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= prime;
    }
    return h;
}

// FNV leaves the last bytes in the low bits only; a 64-bit finaliser on each half, crossed, spreads them.
std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDULL;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ULL;
    k ^= k >> 33;
    return k;
}

} // namespace

std::string GlobalIdFor(std::string_view identity) {
    const U128 h = Fnv1a128(identity);
    std::uint64_t hi = static_cast<std::uint64_t>(h >> 64), lo = static_cast<std::uint64_t>(h);
    hi = Mix(hi ^ Mix(lo));
    lo = Mix(lo ^ hi);
    const U128 v = (U128(hi) << 64) | lo;
    // 2 bits in the first character, then 21 characters of 6 bits each.
    std::string out(22, '0');
    for (int i = 21; i >= 0; --i) out[21 - i] = kAlphabet[static_cast<std::size_t>((v >> (6 * i)) & (i == 21 ? 0x3 : 0x3F))];
    return out;
}

bool IsValidGlobalId(std::string_view id) {
    if (id.size() != 22 || id[0] < '0' || id[0] > '3') return false;
    for (char c : id)
        if (kAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

} // namespace wb::geometry::ifc
