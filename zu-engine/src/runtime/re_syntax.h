// Python's pattern and replacement-template syntax, carried over to the regular-expression
// engine: the rewrite of a pattern before compilation and the expansion of a template
// against one match.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "runtime/pcre.h"

namespace zu {

// Rewrites a pattern in Python's syntax into the engine's dialect. Fails only on a pattern
// that ends in a lone backslash ("re.error: bad escape (end of pattern)"); anything else the
// engine rejects is reported when it compiles the result.
Result<std::string> rewrite_py_pattern(std::string_view pattern);

// Expands a replacement template such as "\1*\g<name>" against one match: group references
// \N, \NN and \g<...> (number or name), the escapes \a \f \n \r \t \v \\; errors are Other
// errors "re.error: ...".
Result<std::string> expand_template(std::string_view tmpl, const MatchGroups& match);

}  // namespace zu
