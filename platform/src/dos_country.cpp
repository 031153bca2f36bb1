// DOS country information from the user's numeric and monetary locale,
// read without touching the program's global locale.
#include <langinfo.h>
#include <locale.h>

#include <optional>
#include <string_view>

#include "platform/dos.h"

namespace platform::dos {
namespace {

std::optional<CountryInfo> g_country;

constexpr char DEFAULT_DECIMAL = '.';
constexpr char DEFAULT_THOUSANDS = ',';
constexpr const char* DEFAULT_CURRENCY = "$";

// Decodes UTF-8 into code points; false on a malformed sequence.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out += cp;
    i += length;
  }
  return true;
}

// The currency signs CP437 has (0x9B-0x9F).
std::optional<uint8_t> CurrencySignByte(char32_t cp) {
  switch (cp) {
    case U'\u00A2': return 0x9B;  // cent
    case U'\u00A3': return 0x9C;  // pound
    case U'\u00A5': return 0x9D;  // yen
    case U'\u20A7': return 0x9E;  // peseta
    case U'\u0192': return 0x9F;  // florin
    default: return std::nullopt;
  }
}

// The symbol in CP437, or nothing when a character cannot be shown.
std::optional<std::string> ToCodePage(std::string_view utf8) {
  std::u32string points;
  if (!DecodeUtf8(utf8, points)) return std::nullopt;
  std::string out;
  for (char32_t cp : points) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    std::optional<uint8_t> byte = CurrencySignByte(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

bool IsNoBreakSpace(std::string_view text) {
  return text == "\u00A0" || text == "\u202F";
}

char SeparatorOr(std::string_view text, char fallback) {
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) return text[0];
  if (IsNoBreakSpace(text)) return ' ';
  return fallback;
}

std::string Trimmed(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// The local symbol ("€" is not in CP437, so then the international one,
// "EUR"); CRNCYSTR carries a leading '-', '+' or '.' for its position.
std::string CurrencyOf(locale_t locale) {
  std::string_view local = nl_langinfo_l(CRNCYSTR, locale);
  if (!local.empty() && (local[0] == '-' || local[0] == '+' || local[0] == '.')) local.remove_prefix(1);
  if (!local.empty()) {
    if (std::optional<std::string> symbol = ToCodePage(local)) return *symbol;
  }
  std::string international = Trimmed(nl_langinfo_l(INT_CURR_SYMBOL, locale));
  if (!international.empty()) {
    if (std::optional<std::string> symbol = ToCodePage(international)) return *symbol;
  }
  return DEFAULT_CURRENCY;
}

}  // namespace

CountryInfo CountryInfoFromLocale() {
  CountryInfo info{DEFAULT_CURRENCY, DEFAULT_THOUSANDS, DEFAULT_DECIMAL};
  locale_t locale = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return info;
  info.decimal = SeparatorOr(nl_langinfo_l(RADIXCHAR, locale), DEFAULT_DECIMAL);
  info.thousands = SeparatorOr(nl_langinfo_l(THOUSEP, locale), DEFAULT_THOUSANDS);
  if (info.thousands == info.decimal) info.thousands = info.decimal == ',' ? '.' : ',';
  info.currency = CurrencyOf(locale);
  freelocale(locale);
  return info;
}

const CountryInfo& GetCountryInfo() {
  if (!g_country) g_country = CountryInfoFromLocale();
  return *g_country;
}

void SetCountryInfo(const CountryInfo& info) { g_country = info; }

void ResetCountryInfo() { g_country.reset(); }

}  // namespace platform::dos
