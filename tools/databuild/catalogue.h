// The built-in catalogues: their texts as a C++ source, and the header of
// the names the code uses for them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "source_text.h"

namespace databuild {

// Catalogue source: `N NAME "text"`, and `N v3 "text"`, `N v4 "text"` for
// an edition's own text of message N; every number from 0 to the highest
// exactly once untagged or tagged for the edition.
std::vector<std::string> read_catalogue(std::string_view source, std::string_view edition);
// The names of the untagged lines by number; a name or number given twice,
// or a number missing, is an error.
std::vector<std::string> read_catalogue_names(std::string_view source);
// A C++ header of `constexpr int16_t MSG_<NAME> = N;` in namespace `ns`.
std::string build_catalogue_names_header(const std::vector<std::string>& names, std::string_view ns);
// A C++ source defining `const char* const <symbol>[]` and `<symbol>_COUNT`.
std::string build_catalogue_cpp(const std::vector<std::string>& texts, std::string_view ns,
                                std::string_view symbol);
// One text as a C++ string literal.
std::string format_cpp_literal(std::string_view text);

}  // namespace databuild
