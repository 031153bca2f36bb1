/*
 * Formats text from printf-style templates without trusting that arguments match their
 * placeholders. FormatText walks the template, ParseSpec reads each placeholder into a Spec, and
 * FormatInteger and Pad build the field from it. Arguments carry their own type, so a mismatch
 * prints nothing. LookupMessage is separate and depends on a lookup set earlier through
 * SetMessageLookup.
 */
#include "platform/format.h"

#include <cstdio>

namespace platform {
namespace {

MessageLookup g_lookup = nullptr;

// A width or precision of -1 means none was given, which differs from a precision of 0.
struct Spec {
  bool left = false, zero = false, plus = false, space = false, alt = false;
  int width = -1, precision = -1;
  int length = 0;  // -2 hh, -1 h, 0 none, 1 l, 2 ll
  char conv = 0;
};

// Parses one placeholder after '%'; returns false when it is not one.
bool ParseSpec(std::string_view f, size_t& i, Spec& s) {
  // Flags come first and in any order, so in "%05d" the 0 is taken as a flag and only the 5 as the
  // width.
  for (; i < f.size(); ++i) {
    char c = f[i];
    if (c == '-') s.left = true;
    else if (c == '0') s.zero = true;
    else if (c == '+') s.plus = true;
    else if (c == ' ') s.space = true;
    else if (c == '#') s.alt = true;
    else break;
  }
  auto number = [&](int& out) {
    int v = 0;
    bool any = false;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
      // Growth stops after four digits so a long number can't overflow; 99999 stops at 9999 and is
      // then capped at 255. All its digits are still consumed.
      if (v < 1000) v = v * 10 + (f[i] - '0');
      ++i;
      any = true;
    }
    if (any) out = v > 255 ? 255 : v;
  };
  number(s.width);
  if (i < f.size() && f[i] == '.') {
    ++i;
    // A point without digits means precision 0, as in "%.s".
    s.precision = 0;
    number(s.precision);
  }
  if (i < f.size() && f[i] == 'h') {
    ++i;
    s.length = -1;
    if (i < f.size() && f[i] == 'h') ++i, s.length = -2;
  } else if (i < f.size() && f[i] == 'l') {
    ++i;
    s.length = 1;
    if (i < f.size() && f[i] == 'l') ++i, s.length = 2;
  }
  if (i >= f.size()) return false;
  // The character is consumed even when it is no known conversion, so the caller copies "%q" to
  // the output whole.
  s.conv = f[i++];
  return std::string_view("diuxXocs%").find(s.conv) != std::string_view::npos;
}

std::string Pad(std::string body, const Spec& s, bool numeric) {
  if (s.width < 0 || static_cast<int>(body.size()) >= s.width) return body;
  size_t fill = static_cast<size_t>(s.width) - body.size();
  if (s.left) return body + std::string(fill, ' ');
  // Zeros go between the sign or 0x prefix and the digits: -42 in "%06d" gives "-00042", and 255
  // in "%#06x" gives "0x00ff". A left flag or a precision switches zero filling off.
  if (s.zero && numeric && s.precision < 0) {
    size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    if (s.alt && body.size() > sign + 1 && body[sign] == '0' &&
        (body[sign + 1] == 'x' || body[sign + 1] == 'X'))
      sign += 2;
    return body.substr(0, sign) + std::string(fill, '0') + body.substr(sign);
  }
  return std::string(fill, ' ') + body;
}

std::string FormatInteger(int64_t v, const Spec& s) {
  const bool is_signed = s.conv == 'd' || s.conv == 'i';
  if (s.length == -2) v = is_signed ? static_cast<int8_t>(v) : static_cast<uint8_t>(v);
  if (s.length == -1) v = is_signed ? static_cast<int16_t>(v) : static_cast<uint16_t>(v);
  std::string digits;
  bool negative = false;
  if (is_signed) {
    negative = v < 0;
    // Negating as unsigned also works for the smallest 64-bit value, which has no positive
    // counterpart.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    digits = std::to_string(mag);
  } else {
    uint64_t u = static_cast<uint64_t>(v);
    // Sign extension would show a negative number as 64 bits wide. It is cut to the width asked
    // for: -1 prints as 65535 with "%u" and as 4294967295 with "%lu". Positive values are not cut
    // here.
    if (v < 0) {
      if (s.length <= 0) u &= 0xFFFF;
      else if (s.length == 1) u &= 0xFFFFFFFFu;
    }
    char buf[32];
    const char* fmt = s.conv == 'x' ? "%llx" : s.conv == 'X' ? "%llX" : s.conv == 'o' ? "%llo" : "%llu";
    std::snprintf(buf, sizeof buf, fmt, static_cast<unsigned long long>(u));
    digits = buf;
    if (s.alt && u != 0) {
      if (s.conv == 'x') digits = "0x" + digits;
      if (s.conv == 'X') digits = "0X" + digits;
      if (s.conv == 'o') digits = "0" + digits;
    }
  }
  if (s.precision >= 0) {
    // Zero with precision 0 prints no digits, though a sign and the padding still appear.
    if (s.precision == 0 && digits == "0") digits.clear();
    while (static_cast<int>(digits.size()) < s.precision) digits.insert(digits.begin(), '0');
  }
  std::string sign = negative ? "-" : (is_signed && s.plus) ? "+" : (is_signed && s.space) ? " " : "";
  return Pad(sign + digits, s, true);
}

}  // namespace

std::string FormatText(std::string_view f, std::span<const MsgArg> args, size_t max_len) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < f.size() && out.size() < max_len;) {
    char c = f[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    size_t start = i++;
    Spec s;
    if (!ParseSpec(f, i, s)) {
      out.append(f.substr(start, i - start));
      continue;
    }
    if (s.conv == '%') {
      out += '%';
      continue;
    }
    const MsgArg* arg = next < args.size() ? &args[next] : nullptr;
    // Counted even if the argument is missing or of the wrong type, so later placeholders keep
    // their own arguments. "%%" and unknown placeholders use none up.
    ++next;
    if (!arg) continue;  // a placeholder without an argument prints nothing
    if (s.conv == 's') {
      const std::string* str = std::get_if<std::string>(&arg->value);
      if (!str) continue;
      std::string body = *str;
      if (s.precision >= 0 && static_cast<int>(body.size()) > s.precision)
        body.resize(static_cast<size_t>(s.precision));
      out += Pad(body, s, false);
    } else {
      const int64_t* v = std::get_if<int64_t>(&arg->value);
      if (!v) continue;
      if (s.conv == 'c') {
        // A character whose low byte is zero prints nothing, not even its padding.
        if (*v & 0xFF) out += Pad(std::string(1, static_cast<char>(*v)), s, false);
      } else {
        out += FormatInteger(*v, s);
      }
    }
  }
  // The loop checks the length only between pieces, so one wide field can overshoot the limit.
  if (out.size() > max_len) out.resize(max_len);
  return out;
}

void SetMessageLookup(MessageLookup lookup) { g_lookup = lookup; }
std::string LookupMessage(int16_t number) { return g_lookup ? g_lookup(number) : std::string(); }

}  // namespace platform
