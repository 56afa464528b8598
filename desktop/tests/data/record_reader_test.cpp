// Reading catalogue index and model record texts: the object and array forms, what each record
// tolerates and what fails, and how failures surface (fatal for the catalogue, an empty record
// for the model record).
#include <gtest/gtest.h>

#include <string>

#include "base/fatal.h"
#include "data/record_reader.h"

namespace {

using kestov::catalogue_entries;
using kestov::read_catalogue;
using kestov::read_model_record;

// One catalogue model in object form with `topics` spliced in.
std::string model_object(const std::string& id, const std::string& topics) {
  // Fields come in the order id, display, field, summary, version, topics, which matches the
  // positions of the array form used below.
  return R"({"id":")" + id +
         R"(","display":"Time Series","field":"F","summary":"S","version":"1.0.3","topics":)" +
         topics + "}";
}

// One topic whose single capability is a triple of id, title and kind, given as an array.
const std::string kTopics = R"j([{"name":"ARIMA models","caps":[["ar1_forecast","AR(1)","procedure"]]}])j";

TEST(CatalogueReader, KeepsOnlyTheModelsWithTheIdInDocumentOrder) {
  const std::string other = model_object("other", kTopics);
  const std::string first = model_object("time_series", kTopics);
  // The second entry in array form, with a topic in array form too.
  const std::string second =
      R"(["time_series","Second","F2","S2","2",[["Kalman filtering",[["kalman_step","K","procedure"]]]]])";

  // The whole index is read and only models whose id equals the second argument are kept, in their
  // order in the text. "other" is dropped, and the object and array forms may be mixed in one
  // list.
  auto kept = catalogue_entries("[" + other + "," + first + "," + second + "]", "time_series");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].display, "Time Series");
  ASSERT_EQ(kept[0].topics.size(), 1u);
  EXPECT_EQ(kept[0].topics[0].name, "ARIMA models");
  ASSERT_EQ(kept[0].topics[0].caps.size(), 1u);
  EXPECT_EQ(kept[0].topics[0].caps[0].id, "ar1_forecast");
  EXPECT_EQ(kept[0].topics[0].caps[0].title, "AR(1)");
  EXPECT_EQ(kept[0].topics[0].caps[0].kind, "procedure");
  EXPECT_EQ(kept[1].display, "Second");
  // The array form maps by position (id, display, field, summary, version, topics), so its fifth
  // element "2" becomes the version.
  EXPECT_EQ(kept[1].version, "2");
  EXPECT_EQ(kept[1].topics[0].caps[0].id, "kalman_step");

  // No match, or an empty list with blanks around it, gives an empty result rather than a fatal
  // error.
  EXPECT_TRUE(catalogue_entries("[" + other + "]", "time_series").empty());
  EXPECT_TRUE(catalogue_entries("  []\n", "time_series").empty());
}

TEST(CatalogueReader, SkipsKeysItDoesNotKnowWhateverTheyHold) {
  // Unknown keys at model and topic level are skipped whatever they hold (nested objects, arrays,
  // null, booleans, numbers), and known keys may come in any order.
  const std::string text =
      R"([{"extra":{"deep":[1,{"x":null}]},"id":"time_series","display":"D","field":"F",)"
      R"("summary":"S","version":"1","topics":[{"caps":[],"note":[true],"name":"T"}],"more":7}])";
  auto kept = catalogue_entries(text, "time_series");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].topics[0].name, "T");
  EXPECT_TRUE(kept[0].topics[0].caps.empty());
}

TEST(CatalogueReader, UnreadableIndexIsFatalWithTheFault) {
  // Each fatal message is this prefix followed by the reader's own fault text.
  const std::string prefix = "the bundled index is valid: ";
  struct Row {
    const char* what;
    std::string text;
    std::string fault;
  };
  // Every model is fully checked before the id filter, so a bad model with another id still stops
  // the read. Triples need exactly 3 elements, and the array forms need exactly 6 (model) or 2
  // (topic). A duplicate key, null or a number where a string is expected also stops it. Positions
  // count from 1, and the column is one past the last character read: "[] x" gives 4 and "[" gives
  // 2.
  const Row rows[] = {
      {"triple with two elements",
       "[" + model_object("time_series", R"([{"name":"T","caps":[["a","A"]]}])") + "]",
       "invalid length 2, expected a tuple of size 3"},
      {"triple with four elements",
       "[" + model_object("time_series", R"([{"name":"T","caps":[["a","A","p","q"]]}])") + "]",
       "invalid length 4, expected a tuple of size 3"},
      {"triple that is an object",
       "[" + model_object("time_series", R"([{"name":"T","caps":[{"id":"a"}]}])") + "]",
       "invalid type: an object, expected a tuple of size 3"},
      {"topic without caps", "[" + model_object("time_series", R"([{"name":"T"}])") + "]",
       "missing field \"caps\""},
      {"fault in a model that is dropped anyway", "[" + model_object("other", "[7]") + "]",
       "invalid type: number 7, expected struct IndexTopic"},
      {"key given twice", R"([{"id":"a","id":"b"}])", "duplicate field \"id\""},
      {"version not a text",
       R"([{"id":"time_series","display":"D","field":"F","summary":"S","version":1.0,"topics":[]}])",
       "invalid type: number 1.0, expected a string"},
      {"display null",
       R"([{"id":"time_series","display":null,"field":"F","summary":"S","version":"1","topics":[]}])",
       "invalid type: null, expected a string"},
      {"array form too short", R"([["time_series","D"]])",
       "invalid length 2, expected struct IndexModel with 6 elements"},
      {"array form too long", R"([["time_series","D","F","S","1",[],"extra"]])",
       "invalid length 7, expected struct IndexModel with 6 elements"},
      {"topic array form too short", "[" + model_object("time_series", R"([["T"]])") + "]",
       "invalid length 1, expected struct IndexTopic with 2 elements"},
      {"document is an object", R"({"id":"time_series"})",
       "invalid type: an object, expected a list"},
      {"model is a string", R"(["time_series"])",
       "invalid type: string \"time_series\", expected struct IndexModel"},
      {"characters after the array", "[] x", "trailing characters after the JSON value at line 1 column 4"},
      {"text ends early", "[", "EOF while parsing a list at line 1 column 2"},
  };
  // Each row must throw zu::FatalError; a normal return is recorded as a failure through
  // ADD_FAILURE.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      (void)catalogue_entries(row.text, "time_series");
      ADD_FAILURE() << "read without a fault";
    } catch (const zu::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), prefix + row.fault);
    }
  }
}

// A model record around one "caps" object.
std::string record_with_caps(const std::string& caps) {
  // The top-level fields id, dist, display and version surround the caps object under test.
  return R"({"id":"time_series","dist":"d","display":"Time Series","version":"1.0.3","caps":)" +
         caps + "}";
}

TEST(ModelRecordReader, ReadsEveryFieldOfACapability) {
  // Unknown top-level keys (field, summary, topics) are skipped whatever they hold. Only id,
  // display and caps are required, as the failure rows below show.
  const std::string text = R"({"field":"F","summary":{"nested":[1,2]},"topics":[["x"]],
    "id":"time_series","dist":"time-series-kestov","display":"Time Series","version":"1.0.3",
    "caps":{"ar1_forecast":{
      "name":"AR(1) forecast","kind":"procedure","purpose":"P",
      "eq":[["x",0],["n",2],["h",1],["k",3]],
      "math":["g",["i","x"]],
      "conditions":["|phi| < 1","known parameters","normal innovations"],
      "cond_math":[["g",["r","|"]],null,null],
      "outputs":[{"symbol":"forecast","meaning":"M"},["lower","lower limit","kg"]],
      "question":"Q?","target":null,
      "example":{"x":["58",""],"phi":["0.7","1"]}}},
    "explain":{"ar1_forecast":{"short":null,"standard":"S {out:forecast}"}}}
  )";
  // The result carries ok(), message() and pointer-style access to the record.
  auto record = read_model_record(text);
  ASSERT_TRUE(record.ok()) << record.message();
  EXPECT_EQ(record->id, "time_series");
  EXPECT_EQ(record->dist, "time-series-kestov");
  EXPECT_EQ(record->display, "Time Series");
  EXPECT_EQ(record->version, "1.0.3");
  ASSERT_EQ(record->caps.size(), 1u);
  const kestov::CapData& cap = record->caps.at("ar1_forecast");
  EXPECT_EQ(cap.name, "AR(1) forecast");
  EXPECT_EQ(cap.kind, "procedure");
  EXPECT_EQ(cap.purpose, "P");
  ASSERT_EQ(cap.eq.size(), 4u);
  EXPECT_EQ(cap.eq[1].text, "n");
  EXPECT_EQ(cap.eq[1].style, 2);
  EXPECT_EQ(cap.eq[3].style, 3);  // read, though the built-in data uses only 0 to 2
  ASSERT_TRUE(cap.math.has_value());
  // math is kept as a raw JSON tree; json_write gives it back in compact form.
  EXPECT_EQ(zu::json_write(*cap.math), R"(["g",["i","x"]])");
  ASSERT_EQ(cap.conditions.size(), 3u);
  EXPECT_EQ(cap.conditions[1].as_string(), "known parameters");
  ASSERT_EQ(cap.cond_math.size(), 3u);
  EXPECT_TRUE(cap.cond_math[0].has_value());
  // A null in cond_math becomes an empty optional, and the list keeps one slot per entry, three
  // here.
  EXPECT_FALSE(cap.cond_math[1].has_value());
  EXPECT_FALSE(cap.cond_math[2].has_value());
  ASSERT_EQ(cap.outputs.size(), 2u);
  EXPECT_EQ(cap.outputs[0].symbol, "forecast");
  // An output in object form without a unit gets an empty unit; the array form is symbol, meaning,
  // unit.
  EXPECT_EQ(cap.outputs[0].unit, "");
  EXPECT_EQ(cap.outputs[1].meaning, "lower limit");
  EXPECT_EQ(cap.outputs[1].unit, "kg");
  EXPECT_EQ(cap.question, "Q?");
  // A null target reads as absent, not as an empty string.
  EXPECT_FALSE(cap.target.has_value());
  ASSERT_EQ(cap.example.size(), 2u);
  EXPECT_EQ(cap.example.at("phi").value, "0.7");
  // Each example entry is a two-element pair of value and unit.
  EXPECT_EQ(cap.example.at("phi").unit, "1");
  const kestov::Explain& explain = record->explain.at("ar1_forecast");
  // A null short template reads as absent, while standard keeps its placeholder text unchanged.
  EXPECT_FALSE(explain.short_text.has_value());
  EXPECT_EQ(explain.standard, "S {out:forecast}");
}

TEST(ModelRecordReader, MissingOptionalFieldsTakeTheirDefaults) {
  // A capability may be an object with only a name, or an array form that stops early. Missing
  // fields take their defaults, and a null math reads as absent.
  auto record = read_model_record(
      R"({"id":"m","display":"M","caps":{"a":{"name":"A","math":null},"b":["B"]}})");
  ASSERT_TRUE(record.ok()) << record.message();
  EXPECT_EQ(record->dist, "");
  EXPECT_EQ(record->version, "");
  EXPECT_TRUE(record->explain.empty());
  for (const char* id : {"a", "b"}) {
    SCOPED_TRACE(id);
    const kestov::CapData& cap = record->caps.at(id);
    EXPECT_EQ(cap.kind, "");
    EXPECT_EQ(cap.purpose, "");
    EXPECT_TRUE(cap.eq.empty());
    EXPECT_FALSE(cap.math.has_value());
    EXPECT_TRUE(cap.conditions.empty());
    EXPECT_TRUE(cap.cond_math.empty());
    EXPECT_TRUE(cap.outputs.empty());
    EXPECT_EQ(cap.question, "");
    EXPECT_FALSE(cap.target.has_value());
    EXPECT_TRUE(cap.example.empty());
  }
  EXPECT_EQ(record->caps.at("b").name, "B");
}

TEST(ModelRecordReader, ACapabilityGivenTwiceKeepsTheLaterOne) {
  // A capability id repeated inside caps is accepted, unlike a field repeated inside one
  // capability, and the later entry replaces the earlier.
  auto record = read_model_record(
      record_with_caps(R"({"ar1_forecast":{"name":"first"},"ar1_forecast":{"name":"second"}})"));
  ASSERT_TRUE(record.ok()) << record.message();
  ASSERT_EQ(record->caps.size(), 1u);
  EXPECT_EQ(record->caps.at("ar1_forecast").name, "second");
}

TEST(ModelRecordReader, UnreadableTextsGiveTheEmptyRecord) {
  struct Row {
    const char* what;
    std::string text;
    std::string fault;
  };
  // A record in array form is rejected, and a capability array form must hold 1 to 11 elements. An
  // eq style must be a plain integer from 0 to 255, written without a fraction or exponent.
  // Example values and eq runs need exactly two elements, and outputs need an object or an array
  // of at most three.
  const Row rows[] = {
      {"characters after the object", record_with_caps("{}") + " x",
       "trailing characters after the JSON value at line 1 column 85"},
      {"display missing", R"({"id":"time_series","caps":{}})", "missing field \"display\""},
      {"caps missing", R"({"id":"time_series","display":"D"})", "missing field \"caps\""},
      {"record in array form", R"(["time_series","d","D","1",{}])",
       "invalid type: a list, expected struct ModelRecord"},
      {"capability without a name", record_with_caps(R"({"a":{"kind":"procedure"}})"),
       "missing field \"name\""},
      {"capability with a key twice", record_with_caps(R"({"a":{"name":"A","purpose":"p","purpose":"q"}})"),
       "duplicate field \"purpose\""},
      {"kind null", record_with_caps(R"({"a":{"name":"A","kind":null}})"),
       "invalid type: null, expected a string"},
      {"capability array form empty", record_with_caps(R"({"a":[]})"),
       "invalid length 0, expected struct CapData with 11 elements"},
      {"capability array form too long", record_with_caps(R"({"a":["A","","","",null,[],[],[],"",null,{},1]})"),
       "invalid length 12, expected struct CapData with 11 elements"},
      {"style 256", record_with_caps(R"({"a":{"name":"A","eq":[["x",256]]}})"),
       "invalid value: number 256, expected an unsigned 8-bit integer"},
      {"style -1", record_with_caps(R"({"a":{"name":"A","eq":[["x",-1]]}})"),
       "invalid value: number -1, expected an unsigned 8-bit integer"},
      {"style 1.5", record_with_caps(R"({"a":{"name":"A","eq":[["x",1.5]]}})"),
       "invalid type: number 1.5, expected an unsigned 8-bit integer"},
      {"style 1e0", record_with_caps(R"({"a":{"name":"A","eq":[["x",1e0]]}})"),
       "invalid type: number 1e0, expected an unsigned 8-bit integer"},
      {"style beyond 64 bits", record_with_caps(R"({"a":{"name":"A","eq":[["x",99999999999999999999]]}})"),
       "invalid value: number 99999999999999999999, expected an unsigned 8-bit integer"},
      {"run with three elements", record_with_caps(R"({"a":{"name":"A","eq":[["x",0,0]]}})"),
       "invalid length 3, expected a tuple of size 2"},
      {"example value a bare text", record_with_caps(R"({"a":{"name":"A","example":{"x":"58"}}})"),
       "invalid type: string \"58\", expected a tuple of size 2"},
      {"example value with one element", record_with_caps(R"({"a":{"name":"A","example":{"x":["58"]}}})"),
       "invalid length 1, expected a tuple of size 2"},
      {"conditions not a list", record_with_caps(R"({"a":{"name":"A","conditions":"c"}})"),
       "invalid type: string \"c\", expected a list"},
      {"output that is a text", record_with_caps(R"({"a":{"name":"A","outputs":["forecast"]}})"),
       "invalid type: string \"forecast\", expected struct Output"},
      {"output array form too long", record_with_caps(R"({"a":{"name":"A","outputs":[["s","m","u","x"]]}})"),
       "invalid length 4, expected struct Output with 3 elements"},
      {"target a number", record_with_caps(R"({"a":{"name":"A","target":1}})"),
       "invalid type: number 1, expected a string"},
      {"explain template a list", R"({"id":"m","display":"M","caps":{},"explain":{"a":{"short":[]}}})",
       "invalid type: a list, expected a string"},
      {"caps a list", record_with_caps("[]"), "invalid type: a list, expected a map"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Unlike the catalogue, a failure here comes back as a result whose message has no prefix;
    // nothing is thrown.
    auto record = read_model_record(row.text);
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.message(), row.fault);
    // The record slot keeps the empty record instead, without any report.
    const kestov::ModelRecord empty = kestov::model_record_or_empty(row.text);
    EXPECT_EQ(empty.id, "");
    EXPECT_EQ(empty.dist, "");
    EXPECT_EQ(empty.display, "");
    EXPECT_EQ(empty.version, "");
    EXPECT_TRUE(empty.caps.empty());
    EXPECT_TRUE(empty.explain.empty());
  }
}

TEST(ModelRecordReader, WhiteSpaceAfterTheObjectIsAllowed) {
  // Only white space (blank, newline, tab, carriage return) may follow the object; any other
  // character makes the read fail.
  auto record = kestov::model_record_or_empty(record_with_caps(R"({"a":{"name":"A"}})") + " \n\t\r ");
  EXPECT_EQ(record.id, "time_series");
  EXPECT_EQ(record.caps.size(), 1u);
}

}  // namespace
