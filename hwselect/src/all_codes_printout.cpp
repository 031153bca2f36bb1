/*
 * Streams the code file to the printer in stored order, one line per record, holding a single
 * record in memory at a time. The file is opened before the printer is probed, so a failed open
 * returns without touching the printer.
 */
#include "hwselect/all_codes_printout.h"

#include <cstddef>
#include <string>

#include "hwselect/code_files.h"
#include "hwselect/config_key.h"
#include "hwselect/selector_printer.h"
#include "personality/image.h"
#include "platform/dos.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "programmer/printer_check.h"

namespace hwselect {

namespace {

namespace dos = platform::dos;

// The record's serial after the code prefix.
std::string all_codes_line(const CodeRecord& record) {
  const auto& p = personality::HARDWARE_CODE_PREFIX;
  // The fourth prefix byte prints as a single digit, so serial 42 reads "8470 003 00042".
  return " " + platform::FormatText("%02X%02X %02X%01X %05u", {p[0], p[1], p[2], p[3], unsigned{record.code.Serial()}}) +
         std::string(8, ' ') + " " + tech_code_of_key(record.key) + " \n";
}

// Recognises the trailer by its leading fill, which ends the listing without needing the file's
// length.
bool is_sum_trailer(const RecordBytes& bytes) {
  for (size_t i = 0; i < SUM_TRAILER_FILL; ++i)
    if (bytes[i] != 0xFF) return false;
  return true;
}

}  // namespace

void print_all_hardware_codes() {
  int16_t handle = -1;
  if (dos::Open(CODE_FILE, dos::OPEN_READ, handle) != 0) return;
  programmer::PrintoutSession session(selector_printer_ready);
  const bool printed = session.Ready() && session.Print([&](platform::PrinterStream& stream) {
    bool wrote = stream.Write("All KXN4's and Technical Codes printout.\n" + std::string(40, '-') + "\n\n");
    RecordBytes bytes{};
    size_t got = 0;
    // A partial record at the end is no record.
    while (wrote && dos::Read(handle, bytes.data(), bytes.size(), got) == 0 && got == bytes.size() &&
           !is_sum_trailer(bytes))
      wrote = stream.Write(all_codes_line(CodeRecord::FromBytes(bytes)));
    // The form feed is tried even after a failed line, hence its place before `wrote`, which still
    // makes the result false.
    return stream.Write("\f") && wrote;
  });
  dos::Close(handle);
  end_selector_printout(session, printed);
}

}  // namespace hwselect
