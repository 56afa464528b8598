// Helpers for the relation tests: expression nodes and relation records written as JSON, read
// through the pack loader so that the tests see what a distribution would give.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/pack.h"
#include "expr_test_util.h"
#include "solve_test_util.h"

namespace zu::test {

// Expression nodes as JSON, for relations written inline: S("x"), N(2), Sum({...}),
// Prod({...}), Pow(base, exponent), Call("exp", arg), Neg(node), List({...}), and a solved form
// Form(main expression, further members).
namespace nodes {

inline std::string join_nodes(std::initializer_list<std::string> nodes) {
  std::string out;
  for (const std::string& n : nodes) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

inline std::string S(std::string_view name) { return R"({"s": ")" + std::string(name) + "\"}"; }
inline std::string N(double v) { return R"({"n": )" + num_text(v) + "}"; }
inline std::string Sum(std::initializer_list<std::string> terms) {
  return R"({"+": [)" + join_nodes(terms) + "]}";
}
inline std::string Prod(std::initializer_list<std::string> factors) {
  return R"({"*": [)" + join_nodes(factors) + "]}";
}
inline std::string Pow(const std::string& base, const std::string& exponent) {
  return R"({"^": [)" + base + ", " + exponent + "]}";
}
inline std::string Call(std::string_view f, const std::string& arg) {
  return R"({"f": ")" + std::string(f) + R"(", "a": [)" + arg + "]}";
}
inline std::string Neg(const std::string& node) { return Prod({N(-1), node}); }
inline std::string List(std::initializer_list<std::string> nodes) {
  return "[" + join_nodes(nodes) + "]";
}
// `extra` holds further members of the form, each starting with ", " (an alternative, variants).
inline std::string Form(const std::string& form, const std::string& extra = "") {
  return R"({"form": )" + form + R"(, "terms": [], "bounded_terms": [])" + extra + "}";
}

}  // namespace nodes

// The relations of a distribution whose "relations" list is `relations` (JSON text) and whose
// kinds are `kinds` (a JSON object text).
inline ModelPack relation_pack(std::string_view relations, std::string_view kinds = "{}",
                               std::string_view labels = "{}") {
  return load_test_pack(std::string(R"({"kinds": )") + std::string(kinds) +
                        R"(, "labels": )" + std::string(labels) + R"(, "relations": [)" +
                        std::string(relations) + "]}");
}

}  // namespace zu::test
