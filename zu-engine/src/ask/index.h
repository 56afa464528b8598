// The reader index: the read-only view of a model pack that search and question reading share
// (weighted words per capability, word weights, the vocabulary, the name words, the documented
// questions, the input symbols and the capabilities grouped by the inputs they take).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/documented.h"
#include "ask/naming.h"
#include "ask/procedure_facts.h"
#include "base/text_map.h"

namespace zu {

struct ModelPack;
struct InputSpec;
struct Procedure;

using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The distinct content words of some texts of a capability, with the weight of their field.
struct WordField {
  float weight = 0.0f;
  TextSet words;
};

// One capability: first the pack's formulas, then its procedures.
struct IndexEntry {
  std::string key;
  std::string name;
  std::string topic;               // "_" as blanks; "other" (procedure) or "formulas" when empty
  std::vector<WordField> fields;   // seven for a procedure, six for a formula, always all
  std::vector<std::string> texts;  // snippet sources: templates, questions, method (procedure);
                                   // examples, equation (formula)
  std::string method;              // the method (procedure) or the equation (formula)
  std::string kind;                // "procedure" or "formula"
};

// The content words of a capability's name, sorted and distinct, and the sum of their weights.
struct NameWords {
  std::vector<std::string> words;
  float weight = 0.0f;
};

// (type, kind) of each input, sorted; see input_signature.
using InputSignature = std::vector<std::pair<std::string, std::string>>;

struct ReaderIndex {
  std::vector<IndexEntry> entries;
  std::vector<std::string> vocabulary;  // every word of `idf`, in byte order
  std::vector<DocumentedQuestion> forms;
  std::vector<NameWords> name_words;    // parallel to `entries`
  TextMap<float> idf;                   // ln(N / df + 1) for every word of any field
  TextMap<std::size_t> df;              // how many entries use each word of any field
  TextSet input_symbols;                // lower-cased input and formula symbols
  // The words some procedure names itself or its quantities with (its naming fields); a word
  // outside them is a word of free text only.
  TextSet naming_words;
  TextSet naming_stems;                 // word_stem of every naming word ("interpolat")
  std::map<InputSignature, std::vector<std::string>> signatures;  // keys, in pack order
  std::vector<NamingTerms> naming;      // parallel to `entries`
  std::vector<NameCount> name_counts;   // counts the names write in words ("Two change points")
  TextSet name_vocabulary;              // the content words of all entries' names
  std::vector<ProcedureFacts> procedures;  // parallel to the pack's procedures
  TextMap<std::size_t> entry_at;           // key -> position of the first entry of that key
  TextMap<std::size_t> procedure_at;       // key -> position of the first procedure of that key
  float mention_weight = 0.0f;             // mention_threshold
};

// ln(N / 15 + 1) in single precision, N the number of index entries: a word whose weight reaches
// it belongs to at most 15 capabilities.
float mention_threshold(const ReaderIndex& index);

// The pack's procedure of this key (as find_procedure finds it), found through the index built
// from that pack.
const Procedure* indexed_procedure(const ReaderIndex& index, const ModelPack& pack,
                                   std::string_view key);

// The facts of a procedure of the pack: those the index holds when it was built from this very
// procedure, else read now into `built`.
const ProcedureFacts& facts_of_procedure(const ReaderIndex& index, const ModelPack& pack,
                                         const Procedure& procedure,
                                         std::optional<ProcedureFacts>& built);

// How many entries use the normalised word (0 for a word of none).
std::size_t document_count(const ReaderIndex& index, const std::string& word);

// The naming terms of the entry with this key; none when no entry has it.
const NamingTerms* naming_terms_of(const ReaderIndex& index, std::string_view key);

// Field weights of an entry, in field order.
inline constexpr float kProcedureFieldWeights[7] = {4.0f, 3.5f, 3.0f, 2.0f, 1.5f, 1.0f, 0.7f};
inline constexpr float kFormulaFieldWeights[6] = {4.0f, 3.5f, 2.0f, 1.5f, 1.0f, 0.7f};
// The first fields of a procedure entry name it and its quantities (name, key, keywords, topic,
// input and output meanings); the rest (templates and questions, method) are free text.
inline constexpr std::size_t kProcedureNamingFields = 5;

// At most this many indexes are cached; storing one more drops the oldest.
inline constexpr std::size_t kReaderIndexCacheSize = 64;

// The pack's index, built on first use and then shared: the same pack object with the same
// fingerprint gets the same index. Safe from any thread; two threads that miss at once both
// build, and the first stored index is the one later callers get. Never fails.
// Packs are told apart by address and fingerprint only, so a pack destroyed and another built at
// its address with an equal fingerprint would get the old index: the program's pack lives for the
// whole process, and test packs carry a model id of their own.
std::shared_ptr<const ReaderIndex> reader_index(const ModelPack& pack);

// A new index of the pack (reader_index's builder; tests call it directly).
ReaderIndex build_reader_index(const ModelPack& pack);

// 64-bit SipHash-1-3 with a zero key over the model id, version, form count, formula keys and,
// per procedure, its key, name, template count and input count.
std::uint64_t pack_fingerprint(const ModelPack& pack);

// One (type, kind) pair per input (only the required ones when `required_only`), the type
// "number" when none is declared, sorted by type and then kind.
InputSignature input_signature(std::span<const InputSpec> inputs, bool required_only);

// Appends a field holding the distinct content words of all `texts`.
void add_word_field(std::vector<WordField>& fields, std::span<const std::string> texts,
                    float weight);

}  // namespace zu
