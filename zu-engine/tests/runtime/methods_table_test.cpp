// Method calls, item access, item assignment and slices against CPython 3.11's answers, and the
// runtime's deliberate departures from them (both tables from gen_methods_cpython311.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/methods.h"
#include "runtime/repr.h"
#include "runtime/subscript.h"
#include "tables.h"

using namespace zu;
using zu::test::json_text;
using zu::test::runtime_table;
using zu::test::value_of;

namespace {

SliceBound bound(const PyValue& v) {
  return v.is_none() ? SliceBound::none() : SliceBound::at(v.as_int());
}

// The call of one row on the receiver; an assignment answers None.
ProcedureResult perform(const PyValue& receiver, const std::string& call,
                        const std::vector<PyValue>& args) {
  if (call == "[]") return py_getitem(receiver, args.at(0));
  if (call == "[]=") {
    Status s = py_setitem(receiver, args.at(0), args.at(1));
    if (!s) return s.error();
    return PyValue::none();
  }
  if (call == "[:]") return py_slice(receiver, bound(args.at(0)), bound(args.at(1)));
  return dispatch_method(receiver, call, args);
}

// Equal texts, except that a Set's items may come in any order.
bool same_value(const PyValue& want, const PyValue& got) {
  if (!want.is(Tag::Set) || !got.is(Tag::Set)) return py_repr(want) == py_repr(got);
  auto w = want.as_list().read();
  auto g = got.as_list().read();
  if (w.size() != g.size()) return false;
  for (const PyValue& x : w) {
    bool found = false;
    for (const PyValue& y : g) found = found || py_repr(x) == py_repr(y);
    if (!found) return false;
  }
  return true;
}

struct Row {
  PyValue receiver;
  std::string call;
  std::vector<PyValue> args;
  std::string kind;
  std::string result;
  PyValue after;
  std::string label;
};

Row read_row(const zu::test::CaseRow& r) {
  Row row{value_of(r[0]), r[1], {}, r[3], r[4], value_of(r[5]), r[0] + " " + r[1] + " " + r[2]};
  const PyValue args = value_of(r[2]);
  auto items = args.as_list().read();
  row.args.assign(items.begin(), items.end());
  return row;
}

// Checks one row. exact: the message of every error kind and the index of an Index error are
// compared too (the runtime's own answers); otherwise only where CPython's text is the runtime's.
void check(const Row& row, bool exact) {
  const ProcedureResult r = perform(row.receiver, row.call, row.args);
  if (row.kind == "ok") {
    if (!r) {
      ADD_FAILURE() << row.label << ": " << py_error_debug(r.error());
      return;
    }
    EXPECT_TRUE(same_value(value_of(row.result), *r))
        << row.label << ": got " << py_repr(*r) << ", want " << row.result;
  } else {
    if (r) {
      ADD_FAILURE() << row.label << ": got " << py_repr(*r) << ", want " << row.kind;
      return;
    }
    EXPECT_EQ(err_kind_name(r.error().kind), row.kind) << row.label;
    if (row.kind == "Index") {
      if (exact) {
        EXPECT_EQ(r.error().index, std::stoll(row.result)) << row.label;
      }
    } else if (exact || row.kind == "Value" || row.kind == "Key") {
      EXPECT_EQ(r.error().message, json_text(row.result)) << row.label;
    }
  }
  EXPECT_TRUE(same_value(row.after, row.receiver))
      << row.label << ": receiver became " << py_repr(row.receiver);
}

// Every row of a table, which must have at least min_rows rows of the given width.
void check_table(const char* name, std::size_t columns, std::size_t min_rows, bool exact) {
  const auto rows = runtime_table(name);
  ASSERT_GE(rows.size(), min_rows) << name;
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), columns) << name;
    check(read_row(r), exact);
  }
}

}  // namespace

TEST(MethodsTable, MatchesCPython) { check_table("methods_cpython311.tsv", 6, 250, false); }

TEST(MethodsTable, DeparturesFromCPython) {
  check_table("methods_cpython311_departures.tsv", 8, 40, true);
}
