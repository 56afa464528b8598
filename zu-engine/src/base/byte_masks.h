// Which of 64 bytes of a text fall in given byte ranges, as one bit mask per range: long texts of
// numbers are checked and split by these masks rather than byte after byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zu {

// The bytes from lo to hi, both included, compared as signed chars: the bytes from 0x80 on are
// the range {-128, -1}.
struct ByteRange {
  signed char lo;
  signed char hi;
};

// For each range, the mask of the 64 bytes of `text` from `at` on that fall in it: bit j for
// text[at + j]. Bytes past the end of the text count as spaces. `at` lies within the text.
template <std::size_t N>
std::array<std::uint64_t, N> byte_range_masks(std::string_view text, std::size_t at,
                                              const std::array<ByteRange, N>& ranges) {
  char padded[64];
  const char* bytes = text.data() + at;
  if (text.size() - at < 64) {
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, bytes, text.size() - at);
    bytes = padded;
  }
  std::array<std::uint64_t, N> masks{};
#if defined(__SSE2__)
  for (int lane = 0; lane < 64; lane += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + lane));
    for (std::size_t r = 0; r < N; ++r) {
      // One comparison for a range of one byte, two for a wider one.
      const __m128i inside =
          ranges[r].lo == ranges[r].hi
              ? _mm_cmpeq_epi8(x, _mm_set1_epi8(ranges[r].lo))
              : _mm_andnot_si128(_mm_or_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(ranges[r].lo)),
                                              _mm_cmpgt_epi8(x, _mm_set1_epi8(ranges[r].hi))),
                                 _mm_set1_epi8(-1));
      masks[r] |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(inside)))
                  << lane;
    }
  }
#else
  for (int j = 0; j < 64; ++j) {
    const auto b = static_cast<signed char>(bytes[j]);
    for (std::size_t r = 0; r < N; ++r) {
      if (b >= ranges[r].lo && b <= ranges[r].hi) masks[r] |= std::uint64_t{1} << j;
    }
  }
#endif
  return masks;
}

}  // namespace zu
