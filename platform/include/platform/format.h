// Formatting of message texts with typed arguments. Texts come from data
// files, so a placeholder that does not match its argument (or has none)
// must not read memory it was not given: it prints nothing instead.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using FormatArg = std::variant<int64_t, std::string>;

struct MsgArg {
  FormatArg value;
  MsgArg(int v) : value(static_cast<int64_t>(v)) {}
  MsgArg(unsigned v) : value(static_cast<int64_t>(v)) {}
  MsgArg(long v) : value(static_cast<int64_t>(v)) {}
  MsgArg(unsigned long v) : value(static_cast<int64_t>(v)) {}
  MsgArg(long long v) : value(static_cast<int64_t>(v)) {}
  MsgArg(char c) : value(static_cast<int64_t>(static_cast<unsigned char>(c))) {}
  MsgArg(const char* s) : value(std::string(s ? s : "")) {}
  MsgArg(std::string s) : value(std::move(s)) {}
  MsgArg(std::string_view s) : value(std::string(s)) {}
};

// printf-like: %d %i %u %x %X %o %c %s %%, flags "-0+ #", width, precision
// and the length modifiers hh, h, l, ll. Integers print as given; hh and h
// cut them to 8 and 16 bits; an unsigned conversion of a negative value
// shows it in two's complement of 16 bits (32 with l, 64 with ll), as the
// PC's int did. The result is at most max_len characters.
std::string FormatText(std::string_view format, std::span<const MsgArg> args,
                       size_t max_len = 1024);
inline std::string FormatText(std::string_view format, std::initializer_list<MsgArg> args,
                              size_t max_len = 1024) {
  return FormatText(format, std::span<const MsgArg>(args.begin(), args.size()), max_len);
}

// Message texts of the screen library's own boxes are looked up by number
// through this hook, which the message services install.
using MessageLookup = std::string (*)(int16_t number);
void SetMessageLookup(MessageLookup lookup);
std::string LookupMessage(int16_t number);

}  // namespace platform
