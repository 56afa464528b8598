// Temporary stand-in for the expression reader, so that the pack loader builds and runs before
// the full expression module is merged. It reads numbers, symbols, sums and products only.
// Delete this file when engine/expr.cpp arrives: that file defines every function below.
#include <cmath>

#include "engine/expr.h"
#include "engine/float_literal.h"
#include "json/value.h"

namespace zu {

ExprNode ExprNode::number(double v) {
  ExprNode n;
  n.x = v;
  return n;
}

ExprNode ExprNode::symbol(std::string name) {
  ExprNode n;
  n.kind = ExprKind::Symbol;
  n.name = std::move(name);
  return n;
}

void bindings_insert(Bindings& b, std::string_view name, double value) {
  b.insert_or_assign(std::string(name), value);
}

OrMessage<ExprNode> read_expr_node(const JsonValue& v) {
  if (!v.is_object()) return Failure{"an expression node must be an object"};
  if (const JsonValue* n = v.find_last("n")) {
    std::optional<double> d = n->is_number() ? parse_py_float(n->number_text()) : std::nullopt;
    if (!d || !std::isfinite(*d)) return Failure{"bad number"};
    return ExprNode::number(*d);
  }
  if (const JsonValue* s = v.find_last("s")) {
    if (!s->is_string()) return Failure{"bad symbol"};
    return ExprNode::symbol(s->as_string());
  }
  for (const char* op : {"+", "*"}) {
    if (const JsonValue* list = v.find_last(op)) {
      ExprNode node;
      node.kind = op[0] == '+' ? ExprKind::Sum : ExprKind::Product;
      node.children = ZU_TRY_MSG(read_expr_array(*list));
      return node;
    }
  }
  return Failure{"unknown expression node"};
}

OrMessage<std::vector<ExprNode>> read_expr_array(const JsonValue& v) {
  if (!v.is_array()) return Failure{"bad list"};
  return read_expr_items(v.items());
}

OrMessage<std::vector<ExprNode>> read_expr_items(std::span<const JsonValue> items) {
  std::vector<ExprNode> nodes;
  for (const JsonValue& item : items) nodes.push_back(ZU_TRY_MSG(read_expr_node(item)));
  return nodes;
}

}  // namespace zu
