// UTF-8 stepping, positions and encoding, checked against CPython's decoder and encoder.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "tables.h"

namespace zu {
namespace {

using test::bytes_of;
using test::parse_hex;
using test::parse_hex_list;
using test::read_table;

// A heap copy holding exactly the text's bytes, so that the sanitizer reports any read past the
// end (a std::string would hide one behind its terminator and spare capacity).
class ExactBytes {
 public:
  explicit ExactBytes(const std::string& s) : data_(new char[s.size()]), size_(s.size()) {
    std::memcpy(data_.get(), s.data(), s.size());
  }
  // The view covers exactly the copied bytes; for an empty string the array has zero length and
  // the view is empty.
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

// Gathers the raw byte strings of every decode row so the positions test can reuse the
// CPython-checked inputs.
std::vector<std::string> decode_inputs() {
  std::vector<std::string> out;
  for (const auto& row : read_table("utf8_cpython311.tsv"))
    if (row.at(0) == "decode") out.push_back(bytes_of(row.at(1)));
  return out;
}

// Each decode row holds the input bytes, the expected code points, the offset of the first invalid
// byte or "-", and a label shown on failure.
TEST(Utf8, DecodesLikeCPython) {
  for (const auto& row : read_table("utf8_cpython311.tsv")) {
    if (row.at(0) != "decode") continue;
    const ExactBytes bytes(bytes_of(row.at(1)));
    const std::string_view text = bytes.view();
    const std::vector<char32_t> expected = parse_hex_list(row.at(2));
    SCOPED_TRACE(row.at(4));

    std::vector<char32_t> got;
    for (auto it = code_points(text).begin(); it != code_points(text).end(); ++it) {
      got.push_back(*it);
      // A genuinely encoded U+FFFD decodes to the replacement character yet is a valid step, so
      // validity must equal "not a replacement, or a real FFFD".
      const bool is_real_fffd =
          text.substr(it.offset(), it.step().len) == std::string_view("\xEF\xBF\xBD");
      EXPECT_EQ(it.step().valid, *it != kReplacementChar || is_real_fffd) << it.offset();
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(utf8_count(text), expected.size());
    // "-" marks fully valid input and maps to npos, which utf8_first_invalid is expected to return
    // in that case.
    const std::size_t first_bad =
        row.at(3) == "-" ? std::string_view::npos : std::stoul(row.at(3));
    EXPECT_EQ(utf8_first_invalid(text), first_bad);
    EXPECT_EQ(utf8_valid(text), first_bad == std::string_view::npos);
    // Repair must equal re-encoding the decoded code points, so each invalid step in the input
    // comes out as one encoded U+FFFD.
    EXPECT_EQ(utf8_repair(text), test::utf8_of(expected));
  }
}

TEST(Utf8, DecodingAtOrPastTheEndGivesNoStep) {
  const ExactBytes bytes("ab");
  // Both the exact end, one past it and npos must yield a zero-length invalid step rather than
  // reading beyond the two bytes.
  for (std::size_t at : {std::size_t{2}, std::size_t{3}, std::string_view::npos}) {
    const Utf8Char c = utf8_decode(bytes.view(), at);
    EXPECT_EQ(c.len, 0);
    EXPECT_FALSE(c.valid);
  }
}

TEST(Utf8, EncodesLikeCPython) {
  for (const auto& row : read_table("utf8_cpython311.tsv")) {
    if (row.at(0) != "encode") continue;
    const char32_t cp = parse_hex(row.at(1));
    const std::string expected = bytes_of(row.at(2));
    // Four bytes is the longest UTF-8 sequence, so the buffer fits any code point.
    char buf[4];
    const std::size_t n = utf8_encode(cp, buf);
    EXPECT_EQ(std::string(buf, n), expected) << row.at(1);
    EXPECT_EQ(utf8_length(cp), expected.size()) << row.at(1);
    // The leading "x" checks that appending keeps existing contents and adds the encoding after
    // them.
    std::string appended = "x";
    utf8_append(appended, cp);
    EXPECT_EQ(appended, "x" + expected);
  }
}

TEST(Utf8, EveryScalarValueRoundTrips) {
  // ASSERT rather than EXPECT stops at the first mismatch, since the loop covers every code point
  // up to kMaxCodePoint.
  for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp) {
    if (!is_scalar_value(cp)) continue;
    char buf[4];
    const std::size_t n = utf8_encode(cp, buf);
    ASSERT_EQ(n, utf8_length(cp));
    const Utf8Char c = utf8_decode(std::string_view(buf, n), 0);
    ASSERT_TRUE(c.valid && c.cp == cp && c.len == n) << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(Utf8, IteratesCodePointsWithTheirOffsets) {
  // Sequences of 1, 2, 3 and 4 bytes, so starts fall at 0, 1 (0+1), 3 (1+2) and 6 (3+3), ten bytes
  // in all.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, é, €, 😀
  std::vector<char32_t> cps;
  std::vector<std::size_t> offsets;
  // Postfix increment here, prefix elsewhere, so both operators are exercised.
  for (auto it = code_points(text).begin(); it != code_points(text).end(); it++) {
    cps.push_back(*it);
    offsets.push_back(it.offset());
  }
  EXPECT_EQ(cps, (std::vector<char32_t>{0x61, 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 3, 6}));
  // Feeding the iterator to std::equal checks that it works with standard algorithms.
  EXPECT_TRUE(std::equal(cps.begin(), cps.end(), code_points(text).begin()));
}

// Random byte strings rich in lead, continuation and invalid bytes, with ASCII runs long
// enough for the eight-byte scanning.
std::vector<std::string> random_texts() {
  static const unsigned char kBytes[] = {0x41, 0x80, 0xBF, 0xC3, 0xA9, 0xC0, 0xE2, 0x82, 0xAC,
                                         0xED, 0xA0, 0xF0, 0x9F, 0x98, 0xF4, 0x90, 0xFF};
  // A fixed seed keeps the generated texts the same on every run.
  std::mt19937 rng(20240611);
  std::vector<std::string> out;
  for (int n = 0; n < 3000; ++n) {
    std::string s;
    // Zero to seven parts, so empty strings occur; each part is a run of 0 to 11 'x' one time in
    // three, otherwise a single byte from the table.
    const int parts = static_cast<int>(rng() % 8);
    for (int p = 0; p < parts; ++p) {
      if (rng() % 3 == 0) s.append(rng() % 12, 'x');
      else s.push_back(static_cast<char>(kBytes[rng() % sizeof kBytes]));
    }
    out.push_back(s);
  }
  return out;
}

// The positions functions agree with the steps of the iterator (checked against CPython above),
// on well-formed and ill-formed text alike.
TEST(Utf8, PositionsFollowTheSteps) {
  std::vector<std::string> texts = decode_inputs();
  const std::vector<std::string> more = random_texts();
  texts.insert(texts.end(), more.begin(), more.end());
  // Sixteen ASCII bytes put a two-byte sequence at offset 16, followed by a ten-byte ASCII tail.
  texts.push_back("0123456789abcdef\xC3\xA9" "0123456789");

  for (const std::string& s : texts) {
    const ExactBytes bytes(s);
    const std::string_view text = bytes.view();
    std::vector<std::size_t> offsets;
    for (auto it = code_points(text).begin(); it != code_points(text).end(); ++it)
      offsets.push_back(it.offset());
    const std::size_t n = offsets.size();
    // A sentinel equal to the text size lets index n stand for the end in the checks below.
    offsets.push_back(text.size());
    SCOPED_TRACE(test::show(utf8_repair(text)));

    ASSERT_EQ(utf8_count(text), n);
    // Out-of-range requests clamp: a count past the end gives the byte size, and an offset past
    // the end gives the code point count.
    EXPECT_EQ(utf8_offset(text, n + 3), text.size());
    EXPECT_EQ(utf8_index(text, text.size() + 3), n);
    EXPECT_EQ(utf8_prev(text, 0), 0u);
    // Stepping back from beyond the end lands on the last code point's start, or 0 for empty text.
    EXPECT_EQ(utf8_prev(text, text.size() + 3), n == 0 ? 0 : offsets[n - 1]);
    for (std::size_t i = 0; i <= n; ++i) {
      ASSERT_EQ(utf8_offset(text, i), offsets[i]) << i;
      ASSERT_EQ(utf8_index(text, offsets[i]), i) << i;
      for (std::size_t k : {1, 2, 5, 9})
        ASSERT_EQ(utf8_advance(text, offsets[i], k), offsets[std::min(i + k, n)]) << i << "+" << k;
      if (i == n) continue;
      ASSERT_EQ(utf8_prev(text, offsets[i + 1]), offsets[i]) << i;
      // An offset inside a sequence counts that code point as already passed: in "a\xC3\xA9",
      // offset 2 gives index 2.
      for (std::size_t inside = offsets[i] + 1; inside < offsets[i + 1]; ++inside)
        ASSERT_EQ(utf8_index(text, inside), i + 1) << "offset " << inside;
    }
  }
}

}  // namespace
}  // namespace zu
