// Building the reader index of a pack, and the process-wide cache that shares built indexes.
#include "ask/index.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "ask/read_forms.h"
#include "ask/words.h"
#include "base/siphash.h"
#include "engine/pack.h"
#include "runtime/kernels.h"
#include "text/unicode.h"

namespace zu {

namespace {

// The weight arrays must hold as many weights as procedure_entry and formula_entry push fields
// (seven and six), since each field reads its weight from the array by position.
static_assert(std::size(kProcedureFieldWeights) == 7 && std::size(kFormulaFieldWeights) == 6);

// Keys and topics such as "moving_average" become "moving average", so content_words sees two
// words rather than one joined token.
std::string blanks_for_underscores(std::string s) {
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

// Copies the braced texts into a vector so add_word_field can take them as a span; one call always
// adds exactly one field.
void add_field(std::vector<WordField>& fields, std::initializer_list<std::string> texts,
               float weight) {
  const std::vector<std::string> list(texts);
  add_word_field(fields, list, weight);
}

// The seven fields are pushed in the order of kProcedureFieldWeights; the first five are the
// naming fields build_reader_index gathers through kProcedureNamingFields, so reordering them
// changes naming_words.
IndexEntry procedure_entry(const Procedure& p) {
  IndexEntry e;
  const float* w = kProcedureFieldWeights;
  add_field(e.fields, {p.name}, w[0]);
  add_field(e.fields, {blanks_for_underscores(p.key)}, w[1]);
  add_word_field(e.fields, p.keywords, w[2]);
  add_field(e.fields, {blanks_for_underscores(p.topic)}, w[3]);
  std::vector<std::string> meanings;
  for (const InputSpec& in : p.inputs) meanings.push_back(in.meaning);
  for (const OutputSpec& out : p.outputs) meanings.push_back(out.meaning);
  add_word_field(e.fields, meanings, w[4]);
  // The phrasings feed field five first and are only then moved into e.texts, so the field must be
  // built before that move.
  std::vector<std::string> phrasings = p.templates;
  phrasings.insert(phrasings.end(), p.questions.begin(), p.questions.end());
  add_word_field(e.fields, phrasings, w[5]);
  add_field(e.fields, {p.method}, w[6]);

  e.key = p.key;
  e.name = p.name;
  e.topic = p.topic.empty() ? "other" : blanks_for_underscores(p.topic);
  e.texts = std::move(phrasings);
  e.texts.push_back(p.method);
  e.method = p.method;
  e.kind = "procedure";
  return e;
}

// The six fields follow kFormulaFieldWeights; each symbol field text joins its description and its
// kind, so both are searchable.
IndexEntry formula_entry(const Relation& r) {
  IndexEntry e;
  const float* w = kFormulaFieldWeights;
  add_field(e.fields, {r.name}, w[0]);
  add_field(e.fields, {blanks_for_underscores(r.key)}, w[1]);
  add_field(e.fields, {blanks_for_underscores(r.family)}, w[2]);
  std::vector<std::string> symbols;
  for (const RelationSymbol& s : r.symbols) {
    symbols.push_back(s.desc + " " + blanks_for_underscores(s.kind));
  }
  add_word_field(e.fields, symbols, w[3]);
  add_word_field(e.fields, r.examples, w[4]);
  add_word_field(e.fields, r.assumptions, w[5]);

  e.key = r.key;
  e.name = r.name;
  e.topic = r.family.empty() ? "formulas" : blanks_for_underscores(r.family);
  e.texts = r.examples;
  e.texts.push_back(r.equation);
  e.method = r.equation;
  e.kind = "formula";
  return e;
}

// ln(n / df + 1) in 32-bit arithmetic; the logarithm is the runtime's own kernel.
float inverse_document_frequency(std::size_t n, std::size_t df) {
  // Worked numbers: n = 10, df = 2 gives ln(6) ≈ 1.79; a word in every entry gives ln(2) ≈ 0.69,
  // so even the commonest word keeps a positive weight. df is at least 1 for every counted word.
  const float ratio = static_cast<float>(n) / static_cast<float>(df) + 1.0f;
  return static_cast<float>(math_log(static_cast<double>(ratio)));
}

void append_u64(std::string& bytes, std::uint64_t v) {
  // Least significant byte first, so the fingerprint does not depend on the host's byte order.
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void append_text(std::string& bytes, std::string_view text) {
  bytes += text;
  // The 0xFF end byte, which valid UTF-8 never holds, keeps "ab" then "c" apart from "a" then
  // "bc".
  bytes += '\xFF';
}

// A record matches only on both pack address and fingerprint; the index is shared, so a caller
// holding it keeps it after the record is dropped.
struct CacheRecord {
  const ModelPack* pack = nullptr;
  std::uint64_t fingerprint = 0;
  std::shared_ptr<const ReaderIndex> index;
};

struct IndexCache {
  std::mutex lock;
  std::deque<CacheRecord> records;  // oldest first
};

// Never destroyed, so threads still running at exit may use it.
IndexCache& index_cache() {
  static IndexCache* cache = new IndexCache;
  return *cache;
}

}  // namespace

void add_word_field(std::vector<WordField>& fields, std::span<const std::string> texts,
                    float weight) {
  // A field is appended even when the texts give no words, so field positions stay fixed for every
  // entry.
  WordField field;
  field.weight = weight;
  for (const std::string& text : texts) {
    for (std::string& w : content_words(text)) field.words.insert(std::move(w));
  }
  fields.push_back(std::move(field));
}

InputSignature input_signature(std::span<const InputSpec> inputs, bool required_only) {
  InputSignature sig;
  for (const InputSpec& in : inputs) {
    if (required_only && !in.required) continue;
    sig.emplace_back(in.type.empty() ? "number" : in.type, in.kind);
  }
  // Sorting makes the signature independent of declaration order: two procedures taking the same
  // (type, kind) pairs in different orders share one key of `signatures`.
  std::sort(sig.begin(), sig.end());
  return sig;
}

ReaderIndex build_reader_index(const ModelPack& pack) {
  ReaderIndex ix;
  // Formulas come first, then procedures; name_words and naming are built by walking entries, so
  // they stay parallel to it.
  for (const Relation& r : pack.relations) ix.entries.push_back(formula_entry(r));
  for (const Procedure& p : pack.procedures) ix.entries.push_back(procedure_entry(p));

  TextMap<std::size_t> df;
  for (const IndexEntry& e : ix.entries) {
    // `seen` counts a word once per entry even when several fields hold it, so df counts entries,
    // not occurrences.
    TextSet seen;
    for (const WordField& f : e.fields) {
      for (const std::string& w : f.words) {
        if (seen.insert(w).second) ++df[w];
      }
    }
  }
  const std::size_t n = ix.entries.empty() ? 1 : ix.entries.size();
  for (const auto& [word, count] : df) {
    ix.idf.emplace(word, inverse_document_frequency(n, count));
    ix.vocabulary.push_back(word);
  }
  // Sorted into byte order, whatever order df yields its words in.
  std::sort(ix.vocabulary.begin(), ix.vocabulary.end());

  for (const JsonValue& form : pack.forms) {
    if (std::optional<DocumentedQuestion> dq = read_forms(pack, form)) {
      ix.forms.push_back(std::move(*dq));
    }
  }

  for (const Relation& r : pack.relations) {
    for (const RelationSymbol& s : r.symbols) ix.input_symbols.insert(to_lower(s.name));
  }
  for (const Procedure& p : pack.procedures) {
    for (const InputSpec& in : p.inputs) ix.input_symbols.insert(to_lower(in.symbol));
  }

  for (const IndexEntry& e : ix.entries) {
    if (e.kind != "procedure") continue;
    // Formula entries are skipped; only a procedure's naming fields add naming words.
    const std::size_t naming = std::min(kProcedureNamingFields, e.fields.size());
    for (std::size_t f = 0; f < naming; ++f) {
      ix.naming_words.insert(e.fields[f].words.begin(), e.fields[f].words.end());
    }
  }
  for (const std::string& w : ix.naming_words) ix.naming_stems.insert(word_stem(w));

  for (const IndexEntry& e : ix.entries) {
    NameWords nw;
    nw.words = content_words(e.name);
    // Sorting and removing duplicates means a word written twice in a name adds its weight once.
    std::sort(nw.words.begin(), nw.words.end());
    nw.words.erase(std::unique(nw.words.begin(), nw.words.end()), nw.words.end());
    for (const std::string& w : nw.words) {
      const auto it = ix.idf.find(w);
      nw.weight += it == ix.idf.end() ? 0.0f : it->second;
    }
    ix.name_words.push_back(std::move(nw));
  }

  // df must be moved into the index before build_naming_terms, whose callback reads it through
  // document_count.
  ix.df = std::move(df);
  ix.naming = build_naming_terms(
      ix.entries, [&](const std::string& w) { return document_count(ix, w); });
  ix.name_counts = build_name_counts(ix.entries);
  for (const NameWords& nw : ix.name_words) ix.name_vocabulary.insert(nw.words.begin(), nw.words.end());

  for (const Procedure& p : pack.procedures) {
    ix.signatures[input_signature(p.inputs, true)].push_back(p.key);
    InputSignature all = input_signature(p.inputs, false);
    all.emplace_back("*", "all");  // keeps this key apart from the required-only one
    ix.signatures[std::move(all)].push_back(p.key);
  }

  // emplace keeps the first position when two entries share a key, as entry_at and procedure_at
  // promise.
  for (std::size_t i = 0; i < ix.entries.size(); ++i) ix.entry_at.emplace(ix.entries[i].key, i);
  for (std::size_t i = 0; i < pack.procedures.size(); ++i) {
    ix.procedure_at.emplace(pack.procedures[i].key, i);
  }
  // procedure_facts is handed the index as built so far, so mention_weight and the tables above
  // are filled before the facts are read; sibling words are added only once all facts exist.
  ix.mention_weight = mention_threshold(ix);
  for (const Procedure& p : pack.procedures) ix.procedures.push_back(procedure_facts(p, &ix));
  add_sibling_words(ix.procedures, pack.procedures);
  return ix;
}

// Worked numbers: 30 entries give ln(30 / 15 + 1) = ln 3 ≈ 1.10; a word's ln(30 / df + 1) reaches
// that only when df is 15 or less.
float mention_threshold(const ReaderIndex& index) {
  // The same single-precision form as the index's word weights, so that the two compare exactly.
  const float ratio = static_cast<float>(index.entries.size()) / 15.0f + 1.0f;
  return static_cast<float>(math_log(static_cast<double>(ratio)));
}

const Procedure* indexed_procedure(const ReaderIndex& index, const ModelPack& pack,
                                   std::string_view key) {
  const auto at = index.procedure_at.find(key);
  // The position is checked against the pack's bounds and key because the index may have been
  // built from another pack; otherwise the lookup falls back to find_procedure.
  if (at != index.procedure_at.end() && at->second < pack.procedures.size() &&
      pack.procedures[at->second].key == key) {
    return &pack.procedures[at->second];
  }
  return find_procedure(pack.procedures, key);
}

const ProcedureFacts& facts_of_procedure(const ReaderIndex& index, const ModelPack& pack,
                                         const Procedure& procedure,
                                         std::optional<ProcedureFacts>& built) {
  const auto at = index.procedure_at.find(procedure.key);
  // Matching by address, not key, means a copy of a procedure gets its facts rebuilt into `built`,
  // and the returned reference then lives as long as the caller's optional.
  if (at != index.procedure_at.end() && at->second < pack.procedures.size() &&
      at->second < index.procedures.size() && &pack.procedures[at->second] == &procedure) {
    return index.procedures[at->second];
  }
  return built.emplace(procedure_facts(procedure, &index));
}

std::size_t document_count(const ReaderIndex& index, const std::string& word) {
  const auto it = index.df.find(word);
  return it == index.df.end() ? 0 : it->second;
}

const NamingTerms* naming_terms_of(const ReaderIndex& index, std::string_view key) {
  const auto at = index.entry_at.find(key);
  if (at == index.entry_at.end() || at->second >= index.naming.size()) return nullptr;
  return &index.naming[at->second];
}

std::uint64_t pack_fingerprint(const ModelPack& pack) {
  std::string bytes;
  append_text(bytes, pack.model);
  append_text(bytes, pack.version);
  append_u64(bytes, pack.forms.size());
  for (const Relation& r : pack.relations) append_text(bytes, r.key);
  for (const Procedure& p : pack.procedures) {
    append_text(bytes, p.key);
    append_text(bytes, p.name);
    append_u64(bytes, p.templates.size());
    append_u64(bytes, p.inputs.size());
  }
  // Counts are written as 8 bytes and texts with their end byte, so the hashed byte string cannot
  // be read two ways.
  return siphash13(0, 0, bytes);
}

std::shared_ptr<const ReaderIndex> reader_index(const ModelPack& pack) {
  const std::uint64_t fingerprint = pack_fingerprint(pack);
  IndexCache& cache = index_cache();
  {
    std::lock_guard<std::mutex> hold(cache.lock);
    for (const CacheRecord& r : cache.records) {
      // A linear scan under the lock; there are at most kReaderIndexCacheSize records.
      if (r.pack == &pack && r.fingerprint == fingerprint) return r.index;
    }
  }
  // Built outside the lock: two threads that miss at once both build, and later lookups find
  // the record stored first.
  auto built = std::make_shared<const ReaderIndex>(build_reader_index(pack));
  {
    std::lock_guard<std::mutex> hold(cache.lock);
    // Eviction drops the record stored first; a cache hit does not move its record, so the cache
    // is first-in first-out, not least recently used.
    if (cache.records.size() >= kReaderIndexCacheSize) cache.records.pop_front();
    cache.records.push_back(CacheRecord{&pack, fingerprint, built});
  }
  return built;
}

}  // namespace zu
