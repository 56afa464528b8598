// Readings of a JSON number's decimal text as a machine integer or a double.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zu {

class JsonValue;

// The whole text as a signed 64-bit integer (an optional "-" and digits, within range), or none:
// "58" and "-0" read, "58.0", "1e3" and 9223372036854775808 do not.
std::optional<std::int64_t> json_number_int64(std::string_view text);

// The whole text as an unsigned 64-bit count (digits only), or none.
std::optional<std::uint64_t> json_number_count(std::string_view text);

// The nearest double to the text, or none when it is not a decimal number. Beyond the double
// range the result is the signed infinity, below it a signed zero.
std::optional<double> json_number_double(std::string_view text);

// The value of a JSON number whose text reads as a finite double; none for any other value.
std::optional<double> json_finite_number(const JsonValue& v);

}  // namespace zu
