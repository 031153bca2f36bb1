// The screen library's message file (SYS$MSG.DAT) from its source.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "file_io.h"
#include "source_text.h"

namespace databuild {

// Library messages: `0x8001 "text"`.
std::map<int, std::string> read_library_messages(std::string_view source);
Bytes build_message_file(const std::map<int, std::string>& messages, uint8_t major = 1,
                         uint8_t minor = 0);

}  // namespace databuild
