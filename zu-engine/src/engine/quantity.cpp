// Reading a value typed with a unit as a quantity of a declared kind.
#include "engine/quantity.h"

#include <algorithm>
#include <optional>

#include "engine/pack.h"
#include "engine/units.h"
#include "engine/value_text.h"
#include "runtime/messages.h"

namespace zu {

std::variant<Quantity, SolveOutcome> read_quantity(const EngineArg& arg, const Kind& kind) {
  const std::optional<units::NumberWithUnit> read =
      units::read_number_with_unit(arg.value, kind.unit);
  if (!read) return unit_read_error(arg.name, arg_value_repr(arg.value), kind);
  const Result<units::Unit> unit = units::parse_unit(read->unit);
  if (!unit) return unit_read_error(arg.name, arg_value_repr(arg.value), kind);
  if (!(unit->dims == kind.dims)) {
    std::string kind_words = kind.name;
    std::replace(kind_words.begin(), kind_words.end(), '_', ' ');
    return outcome_with_message(
        OutcomeCode::InvalidInput,
        msg(Msg::EngineWrongUnit, arg.name, kind_words, kind.unit, read->unit));
  }
  // Offsets (degrees Celsius) place a temperature, not a difference of two.
  const double offset = kind.difference ? 0.0 : unit->offset;
  return Quantity{read->number, read->unit, read->number * unit->scale + offset};
}

}  // namespace zu
