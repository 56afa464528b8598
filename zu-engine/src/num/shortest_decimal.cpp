// Schubfach: the shortest decimal of a double from three products by an overestimate of a power
// of ten (R. Giulietti, "The Schubfach way to render doubles", 2020; the names follow its
// sections 9 and 10).
#include "num/shortest_decimal.h"

#include <gmp.h>

#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <utility>

namespace zu {

namespace {

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53);

using Wide = unsigned __int128;

// floor(log10(2^q)), floor(log10(3/4 2^q)) and floor(log2(10^k)) by fixed-point products, exact
// well beyond the exponents of the doubles (the paper's section 9.1).
int floor_log10_pow2(int q) {
  return static_cast<int>((std::int64_t{q} * 661'971'961'083) >> 41);
}
int floor_log10_three_quarters_pow2(int q) {
  return static_cast<int>((std::int64_t{q} * 661'971'961'083 - 274'743'187'321) >> 41);
}
int floor_log2_pow10(int k) {
  return static_cast<int>((std::int64_t{k} * 913'124'641'741) >> 38);
}

// The k that the exponents of the doubles give, from 2^-1074 to 2^971.
constexpr int kMinK = -324;
constexpr int kMaxK = 292;

// g = floor(10^-k 2^-r) + 1, with r the integer for which 2^125 <= 10^-k 2^-r < 2^126, as
// g1 2^63 + g0 (two 63-bit halves): an overestimate of 10^-k by less than one part in 2^125.
struct Pow10 {
  std::uint64_t g1;
  std::uint64_t g0;
};

// Made exactly, once, for every k from kMinK to kMaxK.
const std::array<Pow10, kMaxK - kMinK + 1>& pow10_table() {
  static const auto table = [] {
    std::array<Pow10, kMaxK - kMinK + 1> out{};
    mpz_t g, ten, low;
    mpz_inits(g, ten, low, nullptr);
    for (int k = kMinK; k <= kMaxK; ++k) {
      // 10^-k 2^(125 - floor(log2(10^-k))), rounded down: a product, a shift or a quotient.
      const int shift = 125 - floor_log2_pow10(-k);
      mpz_ui_pow_ui(ten, 10, static_cast<unsigned long>(k < 0 ? -k : k));
      if (k <= 0) {
        if (shift >= 0) {
          mpz_mul_2exp(g, ten, static_cast<mp_bitcnt_t>(shift));
        } else {
          mpz_fdiv_q_2exp(g, ten, static_cast<mp_bitcnt_t>(-shift));
        }
      } else {
        mpz_set_ui(g, 1);
        mpz_mul_2exp(g, g, static_cast<mp_bitcnt_t>(shift));
        mpz_fdiv_q(g, g, ten);
      }
      mpz_add_ui(g, g, 1);
      mpz_fdiv_r_2exp(low, g, 63);
      mpz_fdiv_q_2exp(g, g, 63);
      out[static_cast<std::size_t>(k - kMinK)] = {mpz_get_ui(g), mpz_get_ui(low)};
    }
    mpz_clears(g, ten, low, nullptr);
    return out;
  }();
  return table;
}

// floor(g cp 2^-127) with its lowest bit set when the bits below are not all zero as far as the
// product is taken (the paper's rop): a rounding to odd that compares with the decimals as the
// exact product would.
std::uint64_t round_to_odd(const Pow10& g, std::uint64_t cp) {
  constexpr std::uint64_t kMask63 = (std::uint64_t{1} << 63) - 1;
  const auto x1 = static_cast<std::uint64_t>((Wide{g.g0} * cp) >> 64);
  const Wide y = Wide{g.g1} * cp;
  const auto y0 = static_cast<std::uint64_t>(y);
  const auto y1 = static_cast<std::uint64_t>(y >> 64);
  const std::uint64_t z = (y0 >> 1) + x1;
  const std::uint64_t vbp = y1 + (z >> 63);
  return vbp | (((z & kMask63) + kMask63) >> 63);
}

// Up to sixteen zeros, eight, four, two and one at a time: a short decimal found among
// seventeen-digit ones has many, though most decimals have none.
ShortestDecimal without_trailing_zeros(std::uint64_t digits, int exponent) {
  if (digits % 10 != 0) return {digits, exponent};  // as most are
  while (digits % 100'000'000 == 0) {
    digits /= 100'000'000;
    exponent += 8;
  }
  for (const auto& [power, count] : {std::pair<std::uint64_t, int>{10'000, 4}, {100, 2}, {10, 1}}) {
    if (digits % power == 0) {
      digits /= power;
      exponent += count;
    }
  }
  return {digits, exponent};
}

// The digits and exponent of std::to_chars' shortest scientific text, "d.ddde-XXX".
ShortestDecimal library_decimal(double x) {
  char buf[32];
  const char* const end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr;
  std::uint64_t digits = 0;
  int places = 0;  // digits after the point
  bool after_point = false;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p == '.') {
      after_point = true;
      continue;
    }
    if (after_point) ++places;
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  return without_trailing_zeros(digits, exponent - places);
}

}  // namespace

ShortestDecimal shortest_decimal(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<int>(bits >> 52);
  // The two lowest binades have the spacing of the subnormals below them, which the paper
  // reads in a way of its own; they are left to the library.
  if (biased < 2) return library_decimal(x);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
  const int q = biased - 1075;  // x = c 2^q
  // The doubles that round to x lie between the midpoints to its neighbours, which are 2^q
  // apart, or nearer below a power of two; they belong to it when c is even.
  const bool power_of_two = fraction == 0;
  const std::uint64_t cb = c << 2;
  const std::uint64_t cbl = cb - (power_of_two ? 1 : 2);
  const std::uint64_t cbr = cb + 2;
  const std::uint64_t out = c & 1;
  const int k = power_of_two ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
  const int h = q + floor_log2_pow10(-k) + 2;
  const Pow10& g = pow10_table()[static_cast<std::size_t>(k - kMinK)];
  // x, the midpoints and the decimals, all in quarters of 10^k.
  const std::uint64_t vb = round_to_odd(g, cb << h);
  const std::uint64_t vbl = round_to_odd(g, cbl << h);
  const std::uint64_t vbr = round_to_odd(g, cbr << h);
  const std::uint64_t s = vb >> 2;
  // At most one multiple of 10^(k+1) rounds to x: the one, when there is one, is the shortest.
  const std::uint64_t sp10 = s / 10 * 10;
  const std::uint64_t tp10 = sp10 + 10;
  const bool upin = vbl + out <= sp10 << 2;
  const bool wpin = (tp10 << 2) + out <= vbr;
  if (upin != wpin) return without_trailing_zeros(upin ? sp10 : tp10, k);
  // Else one or both of the multiples of 10^k around x, the nearer (ties to even) when both.
  const std::uint64_t t = s + 1;
  const bool uin = vbl + out <= s << 2;
  const bool win = (t << 2) + out <= vbr;
  if (uin != win) return without_trailing_zeros(uin ? s : t, k);
  const auto cmp = static_cast<std::int64_t>(vb - ((s + t) << 1));
  return without_trailing_zeros(cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k);
}

}  // namespace zu
