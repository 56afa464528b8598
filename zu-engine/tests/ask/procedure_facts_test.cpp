// The words of a procedure, read once with the reader index.
#include "ask/procedure_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/index.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "reader_test_pack.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

// Each test reads the pack through this one accessor, so the index that reader_index returns for
// it can be compared by address with the facts that facts_of_procedure hands back.
const ModelPack& pack() { return test::shared_reader_pack(); }

// Copies a WordSet into a vector and sorts it, so two sets compare equal whatever order they
// iterate in; {"y", "x"} becomes {"x", "y"}.
Strings sorted(const WordSet& set) {
  Strings out(set.begin(), set.end());
  std::sort(out.begin(), out.end());
  return out;
}

// The index's facts are those each text's own reading gives.
TEST(ProcedureFacts, IndexHoldsEachProceduresWords) {
  // The index's procedures run parallel to pack().procedures by position, which the size check and
  // the loop over k rely on.
  const ReaderIndex& index = *reader_index(pack());
  ASSERT_EQ(index.procedures.size(), pack().procedures.size());
  for (std::size_t k = 0; k < pack().procedures.size(); ++k) {
    const Procedure& p = pack().procedures[k];
    const ProcedureFacts& f = index.procedures[k];
    // indexed_procedure must map a key back to the very Procedure object held by the pack, so this
    // compares addresses, not contents.
    EXPECT_EQ(indexed_procedure(index, pack(), p.key), &p) << p.key;
    ASSERT_EQ(f.inputs.size(), p.inputs.size()) << p.key;
    for (std::size_t i = 0; i < p.inputs.size(); ++i) {
      // Input word sets are compared sorted, but meaning_words are compared as vectors, so their
      // word order must match content_words too.
      EXPECT_EQ(sorted(f.inputs[i].words), sorted(input_word_set(p.inputs[i]))) << p.key;
      EXPECT_EQ(f.inputs[i].meaning_words, content_words(p.inputs[i].meaning)) << p.key;
    }
    ASSERT_EQ(f.outputs.size(), p.outputs.size()) << p.key;
    for (std::size_t o = 0; o < p.outputs.size(); ++o) {
      EXPECT_EQ(f.outputs[o].head, text_phrase_head(p.outputs[o].meaning)) << p.key;
      EXPECT_EQ(sorted(f.outputs[o].words),
                sorted(described_word_set(p.outputs[o].meaning, p.outputs[o].symbol)))
          << p.key;
    }
    EXPECT_EQ(f.name_words, content_words(p.name)) << p.key;
    EXPECT_EQ(sorted(f.name_set), sorted(name_word_set(p.name))) << p.key;
    // ASSERT stops the whole test here, so the dereference of f.entry on the next line never reads
    // an empty optional.
    ASSERT_TRUE(f.entry.has_value()) << p.key;
    EXPECT_EQ(index.entries[*f.entry].key, p.key);
    // Siblings take the same inputs, all of them or the required ones; the procedure is one of
    // them.
    EXPECT_NE(std::find(f.siblings.begin(), f.siblings.end(), p.key), f.siblings.end()) << p.key;
    // ASSERT_NE inside this loop returns from the entire test, so a sibling key that
    // find_procedure cannot resolve ends the check of every later procedure as well.
    for (const std::string& key : f.siblings) {
      const Procedure* other = find_procedure(pack().procedures, key);
      ASSERT_NE(other, nullptr);
      EXPECT_TRUE(input_signature(other->inputs, true) == input_signature(p.inputs, true) ||
                  input_signature(other->inputs, false) == input_signature(p.inputs, false))
          << p.key << " " << key;
    }
  }
  // An unknown key yields nullptr. The index's stored mention_weight must equal what
  // mention_threshold computes from the same index.
  EXPECT_EQ(indexed_procedure(index, pack(), "no_such_key"), nullptr);
  EXPECT_EQ(index.mention_weight, mention_threshold(index));
}

// Parenthesized capitals after a name become an abbreviation of the words before it. A model label
// such as "ar(p)" is kept whole and sets name_writes_orders. In "AR(p) forecast with a constant"
// the fillers "with" and "a" and the label leave {"constant", "forecast"} as distinct words.
TEST(ProcedureFacts, NameAbbreviationsAndModelLabels) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Strings>> abbreviations;
    Strings distinct;  // the name's words without its abbreviations
    Strings labels;
    bool writes_orders;
  };
  const Case cases[] = {
      {"Mean absolute error (MAE)", {{"mae", {"mean", "absolute", "error"}}},
       {"absolute", "error", "mean"}, {}, false},
      {"Linearly weighted moving average (LWMA)",
       {{"lwma", {"linearly", "weighted", "moving", "average"}}},
       {"average", "linearly", "moving", "weighted"}, {}, false},
      {"AR(p) forecast with a constant", {}, {"constant", "forecast"}, {"ar(p)"}, true},
      {"Forecast of an ARIMA(p,1,0) model", {}, {"arima", "forecast", "model"}, {"arima(p,1,0)"},
       true},
  };
  for (const Case& c : cases) {
    // Facts are read here from a single hand-built procedure, with no index passed.
    const ProcedureFacts f = procedure_facts(test::procedure("k", c.name, "t"), nullptr);
    std::vector<std::pair<std::string, Strings>> abbreviations;
    // Every abbreviation word carries a stem equal to word_stem of its word; only the plain words
    // are then compared with the case.
    for (const auto& [abbreviation, words] : f.abbreviations) {
      Strings plain;
      for (const StemmedWord& w : words) {
        EXPECT_EQ(w.stem, word_stem(w.word)) << c.name;
        plain.push_back(w.word);
      }
      abbreviations.emplace_back(abbreviation, std::move(plain));
    }
    EXPECT_EQ(abbreviations, c.abbreviations) << c.name;
    EXPECT_EQ(sorted(f.distinct_name), c.distinct) << c.name;
    EXPECT_EQ(f.distinct_words.size(), c.distinct.size()) << c.name;
    EXPECT_EQ(f.model_labels, c.labels) << c.name;
    EXPECT_EQ(f.name_writes_orders, c.writes_orders) << c.name;
  }
}

// The vocabularies hold the other forms of their words; an output adds its own words only.
TEST(ProcedureFacts, VocabulariesHoldOtherForms) {
  // The ASSERT pins procedures[0] to ses_step, so the word checks below concern that procedure.
  const ProcedureFacts& ses = reader_index(pack())->procedures[0];
  ASSERT_EQ(pack().procedures[0].key, "ses_step");
  EXPECT_TRUE(ses.vocabulary.holds("smoothed"));
  EXPECT_TRUE(ses.vocabulary.holds("exponential"));
  // "forecast" is absent here yet present in results and in the first output's symbol_words, so
  // output words stay out of the procedure's vocabulary.
  EXPECT_FALSE(ses.vocabulary.holds("forecast"));
  EXPECT_TRUE(ses.outputs[0].symbol_words.holds("forecasted"));
  EXPECT_TRUE(ses.results.holds("forecast"));
  EXPECT_TRUE(ses.results.holds("actual"));
  EXPECT_FALSE(ses.results.holds("variance"));
  EXPECT_TRUE(ses.own_symbols.contains("alpha"));
  EXPECT_TRUE(ses.own_symbols.contains("error"));
  EXPECT_FALSE(ses.own_symbols.contains("smoothing"));
}

// The parenthesized list in the meaning gives one way per choice in the order of choices. The
// words before it give the kind, stemmed from "terms" to "term". "none" is the third way, so its
// index is 2. choice_texts keep the raw choice codes.
TEST(ProcedureFacts, ChoiceWaysFromTheMeaning) {
  InputSpec in = test::input("regression", "choice", false,
                             "the deterministic terms (constant, trend, none)");
  in.choices = {"c", "ct", "n"};
  Procedure p = test::procedure("k", "Unit root test", "t");
  p.inputs.push_back(in);
  const ProcedureFacts facts = procedure_facts(p, nullptr);
  const InputFacts& f = facts.inputs[0];
  EXPECT_EQ(f.choice.ways, (std::vector<Strings>{{"constant"}, {"trend"}, {"none"}}));
  EXPECT_EQ(f.choice.kind, (Strings{"deterministic", "term"}));
  EXPECT_EQ(f.choice.none, 2u);
  EXPECT_EQ(f.choice_texts, (std::vector<Strings>{{"c"}, {"ct"}, {"n"}}));
}

// A procedure of the pack reads the index's facts; any other procedure, even a copy of one, has
// its own read.
TEST(ProcedureFacts, FactsOfAProcedureOfThePackOrNot) {
  const ReaderIndex& index = *reader_index(pack());
  const Procedure& own = pack().procedures[1];
  std::optional<ProcedureFacts> built;
  // The pack's own procedure object gets the index's facts by address, and nothing is built.
  EXPECT_EQ(&facts_of_procedure(index, pack(), own, built), &index.procedures[1]);
  EXPECT_FALSE(built.has_value());
  const Procedure copy = own;
  // A copy lives at another address, so the same optional is filled with a fresh read. Its entry,
  // siblings and name words must still equal the index's.
  const ProcedureFacts& read = facts_of_procedure(index, pack(), copy, built);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(&read, &*built);
  EXPECT_EQ(read.entry, index.procedures[1].entry);
  EXPECT_EQ(read.siblings, index.procedures[1].siblings);
  EXPECT_EQ(read.name_words, index.procedures[1].name_words);
}

}  // namespace
}  // namespace zu
