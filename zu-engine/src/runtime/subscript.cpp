// Item access, item assignment and slices of runtime values.
#include "runtime/subscript.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

// A part of a Str's text as a new Str; ill-formed steps become U+FFFD, as when the text is
// iterated character by character.
PyValue str_part(std::string_view part) {
  if (utf8_valid(part)) return py_new_str(part);
  return py_take_str(utf8_repair(part));
}

// The position that index i designates in a sequence of n items, or an Index error carrying the
// adjusted index.
Result<std::size_t> item_position(std::int64_t i, std::size_t n) {
  const std::int64_t adjusted = i < 0 ? i + static_cast<std::int64_t>(n) : i;
  if (adjusted < 0 || static_cast<std::uint64_t>(adjusted) >= n)
    return PyError::index_error(adjusted);
  return static_cast<std::size_t>(adjusted);
}

// Character i of a text; walks from the nearer end so that s[-1] does not count the whole text.
ProcedureResult str_item(std::string_view s, std::int64_t i) {
  std::size_t at = 0;
  if (i >= 0) {
    at = utf8_advance(s, 0, static_cast<std::uint64_t>(i));
    if (at >= s.size()) return PyError::index_error(i);
  } else {
    at = s.size();
    for (std::int64_t k = i; k < 0; ++k) {
      if (at == 0) return PyError::index_error(i + static_cast<std::int64_t>(utf8_count(s)));
      at = utf8_prev(s, at);
    }
  }
  return str_part(s.substr(at, utf8_decode(s, at).len));
}

// One bound of a slice clamped to 0..n.
std::size_t slice_bound(SliceBound b, std::size_t n, std::size_t absent) {
  if (!b.present) return absent;
  const auto len = static_cast<std::int64_t>(n);
  const std::int64_t v = b.value < 0 ? b.value + len : b.value;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(v, 0, len));
}

template <class Items>
std::vector<PyValue> copy_range(const Items& items, std::size_t lo, std::size_t hi) {
  return std::vector<PyValue>(items.begin() + static_cast<std::ptrdiff_t>(lo),
                              items.begin() + static_cast<std::ptrdiff_t>(hi));
}

}  // namespace

std::size_t dict_position(const PyDict& d, const PyValue& k) {
  auto entries = d.read();
  std::size_t p = 0;
  while (p < entries.size() && !py_eq(entries[p].key, k)) ++p;
  return p;
}

ProcedureResult py_getitem(const PyValue& x, const PyValue& i) {
  switch (x.tag()) {
    case Tag::Str: {
      const std::int64_t k = ZU_TRY(py_to_i64(i));
      return str_item(x.as_str(), k);
    }
    case Tag::List: {
      auto items = x.as_list().read();
      const std::int64_t k = ZU_TRY(py_to_i64(i));
      const std::size_t p = ZU_TRY(item_position(k, items.size()));
      return items[p];
    }
    case Tag::Tuple: {
      auto items = x.as_tuple().items();
      const std::int64_t k = ZU_TRY(py_to_i64(i));
      const std::size_t p = ZU_TRY(item_position(k, items.size()));
      return items[p];
    }
    case Tag::Dict: {
      const PyDict& dict = x.as_dict();
      const std::size_t p = dict_position(dict, i);
      auto entries = dict.read();
      if (p < entries.size()) return entries[p].value;
      return PyError::key(py_repr(i));
    }
    case Tag::Match:
      return match_group(x.as_match(), i);
    default:
      return PyError::type(msg(Msg::NotSubscriptable));
  }
}

Status py_setitem(const PyValue& x, const PyValue& k, PyValue v) {
  switch (x.tag()) {
    case Tag::List: {
      PyList& list = x.as_list();
      const std::size_t n = list.size();  // a list being written elsewhere fails here, fatally
      const std::int64_t i = ZU_TRY(py_to_i64(k));
      const std::size_t p = ZU_TRY(item_position(i, n));
      {
        auto items = list.write();
        std::swap(items[p], v);
      }
      return ok_status();  // the old item, now in v, is released after the borrow ends
    }
    case Tag::Dict: {
      // The key is looked for under a shared borrow and stored under the exclusive one, so a
      // key that refers back to the dict compares without a borrow conflict.
      PyDict& dict = x.as_dict();
      const std::size_t p = dict_position(dict, k);
      {
        auto entries = dict.write();
        if (p < entries.size()) std::swap(entries[p].value, v);
        else entries->push_back(DictEntry{k, std::move(v)});
      }
      return ok_status();
    }
    default:
      return PyError::type(msg(Msg::NoItemAssignment));
  }
}

ProcedureResult py_slice(const PyValue& x, SliceBound start, SliceBound stop) {
  auto range = [&](std::size_t n) {
    const std::size_t lo = slice_bound(start, n, 0);
    const std::size_t hi = slice_bound(stop, n, n);
    return std::pair{lo, std::max(lo, hi)};
  };
  switch (x.tag()) {
    case Tag::Str: {
      const std::string_view s = x.as_str();
      const auto [lo, hi] = range(utf8_count(s));
      const std::size_t from = utf8_offset(s, lo);
      const std::size_t to = utf8_advance(s, from, hi - lo);
      return str_part(s.substr(from, to - from));
    }
    case Tag::Tuple: {
      auto items = x.as_tuple().items();
      const auto [lo, hi] = range(items.size());
      return py_new_tuple(copy_range(items, lo, hi));
    }
    case Tag::List:
    case Tag::Set: {
      std::vector<PyValue> part;
      {
        auto items = x.as_list().read();
        const auto [lo, hi] = range(items.size());
        part = copy_range(*items, lo, hi);
      }
      return py_new_list(std::move(part));
    }
    case Tag::Dict: {
      std::vector<PyValue> keys;
      {
        auto entries = x.as_dict().read();
        const auto [lo, hi] = range(entries.size());
        for (std::size_t p = lo; p < hi; ++p) keys.push_back(entries[p].key);
      }
      return py_new_list(std::move(keys));
    }
    default:
      return PyError::type(msg(Msg::NotIterable));
  }
}

}  // namespace zu
