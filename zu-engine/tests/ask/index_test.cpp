// The reader index: entries and their fields, word weights, name words, signatures and the cache.
#include "ask/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "ask_test_util.h"
#include "engine/pack.h"

namespace zu {
namespace {

using test::input;
using test::procedure;
using Strings = std::vector<std::string>;

// Three procedures and one formula.
ModelPack small_pack() {
  // A fresh model id keeps this pack from sharing a cached index with other tests' packs.
  ModelPack pack = test::fresh_pack();
  Relation r;
  r.key = "growth_rate";
  r.name = "Growth rate";
  r.equation = "g = (b / a) - 1";
  r.examples = {"growth from 4 to 5"};
  r.assumptions = {"positive levels"};
  // The symbol is named "A" in capitals; input_symbols below holds it as "a".
  RelationSymbol a;
  a.name = "A";
  a.kind = "level_value";
  a.desc = "starting level";
  r.symbols.push_back(a);
  pack.relations.push_back(r);

  Procedure sma = procedure("simple_moving_average", "Simple moving average", "moving_averages");
  sma.keywords = {"SMA", "rolling mean"};
  sma.method = "mean of the last k values";
  sma.templates = {"rolling mean of the series", "average of a window"};
  sma.questions = {"What is the 3-point moving average of [1, 2, 3]?"};
  sma.inputs = {input("x", "vector", true, "the series"), input("k", "integer", true, "window")};
  sma.outputs = {OutputSpec{"sma", "number", "the moving averages", std::nullopt}};
  pack.procedures.push_back(sma);

  // Ljung-Box has no keywords, templates or questions; it checks that those fields exist but stay
  // empty.
  Procedure lb = procedure("ljung_box_test", "Ljung-Box test", "autocorrelation");
  lb.method = "Q = n(n+2) sum r_k^2/(n-k)";
  lb.inputs = {input("h", "integer", true), input("X", "vector", true),
               input("model_df", "integer", false)};
  pack.procedures.push_back(lb);

  // An empty topic reads back as "other", and an input of empty type counts as "number" in
  // signatures.
  Procedure other = procedure("mean_of_series", "Mean of a series", "");
  other.inputs = {input("x", "", true)};
  pack.procedures.push_back(other);
  return pack;
}

TEST(BuildReaderIndex, EntriesFieldsAndTexts) {
  // Entries come formulas first, then procedures in pack order. A formula's texts are its examples
  // then its equation; a procedure's texts are its templates, questions, then method.
  const ReaderIndex ix = build_reader_index(small_pack());
  ASSERT_EQ(ix.entries.size(), 4u);
  const IndexEntry& formula = ix.entries[0];
  EXPECT_EQ(formula.key, "growth_rate");
  EXPECT_EQ(formula.kind, "formula");
  EXPECT_EQ(formula.topic, "formulas");
  EXPECT_EQ(formula.method, "g = (b / a) - 1");
  EXPECT_EQ(formula.texts, (Strings{"growth from 4 to 5", "g = (b / a) - 1"}));
  ASSERT_EQ(formula.fields.size(), 6u);
  // Field 3 of the formula holds its symbol's words, lower-cased and without stop words.
  EXPECT_EQ(formula.fields[3].words, (TextSet{"starting", "level"}));  // "value" is a stop word

  const IndexEntry& sma = ix.entries[1];
  EXPECT_EQ(sma.kind, "procedure");
  // Underscores in the topic key become spaces.
  EXPECT_EQ(sma.topic, "moving averages");
  EXPECT_EQ(sma.texts, (Strings{"rolling mean of the series", "average of a window",
                                "What is the 3-point moving average of [1, 2, 3]?",
                                "mean of the last k values"}));
  ASSERT_EQ(sma.fields.size(), 7u);
  // The words are lower-cased and singular ("series" gives "sery"), stop words and numbers are
  // dropped, and each field is a set. Field 2 holds the keywords, 3 the topic, 4 the input
  // meanings and output description, 5 the templates and questions, and 6 the method.
  const std::vector<TextSet> words = {
      {"simple", "moving", "average"},
      {"simple", "moving", "average"},
      {"sma", "rolling", "mean"},
      {"moving", "average"},
      {"sery", "window", "moving", "average"},
      {"rolling", "mean", "sery", "average", "window", "point", "moving"},  // "3" is a number
      {"mean", "last", "k"},
  };
  for (std::size_t f = 0; f < 7; ++f) {
    EXPECT_EQ(sma.fields[f].words, words[f]) << "field " << f;
    EXPECT_EQ(sma.fields[f].weight, kProcedureFieldWeights[f]);
  }
  // No keywords, templates or questions: the fields are there, empty.
  const IndexEntry& lb = ix.entries[2];
  ASSERT_EQ(lb.fields.size(), 7u);
  EXPECT_TRUE(lb.fields[2].words.empty());
  EXPECT_TRUE(lb.fields[5].words.empty());
  // With no templates or questions, the method is the only text.
  EXPECT_EQ(lb.texts, Strings{lb.method});
  EXPECT_EQ(ix.entries[3].topic, "other");
}

TEST(BuildReaderIndex, WordWeightsAndVocabulary) {
  // The weight is ln(N / df + 1), with N = 4 entries and df the number of entries that hold the
  // word: ln(5) ≈ 1.609 for one entry and ln(3) ≈ 1.099 for two.
  const ReaderIndex ix = build_reader_index(small_pack());
  // Four entries: ln(4/1 + 1) for a word of one entry (however many of its fields hold it),
  // ln(4/2 + 1) for a word of two.
  EXPECT_FLOAT_EQ(ix.idf.at("moving"), 1.6094379f);
  EXPECT_FLOAT_EQ(ix.idf.at("ljung"), 1.6094379f);
  EXPECT_FLOAT_EQ(ix.idf.at("sery"), 1.0986123f);  // the moving average and the mean of a series
  EXPECT_FALSE(ix.idf.contains("the"));
  EXPECT_FALSE(ix.idf.contains("of"));
  // Sorted, the same size as idf, and each word in idf: so the vocabulary is exactly idf's keys,
  // in order.
  EXPECT_TRUE(std::is_sorted(ix.vocabulary.begin(), ix.vocabulary.end()));
  EXPECT_EQ(ix.vocabulary.size(), ix.idf.size());
  for (const std::string& w : ix.vocabulary) EXPECT_TRUE(ix.idf.contains(w)) << w;

  ASSERT_EQ(ix.name_words.size(), 4u);
  // The name words are sorted and keep both the hyphenated word and its parts.
  EXPECT_EQ(ix.name_words[2].words, (Strings{"box", "ljung", "ljung-box", "test"}));
  float sum = 0.0f;
  for (const std::string& w : ix.name_words[2].words) sum += ix.idf.at(w);
  // The weight is the sum of the name words' idf values, added in the listed order, so the float
  // sum is compared exactly.
  EXPECT_EQ(ix.name_words[2].weight, sum);
  // The input symbols of formulas and procedures are lower-cased, and the repeated "x" is held
  // once.
  EXPECT_EQ(ix.input_symbols, (TextSet{"a", "x", "k", "h", "model_df"}));
}

TEST(BuildReaderIndex, EmptyPack) {
  const ReaderIndex ix = build_reader_index(test::fresh_pack());
  EXPECT_TRUE(ix.entries.empty());
  EXPECT_TRUE(ix.vocabulary.empty());
  EXPECT_TRUE(ix.signatures.empty());
}

// Each signature is a sorted list of (type, kind) pairs, kind being "number" from test::input.
// Symbols play no part, so a and b agree. With the flag true, only required inputs count, which
// drops the optional "w"; an empty type becomes "number".
TEST(InputSignature, SortedPairsWithNumberForUntyped) {
  const std::vector<InputSpec> a = {input("x", "vector"), input("k", "integer"),
                                    input("w", "", false)};
  const std::vector<InputSpec> b = {input("n", "integer"), input("y", "vector")};
  const InputSignature expected = {{"integer", "number"}, {"vector", "number"}};
  EXPECT_EQ(input_signature(a, true), expected);
  EXPECT_EQ(input_signature(b, true), expected);
  EXPECT_EQ(input_signature(a, false),
            (InputSignature{{"integer", "number"}, {"number", "number"}, {"vector", "number"}}));
}

// Each procedure is filed under its required signature and under its full signature with ("*",
// "all") appended. That gives five keys: the required signature shared by the first two, one full
// signature each for those two, and two for mean_of_series.
TEST(BuildReaderIndex, SignaturesGroupProcedures) {
  const ReaderIndex ix = build_reader_index(small_pack());
  const InputSignature required = {{"integer", "number"}, {"vector", "number"}};
  // Keys that share a signature keep pack order.
  EXPECT_EQ(ix.signatures.at(required), (Strings{"simple_moving_average", "ljung_box_test"}));
  InputSignature all_sma = required;
  all_sma.emplace_back("*", "all");
  EXPECT_EQ(ix.signatures.at(all_sma), Strings{"simple_moving_average"});
  const InputSignature all_lb = {
      {"integer", "number"}, {"integer", "number"}, {"vector", "number"}, {"*", "all"}};
  EXPECT_EQ(ix.signatures.at(all_lb), Strings{"ljung_box_test"});
  EXPECT_EQ(ix.signatures.size(), 5u);  // the formula is not registered
}

TEST(BuildReaderIndex, KeepsTheFormsThatRead) {
  ModelPack pack = small_pack();
  // A form with a non-text "q" does not read and is left out; the others keep their order.
  pack.forms = {test::json(R"({"q": "Is it 5?", "outcome": "OUT_OF_SCOPE"})"),
                test::json(R"({"q": 5})"),
                test::json(R"({"q": "mean of [1, 2]", "outcome": "SOLVED",
                               "key": "mean_of_series", "inputs": {"x": "[1, 2]"}})")};
  const ReaderIndex ix = build_reader_index(pack);
  ASSERT_EQ(ix.forms.size(), 2u);
  EXPECT_EQ(ix.forms[0].outcome, "OUT_OF_SCOPE");
  EXPECT_EQ(ix.forms[1].key, "mean_of_series");
}

TEST(ReaderIndexCache, SameHandleForTheSamePack) {
  ModelPack pack = small_pack();
  // reader_index hands out a shared pointer, and a second call for an unchanged pack returns the
  // same index.
  const auto first = reader_index(pack);
  EXPECT_EQ(reader_index(pack).get(), first.get());
  // Another fingerprint (here a new version) gets an index of its own.
  pack.version = "2";
  const auto second = reader_index(pack);
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(reader_index(pack).get(), second.get());
}

// The loop adds versions v1 to v63 to the first store, so the cache holds kReaderIndexCacheSize
// (64) indexes.
TEST(ReaderIndexCache, SixtyFifthStoreDropsTheOldest) {
  ModelPack pack = test::fresh_pack();
  const auto first = reader_index(pack);
  for (std::size_t i = 1; i < kReaderIndexCacheSize; ++i) {
    pack.version = "v" + std::to_string(i);
    (void)reader_index(pack);
  }
  pack.version = "1";
  // This hit does not keep "1" from being dropped: the next store still removes it as the oldest.
  EXPECT_EQ(reader_index(pack).get(), first.get());  // 64 stored: still there
  pack.version = "one more";
  (void)reader_index(pack);
  pack.version = "1";
  const auto rebuilt = reader_index(pack);
  EXPECT_NE(rebuilt.get(), first.get());
  // The caller's shared pointer keeps the dropped index alive and readable.
  EXPECT_EQ(first->entries.size(), 0u);  // a dropped index stays valid for its holders
}

// Four threads ask at once, and any of them may build an index of its own. The check is only that
// every result is complete and that the index kept afterwards is one of them.
TEST(ReaderIndexCache, ConcurrentCallersShareOneIndexAfterwards) {
  const ModelPack pack = small_pack();
  std::vector<std::shared_ptr<const ReaderIndex>> got(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i) {
    threads.emplace_back([&, i] { got[i] = reader_index(pack); });
  }
  for (std::thread& t : threads) t.join();
  const auto later = reader_index(pack);
  std::set<const ReaderIndex*> distinct;
  for (const auto& g : got) {
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->entries.size(), 4u);
    distinct.insert(g.get());
  }
  EXPECT_TRUE(distinct.contains(later.get()));
  EXPECT_EQ(reader_index(pack).get(), later.get());
}

// The fingerprint stays the same for an unchanged pack, and each edit below, to the model, forms,
// relations, procedure names, templates or inputs, changes it.
TEST(PackFingerprint, CoversTheListedParts) {
  const ModelPack base = small_pack();
  const std::uint64_t fp = pack_fingerprint(base);
  EXPECT_EQ(pack_fingerprint(base), fp);
  std::vector<ModelPack> changed(6, base);
  changed[0].model += "x";
  changed[1].forms.push_back(JsonValue());
  changed[2].relations[0].key = "other";
  changed[3].procedures[0].name = "Other";
  changed[4].procedures[1].templates.push_back("t");
  changed[5].procedures[2].inputs.push_back(input("y"));
  for (const ModelPack& p : changed) EXPECT_NE(pack_fingerprint(p), fp);
  // What it leaves out: a change there keeps the fingerprint.
  ModelPack same = base;
  same.procedures[0].keywords.push_back("extra");
  EXPECT_EQ(pack_fingerprint(same), fp);
}

}  // namespace
}  // namespace zu
