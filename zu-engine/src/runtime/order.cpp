// The order of two values (py_compare) and the stable sort built on it.
#include "runtime/order.h"

#include <cmath>
#include <numeric>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/ops_internal.h"

namespace zu {

namespace {

// Uses only operator<, testing both directions; when neither holds the values are Equal.
template <class T>
Ordering order_of(const T& x, const T& y) {
  return x < y ? Ordering::Less : y < x ? Ordering::Greater : Ordering::Equal;
}

// An unordered answer is neither below nor above zero, so it falls through to Equal here;
// py_compare checks exact_compare's empty result before it gets this far.
Ordering from_partial(std::partial_ordering p) {
  return p < 0 ? Ordering::Less : p > 0 ? Ordering::Greater : Ordering::Equal;
}

PyError nan_unordered() { return PyError::unsupported(msg(Msg::NanUnordered)); }

// NaN on either side is an error rather than an order, so sorts and comparisons never place a NaN
// silently.
Result<Ordering> compare_doubles(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return nan_unordered();
  return order_of(x, y);  // 0.0 and -0.0 are Equal
}

bool is_small_real(const PyValue& v) { return ops::is_small_int(v) || v.is(Tag::Float); }

// Works on copies from py_to_vec. The first pair that is not equal decides; when one sequence is a
// prefix of the other, length decides, e.g. [1, 2] against [1, 2, 0] gives Less.
Result<Ordering> compare_items(const PyValue& a, const PyValue& b) {
  const std::vector<PyValue> xs = ZU_TRY(py_to_vec(a));
  const std::vector<PyValue> ys = ZU_TRY(py_to_vec(b));
  const std::size_t common = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < common; ++i) {
    // py_equal bounds the nesting, so this recursion ends for containers that hold themselves.
    if (!ZU_TRY(py_equal(xs[i], ys[i]))) return py_compare(xs[i], ys[i]);
  }
  return order_of(xs.size(), ys.size());
}

}  // namespace

// The order of the branches matters: Mpf is taken before Expr, and BigInt or Fraction goes to
// exact_compare before the small-real branch converts anything to double.
Result<Ordering> py_compare(const PyValue& a, const PyValue& b) {
  if (ops::is_small_int(a) && ops::is_small_int(b)) {
    return order_of(ops::small_int(a), ops::small_int(b));
  }
  if (a.is(Tag::Mpf) || b.is(Tag::Mpf)) {
    if (auto p = mpf_compare(a, b)) return from_partial(*p);
    return PyError::unsupported(msg(Msg::NanOrNotNumber));
  }
  if (a.is(Tag::Expr) || b.is(Tag::Expr)) {
    const double x = ZU_TRY(py_to_float(a));
    const double y = ZU_TRY(py_to_float(b));
    return compare_doubles(x, y);
  }
  if (a.is(Tag::BigInt) || a.is(Tag::Fraction) || b.is(Tag::BigInt) || b.is(Tag::Fraction)) {
    const std::optional<std::partial_ordering> p = ZU_TRY(exact_compare(a, b));
    if (!p) return nan_unordered();
    return from_partial(*p);
  }
  if (is_small_real(a) && is_small_real(b)) {
    return compare_doubles(ZU_TRY(py_to_float(a)), ZU_TRY(py_to_float(b)));
  }
  if (a.is(Tag::Str) && b.is(Tag::Str)) {
    // Byte order of UTF-8 is code-point order; a prefix is Less.
    const int c = a.as_str().compare(b.as_str());
    return c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal;
  }
  if ((a.is(Tag::List) && b.is(Tag::List)) || (a.is(Tag::Tuple) && b.is(Tag::Tuple))) {
    return compare_items(a, b);
  }
  return PyError::type(msg(Msg::LtNotSupported));
}

// The slot keeps only the latest error, and the answer is then false, so the sort treats that pair
// like a tie.
bool sort_goes_before(const PyValue& x, const PyValue& y, bool reverse, SortErrorSlot& slot) {
  Result<Ordering> r = py_compare(x, y);
  if (!r) {
    slot = std::move(r).error();
    return false;
  }
  return *r == (reverse ? Ordering::Greater : Ordering::Less);
}

namespace {

// At this length or below, both entry points use insertion alone.
constexpr std::size_t kInsertionSortMax = 20;

// Bundles the keys, the direction and one shared error slot so that every comparison in one sort
// reports into the same place.
struct Sorter {
  std::span<const PyValue> keys;
  bool reverse;
  SortErrorSlot& slot;

  bool before(std::size_t i, std::size_t j) const {
    return sort_goes_before(keys[i], keys[j], reverse, slot);
  }

  // Straight insertion: each index moves left past every neighbour it goes before, stopping at
  // the first one it does not.
  void insertion(std::size_t* first, std::size_t* last) const {
    if (last - first < 2) return;
    for (std::size_t* p = first + 1; p != last; ++p) {
      const std::size_t moving = *p;
      std::size_t* q = p;
      // The test is strict, so a key never passes an equal one; this is what keeps the insertion
      // stable.
      while (q != first && before(moving, q[-1])) {
        *q = q[-1];
        --q;
      }
      *q = moving;
    }
  }

  // Top-down merge sort; ties and unordered answers take the left run first, which keeps the
  // sort stable and makes every merge end with each index used once.
  void merge_sort(std::size_t* first, std::size_t* last, std::size_t* buffer) const {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n <= kInsertionSortMax) {
      insertion(first, last);
      return;
    }
    // For n = 21, the left run takes 10 indices and the right run 11.
    std::size_t* mid = first + n / 2;
    merge_sort(first, mid, buffer);
    merge_sort(mid, last, buffer);
    // Only the left run is copied out; it is at most half of the range, which fits the buffer that
    // stable_sort_order sizes.
    std::copy(first, mid, buffer);
    std::size_t* left = buffer;
    std::size_t* left_end = buffer + (mid - first);
    std::size_t* right = mid;
    std::size_t* out = first;
    while (left != left_end && right != last) {
      *out++ = before(*right, *left) ? *right++ : *left++;
    }
    std::copy(left, left_end, out);  // the rest of the right run is already in place
  }
};

// Moves each item into its sorted place; every index must appear exactly once, or a moved-from
// item would be read again.
template <class T>
void apply_order(std::vector<T>& items, const std::vector<std::size_t>& order) {
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

}  // namespace

std::vector<std::size_t> stable_sort_order(std::span<const PyValue> keys, bool reverse,
                                           SortErrorSlot& slot) {
  // Starts from the identity permutation 0, 1, ..., n-1 and reorders indices, not keys.
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const Sorter sorter{keys, reverse, slot};
  if (keys.size() <= kInsertionSortMax) {
    sorter.insertion(order.data(), order.data() + order.size());
  } else {
    // Half the keys plus one is enough for the largest left run, which is n / 2 at the top level.
    std::vector<std::size_t> buffer(keys.size() / 2 + 1);
    sorter.merge_sort(order.data(), order.data() + order.size(), buffer.data());
  }
  return order;
}

// The keys are copied out so the sort can read them while the pairs stay in place until
// apply_order permutes them.
void sort_pairs(std::vector<SortPair>& pairs, bool reverse, SortErrorSlot& slot) {
  std::vector<PyValue> keys;
  keys.reserve(pairs.size());
  for (const SortPair& p : pairs) keys.push_back(p.key);
  apply_order(pairs, stable_sort_order(keys, reverse, slot));
}

// Each value serves as its own key; the sort finishes reading before apply_order moves any value.
void sort_values(std::vector<PyValue>& values, SortErrorSlot& slot) {
  apply_order(values, stable_sort_order(values, false, slot));
}

}  // namespace zu
