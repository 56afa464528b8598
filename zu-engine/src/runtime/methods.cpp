// The method dispatcher: routing by the receiver's kind and the exact name, and the argument
// helpers shared by the method files.
#include "runtime/methods.h"

#include <algorithm>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/method_table.h"
#include "runtime/regex.h"
#include "symbolic/poly.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Every unknown name becomes an Unsupported error whose text is the kind's template with the name
// filled in.
ProcedureResult unknown(Msg templ, std::string_view name) {
  return PyError::unsupported(msg(templ, name));
}

ProcedureResult from_table(std::span<const MethodRow> table, Msg templ, const PyValue& self,
                           std::string_view name, std::span<const PyValue> args) {
  // An exact-match linear search whose first matching row wins; that row's function gets the
  // receiver and all the arguments unchanged.
  if (const MethodRow* row = find_method(table, name)) return row->fn(self, args);
  return unknown(templ, name);
}

// A polynomial whose coefficients are expressions answers only degree and as_expr.
ProcedureResult poly_method(const PyValue& self, std::string_view name,
                            std::span<const PyValue> args) {
  const bool own = name == "degree" || name == "as_expr";
  // With expression coefficients, any name other than degree and as_expr fails with the
  // irrational-method text, even a name the poly table has.
  if (self.as_poly().sym_coeffs && !own) return unknown(Msg::PolyIrrationalMethod, name);
  return from_table(poly_methods(), Msg::PolyMethodUnknown, self, name, args);
}

}  // namespace

ProcedureResult dispatch_method(const PyValue& receiver, std::string_view name,
                                std::span<const PyValue> args) {
  switch (receiver.tag()) {
    case Tag::Str:
      return from_table(str_methods(), Msg::StrMethodUnknown, receiver, name, args);
    case Tag::List:
      // append is answered before the table search, so a list row named append is never reached.
      if (name == "append") return list_append(receiver, args);
      return from_table(list_methods(), Msg::MethodUnknown, receiver, name, args);
    case Tag::Tuple:
      return from_table(tuple_methods(), Msg::MethodUnknown, receiver, name, args);
    case Tag::Dict:
      return from_table(dict_methods(), Msg::MethodUnknown, receiver, name, args);
    case Tag::Set:
      return set_method(receiver, name, args);
    case Tag::Regex:
      return regex_method(receiver.as_regex(), name, args);
    case Tag::Match:
      return match_method(receiver.as_match(), name, args);
    case Tag::Expr:
      return from_table(expr_methods(), Msg::ExprMethodUnknown, receiver, name, args);
    case Tag::Poly:
      return poly_method(receiver, name, args);
    // Every other tag has no methods and gets the generic template.
    default:
      return unknown(Msg::MethodUnknown, name);
  }
}

ProcedureResult method_arg(std::span<const PyValue> args, std::size_t index,
                           std::string_view method) {
  // The error text names the method; an argument that exists is returned as a copy.
  if (index >= args.size()) return PyError::type(msg(Msg::MethodMissingArgument, method));
  return args[index];
}

Result<std::string_view> text_arg(std::span<const PyValue> args, std::size_t index) {
  if (index >= args.size()) return PyError::type(msg(Msg::MissingArgument));
  // The returned view points into the argument's text, so it must not outlive args.
  if (!args[index].is(Tag::Str)) return PyError::type(msg(Msg::StrRequired));
  return args[index].as_str();
}

std::size_t position_of(std::span<const PyValue> items, const PyValue& x) {
  // The first match wins, and items.size() means none matched, so callers compare against the
  // size.
  std::size_t p = 0;
  while (p < items.size() && !py_eq(items[p], x)) ++p;
  return p;
}

Result<std::optional<StartPart>> resolve_start(std::string_view text,
                                               std::span<const PyValue> args) {
  // A missing or None start means the whole text from character 0.
  if (args.size() < 2 || args[1].is_none()) return std::optional(StartPart{text, 0});
  const std::int64_t s = ZU_TRY(py_to_i64(args[1]));
  const auto n = static_cast<std::int64_t>(utf8_count(text));
  // Clamping to n + 1 lets the next check catch every start past the end. For a 5-character text:
  // s = -2 gives 3, s = -9 gives 0, s = 5 gives an empty part at 5, s = 7 clamps to 6 and yields
  // nothing.
  const std::int64_t start = s < 0 ? std::max(n + s, std::int64_t{0}) : std::min(s, n + 1);
  if (start > n) return std::optional<StartPart>();
  // The character position becomes a byte offset, so the part starts on a character boundary while
  // start stays in characters.
  const std::size_t at = utf8_offset(text, static_cast<std::size_t>(start));
  return std::optional(StartPart{text.substr(at), start});
}

}  // namespace zu
