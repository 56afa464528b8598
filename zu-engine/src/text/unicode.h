// Unicode case mappings and character properties of code points and texts (root locale, the
// character data of the linked Unicode library).
//
// Texts are UTF-8. Ill-formed sequences in an input text come out of the mappings as U+FFFD
// (see text/utf8.h for how they are cut). Every function is safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zu {

// ---- Case mappings (full mappings of the Unicode standard, no language-specific rules) ----

// The full lower-case mapping of the text. A capital sigma becomes the final small sigma when it
// follows a cased letter (case-ignorable characters skipped) and no cased letter follows it
// (likewise); "İ" becomes "i" followed by U+0307.
std::string to_lower(std::string_view text);

// The full upper-case mapping of the text: one character may become several ("ß" gives "SS",
// "ŉ" gives "ʼN").
std::string to_upper(std::string_view text);

// Appends the full upper-case mapping of one code point (no context is involved in it).
void append_upper(std::string& out, char32_t cp);

// Appends the full lower-case mapping of the step at byte offset `at` of `text` and returns the
// byte offset after that step; `at` at or past the end appends nothing and returns text.size().
// The final-sigma rule looks at the characters of `text` on both sides of `at`, so lowering the
// steps of a part of a text one by one gives the same bytes as the matching part of
// to_lower(text). Used where a text is lowered piece by piece (the rest of each word in title()).
std::size_t append_lower_at(std::string& out, std::string_view text, std::size_t at);

// ---- Unicode binary properties ----

bool is_white_space(char32_t cp);      // White_Space
bool is_alphabetic(char32_t cp);       // Alphabetic (letters, letter numbers, many vowel signs)
bool is_uppercase(char32_t cp);        // Uppercase
bool is_lowercase(char32_t cp);        // Lowercase
bool is_cased(char32_t cp);            // Cased
bool is_case_ignorable(char32_t cp);   // Case_Ignorable
bool is_grapheme_extend(char32_t cp);  // Grapheme_Extend: combining marks and other extenders

// The text without the White_Space characters at both ends (ill-formed bytes are not white space).
std::string_view strip_white_space(std::string_view text);

// ---- General categories ----

bool is_letter(char32_t cp);            // L: Lu, Ll, Lt, Lm, Lo
bool is_numeric_category(char32_t cp);  // N: Nd, Nl, No
bool is_mark(char32_t cp);              // M: Mn, Mc, Me

// ---- The character tests behind Python's str predicates ----

// str.isdecimal: Numeric_Type=Decimal (the Nd digits of every script).
bool py_isdecimal(char32_t cp);
// str.isdigit: Numeric_Type Decimal or Digit (adds superscripts, circled digits, ...).
bool py_isdigit(char32_t cp);
// str.isnumeric: any Numeric_Type (adds fractions, Roman numerals, CJK number ideographs, ...).
bool py_isnumeric(char32_t cp);
// str.isalpha: a letter (general category L). Not the Alphabetic property.
bool py_isalpha(char32_t cp);
// str.isalnum: py_isalpha or py_isnumeric.
bool py_isalnum(char32_t cp);
// str.isspace: general category Zs, or bidirectional class B, S or WS. This is White_Space plus
// the information separators U+001C..U+001F; U+200B and U+FEFF are in neither.
bool py_isspace(char32_t cp);
// str.isprintable: U+0020, or any character outside the general categories C (Cc, Cf, Cs, Co,
// Cn) and Z (Zs, Zl, Zp). Escaping that shows non-printable characters as code points decides
// by this test (together with is_grapheme_extend for combining marks).
bool py_isprintable(char32_t cp);

}  // namespace zu
