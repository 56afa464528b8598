// The frame of the reader core (its state and the order of its phases) and its first phase,
// explicit assignments such as "alpha = 0.3".
#include "ask/reader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader_state.h"
#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr std::size_t kAssignmentMinTokens = 3;

bool is_number_type(std::string_view type) {
  return type.empty() || type == "integer" || type == "number";
}

// A word value stands alone: last, or followed by a sentence or clause mark or "and".
bool word_value_ends(std::span<const Token> tokens, std::size_t v) {
  if (v + 1 >= tokens.size()) return true;
  const Token& next = tokens[v + 1];
  // A colon ends the clause too ("regression = n: [0.8, -0.3, ...]"): the data follows it; so do
  // a bar that parts fields ("regression=ct | x: ...") and a closing bracket ("(regression=n)").
  return next.text == "!" || next.text == "," || next.text == "." || next.text == ";" ||
         next.text == "?" || next.text == ":" || next.lower == "and" || (next.text == "|" && next.spaced) ||
         next.text == ")";
}

// The input named `written` (its lower-cased form `name`): the one of exactly that case when two
// inputs differ only in case ("d" and "D" of differencing), else the first of that name.
const InputSpec* find_input(const ReaderState& s, std::string_view name, std::string_view written) {
  const InputSpec* found = nullptr;
  for (const InputSpec& in : s.procedure.inputs) {
    if (s.facts_of(in).lower_symbol != name) continue;
    if (in.symbol == written) return &in;
    if (found == nullptr) found = &in;
  }
  return found;
}

// The input a symbol written another way names, for a capability that has no input of the name
// written: "s2 = 2", "sig2 1" (the short forms of sigma2, the noise variance); "F_t=1250", "x_n
// = 131.5" (a symbol with the time index of the latest period, the input of that symbol).
const InputSpec* short_form_of(const ReaderState& s, std::string_view name, std::string_view written,
                               std::size_t at) {
  if (find_input(s, name, written) != nullptr) return nullptr;
  if (name == "s2" || name == "sig2" || name == "sigsq") return find_input(s, "sigma2", "sigma2");
  // (Not the left side of a model written as an equation, "x_t = 3 + 0.5 x_{t-1} + e_t".)
  const std::optional<WrittenEquation>& equation = s.question.equation;
  const bool in_equation = equation && at >= equation->start && at < equation->end;
  if (name.size() > 2 && (name.ends_with("_t") || name.ends_with("_n")) && !in_equation) {
    return find_input(s, name.substr(0, name.size() - 2), written.substr(0, written.size() - 2));
  }
  return nullptr;
}

// The value that the tokens at v give input `in`, or none (a doubt may say why).
std::optional<ArgValue> assigned_value(ReaderState& s, const InputSpec& in, std::size_t v) {
  const Token& t = s.tokens[v];
  switch (t.kind) {
    case TokenKind::Word:
      if (in.type != "choice" && in.type != "text") return std::nullopt;
      if (word_value_ends(s.tokens, v)) return ArgValue{ArgValue::Text{t.text}};
      s.doubt(msg(Msg::DoubtExpression, in.symbol));
      return std::nullopt;
    case TokenKind::Number: {
      // "phi = 0.6" for the AR coefficients of an ARMA(1,1): a list of one, where the list may
      // hold a single item.
      if (in.type == "vector" && in.min_length && *in.min_length <= 1 && !starts_series(s.tokens, v) &&
          !(v + 1 < s.tokens.size() && s.tokens[v + 1].text == "%")) {
        JsonValue one = JsonValue::array();
        one.push(number_json(t.value, t.text));
        return ArgValue{ArgValue::Json{std::move(one)}};
      }
      if (!is_number_type(in.type)) return std::nullopt;
      const std::optional<FoundUnit>& unit = s.question.at[v].unit;
      if (const std::optional<units::UnitDims> dims = s.unit_kind(in)) {
        if (!unit || unit->unit.dims != *dims) {
          s.doubt(msg(Msg::DoubtNeedsUnit, in.symbol));
          return std::nullopt;
        }
        for (std::size_t k = 1; k <= unit->tokens && v + k < s.tokens.size(); ++k) {
          s.used[v + k] = true;
        }
        return ArgValue{ArgValue::Text{t.text + " " + unit->text}};
      }
      if (unit && !dimensionless(unit->unit.dims) && !counts_time(in, unit->unit) &&
          !takes_data_units(in, s.facts_of(in))) {
        s.doubt(msg(Msg::DoubtPureNumber, in.symbol));
        return std::nullopt;
      }
      if (unit && !dimensionless(unit->unit.dims)) {
        for (std::size_t k = 1; k <= unit->tokens && v + k < s.tokens.size(); ++k) s.used[v + k] = true;
      }
      if (v + 1 < s.tokens.size() && s.tokens[v + 1].text == "%") {
        s.used[v + 1] = true;
        return ArgValue{ArgValue::Float{t.value / 100.0}};
      }
      if (std::isinf(t.value)) return ArgValue{ArgValue::Json{number_json(t.value, t.text)}};
      return ArgValue{ArgValue::Float{t.value}};
    }
    case TokenKind::List:
      if (is_number_type(in.type)) return std::nullopt;
      if (const std::optional<JsonValue>& list = s.question.at[v].list) {
        return ArgValue{ArgValue::Json{*list}};
      }
      return std::nullopt;
    case TokenKind::Symbol:
      return std::nullopt;
  }
  return std::nullopt;
}

// The one input whose meaning writes `name` as a word of its own, for a symbol of at most two
// characters or a Greek letter that no input has ("the measurements z", "the penalty (PELT
// beta)"), or a number input whose symbol `name` begins, three letters or more ("pen" of
// penalty); none when no input or several do.
const InputSpec* input_described_by(const Procedure& proc, std::string_view name) {
  const bool short_symbol = utf8_count(name) <= 2 || greek_letter_name(name);
  const bool start = utf8_count(name) >= 3 && name.find_first_of("0123456789_") == std::string_view::npos;
  if (!short_symbol && !start) return nullptr;
  const InputSpec* found = nullptr;
  for (const InputSpec& in : proc.inputs) {
    const std::vector<std::string> words = word_parts(tokenize_question(to_lower(in.meaning)));
    const bool described = short_symbol && std::find(words.begin(), words.end(), name) != words.end();
    const bool begun = start && is_number_type(in.type) && to_lower(in.symbol).starts_with(name) &&
                       to_lower(in.symbol) != name;
    if (!described && !begun) continue;
    if (found != nullptr) return nullptr;
    found = &in;
  }
  return found;
}

// "phi2 = -0.2" when the capability takes the list phi: item 2 of it, recorded in `numbered`.
// A repeated item number makes the list unreadable (it is then counted unread).
bool numbered_item(ReaderState& s, const std::string& name, std::size_t v,
                   std::map<std::string, std::map<std::int64_t, double>>& numbered) {
  const std::size_t digits = name.find_first_of("0123456789");
  if (digits == 0 || digits == std::string::npos || s.tokens[v].kind != TokenKind::Number ||
      starts_series(s.tokens, v) || name.find_first_not_of("0123456789", digits) != std::string::npos ||
      name.size() - digits > 2) {
    return false;
  }
  std::string base = name.substr(0, digits);
  // "rho_1 = 0.6": the index may follow "_".
  if (base.size() > 1 && base.back() == '_') base.pop_back();
  // "r1 = 0.5, r2 = 0.2": one letter stands for the one list input whose symbol it begins, where
  // no input is named by that letter.
  const InputSpec* initial_of = nullptr;
  if (base.size() == 1 && find_input(s, base, base) == nullptr) {
    for (const InputSpec& in : s.procedure.inputs) {
      if (in.type != "vector" || !s.facts_of(in).lower_symbol.starts_with(base)) continue;
      initial_of = initial_of == nullptr ? &in : nullptr;
      if (initial_of == nullptr) break;
    }
  }
  for (const InputSpec& in : s.procedure.inputs) {
    if (in.type != "vector" || (s.facts_of(in).lower_symbol != base && &in != initial_of)) continue;
    const std::int64_t k = std::stoll(name.substr(digits));
    std::map<std::int64_t, double>& items = numbered[in.symbol];
    if (!items.emplace(k, s.tokens[v].value).second) items[0] = 0.0;  // a repeat: no list
    return true;
  }
  return false;
}

}  // namespace

ReaderState::ReaderState(const ReaderIndex& ix, const ModelPack& p, const Procedure& proc,
                         const QuestionFacts& q, const ProcedureFacts& f)
    : index(ix),
      pack(p),
      procedure(proc),
      tokens(q.tokens),
      used(q.tokens.size(), false),
      question(q),
      own(f),
      asked(&q.asked) {
  reading.key = proc.key;
}

const InputFacts& ReaderState::facts_of(const InputSpec& in) const {
  return own.inputs[static_cast<std::size_t>(&in - procedure.inputs.data())];
}

const OutputFacts& ReaderState::facts_of(const OutputSpec& out) const {
  return own.outputs[static_cast<std::size_t>(&out - procedure.outputs.data())];
}

bool ReaderState::is_open(const InputSpec& in) const { return !assigned.contains(in.symbol); }

std::vector<const InputSpec*> ReaderState::open_inputs(
    std::span<const std::string_view> types) const {
  std::vector<const InputSpec*> out;
  for (const InputSpec& in : procedure.inputs) {
    if (!is_open(in)) continue;
    for (std::string_view type : types) {
      if (in.type == type) {
        out.push_back(&in);
        break;
      }
    }
  }
  return out;
}

std::optional<units::UnitDims> ReaderState::unit_kind(const InputSpec& in) const {
  const auto it = pack.kinds.find(in.kind);
  if (it == pack.kinds.end() || dimensionless(it->second.dims)) return std::nullopt;
  return it->second.dims;
}

bool dimensionless(const units::UnitDims& dims) { return dims == units::UnitDims{}; }

bool counts_time(const InputSpec& in, const units::Unit& unit) {
  units::UnitDims seconds;
  seconds[units::Dim::Time] = units::Exponent{1, 1};
  return unit.dims == seconds && to_lower(in.meaning).find("time") != std::string::npos;
}

bool takes_data_units(const InputSpec& in, const InputFacts& facts) {
  if (in.type != "number") return false;
  static constexpr std::string_view kPure[] = {"coefficient", "smoothing", "weight", "variance", "penalty",
                                               "percent", "probability", "allowance", "interval"};
  for (std::string_view w : kPure) {
    if (std::find(facts.meaning_words.begin(), facts.meaning_words.end(), w) != facts.meaning_words.end()) {
      return false;
    }
  }
  return true;
}

bool smoothing_input(const InputFacts& facts) {
  return std::find(facts.meaning_words.begin(), facts.meaning_words.end(), "smoothing") != facts.meaning_words.end();
}

WordSet question_word_set(std::span<const std::string> words) {
  WordSet set;
  for (const std::string& w : words) set.insert(normalize_word(w));
  return set;
}

void read_explicit_assignments(ReaderState& s) {
  const std::span<const Token> tokens = s.tokens;
  if (tokens.size() < kAssignmentMinTokens) return;
  std::map<std::string, std::map<std::int64_t, double>> numbered;  // list input -> item -> value
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    // "rho(1)=0.5 and rho(2)=0.1": numbered items written with the number in brackets.
    if (i + 5 < tokens.size() && tokens[i + 1].text == "(" && !tokens[i + 1].spaced &&
        tokens[i + 2].kind == TokenKind::Number && tokens[i + 3].text == ")" && tokens[i + 4].text == "=" &&
        tokens[i + 2].text.find_first_not_of("0123456789") == std::string::npos &&
        numbered_item(s, tokens[i].lower + tokens[i + 2].text, i + 5, numbered)) {
      for (std::size_t k = i; k <= i + 5; ++k) s.used[k] = true;
      i += 5;
      continue;
    }
    // "sigma^2 = 3" names the input sigma2: the exponent is part of the symbol.
    std::string name = tokens[i].lower;
    std::size_t e = i + 1;
    if (tokens[e].text == "^" && e + 2 < tokens.size() && tokens[e + 1].kind == TokenKind::Number &&
        !tokens[e].spaced && !tokens[e + 1].spaced) {
      name += tokens[e + 1].text;
      e += 2;
    }
    if (tokens[e].text != "=" && tokens[e].text != ":") {
      // "rho1 .6 rho2 .3", "rho1 is 0.6": numbered items written without "=".
      std::size_t v = e;
      if (v < tokens.size() && (tokens[v].lower == "is" || tokens[v].lower == "of")) ++v;
      if (v < tokens.size() && find_input(s, name, name) == nullptr &&
          numbered_item(s, name, v, numbered)) {
        for (std::size_t k = i; k <= v; ++k) s.used[k] = true;
        continue;
      }
      // "sigma^2 1": a symbol written with its exponent right before one number (not a series).
      // (A smoothing constant's initial without "=" is not read: "a 1-step forecast" is no
      // alpha.)
      const InputSpec* named = nullptr;
      if (e > i + 1) named = find_input(s, name, name);
      if (named == nullptr) named = short_form_of(s, name, tokens[i].text, i);
      if (named != nullptr && s.is_open(*named) && tokens[e].kind == TokenKind::Number &&
          !starts_series(tokens, e)) {
        if (std::optional<ArgValue> value = assigned_value(s, *named, e)) {
          s.assigned.insert_or_assign(named->symbol, std::move(*value));
          for (std::size_t k = i; k <= e; ++k) s.used[k] = true;
        }
      }
      continue;
    }
    if (e + 1 >= tokens.size()) continue;
    const std::string written = tokens[i].text + name.substr(tokens[i].lower.size());
    const InputSpec* input = find_input(s, name, written);
    // "a=.4 b=.2 g=.3": the smoothing constants by their initials, where no input has that name.
    if (input == nullptr && (name == "a" || name == "b" || name == "g")) {
      const std::string_view full = name == "a" ? "alpha" : name == "b" ? "beta" : "gamma";
      input = find_input(s, full, full);
    }
    // "s=4", "sp = 12": the usual letters of a season's length, where no input has that name,
    // name the input of the seasonal period.
    if (input == nullptr && (name == "s" || name == "sp")) {
      for (const InputSpec& in : s.procedure.inputs) {
        if (in.type == "integer" && in.meaning.find("seasonal period") != std::string::npos) input = &in;
      }
    }
    if (input == nullptr) input = short_form_of(s, name, written, i);
    // "z = [1.2, 0.8, ...]" for the input described as "the measurements z": a short symbol that
    // one input's meaning writes names that input.
    if (input == nullptr) input = input_described_by(s.procedure, name);
    const std::size_t v = e + 1;
    if (input == nullptr) {
      // "phi1 = 0.6, phi2 = -0.2": numbered items of a list input. Otherwise a value for an input
      // of another capability: read, and counted as not placed. A number that opens a series
      // ("z = 3.3, 3.6, 3.1") is the first of it, for the list reader.
      if (numbered_item(s, name, v, numbered)) {
        for (std::size_t k = i; k <= v; ++k) s.used[k] = true;
        continue;
      }
      if (s.index.input_symbols.contains(name) && !starts_series(tokens, v) &&
          (tokens[v].kind == TokenKind::Number || tokens[v].kind == TokenKind::List)) {
        s.used[v] = true;
        ++s.reading.unread;
      }
      continue;
    }
    // "a penalty: 3, 3, 4, 8, 9, ...": the data written after a single value's name and a colon,
    // which the list reader reads; the value is not stated.
    if (tokens[e].text == ":" && (input->type == "number" || input->type == "integer") &&
        tokens[v].kind == TokenKind::Number && starts_data_series(tokens, v)) {
      continue;
    }
    std::optional<ArgValue> value = assigned_value(s, *input, v);
    if (!value) continue;
    if (s.assigned.contains(input->symbol)) s.doubt(msg(Msg::DoubtGivenTwice, input->symbol));
    s.assigned.insert_or_assign(input->symbol, std::move(*value));
    for (std::size_t k = i; k <= v; ++k) s.used[k] = true;
  }
  // Items numbered 1 to n make the list; a gap or a repeat leaves them unread.
  for (const auto& [symbol, items] : numbered) {
    bool whole = true;
    std::int64_t expected = 1;
    for (const auto& [k, value] : items) whole &= k == expected++;
    if (!whole || s.assigned.contains(symbol)) {
      s.reading.unread += items.size();
      continue;
    }
    JsonValue list = JsonValue::array();
    for (const auto& [k, value] : items) list.push(JsonValue::number(value));
    s.assigned.insert_or_assign(symbol, ArgValue{ArgValue::Json{std::move(list)}});
  }
}

void read_model_order_tokens(QuestionFacts& q) {
  const std::span<const Token> t = q.tokens;
  for (std::size_t p = 1; p < t.size(); ++p) {
    if (t[p].spaced || t[p - 1].kind != TokenKind::Word) continue;
    if (t[p].kind == TokenKind::List && t[p].text.starts_with("(")) {
      q.order_tokens.push_back(p);
      continue;
    }
    if (t[p].kind != TokenKind::Symbol || t[p].text != "(") continue;
    // "AR(1)", "ARIMA(p,1,0)": numbers, one-letter orders and commas up to the ")".
    std::size_t k = p + 1;
    while (k < t.size() && (t[k].kind == TokenKind::Number || t[k].text == "," ||
                            (t[k].kind == TokenKind::Word && t[k].text.size() == 1))) {
      ++k;
    }
    if (k == p + 1 || k >= t.size() || t[k].text != ")") continue;
    for (std::size_t i = p + 1; i < k; ++i) {
      if (t[i].kind == TokenKind::Number) q.order_tokens.push_back(i);
    }
    if (k == p + 2 && t[p + 1].kind == TokenKind::Number && !q.model_order) q.model_order = p + 1;
  }
}

void skip_model_orders(ReaderState& s) {
  for (std::size_t p : s.question.order_tokens) s.used[p] = true;
  s.model_order = s.question.model_order;
}

CandidateReading read_values(const ReaderIndex& index, const ModelPack& pack,
                             const Procedure& procedure, std::span<const Token> tokens) {
  return read_values(index, pack, procedure, question_facts(index, tokens));
}

CandidateReading read_values(const ReaderIndex& index, const ModelPack& pack,
                             const Procedure& procedure, const QuestionFacts& question) {
  std::optional<ProcedureFacts> built;
  ReaderState s(index, pack, procedure, question,
                facts_of_procedure(index, pack, procedure, built));
  skip_model_orders(s);
  read_equation_values(s);
  read_explicit_assignments(s);
  read_point_values(s);
  read_list_values(s);
  place_list_values(s);
  read_number_values(s);
  read_choices(s);
  close_inputs(s);
  check_model_orders(s);
  read_asked_output(s);
  check_unmentioned_words(s);
  check_siblings(s);
  read_asked_phrase(s);
  return std::move(s.reading);
}

}  // namespace zu
