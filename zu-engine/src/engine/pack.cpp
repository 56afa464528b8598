// The model pack loader: reads a distribution document into a ModelPack, leniently by key,
// stopping at the first fault with its message.
#include "engine/pack.h"

#include <algorithm>

#include "engine/float_literal.h"
#include "engine/json_number.h"
#include "runtime/messages.h"
#include "runtime/repr.h"
#include "text/unicode.h"

namespace zu {

namespace {

// Where a key appears twice in one object, the later member counts (as in the node reader).
const JsonValue* member(const JsonValue& object, std::string_view key) {
  return object.member(key);
}

// A present value that is not a boolean also gives `fallback`, for example the string "true".
bool json_bool(const JsonValue& object, std::string_view key, bool fallback) {
  const JsonValue* v = member(object, key);
  return v && v->is_bool() ? v->as_bool() : fallback;
}

// The items of the list member `key`; none when it is absent or not a list.
std::span<const JsonValue> json_items(const JsonValue& object, std::string_view key) {
  const JsonValue* v = member(object, key);
  if (!v || !v->is_array()) return {};
  return v->items();
}

// A present member of another type counts the same as an absent one.
std::optional<std::string> json_optional_string(const JsonValue& object, std::string_view key) {
  const JsonValue* v = member(object, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->as_string();
}

// A required expression node: an absent member reads as null, which the node reader refuses.
OrMessage<ExprNode> required_node(const JsonValue& object, std::string_view key) {
  // The fault message comes from read_expr_node, so an absent member and a malformed one report
  // through the same reader.
  const JsonValue* v = member(object, key);
  return read_expr_node(v ? *v : JsonValue());
}

// An absent member reaches read_term_list as a non-list and fails with its "expected a list"
// message.
OrMessage<std::vector<ExprNode>> required_terms(const JsonValue& object, std::string_view key) {
  const JsonValue* v = member(object, key);
  return read_term_list(v ? *v : JsonValue());
}

// A numeric bound: an integer text keeps its integer form ("3"), any other finite number the
// float's repr ("0.5", "2.0"). Other values, and numbers beyond the double range, give none.
std::optional<InputBound> read_bound(const JsonValue& object, std::string_view key) {
  const JsonValue* v = member(object, key);
  if (!v || !v->is_number()) return std::nullopt;
  // The integer form is tried first. For example the JSON number 3 gives value 3.0 with text "3".
  // An integer text that does not fit int64 falls through to the float path.
  if (std::optional<std::int64_t> i = json_number_int64(v->number_text())) {
    return InputBound{static_cast<double>(*i), int_repr(*i)};
  }
  // A number beyond the double range, such as 1e400, is not finite here, so the bound is dropped
  // rather than kept as an infinity.
  if (std::optional<double> d = json_finite_number(*v)) return InputBound{*d, float_repr(*d)};
  return std::nullopt;
}

std::optional<std::uint64_t> read_count(const JsonValue& object, std::string_view key) {
  const JsonValue* v = member(object, key);
  if (!v || !v->is_number()) return std::nullopt;
  return json_number_count(v->number_text());
}

OrMessage<Kind> read_kind(const JsonMember& entry) {
  Kind kind;
  kind.name = entry.key;
  std::vector<std::string> dims = json_string_list(entry.value, "dim");
  // Extra "dim" entries beyond kDimCount are ignored, and missing ones leave their exponents at
  // the default. Non-string items were already dropped by json_string_list, so later strings move
  // up a position.
  const std::size_t count = std::min<std::size_t>(dims.size(), units::kDimCount);
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<units::Exponent> e = units::read_exponent(dims[i]);
    // The first exponent that does not read ends the kind with a fault naming the kind's key.
    if (!e) return Failure{msg(Msg::PackBadDimension, entry.key)};
    kind.dims.exp[i] = *e;
  }
  kind.unit = json_string(entry.value, "unit");
  kind.difference = json_bool(entry.value, "difference", false);
  return kind;
}

// A default's value: a number reads as its float (0 when it is not finite), a string is read as
// a float literal; anything else is a fault of the relation `relation_key`.
OrMessage<double> read_default_value(const JsonValue& def, const std::string& relation_key) {
  const JsonValue* v = member(def, "value");
  // A number beyond the double range reads as 0 instead of failing.
  if (v && v->is_number()) return json_finite_number(*v).value_or(0.0);
  if (v && v->is_string()) {
    const std::string_view text = strip_white_space(v->as_string());
    // These two faults name no relation; only the fallthrough below carries `relation_key`.
    if (text.empty()) return Failure{msg(Msg::PackEmptyFloat)};
    std::optional<double> d = parse_py_float(text);
    if (!d) return Failure{msg(Msg::PackInvalidFloat)};
    return *d;
  }
  return Failure{msg(Msg::PackBadDefault, relation_key)};
}

OrMessage<RelationSymbol> read_relation_symbol(const std::string& name, const JsonValue& entry,
                                               const std::string& relation_key) {
  RelationSymbol sym;
  sym.name = name;
  // A "default" that is present but not an object is ignored, so the symbol has no default.
  if (const JsonValue* def = member(entry, "default"); def && def->is_object()) {
    SymbolDefault d;
    d.value = ZU_TRY_MSG(read_default_value(*def, relation_key));
    d.unit = json_string(*def, "unit");
    d.assumption = json_optional_string(*def, "assumption");
    d.unless = json_string_list(*def, "unless");
    sym.default_value = std::move(d);
  }
  sym.role = json_string(entry, "role");
  if (sym.role.empty()) sym.role = "plain";
  sym.sign = json_string(entry, "sign");
  if (sym.sign.empty()) sym.sign = "any";
  sym.kind = json_string(entry, "kind");
  sym.desc = json_string(entry, "desc");
  return sym;
}

OrMessage<RelationForm> read_relation_form(const JsonValue& entry) {
  RelationForm form;
  // "alt" and "variants" are optional and read only when they have the right shape. The required
  // members after them are read in this order, which fixes which fault is reported first.
  if (const JsonValue* alt = member(entry, "alt"); alt && alt->is_object()) {
    form.alt = ZU_TRY_MSG(read_expr_node(*alt));
  }
  if (const JsonValue* variants = member(entry, "variants"); variants && variants->is_array()) {
    form.variants = ZU_TRY_MSG(read_expr_items(variants->items()));
  }
  form.form = ZU_TRY_MSG(required_node(entry, "form"));
  form.terms = ZU_TRY_MSG(required_terms(entry, "terms"));
  form.bounded_terms = ZU_TRY_MSG(required_terms(entry, "bounded_terms"));
  return form;
}

OrMessage<Relation> read_relation(const JsonValue& entry) {
  Relation rel;
  const JsonValue* symbols = member(entry, "symbols");
  if (!symbols || !symbols->is_object()) return Failure{msg(Msg::PackNoSymbols)};
  // The key is read before the symbols because read_relation_symbol puts it into its default
  // faults.
  rel.key = json_string(entry, "key");
  // Only names listed in "order" become symbols, in that order. Entries of "symbols" that "order"
  // does not name are ignored, and a name listed twice gives two symbols.
  for (std::string& name : json_string_list(entry, "order")) {
    // A name that "symbols" lacks is a fault of the document like any other.
    const JsonValue* sym = member(*symbols, name);
    if (!sym) return Failure{msg(Msg::PackNoEntryForKey)};
    rel.symbols.push_back(ZU_TRY_MSG(read_relation_symbol(name, *sym, rel.key)));
  }
  const JsonValue* forms = member(entry, "forms");
  if (!forms || !forms->is_object()) return Failure{msg(Msg::PackNoForms)};
  for (const JsonMember& m : forms->members()) {
    // Each form group must be a list; one non-list member fails the whole relation.
    if (!m.value.is_array()) return Failure{msg(Msg::PackBadForm)};
    std::vector<RelationForm> list;
    for (const JsonValue& f : m.value.items()) list.push_back(ZU_TRY_MSG(read_relation_form(f)));
    // insert_or_assign keeps the last group listed under a key.
    rel.forms.insert_or_assign(m.key, std::move(list));
  }
  rel.name = json_string(entry, "name");
  rel.equation = json_string(entry, "equation");
  rel.lhs = json_string(entry, "lhs");
  rel.assumptions = json_string_list(entry, "assumptions");
  rel.requires_ = json_string_list(entry, "requires");
  rel.excludes = json_string_list(entry, "excludes");
  rel.dimensions_consistent = json_bool(entry, "dimensions_consistent", false);
  // "residual_terms" and "residual_bounded" are required, unlike the lenient members around them.
  rel.residual_terms = ZU_TRY_MSG(required_terms(entry, "residual_terms"));
  rel.residual_bounded = ZU_TRY_MSG(required_terms(entry, "residual_bounded"));
  rel.family = json_string(entry, "family");
  rel.examples = json_string_list(entry, "examples");
  return rel;
}

// Never fails: every member falls back to a default, and "required" defaults to true.
InputSpec read_input(const JsonValue& entry) {
  InputSpec in;
  in.symbol = json_string(entry, "symbol");
  in.kind = json_string(entry, "kind");
  in.meaning = json_string(entry, "meaning");
  in.required = json_bool(entry, "required", true);
  in.type = json_string(entry, "type");
  in.choices = json_string_list(entry, "choices");
  in.min = read_bound(entry, "min");
  in.max = read_bound(entry, "max");
  in.min_length = read_count(entry, "min_length");
  in.max_length = read_count(entry, "max_length");
  return in;
}

OrMessage<OutputSpec> read_output(const JsonValue& entry) {
  OutputSpec out;
  // An absent or null "expr" leaves the output without an expression; any other value must read as
  // a node.
  if (const JsonValue* expr = member(entry, "expr"); expr && !expr->is_null()) {
    out.expr = ZU_TRY_MSG(read_expr_node(*expr));
  }
  out.symbol = json_string(entry, "symbol");
  out.kind = json_string(entry, "kind");
  out.meaning = json_string(entry, "meaning");
  return out;
}

OrMessage<Procedure> read_procedure(const JsonValue& entry) {
  Procedure proc;
  // Inputs cannot fail, so faults come first from outputs, then conditions, then equations.
  for (const JsonValue& in : json_items(entry, "inputs")) proc.inputs.push_back(read_input(in));
  for (const JsonValue& out : json_items(entry, "outputs")) {
    proc.outputs.push_back(ZU_TRY_MSG(read_output(out)));
  }
  for (const JsonValue& c : json_items(entry, "conditions")) {
    ProcCondition cond;
    cond.text = json_string(c, "text");
    // Each condition needs "diff"; "text" and "op" fall back to empty texts.
    cond.diff = ZU_TRY_MSG(required_node(c, "diff"));
    cond.op = json_string(c, "op");
    proc.conditions.push_back(std::move(cond));
  }
  for (const JsonValue& e : json_items(entry, "equations")) {
    ProcEquation eq;
    eq.lhs = ZU_TRY_MSG(required_node(e, "lhs"));
    eq.rhs = ZU_TRY_MSG(required_node(e, "rhs"));
    proc.equations.push_back(std::move(eq));
  }
  proc.key = json_string(entry, "key");
  proc.name = json_string(entry, "name");
  proc.method = json_string(entry, "method");
  proc.primary = json_string(entry, "primary");
  proc.assumptions = json_string_list(entry, "assumptions");
  proc.structured_example = json_string(entry, "structured_example");
  proc.native = json_bool(entry, "native", false);
  proc.topic = json_string(entry, "topic");
  proc.keywords = json_string_list(entry, "keywords");
  proc.templates = json_string_list(entry, "templates");
  proc.questions = json_string_list(entry, "questions");
  return proc;
}

}  // namespace

std::string json_string(const JsonValue& object, std::string_view key) {
  return json_optional_string(object, key).value_or(std::string());
}

std::vector<std::string> json_string_list(const JsonValue& object, std::string_view key) {
  std::vector<std::string> out;
  for (const JsonValue& item : json_items(object, key)) {
    if (item.is_string()) out.push_back(item.as_string());
  }
  return out;
}

OrMessage<std::vector<ExprNode>> read_term_list(const JsonValue& v) {
  // read_expr_items reports any fault among the items.
  if (!v.is_array()) return Failure{msg(Msg::PackExpectedList)};
  return read_expr_items(v.items());
}

// The order of the steps decides which fault a document with several reports: kinds, then
// relations, then procedures; within a procedure outputs, conditions, then equations.
OrMessage<ModelPack> load_pack(std::string_view text) {
  JsonParseResult parsed = json_parse(text);
  // A parse failure is returned with the parser's own message.
  if (!parsed) return Failure{parsed.error().message()};
  const JsonValue& doc = parsed.value();
  ModelPack pack;

  const JsonValue* kinds = member(doc, "kinds");
  if (!kinds || !kinds->is_object()) return Failure{msg(Msg::PackNoKinds)};
  for (const JsonMember& m : kinds->members()) {
    // insert_or_assign keeps the last entry when a kind name repeats.
    pack.kinds.insert_or_assign(m.key, ZU_TRY_MSG(read_kind(m)));
  }

  const JsonValue* relations = member(doc, "relations");
  // "kinds" and "relations" are required, while "procedures" may be absent or not a list and then
  // gives none.
  if (!relations || !relations->is_array()) return Failure{msg(Msg::PackNoRelations)};
  for (const JsonValue& r : relations->items()) {
    pack.relations.push_back(ZU_TRY_MSG(read_relation(r)));
  }

  for (const JsonValue& p : json_items(doc, "procedures")) {
    pack.procedures.push_back(ZU_TRY_MSG(read_procedure(p)));
  }

  if (const JsonValue* labels = member(doc, "labels"); labels && labels->is_object()) {
    for (const JsonMember& m : labels->members()) {
      // A label must be a two-item list; any other shape is skipped with no fault.
      if (!m.value.is_array() || m.value.items().size() != 2) continue;
      // A non-string half of a label becomes the empty text.
      const auto text_of = [](const JsonValue& v) {
        return v.is_string() ? v.as_string() : std::string();
      };
      pack.labels.insert_or_assign(
          m.key, std::pair{text_of(m.value.items()[0]), text_of(m.value.items()[1])});
    }
  }

  pack.model = json_string(doc, "model");
  pack.distribution = json_string(doc, "distribution");
  pack.version = json_string(doc, "version");
  // "terms" is kept whole, whatever its type; when it is absent the pack keeps its default.
  if (const JsonValue* terms = member(doc, "terms")) pack.terms = *terms;
  std::span<const JsonValue> forms = json_items(doc, "forms");
  pack.forms.assign(forms.begin(), forms.end());
  return pack;
}

// A linear scan in document order, so the first procedure with a repeated key shadows the later
// ones.
const Procedure* find_procedure(std::span<const Procedure> procedures, std::string_view key) {
  for (const Procedure& p : procedures) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

}  // namespace zu
