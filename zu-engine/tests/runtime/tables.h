// The committed reference tables of the runtime tests and the values written in them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../num/case_table.h"
#include "json/value.h"
#include "runtime/notation.h"

namespace zu::test {

// The rows of a table in this folder (named apart from the other folders' readers: inline
// functions of one name must be one function across the test executable).
inline std::vector<CaseRow> runtime_table(const std::string& name) {
  return read_case_table("runtime/" + name);
}

// A field written as a JSON string.
inline std::string json_text(const std::string& field) {
  JsonParseResult j = json_parse(field);
  EXPECT_TRUE(j.ok() && j.value().is_string()) << "not a JSON string: " << field;
  return j.ok() && j.value().is_string() ? j.value().as_string() : std::string();
}

// The value written in the notation of runtime/notation.h.
inline PyValue value_of(std::string_view notation) {
  NotationResult r = parse_value_notation(notation);
  EXPECT_TRUE(r.ok()) << notation << ": " << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : PyValue::no_value();
}

}  // namespace zu::test
