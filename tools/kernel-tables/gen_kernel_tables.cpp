// Derives the constants, tables and polynomial coefficients of the floating-point kernels
// (zu-engine/src/runtime/kernels.cpp) from their mathematical definitions with MPFR, and prints
// them as C++ source.
//
// Run by hand from the repository root whenever a table or a polynomial changes:
//   g++ -O2 -std=c++20 tools/kernel-tables/gen_kernel_tables.cpp -lmpfr -lgmp -o /tmp/gen_kernel_tables
//   /tmp/gen_kernel_tables > zu-engine/src/runtime/kernel_tables.inc
// It takes a few seconds; the output is deterministic.
//
// Polynomials interpolate the function at the Chebyshev nodes of their interval (within a small
// factor of the minimax error), with the leading terms that the kernels compute exactly held fixed.
// Each one is printed with the worst relative error of the rounded polynomial, measured on a dense
// grid, so that the next reader can see its margin.
#include <mpfr.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr mpfr_prec_t kPrec = 1024;

// An MPFR number at the working precision, with the few operators the derivations need.
struct Big {
  mpfr_t v;
  Big() { mpfr_init2(v, kPrec); mpfr_set_ui(v, 0, MPFR_RNDN); }
  Big(double d) { mpfr_init2(v, kPrec); mpfr_set_d(v, d, MPFR_RNDN); }  // NOLINT: implicit by design
  Big(const Big& o) { mpfr_init2(v, kPrec); mpfr_set(v, o.v, MPFR_RNDN); }
  Big& operator=(const Big& o) {
    mpfr_set(v, o.v, MPFR_RNDN);
    return *this;
  }
  ~Big() { mpfr_clear(v); }
};

Big operator+(const Big& a, const Big& b) { Big r; mpfr_add(r.v, a.v, b.v, MPFR_RNDN); return r; }
Big operator-(const Big& a, const Big& b) { Big r; mpfr_sub(r.v, a.v, b.v, MPFR_RNDN); return r; }
Big operator*(const Big& a, const Big& b) { Big r; mpfr_mul(r.v, a.v, b.v, MPFR_RNDN); return r; }
Big operator/(const Big& a, const Big& b) { Big r; mpfr_div(r.v, a.v, b.v, MPFR_RNDN); return r; }
Big operator-(const Big& a) { Big r; mpfr_neg(r.v, a.v, MPFR_RNDN); return r; }
bool operator<(const Big& a, const Big& b) { return mpfr_less_p(a.v, b.v) != 0; }

using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
Big apply(Unary f, const Big& a) { Big r; f(r.v, a.v, MPFR_RNDN); return r; }
Big exp_(const Big& a) { return apply(mpfr_exp, a); }
Big log_(const Big& a) { return apply(mpfr_log, a); }
Big log2_(const Big& a) { return apply(mpfr_log2, a); }
Big log1p_(const Big& a) { return apply(mpfr_log1p, a); }
Big exp2_(const Big& a) { return apply(mpfr_exp2, a); }
Big sqrt_(const Big& a) { return apply(mpfr_sqrt, a); }
Big abs_(const Big& a) { return apply(mpfr_abs, a); }
Big atanh_(const Big& a) { return apply(mpfr_atanh, a); }
Big ln2() { Big r; mpfr_const_log2(r.v, MPFR_RNDN); return r; }
Big pi() { Big r; mpfr_const_pi(r.v, MPFR_RNDN); return r; }
Big cos_(const Big& a) { return apply(mpfr_cos, a); }
Big ldexp_(const Big& a, long e) { Big r; mpfr_mul_2si(r.v, a.v, e, MPFR_RNDN); return r; }
bool is_zero(const Big& a) { return mpfr_zero_p(a.v) != 0; }

double to_double(const Big& a) { return mpfr_get_d(a.v, MPFR_RNDN); }
Big from_bits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return Big(d);
}
uint64_t bits_of(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// a rounded to the nearest multiple of 2^-q (exactly representable in the cases used here).
double round_to_multiple(const Big& a, long q) {
  Big t = ldexp_(a, q);
  mpfr_rint(t.v, t.v, MPFR_RNDN);
  return to_double(ldexp_(t, -q));
}

// a rounded to the nearest number with `bits` significant bits.
double round_to_bits(const Big& a, mpfr_prec_t bits) {
  mpfr_t t;
  mpfr_init2(t, bits);
  mpfr_set(t, a.v, MPFR_RNDN);
  double d = mpfr_get_d(t, MPFR_RNDN);
  mpfr_clear(t);
  return d;
}

// a rounded down to a double.
double round_down(const Big& a) {
  mpfr_t t;
  mpfr_init2(t, 53);
  mpfr_set(t, a.v, MPFR_RNDD);
  double d = mpfr_get_d(t, MPFR_RNDN);
  mpfr_clear(t);
  return d;
}

double log2_abs(const Big& a) {
  if (is_zero(a)) return -1e9;
  return std::log2(std::fabs(to_double(a)));
}

// Exact hexadecimal text of a double: "0x1.62e42fefa39efp-1".
std::string hex(double d) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::hex);
  std::string body(buf, res.ptr);
  return std::string(std::signbit(d) ? "-" : "") + "0x" + body;
}

std::string hex_u64(uint64_t u) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, u, 16);
  std::string digits(buf, res.ptr);
  return "0x" + std::string(16 - digits.size(), '0') + digits + "ull";
}

std::string fixed1(double d) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 1);
  return std::string(buf, res.ptr);
}

using Fn = std::function<Big(const Big&)>;

// Coefficients c[0..n] of the polynomial of degree n through g at the n + 1 Chebyshev nodes of
// [lo, hi]. g is called with exactly 0 in place of a node within 2^-200 of it, so that functions
// with a removable singularity at 0 can return their limit there.
std::vector<Big> chebyshev_fit(const Fn& g, const Big& lo, const Big& hi, int n) {
  const int m = n + 1;
  Big mid = ldexp_(lo + hi, -1);
  Big half = ldexp_(hi - lo, -1);
  std::vector<std::vector<Big>> a(m, std::vector<Big>(m + 1));
  for (int j = 0; j < m; ++j) {
    Big t = mid + half * cos_(pi() * Big(2 * j + 1) / Big(2 * m));
    if (abs_(t) < ldexp_(Big(1), -200)) t = Big(0);
    Big p(1);
    for (int k = 0; k < m; ++k) {
      a[j][k] = p;
      p = p * t;
    }
    a[j][m] = g(t);
  }
  // Gaussian elimination with partial pivoting.
  for (int col = 0; col < m; ++col) {
    int piv = col;
    for (int r = col + 1; r < m; ++r)
      if (abs_(a[piv][col]) < abs_(a[r][col])) piv = r;
    std::swap(a[col], a[piv]);
    for (int r = 0; r < m; ++r) {
      if (r == col) continue;
      Big f = a[r][col] / a[col][col];
      for (int k = col; k <= m; ++k) a[r][k] = a[r][k] - f * a[col][k];
    }
  }
  std::vector<Big> c(m);
  for (int k = 0; k < m; ++k) c[k] = a[k][m] / a[k][k];
  return c;
}

std::vector<double> rounded(const std::vector<Big>& c) {
  std::vector<double> d;
  for (const Big& x : c) d.push_back(to_double(x));
  return d;
}

// log2 of the worst |approx(t) - exact(t)|, divided by |exact(t)| when relative, over a grid
// of [lo, hi] (points where a relative error is undefined skipped).
double worst_error(const Fn& approx, const Fn& exact, const Big& lo, const Big& hi, bool relative) {
  double worst = -1e9;
  const int steps = 4000;
  for (int i = 0; i <= steps; ++i) {
    Big t = lo + (hi - lo) * Big(i) / Big(steps);
    if (relative && is_zero(t)) continue;
    Big e = exact(t);
    if (relative && is_zero(e)) continue;
    Big d = approx(t) - e;
    double err = log2_abs(relative ? d / e : d);
    if (err > worst) worst = err;
  }
  return worst;
}

// Value of sum c[k] t^k with the rounded (double) coefficients, in exact arithmetic.
Big horner(const std::vector<double>& c, const Big& t) {
  Big s(0);
  for (size_t k = c.size(); k-- > 0;) s = s * t + Big(c[k]);
  return s;
}

void print_array(const char* decl, const std::vector<double>& c) {
  std::cout << decl << " = {\n";
  for (double d : c) std::cout << "    " << hex(d) << ",\n";
  std::cout << "};\n";
}

void print_const(const char* name, double d, const char* comment = nullptr) {
  if (comment) std::cout << "// " << comment << "\n";
  std::cout << "constexpr double " << name << " = " << hex(d) << ";\n";
}

void print_error_note(const char* what, double log2err, const char* kind = "relative") {
  std::cout << "// " << what << ": worst " << kind << " error of the rounded polynomial 2^"
            << fixed1(log2err) << ".\n";
}

// Fits the polynomial p of the given degree to (exact(r) - lead(r)) / r^m on [lo, hi], `tail`
// being that quotient (with its limit at 0), prints the worst error of lead + r^m p with the
// rounded coefficients, absolute or relative, and the coefficients times `scale` (exact powers
// of two, for kernels that evaluate p in a scaled variable).
void emit_poly(const char* decl, const char* what, const Fn& tail, const Fn& lead, const Fn& exact,
               int m, const Big& lo, const Big& hi, int degree, bool absolute,
               const std::vector<double>& scale = {}) {
  std::vector<double> c = rounded(chebyshev_fit(tail, lo, hi, degree));
  Fn approx = [&](const Big& r) {
    Big rm(1);
    for (int i = 0; i < m; ++i) rm = rm * r;
    return lead(r) + rm * horner(c, r);
  };
  double err = worst_error(approx, exact, lo, hi, !absolute);
  print_error_note(what, err, absolute ? "absolute" : "relative");
  for (size_t k = 0; k < scale.size(); ++k) c[k] *= scale[k];
  print_array(decl, c);
}

void print_range(const Big& lo, const Big& hi, const char* tail = "") {
  std::cout << "// r = z*invc - 1 lies in [" << hex(to_double(lo)) << ", " << hex(to_double(hi))
            << "]" << tail << ".\n";
}

// (log(1 + r) - r + r^2/2) / r^3, the part of log1p beyond its two exact leading terms.
Big log1p_tail3(const Big& r) {
  if (is_zero(r)) return Big(1) / Big(3);
  return (log1p_(r) - r + r * r / Big(2)) / (r * r * r);
}

// (log2(1 + r) - r/ln2) / r^2.
Big log2_tail2(const Big& r) {
  if (is_zero(r)) return Big(-1) / (Big(2) * ln2());
  return (log1p_(r) / ln2() - r / ln2()) / (r * r);
}

// ----------------------------------------------------------------------------------------------
// exp: e^x = 2^(k/N) e^r, the table holding 2^(i/N) as the bit pattern of its nearest double
// (less i << (52 - bits), so that adding k << (52 - bits) yields the scaled pattern) and the
// relative tail (2^(i/N) - H) / H of that double H.

constexpr int kExpBits = 7;
constexpr int kExpN = 1 << kExpBits;

void emit_exp() {
  std::cout << "// ---- exp (and the exp step of pow): x = k ln2/N + r, e^x = 2^(k/N) e^r, N = "
            << kExpN << ".\n";
  std::cout << "constexpr int kExpTableBits = " << kExpBits << ";\n";
  print_const("kExpInvLn2N", to_double(Big(kExpN) / ln2()), "N/ln2");
  Big ln2n = ln2() / Big(kExpN);
  double hi = round_to_bits(ln2n, 36);
  print_const("kExpNegLn2HiN", -hi, "ln2/N in 36 significant bits, so that k * hi is exact for |k| < 2^17");
  print_const("kExpNegLn2LoN", -to_double(ln2n - Big(hi)));

  // |r| <= ln2/2N; pow adds a tail below 2^-40 to r.
  Big a = ln2() / Big(2 * kExpN) + ldexp_(Big(1), -40);
  emit_poly("constexpr double kExpPoly[4]", "e^r ~ 1 + r + C2 r^2 + ... + C5 r^5 on |r| <= ln2/2N",
            [](const Big& r) { return is_zero(r) ? Big(0.5) : (exp_(r) - Big(1) - r) / (r * r); },
            [](const Big& r) { return Big(1) + r; }, exp_, 2, -a, a, 3, false);

  std::cout << "// T[2i] = bits of (2^(i/N) - H)/H, T[2i+1] = bits of H - (i << " << (52 - kExpBits)
            << "), H the double nearest 2^(i/N).\n";
  std::cout << "constexpr uint64_t kExpTable[" << 2 * kExpN << "] = {\n";
  for (int i = 0; i < kExpN; ++i) {
    Big v = exp2_(Big(i) / Big(kExpN));
    double h = to_double(v);
    double tail = to_double((v - Big(h)) / Big(h));
    uint64_t sbits = bits_of(h) - (static_cast<uint64_t>(i) << (52 - kExpBits));
    std::cout << "    " << hex_u64(bits_of(tail)) << ", " << hex_u64(sbits) << ",\n";
  }
  std::cout << "};\n\n";
}

// ----------------------------------------------------------------------------------------------
// log and log2: x = 2^k z with z in [0x1.6p-1, 0x1.6p0) split into N bins by the top bits of
// z's pattern. Per bin a double invc near 1/centre is chosen such that log(1/invc) lies within
// about 2^-67 of a multiple of 2^-q; that multiple is the table's logc, so k*Ln2hi + logc (or
// k + logc) is exact and logc carries no rounding error worth a tail.

constexpr uint64_t kLogOff = 0x3fe6000000000000ull;

struct BinEntry {
  double invc;
  double logc;
  Big rmin, rmax;  // range of z*invc - 1 over the bin
  double err;      // log2 |log(1/invc) - logc| (in the table's log base)
};

// For each of n bins, the invc whose log (natural if !base2, else base 2) is nearest a multiple
// of 2^-q, among the 2*window + 1 multiples nearest log(1/centre).
std::vector<BinEntry> search_bins(int bits, bool base2, long q, long window) {
  const int n = 1 << bits;
  std::vector<BinEntry> out;
  for (int i = 0; i < n; ++i) {
    uint64_t lo_bits = kLogOff + (static_cast<uint64_t>(i) << (52 - bits));
    uint64_t hi_bits = kLogOff + (static_cast<uint64_t>(i + 1) << (52 - bits));
    Big zlo = from_bits(lo_bits), zhi = from_bits(hi_bits);
    Big centre = ldexp_(zlo + zhi, -1);
    Big lc = base2 ? log2_(centre) : log_(centre);
    Big m0 = ldexp_(lc, q);
    mpfr_rint(m0.v, m0.v, MPFR_RNDN);
    double best_err = 1e9, best_invc = 0, best_logc = 0;
    for (long j = -window; j <= window; ++j) {
      Big logc = ldexp_(m0 + Big(static_cast<double>(j)), -q);
      Big v = base2 ? exp2_(-logc) : exp_(-logc);  // exact 1/c for this logc
      double d = to_double(v);
      double err = log2_abs((Big(d) - v) / v);
      if (err < best_err) {
        best_err = err;
        best_invc = d;
        best_logc = to_double(logc);
      }
    }
    BinEntry e;
    e.invc = best_invc;
    e.logc = best_logc;
    e.rmin = zlo * Big(best_invc) - Big(1);
    e.rmax = zhi * Big(best_invc) - Big(1);
    // |log(1/invc) - logc|: a relative error of invc against the exact 1/c (divided by ln2 in base 2).
    e.err = best_err - (base2 ? std::log2(std::log(2.0)) : 0.0);
    out.push_back(e);
  }
  return out;
}

void bin_range(const std::vector<BinEntry>& bins, Big& lo, Big& hi) {
  lo = bins[0].rmin;
  hi = bins[0].rmax;
  for (const BinEntry& e : bins) {
    if (e.rmin < lo) lo = e.rmin;
    if (hi < e.rmax) hi = e.rmax;
  }
}

double worst_bin_error(const std::vector<BinEntry>& bins) {
  double w = -1e9;
  for (const BinEntry& e : bins) w = std::max(w, e.err);
  return w;
}

void print_bin_table(const char* decl, const std::vector<BinEntry>& bins, const char* what) {
  std::cout << "// {invc, logc}: logc = " << what << " to within 2^" << fixed1(worst_bin_error(bins))
            << ", a multiple of 2^-" << (std::strstr(what, "log2") ? 42 : 43) << ".\n";
  std::cout << decl << "[" << bins.size() << "] = {\n";
  for (const BinEntry& e : bins) std::cout << "    {" << hex(e.invc) << ", " << hex(e.logc) << "},\n";
  std::cout << "};\n\n";
}

void emit_log() {
  constexpr int bits = 7;
  std::cout << "// ---- log: x = 2^k z, log x = k ln2 + log c + log1p(z/c - 1), 2^" << bits
            << " bins of z.\n";
  std::cout << "constexpr int kLogTableBits = " << bits << ";\n";
  std::cout << "constexpr uint64_t kLogOff = " << hex_u64(kLogOff) << ";  // pattern of 0x1.6p-1\n";
  Big l2 = ln2();
  double hi = round_to_multiple(l2, 43);
  print_const("kLogLn2Hi", hi, "ln2 rounded to a multiple of 2^-43: k*Ln2hi + logc is exact for |k| <= 1075");
  print_const("kLogLn2Lo", to_double(l2 - Big(hi)));

  std::vector<BinEntry> bins = search_bins(bits, false, 43, 1 << 13);
  Big lo, up;
  bin_range(bins, lo, up);
  Fn lead = [](const Big& r) { return r - r * r / Big(2); };
  print_range(lo, up);
  emit_poly("constexpr double kLogPoly[4]", "log1p(r) ~ r - r^2/2 + A1 r^3 + ... + A4 r^6", log1p_tail3,
            lead, log1p_, 3, lo, up, 3, true);
  // Near 1 a single polynomial.
  emit_poly("constexpr double kLogPolyNear1[10]",
            "near 1, x in [1 - 2^-4, 1 + 0x1.09p-4]: log1p(r) ~ r - r^2/2 + B1 r^3 + ... + B10 r^12",
            log1p_tail3, lead, log1p_, 3, Big(-0.0625), Big(0x1.09p-4), 9, false);
  print_bin_table("constexpr LogEntry kLogTable", bins, "log(1/invc)");
}

void emit_log2() {
  constexpr int bits = 6;
  std::cout << "// ---- log2: x = 2^k z, log2 x = k + log2 c + log2(1 + (z/c - 1)), 2^" << bits
            << " bins of z.\n";
  std::cout << "constexpr int kLog2TableBits = " << bits << ";\n";
  Big inv = Big(1) / ln2();
  double ihi = to_double(inv);
  print_const("kLog2InvLn2Hi", ihi, "1/ln2 as a double-double");
  print_const("kLog2InvLn2Lo", to_double(inv - Big(ihi)));

  std::vector<BinEntry> bins = search_bins(bits, true, 42, 1 << 13);
  Big lo, up;
  bin_range(bins, lo, up);
  Fn lead = [](const Big& r) { return r / ln2(); };
  Fn exact = [](const Big& r) { return log1p_(r) / ln2(); };
  print_range(lo, up);
  emit_poly("constexpr double kLog2Poly[6]", "log2(1 + r) ~ r/ln2 + A0 r^2 + ... + A5 r^7", log2_tail2,
            lead, exact, 2, lo, up, 5, true);

  // Near 1, where |log2 x| < 1/16, a single polynomial.
  double nlo = to_double(exp2_(Big(-1) / Big(16)));
  double nhi = to_double(exp2_(Big(1) / Big(16)));
  print_const("kLog2Near1Lo", nlo, "2^(-1/16) and 2^(1/16): the bounds of the near-1 path");
  print_const("kLog2Near1Hi", nhi);
  emit_poly("constexpr double kLog2PolyNear1[10]", "near 1: log2(1 + r) ~ r/ln2 + B0 r^2 + ... + B9 r^11",
            log2_tail2, lead, exact, 2, Big(nlo) - Big(1), Big(nhi) - Big(1), 9, false);
  print_bin_table("constexpr LogEntry kLog2Table", bins, "log2(1/invc)");
}

// ----------------------------------------------------------------------------------------------
// pow: log x in extra precision. z spans about [1/sqrt2, sqrt2) in 128 bins; invc is 1/centre
// rounded to 8 significant bits, so that z*invc - 1 is exact in one fused multiply-add, and the
// bin holding 1.0 has invc = 1 exactly, so that log x near 1 keeps its full relative precision.
// 1.0 sits two thirds into its bin's patterns, which makes that bin's r about symmetric.

void emit_pow() {
  constexpr int bits = 7;
  constexpr int n = 1 << bits;
  const uint64_t one = 0x3ff0000000000000ull;
  const uint64_t bin = 1ull << (52 - bits);
  // Bin 75 (counted from 1/sqrt2) holds 1.0, at two thirds of its width.
  const uint64_t off = one - 75 * bin - ((2 * bin / 3) & ~0xffffffffull);
  std::cout << "// ---- pow: log x = k ln2 + log c + log1p(z/c - 1) as a double-double, 2^" << bits
            << " bins of z.\n";
  std::cout << "constexpr int kPowLogTableBits = " << bits << ";\n";
  std::cout << "constexpr uint64_t kPowLogOff = " << hex_u64(off) << ";  // z in [" << hex(to_double(from_bits(off)))
            << ", 2x that)\n";

  std::cout << "// {invc, logc, logctail}: invc has at most 8 significant bits, logc = log(1/invc)\n"
               "// rounded to a multiple of 2^-43, logctail the rest.\n";
  std::cout << "constexpr PowLogEntry kPowLogTable[" << n << "] = {\n";
  Big rlo(0), rhi(0);
  for (int i = 0; i < n; ++i) {
    uint64_t lo_bits = off + static_cast<uint64_t>(i) * bin;
    Big zlo = from_bits(lo_bits), zhi = from_bits(lo_bits + bin);
    double invc;
    if (lo_bits <= one && one < lo_bits + bin) {
      invc = 1.0;
    } else {
      invc = round_to_bits(Big(2) / (zlo + zhi), 8);
    }
    Big logc_exact = -log_(Big(invc));
    double logc = round_to_multiple(logc_exact, 43);
    double tail = to_double(logc_exact - Big(logc));
    Big r0 = zlo * Big(invc) - Big(1), r1 = zhi * Big(invc) - Big(1);
    if (r0 < rlo) rlo = r0;
    if (rhi < r1) rhi = r1;
    std::cout << "    {" << hex(invc) << ", " << hex(logc) << ", " << hex(tail) << "},\n";
  }
  std::cout << "};\n";
  if (!(abs_(rlo) < ldexp_(Big(1), -7)) || !(abs_(rhi) < ldexp_(Big(1), -7))) {
    std::cerr << "pow: |z*invc - 1| reaches 2^-7, r would not be exact\n";
    std::exit(1);
  }
  print_range(rlo, rhi, ", so it is exact");
  // The kernel evaluates the tail with powers of ar = -r/2: b_k is held times -2, -2, 4, 4, -8, -8.
  std::cout << "// Held as b0*-2, b1*-2, b2*4, b3*4, b4*-8, b5*-8 (exact scalings).\n";
  emit_poly("constexpr double kPowLogPoly[6]", "log1p(r) ~ r - r^2/2 + b0 r^3 + ... + b5 r^8", log1p_tail3,
            [](const Big& r) { return r - r * r / Big(2); }, log1p_, 3, rlo, rhi, 5, true,
            {-2, -2, 4, 4, -8, -8});
  std::cout << "\n";
}

// ----------------------------------------------------------------------------------------------
// The fdlibm-family kernels.

void emit_fdlibm_family() {
  Big l2 = ln2();
  std::cout << "// ---- log10, log1p, expm1, sinh, cosh.\n";
  print_const("kLn2", to_double(l2));
  double ln2_hi = round_to_bits(l2, 42);
  print_const("kLn2Hi42", ln2_hi, "ln2 in 42 significant bits (k*hi exact for |k| < 2^11) and the rest");
  print_const("kLn2Lo42", to_double(l2 - Big(ln2_hi)));
  print_const("kInvLn2", to_double(Big(1) / l2));
  Big ln2_full = Big(to_double(l2));
  print_const("kLn2LoFull", to_double(l2 - ln2_full), "ln2 minus its nearest double");
  print_const("kHalfLn2", to_double(l2 / Big(2)));
  print_const("kThreeHalvesLn2", to_double(l2 * Big(3) / Big(2)));
  Big ln10 = log_(Big(10));
  print_const("kInvLn10", to_double(Big(1) / ln10));
  Big log10_2 = l2 / ln10;
  double l10hi = round_to_bits(log10_2, 42);
  print_const("kLog10Of2Hi", l10hi, "log10(2) in 42 significant bits and the rest");
  print_const("kLog10Of2Lo", to_double(log10_2 - Big(l10hi)));

  const Big dbl_max(0x1.fffffffffffffp1023);
  print_const("kExpMaxArg", round_down(log_(dbl_max)),
              "the largest double below ln(DBL_MAX): e^x is finite up to here");
  print_const("kSinhMaxArg", round_down(log_(dbl_max * Big(2))),
              "the largest double below ln(2 DBL_MAX): sinh and cosh are finite up to here");
  print_const("kExpm1MinusOneArg", to_double(-l2 * Big(56)), "-56 ln2: below, e^x - 1 rounds to -1");

  // log1p: log(1+f) = 2s + s R(s^2) with s = f/(2+f), |s| <= 3 - 2 sqrt2.
  {
    Big smax = (Big(3) - Big(2) * sqrt_(Big(2))) * Big(1.0005);
    Big zmax = smax * smax;
    Fn g = [](const Big& z) {
      if (is_zero(z)) return Big(2) / Big(3);
      Big s = sqrt_(z);
      return (Big(2) * atanh_(s) - Big(2) * s) / (s * z);
    };
    emit_poly("constexpr double kLog1pLp[7]",
              "log1p: R(z) = (2 atanh(s) - 2s)/s ~ Lp1 z + ... + Lp7 z^7, z = s^2 <= (3 - 2 sqrt2)^2", g,
              [](const Big&) { return Big(0); }, [&](const Big& z) { return z * g(z); }, 1, Big(0), zmax,
              6, false);
  }
  // expm1: r (e^r + 1)/(e^r - 1) = 2 + r^2/6 R1(r^2), R1(w) ~ 1 + Q1 w + ... + Q5 w^5 on |r| <= ln2/2.
  {
    Big rmax = l2 / Big(2) * Big(1.001);
    Big wmax = rmax * rmax;
    Fn r1 = [](const Big& w) {
      if (is_zero(w)) return Big(1);
      Big r = sqrt_(w);
      Big e = exp_(r);
      return Big(6) / r * ((e + Big(1)) / (e - Big(1)) - Big(2) / r);
    };
    Fn g = [&](const Big& w) { return is_zero(w) ? Big(-1) / Big(60) : (r1(w) - Big(1)) / w; };
    // The kernel evaluates R1 in hxs = r^2/2, so Q_n is held times 2^n.
    std::cout << "// Held as Q_n * 2^n, for R1 evaluated in r^2/2 (exact scalings).\n";
    emit_poly("constexpr double kExpm1Q[5]", "expm1: R1(w) ~ 1 + Q1 w + ... + Q5 w^5 with w = r^2, |r| <= ln2/2",
              g, [](const Big&) { return Big(1); }, r1, 1, Big(0), wmax, 4, false, {2, 4, 8, 16, 32});
  }
}

}  // namespace

int main() {
  std::cout << "// Constants, tables and polynomial coefficients of the floating-point kernels.\n"
               "// Generated by tools/kernel-tables/gen_kernel_tables.cpp with MPFR; do not edit by hand.\n"
               "// Included once, inside kernels.cpp's unnamed namespace.\n\n";
  emit_exp();
  emit_log();
  emit_log2();
  emit_pow();
  emit_fdlibm_family();
  return 0;
}
