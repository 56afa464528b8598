// The figures' JSON entry and the figure list's JSON form.
#include "figures/figures_json.h"

#include <cmath>

#include "engine/json_number.h"
#include "engine/solve.h"
#include "engine/solved_cache.h"
#include "figures/make_figures.h"
#include "json/value.h"

namespace zu {

namespace {

// A member that is present but not a number is treated as absent.
const JsonValue* number_member(const JsonValue& request, std::string_view name) {
  const JsonValue* v = request.member(name);
  return v && v->is_number() ? v : nullptr;
}

// A missing or non-string member gives an empty text.
std::string string_member(const JsonValue& object, std::string_view name) {
  const JsonValue* v = object.member(name);
  return v && v->is_string() ? v->as_string() : std::string();
}

}  // namespace

std::optional<std::uint64_t> read_point_budget(const JsonValue& request) {
  const JsonValue* v = number_member(request, "budget");
  if (!v) return std::nullopt;
  std::string_view text = v->number_text();
  // A leading '+' is dropped before counting, so "+5" reads as 5.
  if (text.starts_with('+')) text.remove_prefix(1);
  return json_number_count(text);
}

std::optional<double> read_time_ms(const JsonValue& request) {
  const JsonValue* v = number_member(request, "ms");
  if (!v) return std::nullopt;
  const std::optional<double> ms = json_number_double(v->number_text());
  // Zero, negative, NaN, infinite and unreadable values all give no limit; the negated comparison
  // also rejects NaN.
  if (!ms || !(*ms > 0) || !std::isfinite(*ms)) return std::nullopt;
  return ms;
}

FigureRequest read_figure_request(const JsonValue& request) {
  SolveRequest solve = read_solve_request(request);
  // Only the first kMaxFigureInputs inputs are kept; later ones are dropped.
  if (solve.args.size() > kMaxFigureInputs) solve.args.resize(kMaxFigureInputs);
  return FigureRequest{std::move(solve.key), std::move(solve.args), std::move(solve.target),
                       read_point_budget(request), read_time_ms(request)};
}

std::string figures_json(const ModelPack& pack, std::string_view request) {
  const JsonParseResult parsed = json_parse(request);
  // A request that does not parse gives the JSON text of an empty list.
  if (!parsed) return "[]";
  const JsonValue& r = parsed.value();
  const FigureRequest req = read_figure_request(r);

  std::optional<CachedSolve> cached;
  // The cached record is only read: its outcome is passed through clone_solve_outcome together
  // with its steps.
  if (const SolvedRecord* record = find_solved(figure_cache_key(r))) {
    cached = CachedSolve{clone_solve_outcome(record->outcome), record->steps};
  }
  // The view points into req, which lives until this function returns.
  const std::optional<std::string_view> target =
      req.target ? std::optional<std::string_view>(*req.target) : std::nullopt;

  std::vector<FigureRecord> figures;
  make_figures(figures, pack, req.key, req.args, req.ms, target, req.point_budget,
               std::move(cached));
  return figure_records_json(figures);
}

// Each record becomes an object with slug, title, svg and caption, in that order.
std::string figure_records_json(std::span<const FigureRecord> records) {
  JsonValue list = JsonValue::array();
  for (const FigureRecord& f : records) {
    JsonValue o = JsonValue::object();
    o.append("slug", JsonValue::string(f.slug));
    o.append("title", JsonValue::string(f.title));
    o.append("svg", JsonValue::string(f.svg));
    o.append("caption", JsonValue::string(f.caption));
    list.push(std::move(o));
  }
  return json_write(list);
}

std::optional<std::vector<FigureRecord>> read_figure_records(std::string_view text) {
  const JsonParseResult parsed = json_parse(text);
  // Text that does not parse, or does not parse to an array, gives none. Inside an array, a
  // missing or non-string member gives an empty text.
  if (!parsed || !parsed.value().is_array()) return std::nullopt;
  std::vector<FigureRecord> out;
  for (const JsonValue& item : parsed.value().items()) {
    out.push_back(FigureRecord{string_member(item, "slug"), string_member(item, "title"),
                               string_member(item, "svg"), string_member(item, "caption")});
  }
  return out;
}

}  // namespace zu
