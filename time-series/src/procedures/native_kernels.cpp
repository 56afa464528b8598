// The series' doubles, bulk charging of the work budget, the runtime's squares, and exact sums:
// compensated sums in two lanes with their fallbacks, and exact running sums of windows.
#include "procedures/native_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "num/round_double.h"
#include "procedures/texts.h"
#include "runtime/budget.h"
#include "runtime/math.h"

namespace ts {

Result<std::vector<double>> float_values(const PyValue& list) {
  if (!list.is(Tag::List)) return PyError::type(std::string(text(Text::NumberListRequired)));
  std::vector<double> out;
  const auto items = list.as_list().read();
  out.reserve(items.size());
  for (const PyValue& v : items) {
    out.push_back(v.is(Tag::Float) ? v.as_float() : ZU_TRY(to_f64(v)));
  }
  return out;
}

bool all_floats(const PyValue& list) {
  if (!list.is(Tag::List)) return false;
  const auto items = list.as_list().read();
  return std::all_of(items.begin(), items.end(), [](const PyValue& v) { return v.is(Tag::Float); });
}

std::optional<double> runtime_square_by_power(double e) {
  const ProcedureResult square = zu::float_pow(e, 2.0);
  if (!square || !square->is(Tag::Float)) return std::nullopt;
  return square->as_float();
}

Status charge_steps(std::uint64_t steps) { return zu::count_steps(steps); }

namespace {

// Two doubles side by side: the compiler's vector of the target's two-double registers, each
// operation rounded per lane as its scalar one (plain scalar code where there are none).
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));

Pair load_pair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// CompensatedSum in both lanes of a pair at once.
struct PairedSum {
  Pair sigma = {0.0, 0.0}, tau = {0.0, 0.0}, magnitude = {0.0, 0.0};

  void add(Pair v) {
    const Pair s = sigma + v;
    const Pair bb = s - sigma;
    tau += (sigma - (s - bb)) + (v - bb);
    sigma = s;
    const PairBits no_sign = {~std::uint64_t{0} >> 1, ~std::uint64_t{0} >> 1};
    magnitude += reinterpret_cast<Pair>(reinterpret_cast<PairBits>(v) & no_sign);
  }

  // One lane as a sum of its own.
  CompensatedSum lane(int i) const { return {sigma[i], tau[i], magnitude[i]}; }

  // Both lanes as one sum of all their terms: the running sums added exactly, the error of that
  // addition joining the lanes' errors. With m terms in a lane, sigma + tau stays within
  // (gamma_m^2 + 2 u gamma_m + 2 u^2) 1.03 of the magnitude of the exact sum, below the
  // 2.05 (2m - 1)^2 u^2 that certain() allows for 2m - 1 or more terms once m >= 2.
  CompensatedSum joined() const {
    const DD s = two_sum(sigma[0], sigma[1]);
    return {s.hi, (tau[0] + tau[1]) + s.lo, magnitude[0] + magnitude[1]};
  }
};

// The exact sum of values whose compensated sum was not certain.
ProcedureResult uncertain_sum(const CompensatedSum& sum, std::span<const double> values) {
  // Zeros alone (either sign, or none) sum to +0.0, as math.fsum keeps no zero partial.
  if (sum.zeros_only()) return lit(0.0);
  // A sum that cancels is still cheap to keep exactly when the values' bits span little.
  if (const std::optional<FixedPointSums> fixed = FixedPointSums::for_values(values, values.size())) {
    if (fixed->narrow()) {
      std::int64_t s = 0;
      for (const double v : values) s += fixed->narrow_units(v);
      return lit(fixed->rounded(s));
    }
    FixedPointSums::Wide s = 0;
    if (fixed->narrow_items(1)) {
      for (const double v : values) s += fixed->narrow_units(v);
    } else {
      for (const double v : values) s += fixed->units(v);
    }
    return lit(fixed->rounded(s));
  }
  return fsum(values);
}

// The lanes of a pair hold the terms at even and at odd positions; below four terms a lane
// would hold one, and one lane does all.
constexpr std::size_t kPairedFrom = 4;

}  // namespace

ProcedureResult exact_sum(std::span<const double> values) {
  const std::size_t n = values.size();
  CompensatedSum sum;
  if (n >= kPairedFrom) {
    PairedSum pairs;
    for (std::size_t i = 0; i + 1 < n; i += 2) pairs.add(load_pair(values.data() + i));
    if (n % 2 == 1) pairs.add(Pair{values[n - 1], 0.0});
    sum = pairs.joined();
  } else {
    for (const double v : values) sum.add(v);
  }
  if (const std::optional<double> r = sum.certain(n)) return lit(*r);
  return uncertain_sum(sum, values);
}

ProcedureResult exact_dot(std::span<const double> a, std::span<const double> b) {
  const std::size_t n = a.size();
  CompensatedSum sum;
  if (n >= kPairedFrom) {
    PairedSum pairs;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
      pairs.add(load_pair(a.data() + i) * load_pair(b.data() + i));
    }
    if (n % 2 == 1) pairs.add(Pair{a[n - 1] * b[n - 1], 0.0});
    sum = pairs.joined();
  } else {
    for (std::size_t i = 0; i < n; ++i) sum.add(a[i] * b[i]);
  }
  if (const std::optional<double> r = sum.certain(n)) return lit(*r);
  std::vector<double> products(n);
  for (std::size_t i = 0; i < n; ++i) products[i] = a[i] * b[i];
  return uncertain_sum(sum, products);
}

Status exact_row_sums(std::span<const std::vector<double>> columns,
                      std::span<const double> factors, std::span<double> out) {
  const std::size_t n = out.size(), k = factors.size();
  // Two rows at a time, one in each lane.
  const auto settle = [&](const CompensatedSum& sum, std::size_t i) -> Status {
    if (const std::optional<double> r = sum.certain(k)) {
      out[i] = *r;
      return zu::ok_status();
    }
    out[i] = ZU_TRY(exact_sum_of(k, [&](std::size_t c) { return columns[c][i] * factors[c]; }))
                 .as_float();
    return zu::ok_status();
  };
  std::size_t i = 0;
  if (k <= 2) {
    // One or two terms: IEEE addition rounds exactly; a zero or a special value goes to settle.
    for (; i < n; ++i) {
      double s = k == 0 ? 0.0 : columns[0][i] * factors[0];
      if (k == 2) s = s + columns[1][i] * factors[1];
      if (s != 0.0 && std::isfinite(s)) {
        out[i] = s;
      } else {
        ZU_TRY(settle(CompensatedSum(), i));
      }
    }
    return zu::ok_status();
  }
  for (; i + 1 < n; i += 2) {
    PairedSum pairs;
    for (std::size_t c = 0; c < k; ++c) pairs.add(load_pair(columns[c].data() + i) * factors[c]);
    ZU_TRY(settle(pairs.lane(0), i));
    ZU_TRY(settle(pairs.lane(1), i + 1));
  }
  if (i < n) {
    CompensatedSum sum;
    for (std::size_t c = 0; c < k; ++c) sum.add(columns[c][i] * factors[c]);
    ZU_TRY(settle(sum, i));
  }
  return zu::ok_status();
}

Status runtime_squares(std::span<const double> v, std::span<double> out) {
  // The products that are certainly the power's value stay in the loop; the others (a few in a
  // hundred) ask the power kernel.
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (const std::optional<double> p = zu::certain_square(v[i])) [[likely]] {
      out[i] = *p;
    } else {
      out[i] = ZU_TRY(zu::float_pow(v[i], 2.0)).as_float();
    }
  }
  return zu::ok_status();
}

Result<std::vector<double>> lagged_product_sums(std::span<const double> x, std::size_t first,
                                                std::size_t last) {
  const std::size_t n = x.size();
  std::vector<double> sums;
  for (std::size_t j = first; j <= last; ++j) {
    sums.push_back(j < n ? ZU_TRY(exact_dot(x.first(n - j), x.subspan(j))).as_float() : 0.0);
    if (j == last) break;  // also when last is the largest size_t
  }
  return sums;
}

namespace {

// A finite double as m 2^e with an integer m: the significand with its hidden bit, and the
// weight of its last bit.
struct Significand {
  std::uint64_t m;
  int e;
};

Significand significand(double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  const auto biased = static_cast<int>((u >> 52) & 0x7ff);
  const std::uint64_t fraction = u & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

}  // namespace

std::optional<FixedPointSums> FixedPointSums::for_values(std::span<const double> x,
                                                         std::uint64_t terms) {
  int low = std::numeric_limits<int>::max();   // weight of the lowest set bit
  int high = std::numeric_limits<int>::min();  // weight of the highest set bit
  // The normal values by their biased exponents alone, in one pass without a branch that the
  // data decides: the lowest set bit of one weighs 2^(biased - 1075) times its significand's
  // trailing zeros, the highest 2^(biased - 1023). The largest biased exponent tells at the end
  // whether one is an infinity or a NaN.
  int low_biased = std::numeric_limits<int>::max();
  int high_biased = 0;
  for (const double v : x) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    const auto biased = static_cast<int>((u >> 52) & 0x7ff);
    const std::uint64_t fraction = u & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {  // a zero or a subnormal value
      if (fraction != 0) {
        low = std::min(low, -1074 + std::countr_zero(fraction));
        high = std::max(high, -1074 + 63 - std::countl_zero(fraction));
      }
      continue;
    }
    low_biased = std::min(low_biased, biased + std::countr_zero(fraction | std::uint64_t{1} << 52));
    high_biased = std::max(high_biased, biased);
  }
  if (high_biased == 0x7ff) return std::nullopt;  // not finite
  if (high_biased != 0) {
    low = std::min(low, low_biased - 1075);
    high = std::max(high, high_biased - 1023);
  }
  if (low > high) return FixedPointSums(0, 0, 0);  // zeros only
  // A sum whose terms add up to at most `terms` times a magnitude below 2^(high + 1) lies below
  // 2^(high + 1 + width(terms)); with a sign bit it must fit in 128 bits, and below 2^1023 it
  // stays clear of the largest double.
  const int growth = std::bit_width(terms);
  const int bits = high + 1 + growth - low;
  if (bits > 126 || high + 1 + growth > 1023) return std::nullopt;
  return FixedPointSums(low, bits, high + 1 - low);
}

FixedPointSums::FixedPointSums(int unit, int bits, int item_bits)
    : unit_(unit),
      item_bits_(item_bits),
      // 2^-unit must be a double for the narrow conversion.
      narrow_(bits <= 62 && unit >= -1023),
      scale_(std::ldexp(1.0, unit)),
      per_unit_(unit >= -1023 ? std::ldexp(1.0, -unit) : 0.0) {}

FixedPointSums::Wide FixedPointSums::units(double v) const {
  if (v == 0.0) return 0;
  const Significand s = significand(v);
  const int shift = s.e - unit_;
  // A negative shift drops only zero bits: v is a multiple of the unit.
  const Wide m = shift >= 0 ? static_cast<Wide>(s.m) << shift : static_cast<Wide>(s.m >> -shift);
  return std::signbit(v) ? -m : m;
}

double FixedPointSums::rounded(Wide s) const {
  if (const auto narrow = static_cast<std::int64_t>(s); narrow == s) return rounded(narrow);
  const bool negative = s < 0;
  using Unsigned = unsigned __int128;
  const Unsigned a = negative ? -static_cast<Unsigned>(s) : static_cast<Unsigned>(s);
  const auto top = static_cast<std::uint64_t>(a >> 64);
  // The leading 64 bits and whether anything below them is set.
  const int drop = top == 0 ? 0 : 64 - std::countl_zero(top);
  const auto q = static_cast<std::uint64_t>(a >> drop);
  const bool sticky = drop > 0 && (a & ((Unsigned{1} << drop) - 1)) != 0;
  const int e2 = unit_ + drop;
  if (e2 >= -1022) {
    // The result is a normal double (q >= 1), so the hardware's conversion of q rounds it once,
    // correctly, and the scaling by 2^e2 is exact. A dropped bit lies below the rounding bit of
    // the 64-bit q; kept as its lowest bit it breaks a tie as the whole value would.
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(e2 + 1023) << 52);
    const double magnitude = static_cast<double>(q | (sticky ? 1u : 0u)) * scale;
    return negative ? -magnitude : magnitude;
  }
  // Below 2^1023 by the range for_values accepted: always a double.
  return *zu::round_scaled_to_double(q, sticky, e2, negative);
}

Result<std::vector<double>> window_sums(std::span<const double> x, std::size_t k) {
  std::vector<double> sums;
  if (k == 0 || x.size() < k) return sums;
  const std::size_t count = x.size() - k + 1;
  sums.reserve(count);
  if (const std::optional<FixedPointSums> fixed = FixedPointSums::for_values(x, k)) {
    // Each value's integer is added once and taken off once; the window's sum stays exact.
    const auto slide = [&](auto s, auto&& units) {
      for (std::size_t i = 0; i < k; ++i) s += units(x[i]);
      sums.push_back(fixed->rounded(s));
      for (std::size_t i = k; i < x.size(); ++i) {
        s += units(x[i]) - units(x[i - k]);
        sums.push_back(fixed->rounded(s));
      }
    };
    if (fixed->narrow()) {
      slide(std::int64_t{0}, [&](double v) { return fixed->narrow_units(v); });
    } else if (fixed->narrow_items(1)) {
      slide(FixedPointSums::Wide{0},
            [&](double v) { return FixedPointSums::Wide{fixed->narrow_units(v)}; });
    } else {
      slide(FixedPointSums::Wide{0}, [&](double v) { return fixed->units(v); });
    }
    return sums;
  }
  for (std::size_t i = 0; i < count; ++i) {
    sums.push_back(ZU_TRY(exact_sum(x.subspan(i, k))).as_float());
  }
  return sums;
}

bool all_equal(std::span<const double> x) {
  return std::all_of(x.begin(), x.end(), [&](double v) { return v == x.front(); });
}

}  // namespace ts
