// The letter shift figure.
#include "figures/letter_shift.h"

#include <algorithm>
#include <vector>

#include "figures/readers.h"
#include "figures/value_figures.h"

namespace zu {

namespace {

// An input qualifies with 2 to 400 letters, at most 40 pairs get a bar, and shifts wrap round 26
// letters.
constexpr std::size_t kLeastLetters = 2;
constexpr std::size_t kMostLetters = 400;
constexpr std::size_t kMostPairs = 40;
constexpr int kAlphabet = 26;

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool pairs_up(std::size_t letters) { return letters >= kLeastLetters && letters <= kMostLetters; }

FigureDraft shift_bars(const FigureContext& ctx, const std::string& input, const std::string& from,
                       const std::string& output, const std::string& to) {
  const std::size_t pairs = std::min(from.size(), kMostPairs);
  std::vector<std::string> categories;
  BarSeries shifts;
  for (std::size_t i = 0; i < pairs; ++i) {
    // Each category is the input letter then the output letter, e.g. "HK"; the caller matched the
    // lengths, so to[i] exists.
    categories.push_back(std::string{from[i], to[i]});
    shifts.values.push_back(static_cast<double>(letter_shift(from[i], to[i])));
  }
  return FigureDraft{
      "How far each letter of " + input + " moves",
      single_value_bars(categories, shifts, std::nullopt, "Letter (in, out)",
                        "Shift in the alphabet", ctx.headline),
      "For each letter of " + input + " and the same position of " + output +
          ": how many places along the alphabet (A to Z, wrapping round) it moved" +
          (from.size() > kMostPairs ? " (first 40 letters)" : "") + "."};
}

}  // namespace

std::string ascii_letters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (ascii_letter(c)) out.push_back(c);
  }
  return out;
}

int letter_shift(char from, char to) {
  // The % result keeps the sign of the dividend, so 26 is added back: 'X' to 'B' gives -22 % 26 =
  // -22, then 4.
  const int d = (upper(to) - upper(from)) % kAlphabet;
  return d < 0 ? d + kAlphabet : d;
}

std::optional<FigureDraft> letter_shift_figure(const FigureContext& ctx) {
  if (ctx.args.empty() || ctx.inputs.empty()) return std::nullopt;
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    // Arguments without a declared text input are skipped, but a text input whose value reads as
    // no text ends the whole search.
    if (!in || in->type != "text") continue;
    const std::optional<std::string> text = figure_arg_text(arg.value);
    if (!text) return std::nullopt;
    const std::string from = ascii_letters(*text);
    if (!pairs_up(from.size())) continue;
    // For each qualifying input, outputs are tried in order and the first string output with
    // exactly as many letters wins.
    for (const OutputEntry& o : ctx.outputs) {
      if (!o.value.is_string()) continue;
      const std::string to = ascii_letters(o.value.as_string());
      if (to.size() == from.size()) return shift_bars(ctx, arg.name, from, o.name, to);
    }
  }
  return std::nullopt;
}

}  // namespace zu
