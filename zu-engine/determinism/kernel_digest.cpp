// Prints one digest per float kernel: a hash of the result bits over a fixed set of arguments.
// The build compiles this program twice from the same kernel sources, once for the baseline
// processor and once with -march=native (fused multiply-add instructions and all), and a test
// compares the two outputs: the kernels must not depend on what the compiler may use.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "runtime/kernels.h"
#include "runtime/portable_math.h"

namespace {

uint64_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Arguments: arbitrary bit patterns (every class of double) and values spread over [lo, hi].
std::vector<double> arguments(uint64_t seed, double lo, double hi, int n) {
  std::vector<double> out;
  uint64_t state = seed;
  for (int i = 0; i < n; ++i) {
    uint64_t u = splitmix(state);
    if (i % 4 == 0) {
      out.push_back(std::bit_cast<double>(u));
    } else {
      double t = static_cast<double>(u >> 11) * 0x1p-53;
      out.push_back(lo + (hi - lo) * t);
    }
  }
  return out;
}

struct Digest {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the result bytes
  void add(double y) {
    uint64_t b = std::bit_cast<uint64_t>(y);
    for (int i = 0; i < 8; ++i) h = (h ^ ((b >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
};

constexpr int kCount = 60000;

void unary(const char* name, double (*f)(double), double lo, double hi) {
  Digest d;
  for (double x : arguments(std::bit_cast<uint64_t>(lo) ^ 0x5eed, lo, hi, kCount)) d.add(f(x));
  std::printf("%s %016llx\n", name, static_cast<unsigned long long>(d.h));
}

void binary(const char* name, double (*f)(double, double), double lo, double hi) {
  Digest d;
  std::vector<double> a = arguments(1, lo, hi, kCount), b = arguments(2, -hi, hi, kCount);
  for (int i = 0; i < kCount; ++i) d.add(f(a[i], b[i]));
  std::printf("%s %016llx\n", name, static_cast<unsigned long long>(d.h));
}

double hypot2(double a, double b) {
  double u = a < 0 ? -a : a, v = b < 0 ? -b : b;
  bool nan = a != a || b != b;
  double max = 0.0;
  if (u > max) max = u;
  if (v > max) max = v;
  return zu::math_hypot(u, v, max, nan);
}

double frexp_mix(double x) {
  zu::Frexp f = zu::frexp_f64(x);
  return f.mantissa + f.exponent;
}

}  // namespace

int main() {
#ifdef __FMA__
  std::fprintf(stderr, "built with fused multiply-add instructions\n");
#else
  std::fprintf(stderr, "built without fused multiply-add instructions\n");
#endif
  struct UnaryRow {
    const char* name;
    double (*f)(double);
    double lo, hi;
  };
  const UnaryRow unary_rows[] = {
      {"exp", zu::math_exp, -750.0, 750.0},
      {"log", zu::math_log, 0.0, 4.0},
      {"log2", zu::math_log2, 0.0, 4.0},
      {"log10", zu::log10_f64, 0.0, 1e6},
      {"log1p", zu::log1p_f64, -1.0, 4.0},
      {"expm1", zu::math_expm1, -40.0, 710.0},
      {"sinh", zu::math_sinh, -712.0, 712.0},
      {"cosh", zu::math_cosh, -712.0, 712.0},
      {"tanh", zu::math_tanh, -23.0, 23.0},
      {"sin", zu::sin_f64, -100.0, 100.0},
      {"cos", zu::cos_f64, -100.0, 100.0},
      {"tan", zu::tan_f64, -100.0, 100.0},
      {"asin", zu::asin_f64, -1.0, 1.0},
      {"acos", zu::acos_f64, -1.0, 1.0},
      {"atan", zu::atan_f64, -100.0, 100.0},
      {"erf", zu::erf_f64, -6.0, 6.0},
      {"erfc", zu::erfc_f64, -6.0, 27.0},
      {"asinh", zu::asinh_f64, -100.0, 100.0},
      {"acosh", zu::acosh_f64, 1.0, 100.0},
      {"atanh", zu::atanh_f64, -1.0, 1.0},
      {"cbrt", zu::cbrt_f64, -100.0, 100.0},
      {"trunc", zu::trunc_f64, -1e6, 1e6},
      {"frexp", frexp_mix, -1e6, 1e6},
  };
  for (const UnaryRow& r : unary_rows) unary(r.name, r.f, r.lo, r.hi);
  struct BinaryRow {
    const char* name;
    double (*f)(double, double);
    double lo, hi;
  };
  const BinaryRow binary_rows[] = {
      {"pow", zu::math_pow, 0.0, 40.0},
      {"pow_near1", zu::math_pow, 0.999, 1.001},
      {"hypot", hypot2, -1e3, 1e3},
      {"atan2", zu::atan2_f64, -10.0, 10.0},
  };
  for (const BinaryRow& r : binary_rows) binary(r.name, r.f, r.lo, r.hi);
  return 0;
}
