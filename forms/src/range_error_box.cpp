// The range error box: a value outside its range text, the range listed,
// and the user's choice of what becomes of it.
#include <algorithm>
#include <memory>
#include <string>

#include "forms/fields.h"
#include "forms/messages.h"
#include "number_texts.h"
#include "platform/alloc.h"
#include "platform/boxes.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace forms {
namespace {

// The list and the palette are pushed and popped in pairs, so an early return added between them
// would leave the caller's list or palette replaced. The choice's EDIT_ value is the result.
int AskRangeChoice(int offers, int centre_row, int centre_col) {
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  platform::AddChoice(platform::LIB_EDIT_AGAIN, EDIT_AGAIN);
  platform::AddChoice(platform::LIB_RESTORE, EDIT_RESTORE);
  // Blank depends on the offer alone; keeping the value also needs a form run with
  // RUN_ACCEPT_BLANK.
  if (offers & RANGE_OFFER_BLANK) platform::AddChoice(platform::LIB_BLANK, EDIT_BLANK);
  if ((offers & RANGE_OFFER_KEEP) && (form_run_flags & RUN_ACCEPT_BLANK))
    platform::AddChoice(platform::LIB_KEEP, EDIT_KEPT_OUTSIDE);
  platform::PushPalette(platform::PALETTE_PLAIN);
  // One row below the centre, clear of the error box: with the centre at row 12 and 4 text rows,
  // that box takes rows 6 to 11 and this one is placed at 13.
  int result = platform::ShowChoiceBox(-1, (centre_row + 1) | platform::PLACE_EXACTLY, centre_col);
  platform::PopPalette();
  platform::FreeList();
  platform::PopList();
  return result;
}

// Shows the box over the suspended window; 0 when it cannot be opened.
int RunRangeErrorBox(const std::string& text, int offers) {
  int rows = 0, cols = 0;
  FitTextBox(text, rows, cols);
  // One blank column on each side; the text is written from column 1 to match.
  cols += 2;
  int centre_row = 0, centre_col = 0;
  platform::GetScreenCentre(centre_row, centre_col);
  platform::WindowSpec spec =
      platform::MakeWindowSpec(std::max(centre_row - rows - 2, 0), std::max(centre_col - cols / 2 - 1, 0), rows + 2,
                               cols + 2, rows, cols, platform::BORDER_SINGLE, platform::CLASS_HIGHLIGHT);
  spec.direct = true;
  platform::PushPalette(platform::PALETTE_WARNING);
  platform::WindowHandle box = platform::OpenWindow(spec);
  // Popped before the handle is tested, so that a failed open leaves the palette stack balanced
  // too.
  platform::PopPalette();
  if (box < 0) return 0;
  platform::SelectWindow(box);
  platform::ExplodeWindow(box, true, platform::CLASS_HIGHLIGHT);
  platform::WriteWrapped(0, 1, text, platform::CLASS_HIGHLIGHT);
  int result = EDIT_AGAIN;
  // In this mode there is no choice: after the continue key the result stays EDIT_AGAIN and the
  // offers are ignored.
  if (form_run_flags & RUN_PROMPT_ONLY) {
    std::string prompt = GetMessage(platform::LIB_CONTINUE);
    // The prompt takes the last inner row, which the two newlines added by ReportRangeError keep
    // free of text. With 32 columns and a prompt of 20 characters it starts at column 6.
    platform::PutText(rows - 1, std::max((cols - static_cast<int>(prompt.size())) / 2, 0), prompt,
                      platform::CLASS_HIGHLIGHT);
    platform::UpdateWindow(box);
    platform::Beep();
    platform::WaitContinueKey();
  } else {
    platform::UpdateWindow(box);
    platform::Beep();
    result = AskRangeChoice(offers, centre_row, centre_col);
  }
  platform::CloseWindow(box);
  return result;
}

}  // namespace

int ReportRangeError(FieldRecord& field, const std::string& value, const std::string& range, uint16_t options,
                     uint8_t decimals, int offers) {
  // The two words, a work buffer and the message buffer: without any of
  // them there is no box, and the edit ends with the value as it was.
  std::unique_ptr<std::string> or_word(platform::NewObject<std::string>(GetMessage(platform::LIB_OR)));
  if (!or_word) return 0;
  std::unique_ptr<std::string> to_word(platform::NewObject<std::string>(GetMessage(platform::LIB_TO)));
  if (!to_word) return 0;
  std::unique_ptr<std::string> work(platform::NewObject<std::string>());
  if (!work) return 0;
  std::unique_ptr<std::string> message(platform::NewObject<std::string>());
  if (!message) return 0;
  *message = BuildRangeErrorText(value, range, options, decimals, *or_word, *to_word, *work);
  if (form_run_flags & RUN_PROMPT_ONLY) {
    // Cut to 253 characters first, so that the two newlines still fit within MAX_BOX_TEXT.
    message->resize(std::min(message->size(), MAX_BOX_TEXT - 2));
    *message += "\n\n";
  }
  // RunRangeErrorBox returns normally even when its box fails to open, so the suspended window is
  // resumed on that path too.
  platform::SuspendWindow();
  int result = RunRangeErrorBox(*message, offers);
  platform::ResumeWindow();
  // Only these two outcomes are recorded in the field's state, replacing its earlier result bits;
  // edit again and restore leave the state alone.
  if (result == EDIT_BLANK || result == EDIT_KEPT_OUTSIDE)
    field.state = static_cast<uint16_t>((field.state & ~FIELD_STATE_RESULT) | result);
  return result;
}

}  // namespace forms
