// The screen library's message, error and help files: any content must be
// read without a crash or a read past what the file holds. The first byte
// chooses the file; the rest is its content. The other files are the
// project's own, valid.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "databuild.h"
#include "forms/errors.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "forms/screen.h"
#include "fuzz_support.h"
#include "platform/library_messages.h"

namespace {

fuzz::Machine& TheMachine() {
  static fuzz::Machine m;
  return m;
}

const databuild::Bytes& ValidMessages() {
  static databuild::Bytes b = databuild::build_message_file(
      databuild::read_library_messages(databuild::read_text_file(WQ_SOURCE_DIR "/data/library/messages.txt")));
  return b;
}

const databuild::Bytes& ValidErrors() {
  static databuild::Bytes b = databuild::build_error_file(
      databuild::read_error_classes(databuild::read_text_file(WQ_SOURCE_DIR "/data/library/errors.txt")));
  return b;
}

// The keys list, paged through to its end and back, with a wrong key and
// the keys list's own help key on the way; then Esc.
void ScriptKeysList(platform::ScriptedKeys& keys) {
  for (int k = 0; k < 3; ++k) keys.Logical(platform::LK_PGDN);
  keys.Logical(platform::LK_FLIP).Logical(platform::LK_PGUP).Logical(platform::LK_HELP);
  keys.Char('x').Logical(platform::LK_ESC);  // the wrong-key window, and its key
  keys.Logical(platform::LK_ESC);
}

// Key waits answered past the scripts. Every box after the first few takes
// the same path again, and each costs as much as a whole small input: a
// few are enough.
constexpr int PRESSES = 8;
constexpr size_t MAX_ERROR_FILE = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::Machine& m = TheMachine();
  m.Reset(PRESSES);
  forms::ResetFormsServices();
  const uint8_t which = data[0] % 3;
  const uint8_t* file = data + 1;
  // An error lookup reads its class's table two bytes at a time up to its
  // end mark, 37 lookups an input: past a few times the real file's size a
  // longer file only repeats the loop, at a cost that starves the fuzzer.
  const size_t length = which == 1 ? std::min<size_t>(size - 1, MAX_ERROR_FILE) : size - 1;
  m.Write("SYS$MSG.DAT", which == 0 ? databuild::Bytes(file, file + length) : ValidMessages());
  m.Write("SYS$ERR.DAT", which == 1 ? databuild::Bytes(file, file + length) : ValidErrors());
  m.Write("FUZZ.HLP", file, which == 2 ? length : 0);
  fuzz::Run([&] {
    forms::OpenMessageFile();
    forms::OpenErrorFile();
    if (which == 0) {
      // The keys list and the wrong-key window are drawn from messages.
      ScriptKeysList(m.Keys());
      forms::ShowKeysHelp();
      m.Keys().Logical(platform::LK_ESC);
      forms::ShowWrongKey(true);
      for (int k = 0; k < 0x1B0; k += 7) forms::GetMessage(static_cast<int16_t>(0x8000 + k));
    } else if (which == 1) {
      int16_t message = 0;
      for (int k = 0; k <= 0x24; ++k) forms::GetError(platform::ERROR_CLASS_FIRST + k, k - 3, message);
      forms::ReportError(platform::ERROR_CLASS_FILE_READ, 1, 2, {"X", 4});
    } else {
      forms::OpenHelpFiles("FUZZ.HLP");
      for (int16_t topic : {0, 1, 2, 141, 172}) {
        forms::PushHelp(topic);
        // On the page (or the no-help box): the keys list once (it reads
        // no help file), a wrong key, then the pages.
        if (topic == 0) {
          m.Keys().Logical(platform::LK_HELP);
          ScriptKeysList(m.Keys());
        }
        m.Keys().Char('x').Logical(platform::LK_ESC);
        m.Keys().Logical(platform::LK_PGDN).Logical(platform::LK_FLIP).Logical(platform::LK_PGUP);
        m.Keys().Logical(platform::LK_ESC);
        forms::ShowHelp();
        forms::PopHelp();
      }
    }
  });
  forms::ResetFormsServices();
  return 0;
}
