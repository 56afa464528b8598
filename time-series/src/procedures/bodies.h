// The procedure bodies, declared from capabilities.inc, and the one adapter through which the
// dispatcher calls them.
//
// A body is a function in namespace ts::bodies taking one PyValue per input of its row, in the
// row's order, then the hidden flag when the row has one, and returning the result Dict (output
// name to value, in output order) or an error. The arguments are owned by the body. Its
// declaration comes from its row once the row says BUILT, so a body file defines it with exactly
// that many PyValue parameters:
//
//   ProcedureResult bodies::ar1_forecast(PyValue x, PyValue phi, PyValue mu, PyValue h,
//                                        PyValue sigma2) { ... }
#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>

#include "procedures/capability.h"

namespace ts {

// The function type of a body with n parameters: ProcedureResult(PyValue, ..., PyValue).
template <std::size_t N, class = std::make_index_sequence<N>>
struct BodyTypeOf;
template <std::size_t N, std::size_t... I>
struct BodyTypeOf<N, std::index_sequence<I...>> {
  template <std::size_t>
  using Param = PyValue;
  using type = ProcedureResult(Param<I>...);
};
template <std::size_t N>
using BodyType = typename BodyTypeOf<N>::type;

// The number of parameters of a row's body: its inputs, then its flag.
constexpr std::size_t body_arity(std::initializer_list<InputDecl> inputs, FlagDecl flag) {
  return inputs.size() + flag.arity();
}

namespace bodies {
#define TS_BODY_DECL_BUILT(body, n) BodyType<n> body;
#define TS_BODY_DECL_PENDING(body, n)
#define TS_CAPABILITY(key, state, body, topic, flag_decl, ...) \
  TS_BODY_DECL_##state(body, body_arity({__VA_ARGS__}, flag_decl))
#include "procedures/capabilities.inc"
#undef TS_CAPABILITY
#undef TS_BODY_DECL_PENDING
#undef TS_BODY_DECL_BUILT
}  // namespace bodies

// The span-taking entry of a body with N parameters: moves args[0..N) into the call.
template <std::size_t N, BodyType<N>* Body>
ProcedureResult call_body(std::span<PyValue> args) {
  assert(args.size() == N);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return Body(std::move(args[I])...);
  }(std::make_index_sequence<N>{});
}

}  // namespace ts
