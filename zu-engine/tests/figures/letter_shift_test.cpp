// The letter shift figure: which text input and string output pair up, the shifts along the
// alphabet, the bars and texts, and its place as the last of the primary figures.
#include "figures/letter_shift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context_builder.h"
#include "figures/make_figures.h"
#include "text_pack.h"

namespace zu {
namespace {

using test::ContextBuilder;
using test::count;
using test::drawn;
using test::has;
using Strings = std::vector<std::string>;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The category labels under the bars, in order.
Strings category_labels(const std::string& body) {
  Strings out;
  const std::string open = "y=\"298\" text-anchor=\"middle\">";
  for (std::size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    out.push_back(body.substr(start, body.find('<', start) - start));
  }
  return out;
}

TEST(LetterShift, ShiftsAlongTheAlphabet) {
  struct Case {
    char from, to;
    int shift;
  };
  const Case cases[] = {{'A', 'D', 3}, {'x', 'a', 3}, {'Z', 'A', 1}, {'A', 'Z', 25},
                        {'a', 'A', 0}, {'W', 'z', 3}, {'d', 'a', 23}};
  for (const Case& c : cases)
    EXPECT_EQ(letter_shift(c.from, c.to), c.shift) << c.from << " to " << c.to;
  EXPECT_EQ(ascii_letters("Hello, World 42 \xC3\xA9t\xC3\xA9!"), "HelloWorldt");
}

TEST(LetterShiftFigure, HelloWorldMovesByThree) {
  ContextBuilder b;
  b.declare("plain", "text").given("plain", "Hello, World");
  b.output("n", "10").output("cipher", quoted("Khoor, Zruog")).headline("cipher = Khoor, Zruog");
  const FigureDraft d = drawn(letter_shift_figure(b.ctx()));
  EXPECT_EQ(d.title, "How far each letter of plain moves");
  EXPECT_EQ(d.caption,
            "For each letter of plain and the same position of cipher: how many places along the "
            "alphabet (A to Z, wrapping round) it moved.");
  EXPECT_EQ(category_labels(d.body),
            (Strings{"HK", "eh", "lo", "lo", "or", "WZ", "or", "ru", "lo", "dg"}));
  EXPECT_EQ(count(d.body, "<rect class=\"zup-b\""), 10u);  // one series, nothing highlighted
  EXPECT_EQ(count(d.body, "text-anchor=\"middle\">3</text>"), 10u);
  EXPECT_TRUE(has(d.body, ">Letter (in, out)</text>"));
  EXPECT_TRUE(has(d.body, ">Shift in the alphabet</text>"));
  EXPECT_TRUE(has(d.body, ">cipher = Khoor, Zruog</text>"));
}

TEST(LetterShiftFigure, TheFirstFortyOfLongerTexts) {
  const std::string from(50, 'a');
  const std::string to(50, 'c');
  ContextBuilder b;
  b.declare("t", "text").given("t", from).output("u", quoted(to));
  const FigureDraft d = drawn(letter_shift_figure(b.ctx()));
  EXPECT_EQ(count(d.body, "<rect class=\"zup-b\""), 40u);
  EXPECT_TRUE(d.caption.ends_with("it moved (first 40 letters).")) << d.caption;
}

// Which input and which output pair up: the first text input whose letters match the letters
// of a string output in number, the first such output.
TEST(LetterShiftFigure, WhichInputAndOutputPairUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> inputs;  // all declared "text"
    std::vector<std::pair<std::string, std::string>> outputs;  // JSON values
    const char* title;                                         // empty: no figure
    const char* output;                                        // the output the caption names
  };
  const std::string letters401(401, 'q');
  const Case cases[] = {
      {"xyz to abc wraps round", {{"p", "xyz"}}, {{"u", quoted("abc")}},
       "How far each letter of p moves", "u"},
      {"a digit in place of a letter", {{"p", "abc"}}, {{"u", quoted("ab1")}}, "", ""},
      {"one letter", {{"p", "a"}}, {{"u", quoted("b")}}, "", ""},
      {"401 letters", {{"p", letters401}}, {{"u", quoted(letters401)}}, "", ""},
      {"only the second string output matches", {{"p", "abc"}},
       {{"n", "3"}, {"u", quoted("ab")}, {"v", quoted("b-c-d")}},
       "How far each letter of p moves", "v"},
      {"only the second text input matches", {{"p", "abcd"}, {"q", "abc"}},
       {{"u", quoted("bcd")}}, "How far each letter of q moves", "u"},
      {"no string output", {{"p", "abc"}}, {{"u", "[1, 2, 3]"}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextBuilder b;
    for (const auto& [name, text] : c.inputs) b.declare(name, "text").given(name, text);
    for (const auto& [name, value] : c.outputs) b.output(name, value);
    const std::optional<FigureDraft> d = letter_shift_figure(b.ctx());
    if (std::string(c.title).empty()) {
      EXPECT_FALSE(d);
      continue;
    }
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title, c.title);
    EXPECT_TRUE(has(d->caption, std::string("same position of ") + c.output + ":")) << d->caption;
  }
}

TEST(LetterShiftFigure, OnlyTextInputsAndTheirTexts) {
  {
    // An input declared as a number is not a text, even when its value is letters.
    ContextBuilder b;
    b.declare("p", "number").given("p", "abc").output("u", quoted("bcd"));
    EXPECT_FALSE(letter_shift_figure(b.ctx()));
  }
  {
    // A given input without a declaration is passed over.
    ContextBuilder b;
    b.declare("q", "text").given("p", "abc").given("q", "xy").output("u", quoted("bcd"));
    EXPECT_FALSE(letter_shift_figure(b.ctx()));
  }
  {
    // A text input whose value has no text ends the search before the matching second input.
    ContextBuilder b;
    b.declare("p", "text").declare("q", "text").given_json("p", "[1, 2]").given("q", "abc");
    b.output("u", quoted("bcd"));
    EXPECT_FALSE(letter_shift_figure(b.ctx()));
  }
  {
    // Without inputs, or without declarations, there is no figure.
    ContextBuilder none;
    none.declare("p", "text").output("u", quoted("bcd"));
    EXPECT_FALSE(letter_shift_figure(none.ctx()));
    ContextBuilder undeclared;
    undeclared.given("p", "abc").output("u", quoted("bcd"));
    EXPECT_FALSE(letter_shift_figure(undeclared.ctx()));
  }
}

// make_figures keeps the letter shift figure only when fewer than two of the primary figures
// before it were drawn.
class LetterShiftOrder : public test::TextPackTest {
 protected:
  Strings titles(std::vector<NativeOutput> outputs) {
    test::figure_script().answer = [outputs](const ArgMap&) { return test::outputs_of(outputs); };
    std::vector<FigureRecord> figures;
    make_figures(figures, pack_, "texts", std::vector<EngineArg>{test::text_arg("p", "Hello, World")},
                 std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    Strings out;
    for (const FigureRecord& r : figures) out.push_back(r.title);
    return out;
  }
};

TEST_F(LetterShiftOrder, TheLastOfThePrimaryFigures) {
  const auto json = [](const char* text) { return json_parse(text).value(); };
  const JsonValue cipher = JsonValue::string("Khoor, Zruog");
  EXPECT_EQ(titles({{"ok", cipher}}), (Strings{"How far each letter of p moves"}));
  EXPECT_EQ(titles({{"w", json("[[1, 2], [3, 4]]")}, {"ok", cipher}}),
            (Strings{"The computed w (2 x 2)", "How far each letter of p moves"}));
  EXPECT_EQ(titles({{"w", json("[[1, 2], [3, 4]]")}, {"ok", cipher}, {"y", json("{\"a\": 1, \"b\": 2}")}}),
            (Strings{"The computed w (2 x 2)", "The computed probability of the cross"}));
}

}  // namespace
}  // namespace zu
