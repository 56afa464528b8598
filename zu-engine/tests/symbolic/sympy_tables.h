// Reading of the sympy reference tables and of the departures listed beside them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../num/case_table.h"

namespace zu::test {

inline std::vector<CaseRow> symbolic_table(const std::string& name) {
  return read_case_table("symbolic/" + name);
}

// A departure: the key of the case (its first columns), our text, sympy's text and the reason.
struct Departure {
  std::string ours;
  std::string sympy;
  bool used = false;
};

// The first `key_columns` fields of a row joined with tabs: the name of its case.
inline std::string case_key(const CaseRow& row, std::size_t key_columns) {
  std::string key = row[0];
  for (std::size_t i = 1; i < key_columns; ++i) key += "\t" + row[i];
  return key;
}

// Departure rows "key columns..., ours, sympy, reason" keyed by case_key.
inline std::map<std::string, Departure> read_departures(const std::string& name,
                                                        std::size_t key_columns) {
  std::map<std::string, Departure> out;
  for (const CaseRow& row : symbolic_table(name)) {
    if (row.size() != key_columns + 3) {
      ADD_FAILURE() << name << ": a departure needs " << key_columns + 3 << " columns";
      continue;
    }
    const std::string key = case_key(row, key_columns);
    if (row[key_columns + 2].empty()) ADD_FAILURE() << name << ": no reason for " << key;
    out[key] = Departure{row[key_columns], row[key_columns + 1]};
  }
  return out;
}

// Checks one case against sympy's answer, or against our own where a departure lists it (whose
// sympy column must then agree with the table, so that a regenerated table is noticed).
inline void expect_sympy_or_departure(std::map<std::string, Departure>& departures,
                                      const std::string& key, const std::string& ours,
                                      const std::string& sympy) {
  auto d = departures.find(key);
  if (d == departures.end()) {
    EXPECT_EQ(ours, sympy) << "case: " << key;
    return;
  }
  d->second.used = true;
  EXPECT_EQ(d->second.sympy, sympy) << "the departure of " << key << " names another sympy answer";
  EXPECT_EQ(ours, d->second.ours) << "case (departure): " << key;
}

// Every departure must belong to a case of the table.
inline void expect_all_departures_used(const std::map<std::string, Departure>& departures) {
  for (const auto& [key, d] : departures) {
    EXPECT_TRUE(d.used) << "departure without a case in the table: " << key;
  }
}

// Checks every row "key columns..., sympy's answer" of a table against `ours` (a function of the
// row giving our answer), honouring the departures listed beside the table.
template <class Ours>
void check_sympy_table(const std::string& table, std::size_t key_columns, Ours ours) {
  const std::string departures_table = table.substr(0, table.rfind('.')) + "_departures.tsv";
  auto departures = read_departures(departures_table, key_columns);
  for (const CaseRow& row : symbolic_table(table)) {
    ASSERT_EQ(row.size(), key_columns + 1) << table;
    expect_sympy_or_departure(departures, case_key(row, key_columns), ours(row), row[key_columns]);
  }
  expect_all_departures_used(departures);
}

}  // namespace zu::test
