// The formula path: one call of a declarative relation. Binds the given quantities with their
// units, fills in defaults, chooses the quantity to compute, solves for it and checks the answer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_map.h"
#include "engine/engine_arg.h"
#include "engine/expr.h"
#include "engine/outcome.h"
#include "engine/relation_solver.h"

namespace zu {

struct ModelPack;
struct Relation;
struct RelationSymbol;

// What the user gave for each bound quantity, by symbol name: the number and unit as typed
// ("3.5 km/h"), or "default: " and the default's assumption.
using GivenTexts = TextMap<std::string>;

// Runs `relation` of `pack` with `args` (a later argument for the same quantity replaces the
// earlier value) and the optional target. Without a target, the one open quantity is computed,
// or the relation's left-hand side when it is open. Every fault is an outcome: INVALID_INPUT,
// NEEDS_INPUT, AMBIGUOUS, OUT_OF_SCOPE, or INTERNAL_ERROR without a value for an answer that
// failed the final check or comes from a relation whose dimensions are not consistent.
SolveOutcome run_formula(const ModelPack& pack, const Relation& relation,
                         std::span<const EngineArg> args, std::optional<std::string_view> target);

// The symbol a name designates, tried in this order: its exact name; "kind/role" (an empty role
// is "plain"); the kind written in any case with blanks or underscores; a label of the pack,
// which names a kind and a role; the description in any case. A rule that finds several
// symbols designates none (only the first two rules and the label rule decide by themselves).
std::optional<std::string> resolve_symbol(std::span<const RelationSymbol> symbols,
                                          const ModelPack& pack, std::string_view text);

// The sentence that explains a solver failure to the user, in the words of the quantity it
// names (its description or kind, its symbol, its sign and its unit).
std::string check_plausibility(std::span<const RelationSymbol> symbols, const ModelPack& pack,
                               const GivenTexts& given_texts, const SolveFailure& failure);

// One echoed input per given name, in order: the symbol, its kind's unit, its bound value and
// what the user gave.
std::vector<EchoedInput> echoed_inputs(std::span<const std::string> given_names,
                                       std::span<const RelationSymbol> symbols,
                                       const ModelPack& pack, const GivenTexts& given_texts,
                                       const Bindings& bindings);

}  // namespace zu
