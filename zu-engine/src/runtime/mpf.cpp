// Mpf payloads: construction from doubles and machine integers, nearest double, comparison.
#include "runtime/mpf.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace zu {

Ref<PyMpf> PyMpf::nan() {
  auto m = make_ref<PyMpf>();
  m->kind_ = Kind::NaN;
  return m;
}

Ref<PyMpf> PyMpf::infinity(bool negative) {
  auto m = make_ref<PyMpf>();
  m->kind_ = negative ? Kind::NegInf : Kind::PosInf;
  m->negative_ = negative;
  return m;
}

Ref<PyMpf> PyMpf::finite(bool negative, std::int64_t exponent, std::vector<std::uint64_t> words) {
  auto m = make_ref<PyMpf>();
  m->negative_ = negative;
  std::size_t lead = 0;
  while (lead < words.size() && words[lead] == 0) ++lead;
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(lead));
  exponent -= 64 * static_cast<std::int64_t>(lead);
  while (!words.empty() && words.back() == 0) words.pop_back();
  if (words.empty()) return m;  // zero
  const int shift = std::countl_zero(words[0]);
  if (shift > 0) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      words[i] <<= shift;
      if (i + 1 < words.size()) words[i] |= words[i + 1] >> (64 - shift);
    }
    exponent -= shift;
    if (words.back() == 0) words.pop_back();
  }
  m->exponent_ = exponent;
  m->words_ = std::move(words);
  return m;
}

Ref<PyMpf> PyMpf::from_double(double x) {
  if (std::isnan(x)) return nan();
  if (std::isinf(x)) return infinity(x < 0);
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
  std::int64_t e2;  // x = mant * 2^e2
  if (biased == 0) {
    e2 = -1074;
  } else {
    mant |= std::uint64_t{1} << 52;
    e2 = biased - 1075;
  }
  // mant * 2^e2 = 0.mant(64 bits) * 2^(e2 + 64)
  return finite(negative, e2 + 64, {mant});
}

std::optional<Ref<PyMpf>> mpf_from_value(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return PyMpf::finite(false, 64, {std::uint64_t{v.as_bool()}});
    case Tag::Int: {
      const std::int64_t i = v.as_int();
      const std::uint64_t mag = i < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(i)
                                      : static_cast<std::uint64_t>(i);
      return PyMpf::finite(i < 0, 64, {mag});
    }
    case Tag::Float: return PyMpf::from_double(v.as_float());
    case Tag::Mpf: return Ref<PyMpf>(const_cast<PyMpf*>(&v.as_mpf()));  // immutable: share it
    default: return std::nullopt;
  }
}

double mpf_to_f64(const PyMpf& m) {
  switch (m.kind()) {
    case PyMpf::Kind::NaN: return std::numeric_limits<double>::quiet_NaN();
    case PyMpf::Kind::PosInf: return std::numeric_limits<double>::infinity();
    case PyMpf::Kind::NegInf: return -std::numeric_limits<double>::infinity();
    case PyMpf::Kind::Finite: break;
  }
  if (m.is_zero()) return 0.0;
  const auto& w = m.words();
  const std::uint64_t top = w[0];
  bool sticky = false;
  for (std::size_t i = 1; i < w.size(); ++i) sticky = sticky || w[i] != 0;
  // Round the top 64 bits to 53, to nearest with ties to even.
  std::uint64_t q = top >> 11;
  const std::uint64_t rest = top & 0x7FF;
  const std::uint64_t half = 0x400;
  if (rest > half || (rest == half && (sticky || (q & 1)))) ++q;
  std::int64_t e = m.exponent() - 53;
  if (q == (std::uint64_t{1} << 53)) {  // rounding carried into a new bit
    q >>= 1;
    ++e;
  }
  // The scale: exponents far outside the double range saturate to overflow or zero.
  const int clamped = static_cast<int>(std::clamp<std::int64_t>(e, -2200, 2200));
  const double r = std::ldexp(static_cast<double>(q), clamped);
  return m.is_negative() ? -r : r;
}

namespace {

// Order of the magnitudes of two non-zero finite values.
std::partial_ordering magnitude_cmp(const PyMpf& a, const PyMpf& b) {
  if (a.exponent() != b.exponent()) return a.exponent() <=> b.exponent();
  const auto& x = a.words();
  const auto& y = b.words();
  for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    const std::uint64_t p = i < x.size() ? x[i] : 0;
    const std::uint64_t q = i < y.size() ? y[i] : 0;
    if (p != q) return p <=> q;
  }
  return std::partial_ordering::equivalent;
}

// -1, 0 or +1 for the sign of a finite value or an infinity.
int sign_of(const PyMpf& m) {
  if (m.is_zero()) return 0;
  return m.is_negative() ? -1 : 1;
}

}  // namespace

std::optional<std::partial_ordering> mpf_compare(const PyValue& a, const PyValue& b) {
  using PO = std::partial_ordering;
  auto x = mpf_from_value(a);
  if (!x) return std::nullopt;
  auto y = mpf_from_value(b);
  if (!y) return std::nullopt;
  const PyMpf& p = **x;
  const PyMpf& q = **y;
  if (p.is_nan() || q.is_nan()) return std::nullopt;
  if (p.is_inf() || q.is_inf()) {
    // An infinity is above (+inf) or below (-inf) every finite value; two infinities by sign.
    const int sp = p.is_inf() ? 2 * sign_of(p) : 0;
    const int sq = q.is_inf() ? 2 * sign_of(q) : 0;
    return sp <=> sq;
  }
  const int sp = sign_of(p), sq = sign_of(q);
  if (sp != sq) return sp <=> sq;
  if (sp == 0) return PO::equivalent;
  const PO mag = magnitude_cmp(p, q);
  return sp > 0 ? mag : 0 <=> mag;
}

}  // namespace zu
