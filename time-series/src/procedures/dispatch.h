// The model's native dispatcher: a capability key and its named inputs to the key's body, with
// the defaults of absent optional inputs and the hidden flag, then to the checked-call wrapper.
#pragma once

#include <string_view>

#include "engine/native.h"
#include "procedures/capability.h"

namespace ts {

// The pack's NativeFn. Declined for a key that is not in the table (matched byte for byte), for
// a key whose body is not built, and for a call without one of the key's required inputs; no
// body runs then. Otherwise the body runs once and finish_procedure fills `out`: every key,
// yule_walker_from_autocorrelations included, is finished by the one wrapper with its own row.
// The argument map is only read; names in it that the key does not take are not looked at.
void dispatch_native(zu::NativeOutcome& out, std::string_view key, const zu::ArgMap& args);

// The same call for a capability already found.
void dispatch_capability(zu::NativeOutcome& out, const Capability& cap, const zu::ArgMap& args);

}  // namespace ts
