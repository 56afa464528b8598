// Explanation templates: placeholder reading, value texts and the filling of a template.
#include "engine/explain.h"

#include <cmath>
#include <limits>

#include "engine/json_number.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// Numbers with a fraction or an exponent are shown to this many significant digits.
constexpr int kExplainDigits = 6;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A name must be non-empty, start with an ASCII letter or "_", and continue with letters, digits
// or "_". For example "mu_2" passes, while "2x" fails. Any non-ASCII byte falls outside every
// range tested, so a name such as "σ" also fails.
bool is_identifier(std::string_view name) {
  if (name.empty() || !(is_ascii_letter(name[0]) || name[0] == '_')) return false;
  for (char c : name) {
    if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
  }
  return true;
}

// Every number shown with a fraction or an exponent goes through here, including both parts of a
// complex number, so all of them share kExplainDigits.
std::string number_text(double x) { return format_significant(kExplainDigits, x); }

// Joins the texts of `items` with ", "; none when one of them has none.
template <typename Range, typename TextOf>
std::optional<std::string> joined(const Range& items, TextOf text_of) {
  // An empty range gives an empty string rather than none, so an empty list renders as "[]" and an
  // empty object as "{}".
  std::string out;
  bool first = true;
  for (const auto& item : items) {
    std::optional<std::string> t = text_of(item);
    if (!t) return std::nullopt;
    if (!first) out += ", ";
    out += *t;
    first = false;
  }
  return out;
}

// An object of exactly the two members "re" and "im", in either order.
bool is_complex_object(const JsonObject& members) {
  // The size check comes first, so that indexing members[0] and members[1] stays in range. An
  // object with a third member, such as {"re", "im", "x"}, falls through to the general object
  // text.
  return members.size() == 2 &&
         ((members[0].key == "re" && members[1].key == "im") ||
          (members[0].key == "im" && members[1].key == "re"));
}

// "re + |im|i" or "re - |im|i"; none when a part is not a number.
std::optional<std::string> complex_text(const JsonValue& v) {
  // Both members are dereferenced without a check, so this must only be called after
  // is_complex_object has accepted the object.
  const std::optional<double> re = json_number(*v.member("re"));
  const std::optional<double> im = json_number(*v.member("im"));
  if (!re || !im) return std::nullopt;
  // The magnitude is printed after an explicit sign. For example, im = -2 gives " - 2i", and im =
  // -0.0 also takes " - ", because signbit sees the negative zero.
  const bool minus = *im < 0 || (*im == 0 && std::signbit(*im));  // NaN shows "+"
  return number_text(*re) + (minus ? " - " : " + ") + number_text(std::fabs(*im)) + "i";
}

// A missing or non-object section becomes a shared static empty object, so later lookups simply
// miss. The reference returned stays valid because kEmpty is static.
const JsonValue& section(const JsonValue& context, std::string_view name) {
  static const JsonValue kEmpty = JsonValue::object();
  const JsonValue* s = context.member(name);
  return s && s->is_object() ? *s : kEmpty;
}

// The unit text of an entry: a string as it is, another value as its JSON text, nothing for
// absent or null; "1" marks a quantity without a unit.
std::string entry_unit(const JsonValue& entry) {
  // A unit of "1" returns empty. The caller then appends no blank and no unit, and "{unit:x}"
  // counts as unfilled.
  const JsonValue* unit = entry.member("unit");
  if (!unit || unit->is_null()) return {};
  std::string text = unit->is_string() ? unit->as_string() : json_write(*unit);
  return text == "1" ? std::string() : text;
}

}  // namespace

std::optional<double> json_number(const JsonValue& v) {
  if (!v.is_number()) return std::nullopt;
  return json_number_double(v.number_text());
}

std::optional<std::string> value_text(const JsonValue& v) {
  // Text for each JSON kind. A list or an object holding a null anywhere, for example [1, null],
  // gives none for the whole value.
  switch (v.kind()) {
    case JsonKind::Null:
      return std::nullopt;
    case JsonKind::Bool:
      return std::string(v.as_bool() ? "yes" : "no");
    case JsonKind::Number: {
      const std::string_view text = v.number_text();
      // Only texts with ".", "e" or "E" are reformatted. Integer texts keep every digit, so
      // "12345678901234567890" stays as written. A text that does not read as a number is
      // formatted as NaN.
      if (text.find_first_of(".eE") != std::string_view::npos)
        return number_text(json_number(v).value_or(std::numeric_limits<double>::quiet_NaN()));
      return text == "-0" ? std::string("0") : std::string(text);
    }
    case JsonKind::String:
      return v.as_string();
    case JsonKind::Array: {
      std::optional<std::string> inner =
          joined(v.items(), [](const JsonValue& x) { return value_text(x); });
      if (!inner) return std::nullopt;
      return "[" + *inner + "]";
    }
    case JsonKind::Object: {
      if (is_complex_object(v.members())) return complex_text(v);
      std::optional<std::string> inner =
          joined(v.members(), [](const JsonMember& m) -> std::optional<std::string> {
            std::optional<std::string> t = value_text(m.value);
            if (!t) return std::nullopt;
            return m.key + ": " + *t;
          });
      if (!inner) return std::nullopt;
      return "{" + *inner + "}";
    }
  }
  // This is reached only for a kind value outside the enumerators handled above.
  return std::nullopt;
}

// Example: for "out:forecast} more", the colon is at 3, the kind is "out", "}" is at 12 and the
// name is "forecast". The span is 3 + 8 + 2 = 13, which covers "out:forecast}".
std::optional<Placeholder> parse_placeholder(std::string_view text) {
  // The first ":" anywhere is taken. If it lies beyond the placeholder, the kind contains extra
  // text and fails the four-way check below.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = text.substr(0, colon);
  if (kind != "in" && kind != "out" && kind != "val" && kind != "unit") return std::nullopt;
  // The name ends at the first "}" after the colon. Any blank, "{" or other character inside it
  // makes is_identifier fail.
  const std::size_t close = text.find('}', colon + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(colon + 1, close - colon - 1);
  if (!is_identifier(name)) return std::nullopt;
  return Placeholder{std::string(kind), std::string(name), kind.size() + name.size() + 2};
}

std::optional<std::string> render_explanation(std::string_view tmpl,
                                              const ExplanationContext& context) {
  const JsonValue& inputs = section(context, "inputs");
  const JsonValue& outputs = section(context, "outputs");
  std::string out;
  out.reserve(tmpl.size() + 32);
  // A failed placeholder does not stop the walk. Each placeholder is still consumed, and the
  // output is dropped only at the end.
  bool filled = true;

  std::size_t at = 0;
  while (true) {
    const std::size_t brace = tmpl.find('{', at);
    if (brace == std::string_view::npos) {
      out.append(tmpl.substr(at));
      break;
    }
    out.append(tmpl.substr(at, brace - at));
    const std::optional<Placeholder> p = parse_placeholder(tmpl.substr(brace + 1));
    // When the text is not a placeholder, only the "{" is copied and the search resumes just after
    // it. For example, "{{in:x}" emits "{" and then fills the placeholder at the second brace.
    if (!p) {
      out += '{';
      at = brace + 1;
      continue;
    }
    at = brace + 1 + p->span;

    const JsonValue* entry = nullptr;
    // "in" reads inputs only, and "out" reads outputs only. "val" and "unit" try outputs first and
    // then inputs, so {val:h} with h only among the inputs uses the input.
    if (p->kind == "in") {
      entry = inputs.member(p->name);
    } else {
      entry = outputs.member(p->name);
      if (!entry && p->kind != "out") entry = inputs.member(p->name);
    }
    // A missing or non-object entry appends nothing and marks the template unfilled.
    if (!entry || !entry->is_object()) {
      filled = false;
      continue;
    }
    const std::string unit = entry_unit(*entry);
    if (p->kind == "unit") {
      if (unit.empty()) filled = false;
      out += unit;
      continue;
    }
    const JsonValue* value = entry->member("value");
    // An absent value, a null, or a value holding a null gives no text.
    const std::optional<std::string> text = value ? value_text(*value) : std::nullopt;
    if (!text) {
      filled = false;
      continue;
    }
    out += *text;
    // For example, value 3.5 with unit "m" appends "3.5 m".
    if (!unit.empty()) out += " " + unit;
  }
  if (!filled) return std::nullopt;
  return out;
}

}  // namespace zu
