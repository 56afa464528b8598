// Models written as equations: "x_t = 2 + 0.8 x_{t-1} + e_t", "X_t = e_t - 0.5 e_{t-1}",
// "x(t) = 0.6 x(t-1) + 0.2 x(t-2) + e(t)". The terms give the constant, the autoregressive
// coefficients (the series at its lags) and the moving-average ones (the noise at its lags), which
// go to the capability's inputs of those names.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/reader_state.h"
#include "engine/pack.h"
#include "json/value.h"

namespace zu {

namespace {

// Lags above this are no model a question writes out.
constexpr std::int64_t kMaxLag = 12;

struct Variable {
  std::string name;
  std::int64_t lag = 0;
  std::size_t next = 0;  // the token after it
};

bool text_is(std::span<const Token> t, std::size_t i, std::string_view text) {
  return i < t.size() && t[i].text == text;
}

// "t", "t-1", "t - 2" from i up to the closing bracket `close`: the lag and the token after it.
std::optional<std::pair<std::int64_t, std::size_t>> time_index(std::span<const Token> t,
                                                                std::size_t i, std::string_view close) {
  if (i >= t.size() || t[i].lower != "t") return std::nullopt;
  std::int64_t lag = 0;
  std::size_t k = i + 1;
  if (text_is(t, k, "-") && k + 1 < t.size() && t[k + 1].kind == TokenKind::Number) {
    const double v = t[k + 1].value;
    if (!(v >= 1 && v <= kMaxLag && std::trunc(v) == v)) return std::nullopt;
    lag = static_cast<std::int64_t>(v);
    k += 2;
  } else if (k < t.size() && t[k].kind == TokenKind::Number && t[k].value < 0 && !t[k].spaced) {
    // "t-1" read as "t" and the number -1.
    const double v = -t[k].value;
    if (!(v >= 1 && v <= kMaxLag && std::trunc(v) == v)) return std::nullopt;
    lag = static_cast<std::int64_t>(v);
    k += 1;
  }
  if (!text_is(t, k, close)) return std::nullopt;
  return std::pair{lag, k + 1};
}

// A variable at a time: "x_t", "x_{t-1}", "x(t-1)", "e_t"; or the word "noise" or the letter "e"
// alone (at lag 0).
std::optional<Variable> variable_at(std::span<const Token> t, std::size_t i) {
  if (i >= t.size() || t[i].kind != TokenKind::Word) return std::nullopt;
  const std::string& w = t[i].lower;
  // "... + e", "... + eps": the noise's letter written without its time, at the equation's end.
  const bool bare_noise = (w == "e" || w == "eps" || w == "epsilon") && !text_is(t, i + 1, "(");
  if (w == "noise" || w == "error" || w == "shock" || w == "innovation" || bare_noise) return Variable{"e", 0, i + 1};
  if (w.size() >= 3 && w.ends_with("_t")) return Variable{w.substr(0, w.size() - 2), 0, i + 1};
  if (w.size() >= 2 && w.ends_with("_") && text_is(t, i + 1, "{")) {
    if (auto lag = time_index(t, i + 2, "}")) return Variable{w.substr(0, w.size() - 1), lag->first, lag->second};
  }
  if (w.size() <= 7 && text_is(t, i + 1, "(") && !t[i + 1].spaced) {
    if (auto lag = time_index(t, i + 2, ")")) return Variable{w, lag->first, lag->second};
  }
  return std::nullopt;
}

// The equation whose left side is the variable at i (at lag 0), or none.
std::optional<WrittenEquation> equation_at(std::span<const Token> t, std::size_t i) {
  const std::optional<Variable> left = variable_at(t, i);
  if (!left || left->lag != 0 || left->name == "e" || !text_is(t, left->next, "=")) return std::nullopt;
  WrittenEquation eq;
  bool noise = false;
  std::size_t k = left->next + 1;
  for (bool first = true;; first = false) {
    double sign = 1.0;
    if (text_is(t, k, "+") || text_is(t, k, "-")) {
      sign = t[k].text == "-" ? -1.0 : 1.0;
      ++k;
    } else if (!first) {
      break;
    }
    std::optional<double> coefficient;
    const std::size_t number = k;
    if (k < t.size() && t[k].kind == TokenKind::Number) {
      coefficient = t[k].value;
      ++k;
      if (text_is(t, k, "*")) ++k;
    }
    const std::optional<Variable> v = variable_at(t, k);
    if (!v) {
      if (!coefficient) return std::nullopt;
      eq.constant += sign * *coefficient;
      eq.constants.push_back(number);
      continue;
    }
    k = v->next;
    const double c = sign * coefficient.value_or(1.0);
    if (v->name == left->name) {
      if (v->lag == 0 || eq.ar.contains(v->lag)) return std::nullopt;
      eq.ar[v->lag] = c;
    } else if (v->lag == 0) {
      if (noise || c != 1.0) return std::nullopt;  // the noise enters once, with coefficient 1
      noise = true;
    } else {
      if (eq.ma.contains(v->lag)) return std::nullopt;
      eq.ma[v->lag] = c;
    }
  }
  if (!noise || (eq.ar.empty() && eq.ma.empty())) return std::nullopt;
  eq.start = i;
  eq.end = k;
  return eq;
}

// The coefficients at lags 1 to the highest, 0 where a lag is missing.
JsonValue coefficient_list(const std::map<std::int64_t, double>& terms) {
  JsonValue list = JsonValue::array();
  if (terms.empty()) return list;
  for (std::int64_t lag = 1; lag <= terms.rbegin()->first; ++lag) {
    const auto it = terms.find(lag);
    list.push(JsonValue::number(it == terms.end() ? 0.0 : it->second));
  }
  return list;
}

const InputSpec* open_input(const ReaderState& s, std::string_view symbol) {
  for (const InputSpec& in : s.procedure.inputs) {
    if (in.symbol == symbol && s.is_open(in)) return &in;
  }
  return nullptr;
}

// The terms of one kind on the inputs named `base` ("phi": a list, or one number for a model of
// order 1) or `base`1, `base`2 (one number each). False when the inputs cannot hold them.
bool place_terms(ReaderState& s, std::string_view base, const std::map<std::int64_t, double>& terms) {
  if (terms.empty()) return true;
  if (const InputSpec* in = open_input(s, base)) {
    if (in->type == "vector") {
      s.assigned.insert_or_assign(in->symbol, ArgValue{ArgValue::Json{coefficient_list(terms)}});
      return true;
    }
    if ((in->type == "number" || in->type.empty()) && terms.size() == 1 && terms.contains(1)) {
      s.assigned.insert_or_assign(in->symbol, ArgValue{ArgValue::Float{terms.at(1)}});
      return true;
    }
    return false;
  }
  const std::int64_t highest = terms.rbegin()->first;
  std::vector<const InputSpec*> numbered;
  for (std::int64_t lag = 1; lag <= highest; ++lag) {
    const InputSpec* in = open_input(s, std::string(base) + std::to_string(lag));
    if (in == nullptr) return false;
    numbered.push_back(in);
  }
  if (open_input(s, std::string(base) + std::to_string(highest + 1)) != nullptr) {
    // "phi1, phi2" of an AR(2) from an equation of one lag: the second is 0.
    numbered.push_back(open_input(s, std::string(base) + std::to_string(highest + 1)));
  }
  for (std::size_t k = 0; k < numbered.size(); ++k) {
    const auto it = terms.find(static_cast<std::int64_t>(k) + 1);
    s.assigned.insert_or_assign(numbered[k]->symbol,
                                ArgValue{ArgValue::Float{it == terms.end() ? 0.0 : it->second}});
  }
  return true;
}

}  // namespace

std::optional<WrittenEquation> first_equation(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (std::optional<WrittenEquation> eq = equation_at(tokens, i)) return eq;
  }
  return std::nullopt;
}

void read_equation_values(ReaderState& s) {
  const std::optional<WrittenEquation>& eq = s.question.equation;
  if (!eq) return;
  const TextMap<ArgValue> before = s.assigned;
  if (!place_terms(s, "phi", eq->ar) || !place_terms(s, "theta", eq->ma)) {
    s.assigned = before;
    return;
  }
  // The equation's tokens are read; a constant that no input takes stays a stated value that
  // was not placed.
  for (std::size_t k = eq->start; k < eq->end; ++k) s.used[k] = true;
  if (eq->constant != 0.0) {
    if (const InputSpec* c = open_input(s, "c")) {
      s.assigned.insert_or_assign(c->symbol, ArgValue{ArgValue::Float{eq->constant}});
    } else {
      for (std::size_t n : eq->constants) s.used[n] = false;
    }
  }
}

}  // namespace zu
