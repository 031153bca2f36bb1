// The stack of help topics: menus and dialogs push theirs, the form editor
// sets the current field's. Pushes past the stack's size are counted, so
// that their pops keep it in step.
#include <array>

#include "forms/errors.h"
#include "forms/help.h"
#include "help_internal.h"
#include "platform/library_messages.h"

namespace forms {
namespace {

constexpr int16_t NO_TOPIC = -1;
// The library's own topics have bit 15 set.
constexpr int TOPIC_NUMBER_MASK = 0x7FFF;

std::array<int16_t, HELP_STACK_SIZE> g_stack{};
int g_count = 0;
int g_overflow = 0;

// A topic of the library's own help file, or beyond the file, is no topic.
int16_t CheckTopic(int16_t topic) {
  if (topic == NO_TOPIC) return NO_TOPIC;
  if (topic < 0 || SelectHelpFile(topic) != 0) return NO_TOPIC;
  const uint16_t count = help_internal::HelpTopicCount();
  if ((topic & TOPIC_NUMBER_MASK) >= count) {
    ReportMessage(platform::LIB_NO_SUCH_TOPIC, SEVERITY_WARNING, {static_cast<int>(topic), static_cast<int>(count)});
    return NO_TOPIC;
  }
  return topic;
}

}  // namespace

int PushHelp(int16_t topic) {
  topic = CheckTopic(topic);
  if (g_count >= HELP_STACK_SIZE) {
    ++g_overflow;
    if (topic != NO_TOPIC) ReportMessage(platform::LIB_HELP_STACK_FULL, SEVERITY_WARNING, {static_cast<int>(topic)});
    return 0;
  }
  g_stack[static_cast<size_t>(g_count++)] = topic;
  return 0;
}

int PopHelp() {
  if (g_overflow > 0) --g_overflow;
  else if (g_count > 0) --g_count;
  else ReportMessage(platform::LIB_HELP_STACK_EMPTY, SEVERITY_WARNING, {});
  return 0;
}

int SetHelp(int16_t topic) {
  topic = CheckTopic(topic);
  if (g_count == 0) g_stack[static_cast<size_t>(g_count++)] = topic;
  else if (g_overflow == 0) g_stack[static_cast<size_t>(g_count - 1)] = topic;
  return 0;
}

int HelpStackCount() { return g_count; }
int16_t HelpStackTop() { return g_count > 0 ? g_stack[static_cast<size_t>(g_count - 1)] : NO_TOPIC; }
int HelpStackOverflow() { return g_overflow; }

namespace help_internal {

void ClearHelpStack() {
  g_count = 0;
  g_overflow = 0;
}

int16_t TopicToShow() { return g_overflow != 0 ? NO_TOPIC : HelpStackTop(); }

}  // namespace help_internal
}  // namespace forms
