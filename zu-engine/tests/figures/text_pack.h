// A third small pack for the figure tests: one native procedure "texts" whose inputs are texts
// (assignment lists, formulas, genotypes) beside one number. The answers come from
// figure_script(), as for the "calc" pack.
#pragma once

#include <string_view>

#include "svg_text.h"
#include "wide_pack.h"

namespace zu::test {

// Inputs (all optional): p, q, r (text), x (number), c (choice of u, v). Outputs: y (number,
// primary, "Probability of the cross"), ok (number kind, "The verdict"), w (number).
inline constexpr std::string_view kTextPack = R"pack({
  "kinds": {
    "number": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0"], "unit": "1"}},
  "relations": [],
  "procedures": [
    {"key": "texts", "name": "Texts", "method": "scripted", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "p", "kind": "number", "type": "text", "required": false},
       {"symbol": "q", "kind": "number", "type": "text", "required": false},
       {"symbol": "r", "kind": "number", "type": "text", "required": false},
       {"symbol": "x", "kind": "number", "type": "number", "required": false},
       {"symbol": "c", "kind": "number", "type": "choice", "choices": ["u", "v"],
        "required": false}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "Probability of the cross"},
                 {"symbol": "ok", "kind": "number", "meaning": "The verdict"},
                 {"symbol": "w", "kind": "number"}]}]})pack";

class TextPackTest : public WidePackTest {
 protected:
  void SetUp() override {
    WidePackTest::SetUp();
    use_pack(kTextPack, "texts");
  }
};

}  // namespace zu::test
