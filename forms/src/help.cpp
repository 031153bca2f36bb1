// The help key: the topic on top of the stack shown from the help file,
// with only the help screens' keys enabled and the current window set
// aside meanwhile.
#include "forms/help.h"

#include "help_internal.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace forms {
namespace {

// The topic's pages, or the no-help window when it has none.
void ShowTopic(int16_t topic) {
  if (topic == -1 || SelectHelpFile(topic) != 0) {
    ShowNoHelp();
    return;
  }
  uint32_t offset = 0;
  if (!help_internal::ReadTopicOffset(topic, offset)) return;
  if (offset == 0) ShowNoHelp();
  else ShowHelpTopic(offset);
}

}  // namespace

void ShowHelp() {
  bool user = platform::GetHotKeySet() == 1;
  if (user) platform::SelectNormalHotKeys();
  platform::HotKeys hot = platform::SaveHotKeys();
  platform::KeySet keys = platform::SaveEnabledKeys();
  platform::ClearHotKeys();
  platform::DisableAllKeys();
  for (int k : {platform::LK_PGUP, platform::LK_PGDN, platform::LK_HELP, platform::LK_FLIP, platform::LK_ESC,
                platform::LK_UP, platform::LK_DOWN, platform::LK_RIGHT, platform::LK_LEFT})
    platform::SetKeyEnabled(k, true);
  platform::SuspendWindow();
  platform::PushPalette(platform::PALETTE_HELP);

  ShowTopic(help_internal::TopicToShow());

  platform::PopPalette();
  platform::ResumeWindow();
  platform::RestoreHotKeys(hot);
  platform::RestoreEnabledKeys(keys);
  if (user) platform::SelectUserHotKeys();
}

void ResetHelp() {
  CloseHelpFiles();
  help_internal::ResetKeyTexts();
  help_internal::ClearHelpStack();
}

}  // namespace forms
