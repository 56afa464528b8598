// A stable merge sort by plain less-than of a key. Unlike std::stable_sort it stays well defined
// when keys do not compare (a NaN): such an element simply keeps its place among equals.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zu {

template <class T, class Key>
void stable_sort_by(std::vector<T>& v, Key key) {
  std::vector<T> tmp(v.size());
  for (std::size_t width = 1; width < v.size(); width *= 2) {
    for (std::size_t lo = 0; lo < v.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, v.size());
      const std::size_t hi = std::min(lo + 2 * width, v.size());
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = key(v[j]) < key(v[i]) ? std::move(v[j++]) : std::move(v[i++]);
      while (i < mid) tmp[k++] = std::move(v[i++]);
      while (j < hi) tmp[k++] = std::move(v[j++]);
    }
    v.swap(tmp);
  }
}

inline void stable_sort_less(std::vector<double>& v) {
  stable_sort_by(v, [](double x) { return x; });
}

}  // namespace zu
