// Mpf values: the payload, its exchange with MPFR, conversions from the other numeric kinds, the
// nearest double, comparison, the operator hook, and the thread's constants.
#include "runtime/mpf.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "num/integer_gmp.h"
#include "num/rational.h"
#include "runtime/error.h"
#include "runtime/fraction.h"
#include "runtime/messages.h"

namespace zu {

namespace {

constexpr mpfr_prec_t kWorkPrec = mpf_word_bits(kMpfWorkBits);
constexpr mpfr_prec_t kConversionPrec = mpf_word_bits(kMpfConversionBits);
constexpr int kMaxParseBits = 65536;
// Payload exponents are clamped to this before they reach the library (whose own range is far
// smaller and turns anything beyond it into an infinity or a zero), so that no sum overflows.
constexpr std::int64_t kExponentClamp = std::int64_t{1} << 60;

// Every operation rounds to nearest with ties to even.
constexpr mpfr_rnd_t kNearest = MPFR_RNDN;

// An MPFR number that clears itself.
class Mpfr {
 public:
  explicit Mpfr(mpfr_prec_t bits) { mpfr_init2(x_, bits); }
  // The exact value of a payload, at the precision of its mantissa words.
  explicit Mpfr(const PyMpf& m);
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  ~Mpfr() { mpfr_clear(x_); }

  mpfr_ptr get() { return x_; }
  mpfr_srcptr get() const { return x_; }

 private:
  mpfr_t x_;
};

Mpfr::Mpfr(const PyMpf& m) {
  const auto& w = m.words();
  mpfr_init2(x_, static_cast<mpfr_prec_t>(64 * std::max<std::size_t>(1, w.size())));
  switch (m.kind()) {
    case PyMpf::Kind::NaN: mpfr_set_nan(x_); return;
    case PyMpf::Kind::PosInf: mpfr_set_inf(x_, 1); return;
    case PyMpf::Kind::NegInf: mpfr_set_inf(x_, -1); return;
    case PyMpf::Kind::Finite: break;
  }
  if (m.is_zero()) {
    mpfr_set_zero(x_, m.is_negative() ? -1 : 1);
    return;
  }
  // 0.m * 2^exponent = (the words as one integer) * 2^(exponent - 64 * words); exact.
  Integer z;
  mpz_import(mpz_of(z), w.size(), 1, sizeof(std::uint64_t), 0, 0, w.data());
  if (m.is_negative()) mpz_neg(mpz_of(z), mpz_of(z));
  const std::int64_t e = std::clamp(m.exponent(), -kExponentClamp, kExponentClamp);
  const auto scale = static_cast<mpfr_exp_t>(e - 64 * static_cast<std::int64_t>(w.size()));
  mpfr_set_z_2exp(x_, mpz_of(z), scale, kNearest);
}

// The payload of an MPFR number (its sign of zero kept).
Ref<PyMpf> store(mpfr_srcptr x) {
  if (mpfr_nan_p(x)) return PyMpf::nan();
  if (mpfr_inf_p(x)) return PyMpf::infinity(mpfr_signbit(x) != 0);
  if (mpfr_zero_p(x)) return PyMpf::finite(mpfr_signbit(x) != 0, 0, {});
  Integer z;
  const mpfr_exp_t e = mpfr_get_z_2exp(mpz_of(z), x);  // x = z * 2^e
  return PyMpf::from_scaled_integer(z, e);
}

// An exact integer rounded to the precision of out.
void load_integer(mpfr_ptr out, const Integer& n) { mpfr_set_z(out, mpz_of(n), kNearest); }

}  // namespace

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

Ref<PyMpf> PyMpf::from_scaled_integer(const Integer& m, std::int64_t e) {
  mpz_srcptr z = mpz_of(m);
  std::vector<std::uint64_t> words((mpz_sizeinbase(z, 2) + 63) / 64);
  std::size_t count = 0;
  mpz_export(words.data(), &count, 1, sizeof(std::uint64_t), 0, 0, z);
  words.resize(count);
  return finite(mpz_sgn(z) < 0, e + 64 * static_cast<std::int64_t>(count), std::move(words));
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
    case Tag::BigInt: {
      // The same value as reading its decimal text at 64 bits: both round the exact integer.
      Mpfr x(kConversionPrec);
      load_integer(x.get(), v.as_bigint());
      return store(x.get());
    }
    case Tag::Fraction: {
      Mpfr n(kConversionPrec), d(kConversionPrec);
      load_integer(n.get(), v.as_fraction().num());
      load_integer(d.get(), v.as_fraction().den());
      mpfr_div(n.get(), n.get(), d.get(), kNearest);
      return store(n.get());
    }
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

std::optional<Ref<PyMpf>> mpf_parse_decimal(std::string_view text, int precision_bits) {
  auto q = rational_from_decimal(text);
  if (!q) return std::nullopt;
  const int bits = mpf_word_bits(std::clamp(precision_bits, 1, kMaxParseBits));
  // The exact numerator over the exact denominator, rounded once: the correctly rounded value of
  // the text, without the locale's decimal point that the library's own reader would consult.
  Mpfr n(std::max<mpfr_prec_t>(MPFR_PREC_MIN, static_cast<mpfr_prec_t>(q->num().bit_length())));
  Mpfr d(std::max<mpfr_prec_t>(MPFR_PREC_MIN, static_cast<mpfr_prec_t>(q->den().bit_length())));
  load_integer(n.get(), q->num());
  load_integer(d.get(), q->den());
  Mpfr x(bits);
  mpfr_div(x.get(), n.get(), d.get(), kNearest);
  return store(x.get());
}

// ---- The thread's constants -------------------------------------------------------------------

namespace {

enum class ConstantsState : std::uint8_t { Absent, Ready, Held, Released };
thread_local ConstantsState t_constants = ConstantsState::Absent;

// Lives from the thread's first lease to the thread's end, and then frees the library's
// per-thread caches (they would otherwise be lost with the thread).
struct ConstantsOwner {
  ConstantsOwner() {
    if (!mpfr_buildopt_tls_p()) fatal("the multi-precision library keeps no per-thread caches");
  }
  ConstantsOwner(const ConstantsOwner&) = delete;
  ConstantsOwner& operator=(const ConstantsOwner&) = delete;
  ~ConstantsOwner() {
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    t_constants = ConstantsState::Released;
  }
};

void create_constants() {
  thread_local ConstantsOwner owner;  // constructed on the thread's first call
  t_constants = ConstantsState::Ready;
}

}  // namespace

MpfConstantsLease::MpfConstantsLease() {
  switch (t_constants) {
    case ConstantsState::Held: fatal("multi-precision constants used re-entrantly");
    case ConstantsState::Released: fatal("multi-precision constants used after the thread ended");
    case ConstantsState::Absent: create_constants(); break;
    case ConstantsState::Ready: break;
  }
  t_constants = ConstantsState::Held;
}

MpfConstantsLease::~MpfConstantsLease() { t_constants = ConstantsState::Ready; }

bool mpf_constants_created() {
  return t_constants == ConstantsState::Ready || t_constants == ConstantsState::Held;
}

// ---- The operator hook ------------------------------------------------------------------------

namespace {

bool is_finite_zero(mpfr_srcptr x) { return mpfr_zero_p(x) != 0; }

// x ** y at the working precision into r.
Status power(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y) {
  // An integral exponent below 10^9 in magnitude: the integer power (zero counts as integral;
  // NaN and the infinities do not).
  if (mpfr_integer_p(y) && mpfr_cmpabs_ui(y, 1000000000) < 0) {
    const long n = mpfr_get_si(y, kNearest);
    if (n < 0 && is_finite_zero(x)) return PyError::zero_division();
    const MpfConstantsLease lease;  // the library's slow paths may fall back to exp and log
    if (n >= 0) {
      mpfr_pow_ui(r, x, static_cast<unsigned long>(n), kNearest);  // x^0 = 1, a NaN x included
    } else {
      Mpfr t(kWorkPrec);
      mpfr_pow_ui(t.get(), x, static_cast<unsigned long>(-n), kNearest);
      mpfr_ui_div(r, 1, t.get(), kNearest);
    }
    return ok_status();
  }
  if (!mpfr_nan_p(x) && !is_finite_zero(x) && mpfr_signbit(x)) {
    return PyError::unsupported(msg(Msg::MpfNegativeBasePower));
  }
  if (is_finite_zero(x)) {
    if (!mpfr_nan_p(y) && mpfr_signbit(y)) return PyError::zero_division();
    mpfr_set_zero(r, 1);
    return ok_status();
  }
  const MpfConstantsLease lease;
  mpfr_pow(r, x, y, kNearest);
  return ok_status();
}

// The widest exponent range of the library for the duration of one operation, so that results
// overflow or underflow only where a 64-bit exponent would (a deep underflow keeps its sign and
// becomes -0.0 or +0.0 by it). The thread's range is restored afterwards.
class WideExponentRange {
 public:
  WideExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
  }
  WideExponentRange(const WideExponentRange&) = delete;
  WideExponentRange& operator=(const WideExponentRange&) = delete;
  ~WideExponentRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }

 private:
  mpfr_exp_t emin_, emax_;
};

Result<double> arithmetic(const PyMpf& a, const PyMpf& b, std::string_view op) {
  const WideExponentRange range;  // before the numbers: they are cleared inside it
  const Mpfr x(a), y(b);
  Mpfr r(kWorkPrec);
  if (op == "+") {
    mpfr_add(r.get(), x.get(), y.get(), kNearest);
  } else if (op == "-") {
    mpfr_sub(r.get(), x.get(), y.get(), kNearest);
  } else if (op == "*") {
    mpfr_mul(r.get(), x.get(), y.get(), kNearest);
  } else if (op == "/") {
    if (is_finite_zero(y.get())) return PyError::zero_division();
    mpfr_div(r.get(), x.get(), y.get(), kNearest);
  } else {
    ZU_TRY(power(r.get(), x.get(), y.get()));
  }
  return mpf_to_f64(*store(r.get()));
}

}  // namespace

HookAnswer mpf_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
  if (!a.is(Tag::Mpf) && !b.is(Tag::Mpf)) return std::nullopt;
  if (a.is(Tag::Complex) || b.is(Tag::Complex)) return std::nullopt;  // the complex rules
  const auto x = mpf_from_value(a);
  const auto y = x ? mpf_from_value(b) : std::nullopt;
  if (!x || !y) return ProcedureResult(PyError::type(msg(Msg::MpfUnsupportedOperands, op)));
  Result<double> r = arithmetic(**x, **y, op);
  if (!r) return ProcedureResult(std::move(r).error());
  return ProcedureResult(PyValue::from_float(*r));
}

}  // namespace zu
