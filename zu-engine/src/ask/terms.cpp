// Reading a question against the distribution's question-reading terms.
#include "ask/terms.h"

#include <algorithm>

#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "json/value.h"
#include "runtime/messages.h"

namespace zu {

namespace {

// A one-word entry shorter than this many bytes matches only as a whole word, so a short entry
// does not match every longer word it happens to begin.
constexpr std::size_t kSignPrefixMinBytes = 6;

// The member `key` of the terms when it is of the wanted kind, else nothing.
const JsonValue* terms_member(const ModelPack& pack, std::string_view key, JsonKind kind) {
  // A pack whose terms are not an object reads as having no members, so every list below comes out
  // empty.
  const JsonValue* v = pack.terms.is_object() ? pack.terms.member(key) : nullptr;
  return v != nullptr && v->kind() == kind ? v : nullptr;
}

std::string text_or_empty(const JsonValue* v) {
  return v != nullptr && v->is_string() ? v->as_string() : std::string();
}

// The text entries of a list member of the terms, in order.
std::vector<std::string> text_entries(const ModelPack& pack, std::string_view key) {
  // A missing member, a member that is not an array, and items that are not strings all give
  // nothing, without error.
  std::vector<std::string> out;
  if (const JsonValue* list = terms_member(pack, key, JsonKind::Array)) {
    for (const JsonValue& item : list->items()) {
      if (item.is_string()) out.push_back(item.as_string());
    }
  }
  return out;
}

// A single long word also matches the question's words that begin with it ("seasonal" in
// "seasonality").
bool matches_by_prefix(std::string_view entry, std::span<const std::string> words) {
  const std::vector<std::string> entry_words = text_words(entry);
  // "seasonal" has 8 bytes and matches "seasonality"; a five-byte word or an entry of several
  // words can match only through phrase_occurs.
  if (entry_words.size() != 1 || entry_words[0].size() < kSignPrefixMinBytes) return false;
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return w.starts_with(entry_words[0]); });
}

void read_stated_quantities(std::span<const Token> tokens, TermsReading& out) {
  std::size_t p = 0;
  while (p < tokens.size()) {
    const Token& t = tokens[p];
    if (t.kind == TokenKind::List) {
      out.general_doubts.push_back(msg(Msg::DoubtListOfValues));
    } else if (t.kind == TokenKind::Number && !(p > 0 && tokens[p - 1].text == "^")) {
      StatedQuantity q;
      std::size_t k = 0;
      if (const std::optional<FoundUnit> unit = unit_after_number(tokens, p)) {
        q.text = t.text + " " + unit->text;
        q.dims = unit->unit.dims;
        k = unit->tokens;
      } else {
        q.text = t.text;
      }
      q.neighbours = neighbour_words(tokens, p, k);
      out.stated_quantities.push_back(std::move(q));
      // Steps past the unit's tokens too, so a unit word is not read again: "5 km" with a
      // one-token unit moves p by 2.
      p += k + 1;
      continue;
    }
    ++p;
  }
}

}  // namespace

bool phrase_occurs(std::string_view phrase, std::span<const std::string> words) {
  return run_occurs(text_words(phrase), words);
}

TermsReading read_terms(std::span<const Token> tokens, const ModelPack& pack) {
  TermsReading out;
  out.question_word_list = word_parts(tokens);
  const std::vector<std::string>& words = out.question_word_list;

  // The general doubts keep this order: unsupported wordings, then "sign", then "refine" entries,
  // then role defaults; read_relations may append more later.
  for (const std::string& entry : text_entries(pack, "unsupported")) {
    if (phrase_occurs(entry, words)) out.general_doubts.push_back(msg(Msg::DoubtWording, entry));
  }
  for (std::string_view key : {"sign", "refine"}) {
    for (const std::string& entry : text_entries(pack, key)) {
      if (phrase_occurs(entry, words) || matches_by_prefix(entry, words)) {
        out.general_doubts.push_back(msg(Msg::DoubtWording, entry));
      }
    }
  }
  if (const JsonValue* context = terms_member(pack, "context", JsonKind::Array)) {
    for (const JsonValue& entry : context->items()) {
      if (!entry.is_object()) continue;
      if (phrase_occurs(text_or_empty(entry.member("phrase")), words)) {
        out.context_tags.insert(text_or_empty(entry.member("tag")));
      }
    }
  }
  // Must run before the kind_tags loop, which looks for stated quantities whose unit dimensions
  // equal a kind's.
  read_stated_quantities(tokens, out);
  if (const JsonValue* kind_tags = terms_member(pack, "kind_tags", JsonKind::Object)) {
    for (const JsonMember& m : kind_tags->members()) {
      const auto kind = pack.kinds.find(m.key);
      // Kinds with all-zero dimensions are skipped: a number stated without a unit also has
      // all-zero dimensions and would match them.
      if (kind == pack.kinds.end() || kind->second.dims == units::UnitDims{}) continue;
      const bool stated = std::any_of(
          out.stated_quantities.begin(), out.stated_quantities.end(),
          [&](const StatedQuantity& q) { return q.dims == kind->second.dims; });
      if (stated) out.context_tags.insert(text_or_empty(&m.value));
    }
  }
  // Runs after both context tags and kind tags are in, so a tag from either source can raise the
  // doubt; each matching list entry adds its own doubt.
  if (const JsonValue* defaults = terms_member(pack, "role_default_tags", JsonKind::Array)) {
    for (const JsonValue& entry : defaults->items()) {
      if (out.context_tags.contains(text_or_empty(&entry))) {
        out.general_doubts.push_back(msg(Msg::DoubtRoleDefault));
      }
    }
  }

  const RequestSpan span = find_request(tokens);
  // The bound check covers a request index at or past the end of the tokens.
  if (span.request < tokens.size() && tokens[span.request].lower == "how") {
    out.asked_word_list.push_back("how");
  }
  for (const std::string& w : asked_phrase(tokens)) {
    for (std::string_view piece : hyphen_pieces(w)) {
      if (!piece.empty()) out.asked_word_list.emplace_back(piece);
    }
  }
  for (const std::string& w : out.asked_word_list) {
    // Normalises each split word before the stop-word test, so the check works on the normalised
    // form.
    std::string n = normalize_word(w);
    if (!STOP_WORDS.contains(n)) out.asked_content.insert(std::move(n));
  }
  return out;
}

std::pair<std::vector<CandidateReading>, std::vector<std::string>> apply_terms(
    const ReaderIndex& index, const ModelPack& pack, std::span<const Token> tokens,
    std::span<const RankedCapability> ranked) {
  // read_relations takes the reading by reference and may add to its general doubts, so they are
  // moved out only after it returns.
  TermsReading terms = read_terms(tokens, pack);
  std::vector<CandidateReading> readings = read_relations(index, ranked, pack, terms);
  return {std::move(readings), std::move(terms.general_doubts)};
}

}  // namespace zu
