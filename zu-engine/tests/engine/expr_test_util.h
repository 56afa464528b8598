// Helpers for the expression tests: trees written as JSON text, and a compact tree description.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>

#include "engine/expr.h"
#include "json/value.h"

namespace zu::test {

inline JsonValue json(std::string_view text) {
  JsonParseResult r = json_parse(text);
  if (!r) ADD_FAILURE() << "test JSON does not parse: " << text << ": " << r.error().message();
  return r ? r.value() : JsonValue();
}

// The tree of a JSON text that must read.
inline ExprNode tree(std::string_view text) {
  OrMessage<ExprNode> r = read_expr_node(json(text));
  if (!r) {
    ADD_FAILURE() << "expression does not read: " << text << ": " << r.message();
    return ExprNode::number(0);
  }
  return std::move(r).value();
}

inline std::string num_text(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// N(2), Q(1/3), C(1,2), S(x), +(..), *(..), ^(base,exp), name(args) with the branch as name-1.
inline std::string describe(const ExprNode& n) {
  auto list = [](const ExprNode& n) {
    std::string s;
    for (std::size_t i = 0; i < n.children.size(); ++i) {
      if (i) s += ",";
      s += describe(n.children[i]);
    }
    return s;
  };
  switch (n.kind) {
    case ExprKind::Number: return "N(" + num_text(n.x) + ")";
    case ExprKind::Ratio: return "Q(" + num_text(n.x) + "/" + num_text(n.y) + ")";
    case ExprKind::Complex: return "C(" + num_text(n.x) + "," + num_text(n.y) + ")";
    case ExprKind::Symbol: return "S(" + n.name + ")";
    case ExprKind::Sum: return "+(" + list(n) + ")";
    case ExprKind::Product: return "*(" + list(n) + ")";
    case ExprKind::Power: return "^(" + list(n) + ")";
    case ExprKind::Call:
      return std::string(expr_func_name(n.func)) + (n.func == ExprFunc::LambertWLower ? "-1" : "") +
             "(" + list(n) + ")";
  }
  return "?";
}

}  // namespace zu::test
