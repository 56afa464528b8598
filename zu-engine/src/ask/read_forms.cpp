// Reading documented questions: where each input value stands in the question, which of those
// places are unambiguous, and which the entry's checks confirm.
#include "ask/read_forms.h"

#include <cstddef>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ask/arg_values.h"
#include "ask/values.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Only the first checks of an entry are looked at.
constexpr std::size_t kCheckLimit = 32;
// The target when an input's number text does not convert to a double, so the comparison still has
// a value to work with.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A candidate place of one input value in the question.
struct ValueBinding {
  std::string name;
  // Index into the question's tokens of the number or list token that holds the value.
  std::size_t position = 0;
  std::optional<std::size_t> element;  // the item of a list; none for the whole token
  // How the matched token is to be read back into the input's value, e.g. with a unit, as a
  // percent, or as one list item.
  SlotReading reading;
};

using Names = std::set<std::string, std::less<>>;

// What the reading of one entry needs besides the entry itself.
struct FormContext {
  const ModelPack& pack;
  const Relation* relation = nullptr;  // the entry's capability when it is a formula
};

const JsonValue* member(const JsonValue& object, std::string_view key) {
  return object.member(key);
}

// A number right after "^" is an exponent ("x^2"), so candidate_bindings never places a value
// there and token_repeated does not count it.
bool after_caret(std::span<const Token> tokens, std::size_t t) {
  return t > 0 && tokens[t - 1].kind == TokenKind::Symbol && tokens[t - 1].text == "^";
}

// A JSON number written as a whole number: digits with an optional sign.
bool integer_text(const JsonValue& v) {
  // Only a leading '-' is removed: "12" and "-3" pass; "1.5", "1e3", "+5" and a lone "-" fail.
  std::string_view s = v.number_text();
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A value in base units exists only when the input is an object whose "si" member
// json_finite_number accepts; anything else gives nothing.
std::optional<double> si_value(const JsonValue& v) {
  if (!v.is_object()) return std::nullopt;
  const JsonValue* si = member(v, "si");
  return si ? json_finite_number(*si) : std::nullopt;
}

// The first relation with this key; nullptr means the entry is read as a plain entry, not a
// formula.
const Relation* find_relation(const ModelPack& pack, std::string_view key) {
  for (const Relation& r : pack.relations) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

// The kind of a formula's symbol, when the symbol exists and its kind is one of the pack's.
const Kind* symbol_kind(const FormContext& ctx, std::string_view name) {
  // ctx.relation must be non-null here. The first symbol of that name decides; if its kind is not
  // in the pack, later symbols with the same name are not tried.
  for (const RelationSymbol& s : ctx.relation->symbols) {
    if (s.name != name) continue;
    const auto it = ctx.pack.kinds.find(s.kind);
    return it == ctx.pack.kinds.end() ? nullptr : &it->second;
  }
  return nullptr;
}

// The text of `v` after its leading number (whose token is `number`), trimmed. Folding keeps
// one character for one in front of a number, so characters can be counted on the original.
std::string_view rest_after_number(std::string_view v, const Token& number) {
  // Skips leading white space first, because the question's tokens start at the first character
  // that is not white space.
  std::size_t at = 0;
  while (at < v.size()) {
    const Utf8Char c = utf8_decode(v, at);
    if (!c.valid || !is_white_space(c.cp)) break;
    at += c.len;
  }
  // Example: v = "  5 kg" with number text "5": at is 2 after the spaces, 3 after one character,
  // and the stripped rest is "kg".
  at = utf8_advance(v, at, utf8_count(number.text));
  return strip_white_space(v.substr(at));
}

// A list written as text, or, when that does not read, the same text in brackets.
std::optional<JsonValue> list_or_wrapped(std::string_view text) {
  if (std::optional<JsonValue> list = read_list_value(text)) return list;
  // Brackets are added only when the bare text does not read as a list, e.g. "1, 2, 3" is tried
  // again as "[1, 2, 3]".
  return read_list_value("[" + std::string(text) + "]");
}

// ---- Candidate bindings ----

void formula_bindings(const FormContext& ctx, std::span<const Token> tokens, std::size_t t,
                      const JsonMember& input, std::vector<ValueBinding>& out) {
  // Only number tokens can hold a formula input; list tokens give no binding in a formula entry.
  if (tokens[t].kind != TokenKind::Number) return;
  const Kind* kind = symbol_kind(ctx, input.key);
  const std::optional<double> s = si_value(input.value);
  if (!kind || !s) return;
  double x = tokens[t].value;
  std::string unit;
  const std::optional<FoundUnit> found = unit_after_number(tokens, t);
  if (found && found->unit.dims == kind->dims) {
    // A unit converts into base units. The offset is left out for a difference kind, so a change
    // of value is scaled but not shifted; e.g. token 5 with scale 1000 and offset 0 gives 5000.
    x = x * found->unit.scale + (kind->difference ? 0.0 : found->unit.offset);
    unit = found->text;
  } else if (!(kind->dims == units::UnitDims{})) {
    return;
  }
  if (numbers_close(x, *s)) {
    out.push_back({input.key, t, std::nullopt, {SlotReading::UnitText{unit, false}}});
  } else if (numbers_close(-x, *s)) {
    out.push_back({input.key, t, std::nullopt, {SlotReading::UnitText{unit, true}}});
  }
}

void number_bindings(std::span<const Token> tokens, std::size_t t, const JsonMember& input,
                     std::vector<ValueBinding>& out) {
  const Token& tok = tokens[t];
  const JsonValue& v = input.value;
  if (v.is_number()) {
    // Three readings are tried in order, and only the first that matches is recorded: the number
    // as written, the number followed by "%" as a hundredth (5 % for 0.05), then the number scaled
    // by the unit after it.
    const double target = json_number_double(v.number_text()).value_or(kNaN);
    if (numbers_close(tok.value, target)) {
      out.push_back({input.key, t, std::nullopt, {SlotReading::Plain{integer_text(v)}}});
    } else if (t + 1 < tokens.size() && tokens[t + 1].text == "%" &&
               numbers_close(tok.value / 100, target)) {
      out.push_back({input.key, t, std::nullopt, {SlotReading::Percent{}}});
    } else if (const std::optional<FoundUnit> u = unit_after_number(tokens, t);
               u && numbers_close(tok.value * u->unit.scale + u->unit.offset, target)) {
      out.push_back({input.key, t, std::nullopt, {SlotReading::Scaled{u->text}}});
    }
  } else if (v.is_string()) {
    // A string input binds only when it starts with the same number and the rest of it is exactly
    // the unit text that follows the token; a string with no unit gives no binding.
    const std::vector<Token> vt = tokenize_question(v.as_string());
    if (vt.empty() || vt[0].kind != TokenKind::Number || !numbers_close(vt[0].value, tok.value)) {
      return;
    }
    const std::string_view rest = rest_after_number(v.as_string(), vt[0]);
    const std::optional<FoundUnit> u = unit_after_number(tokens, t);
    if (!rest.empty() && u && u->text == rest) {
      out.push_back({input.key, t, std::nullopt, {SlotReading::UnitText{u->text, false}}});
    }
  }
}

void list_bindings(std::span<const Token> tokens, std::size_t t, const JsonMember& input,
                   std::vector<ValueBinding>& out) {
  const JsonValue& v = input.value;
  const std::optional<JsonValue> a = read_list_value(tokens[t].text);
  if (!a) return;
  if (v.is_string()) {
    const std::string_view text = strip_white_space(v.as_string());
    // The reading remembers whether the entry wrote its list with brackets, so the value can be
    // rebuilt in the same form.
    const bool bracketed = !text.empty() && text.front() == '[';
    const std::optional<JsonValue> b =
        read_list_value(bracketed ? std::string(text) : "[" + std::string(text) + "]");
    if (b && values_close(*a, *b)) {
      out.push_back({input.key, t, std::nullopt, {SlotReading::ListText{bracketed}}});
    }
  } else if (v.is_array()) {
    if (values_close(*a, v)) {
      out.push_back({input.key, t, std::nullopt, {SlotReading::WholeList{}}});
    }
  } else if (v.is_number()) {
    // Each element equal to the number gives its own binding; two equal elements give two bindings
    // for one name, which unambiguous then drops.
    for (std::size_t e = 0; e < a->items().size(); ++e) {
      if (values_close(a->items()[e], v)) {
        out.push_back({input.key, t, e, {SlotReading::ListElement{e, integer_text(v)}}});
      }
    }
  }
}

std::vector<ValueBinding> candidate_bindings(const FormContext& ctx,
                                             std::span<const Token> tokens,
                                             const JsonValue& inputs) {
  std::vector<ValueBinding> out;
  // Every number or list token that is not an exponent is tried against every input, so a single
  // token can collect bindings for several inputs.
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const TokenKind kind = tokens[t].kind;
    if ((kind != TokenKind::Number && kind != TokenKind::List) || after_caret(tokens, t)) continue;
    for (const JsonMember& input : inputs.members()) {
      if (ctx.relation) formula_bindings(ctx, tokens, t, input, out);
      else if (kind == TokenKind::Number) number_bindings(tokens, t, input, out);
      else list_bindings(tokens, t, input, out);
    }
  }
  return out;
}

// ---- Unambiguous bindings ----

bool token_repeated(std::span<const Token> tokens, std::size_t position) {
  const Token& tok = tokens[position];
  // Another token of the same kind and the same lower-cased text makes the place ambiguous ("2
  // apples and 2 pears"). Symbol tokens never count, and exponents are ignored.
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (p == position || after_caret(tokens, p)) continue;
    if (tokens[p].kind == tok.kind && tok.kind != TokenKind::Symbol &&
        tokens[p].lower == tok.lower) {
      return true;
    }
  }
  return false;
}

std::vector<ValueBinding> unambiguous(std::vector<ValueBinding> all,
                                      std::span<const Token> tokens) {
  std::vector<ValueBinding> kept;
  // A binding is kept only when no other binding has its input name or overlaps its token. Both
  // sides of a clash are dropped: inputs a = 2 and b = 2 meeting a single "2" leave neither.
  // Bindings to different elements of one list do not overlap.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ValueBinding& b = all[i];
    bool clash = false;
    for (std::size_t j = 0; j < all.size() && !clash; ++j) {
      if (j == i) continue;
      const ValueBinding& o = all[j];
      const bool overlap = o.position == b.position &&
                           (!o.element || !b.element || *o.element == *b.element);
      clash = overlap || o.name == b.name;
    }
    if (!clash && !token_repeated(tokens, b.position)) kept.push_back(b);
  }
  return kept;
}

// ---- The checks ----

std::vector<std::size_t> differing_positions(std::span<const Token> a, std::span<const Token> b) {
  std::vector<std::size_t> out;
  // Only as far as the shorter span; apply_checks calls this only after checking that the two
  // token counts are equal.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].text != b[i].text) out.push_back(i);
  }
  return out;
}

std::vector<const ValueBinding*> bindings_at(const std::vector<ValueBinding>& kept, std::size_t p) {
  // The pointers point into kept and are used before apply_checks hands kept on to keep_confirmed.
  std::vector<const ValueBinding*> out;
  for (const ValueBinding& b : kept) {
    if (b.position == p) out.push_back(&b);
  }
  return out;
}

bool tokens_differ(std::span<const Token> a, std::span<const Token> b) {
  // b must be at least as long as a; values_agree checks that the sizes are equal first. Numbers
  // compare by value, so "0.50" and "0.5" agree.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number) {
      if (!numbers_close(a[i].value, b[i].value)) return true;
    } else if (a[i].text != b[i].text) {
      return true;
    }
  }
  return false;
}

bool values_agree(const JsonValue& a, const JsonValue& b, bool formula) {
  // Formula inputs compare only through their "si" members, with the looser tolerance used for
  // checks.
  if (formula) {
    const std::optional<double> x = si_value(a);
    const std::optional<double> y = si_value(b);
    return x && y && numbers_close(*x, *y, kCheckTolerance);
  }
  if (a.is_number() && b.is_number()) {
    const std::optional<double> x = json_number_double(a.number_text());
    const std::optional<double> y = json_number_double(b.number_text());
    return x && y && numbers_close(*x, *y, kCheckTolerance);
  }
  if (a.is_string() && b.is_string()) {
    // Two strings are first compared as lists, brackets added where needed; failing that, as token
    // sequences of equal length.
    const std::optional<JsonValue> la = list_or_wrapped(a.as_string());
    const std::optional<JsonValue> lb = list_or_wrapped(b.as_string());
    if (la && lb) return values_agree(*la, *lb, false);
    const std::vector<Token> ta = tokenize_question(a.as_string());
    const std::vector<Token> tb = tokenize_question(b.as_string());
    return ta.size() == tb.size() && !tokens_differ(ta, tb);
  }
  // This branch is reached only for one string and one array: the string is read as a list and
  // compared item by item.
  if (a.is_string() != b.is_string() && (a.is_array() || b.is_array())) {
    const JsonValue& text = a.is_string() ? a : b;
    const JsonValue& array = a.is_string() ? b : a;
    const std::optional<JsonValue> list = list_or_wrapped(text.as_string());
    return list && values_agree(*list, array, false);
  }
  if (a.is_array() && b.is_array()) {
    if (a.items().size() != b.items().size()) return false;
    for (std::size_t k = 0; k < a.items().size(); ++k) {
      if (!values_agree(a.items()[k], b.items()[k], false)) return false;
    }
    return true;
  }
  // Any other pair, such as a number against a string, must be exactly equal.
  return a == b;
}

// The inputs whose values differ between the entry and the check, either way round.
Names changed_inputs(const JsonValue& form_inputs, const JsonValue& check_inputs, bool formula) {
  Names out;
  // An input counts as changed when the check lacks it, gives it a different value, or has it
  // while the entry does not.
  for (const JsonMember& m : form_inputs.members()) {
    const JsonValue* cv = member(check_inputs, m.key);
    if (!cv || !values_agree(m.value, *cv, formula)) out.insert(m.key);
  }
  for (const JsonMember& m : check_inputs.members()) {
    if (!member(form_inputs, m.key)) out.insert(m.key);
  }
  return out;
}

// The value read at a binding as the check's inputs write it.
std::optional<JsonValue> checked_value(const FormContext& ctx, const ArgValue& value,
                                       std::string_view name) {
  // For a formula, the check's text value is converted as formula_bindings converts the question
  // ("5" plus a unit gives {"si": 5 × scale + offset}), so that values_agree can compare it in
  // formula mode. Without a unit, the number is taken as it is.
  if (!ctx.relation) return arg_value_to_json(value);
  const auto* text = std::get_if<ArgValue::Text>(&value.data);
  if (!text) return std::nullopt;
  const std::vector<Token> vt = tokenize_question(text->value);
  const Kind* kind = symbol_kind(ctx, name);
  if (vt.empty() || vt[0].kind != TokenKind::Number || !kind) return std::nullopt;
  double base = vt[0].value;
  if (const std::optional<FoundUnit> u = unit_after_number(vt, 0)) {
    base = base * u->unit.scale + (kind->difference ? 0.0 : u->unit.offset);
  }
  JsonValue si = JsonValue::object();
  si.append("si", JsonValue::number(base));
  return si;
}

bool confirm_bindings(const FormContext& ctx, const std::vector<const ValueBinding*>& at,
                      const Names& changed, const std::vector<Token>& check_tokens,
                      const JsonValue& check_inputs, const std::string& key) {
  for (const ValueBinding* b : at) {
    // Each binding at the differing token must belong to an input that the check changed;
    // otherwise the check refutes.
    if (!changed.contains(b->name)) return false;
    DocumentedQuestion one;
    one.tokens = check_tokens;
    one.unit_mask.assign(check_tokens.size(), false);
    one.outcome = "SOLVED";
    one.key = key;
    // A form with only this one slot, read against the check's own question, yields the value
    // found at the binding's place; that value must equal the check's input.
    one.slots.push_back(FormSlot{b->name, FormSlot::Bound{b->reading, b->position}});
    const std::optional<std::vector<EngineArg>> read = match_form(one, check_tokens);
    if (!read || read->size() != 1) return false;
    const std::optional<JsonValue> value = checked_value(ctx, (*read)[0].value, b->name);
    const JsonValue* expected = member(check_inputs, b->name);
    if (!value || !expected || !values_agree(*value, *expected, ctx.relation != nullptr)) {
      return false;
    }
  }
  return true;
}

std::vector<ValueBinding> keep_confirmed(std::vector<ValueBinding> kept, const Names& confirmed,
                                         const Names& refuted) {
  std::erase_if(kept, [&](const ValueBinding& b) {
    // A name survives only when some check confirmed it and none refuted it. So a "checks" array
    // with no usable check drops every binding, while an entry with no "checks" keeps them.
    return !confirmed.contains(b.name) || refuted.contains(b.name);
  });
  return kept;
}

std::vector<ValueBinding> apply_checks(const FormContext& ctx, std::vector<ValueBinding> kept,
                                       const DocumentedQuestion& dq, const JsonValue& inputs,
                                       const JsonValue& checks) {
  Names confirmed;
  Names refuted;
  std::size_t looked_at = 0;
  for (const JsonValue& check : checks.items()) {
    // The counter also counts malformed checks; the 33rd check ends the loop, so at most 32 are
    // examined.
    if (looked_at++ == kCheckLimit) break;
    const JsonValue* cq = member(check, "q");
    const JsonValue* cin = member(check, "inputs");
    if (!cq || !cq->is_string() || !cin || !cin->is_object()) continue;
    const std::vector<Token> ct = trimmed_question_tokens(cq->as_string());
    // A usable check has the same number of tokens and differs at exactly one token. Example:
    // entry "a 3 b 4" with {x:3, y:4} and check "a 5 b 4" with {x:5, y:4} differ at token 1, where
    // x is bound, and changed = {x}.
    if (ct.size() != dq.tokens.size()) continue;
    const std::vector<std::size_t> diff = differing_positions(dq.tokens, ct);
    if (diff.size() != 1) continue;
    const std::vector<const ValueBinding*> at = bindings_at(kept, diff[0]);
    if (at.empty()) continue;
    const Names changed = changed_inputs(inputs, *cin, ctx.relation != nullptr);
    // Confirmation needs as many changed inputs as bindings at that token, with every binding
    // confirmed; in any other case all of them are refuted.
    Names& verdict = at.size() == changed.size() &&
                             confirm_bindings(ctx, at, changed, ct, *cin, dq.key)
                         ? confirmed
                         : refuted;
    for (const ValueBinding* b : at) verdict.insert(b->name);
  }
  return keep_confirmed(std::move(kept), confirmed, refuted);
}

// ---- Slots ----

bool reading_has_unit(const SlotReading& r) {
  // Only UnitText and Scaled readings carry unit text, and empty text, as for a dimensionless
  // formula input, counts as no unit.
  if (const auto* u = std::get_if<SlotReading::UnitText>(&r.data)) return !u->unit.empty();
  if (const auto* s = std::get_if<SlotReading::Scaled>(&r.data)) return !s->unit.empty();
  return false;
}

bool fill_slots(const FormContext& ctx, const std::vector<ValueBinding>& kept,
                const JsonValue& inputs, DocumentedQuestion& dq) {
  for (const JsonMember& input : inputs.members()) {
    const ValueBinding* bound = nullptr;
    for (const ValueBinding& b : kept) {
      // If several bindings shared a name the last would win, but after unambiguous a name has at
      // most one.
      if (b.name == input.key) bound = &b;
    }
    if (bound) {
      dq.slots.push_back(FormSlot{input.key, FormSlot::Bound{bound->reading, bound->position}});
      if (!reading_has_unit(bound->reading)) continue;
      if (const std::optional<FoundUnit> u = unit_after_number(dq.tokens, bound->position)) {
        // The unit's tokens after the number are marked in unit_mask, up to the end of the mask.
        for (std::size_t k = 1; k <= u->tokens && bound->position + k < dq.unit_mask.size(); ++k) {
          dq.unit_mask[bound->position + k] = true;
        }
      }
    } else if (!ctx.relation) {
      // An unplaced input keeps the entry's own value as a fixed slot.
      dq.slots.push_back(FormSlot{input.key, FormSlot::Fixed{input.value}});
    } else {
      const std::optional<double> si = si_value(input.value);
      // A formula input that is not placed needs a value in base units; without one the whole
      // entry is rejected.
      if (!si) return false;
      dq.slots.push_back(
          FormSlot{input.key, FormSlot::Fixed{arg_value_to_json(ArgValue{ArgValue::Float{*si}})}});
    }
  }
  return true;
}

}  // namespace

// Slots are filled in the order of the entry's inputs.
std::optional<DocumentedQuestion> read_forms(const ModelPack& pack, const JsonValue& form) {
  const JsonValue* q = member(form, "q");
  if (!q || !q->is_string()) return std::nullopt;
  DocumentedQuestion dq;
  dq.tokens = trimmed_question_tokens(q->as_string());
  dq.unit_mask.assign(dq.tokens.size(), false);
  dq.outcome = json_string(form, "outcome");
  // An entry that is not SOLVED is returned with only its tokens, unit mask and outcome; it needs
  // no key or inputs.
  if (dq.outcome != "SOLVED") return dq;

  const std::string key = json_string(form, "key");
  const JsonValue* inputs = member(form, "inputs");
  if (key.empty() || !inputs || !inputs->is_object()) return std::nullopt;
  dq.key = key;
  if (const JsonValue* target = member(form, "target"); target && target->is_string()) {
    dq.target = target->as_string();
  }

  // The entry is read as a formula exactly when its key names one of the pack's relations.
  const FormContext ctx{pack, find_relation(pack, key)};
  std::vector<ValueBinding> kept =
      unambiguous(candidate_bindings(ctx, dq.tokens, *inputs), dq.tokens);
  if (const JsonValue* checks = member(form, "checks"); checks && checks->is_array()) {
    kept = apply_checks(ctx, std::move(kept), dq, *inputs, *checks);
  }
  if (!fill_slots(ctx, kept, *inputs, dq)) return std::nullopt;
  return dq;
}

}  // namespace zu
