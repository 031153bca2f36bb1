// The 13 personality forms and the chain of those the editor pages through.
#include <vector>

#include "forms/forms.h"
#include "personality/forms.h"
#include "platform/list.h"
#include "programmer/radioprog.h"

namespace programmer {
namespace {

namespace pf = personality;

// Moving back from a form's first field leaves it (to the form before in
// the chain); moving on from its last field stays.
forms::FormRecord* fix_links(forms::FormRecord* form) {
  // `first` and `last` are indexes into `fields`, so an empty form has to be skipped. Null is let
  // through and returned as it came, which allows the call to be wrapped around a builder.
  if (form && !form->fields.empty()) {
    form->fields[form->first].previous = forms::LEAVE_PREVIOUS_FORM;
    form->fields[form->last].next = forms::LINK_NONE;
  }
  return form;
}

// The label is empty because only the data pointer is read back, by chain_forms.
void chain(forms::FormRecord* form) { platform::AddListItem("", form); }

}  // namespace

// Sets the global form pointers that the rules work on, so it must run before them. The order of
// the chain calls is the paging order. The hardware and factory forms are built but never chained.
void build_personality_forms(int feature_level) {
  pf::hardware_form = fix_links(pf::build_hardware_form());
  pf::factory_form = fix_links(pf::build_factory_form());
  const bool full = feature_level >= 2;
  // Below level 2 these four forms still exist for code that reads them, but are not paged
  // through: the chain has 7 forms instead of 11.
  if (!full) {
    pf::selcall_form = fix_links(pf::build_selcall_form(feature_level));
    pf::timed_reset_form = fix_links(pf::build_timed_reset_form());
    pf::general_channel_form = fix_links(pf::build_general_channel_form(feature_level));
    pf::alarm_form = fix_links(pf::build_alarm_form(feature_level));
  }
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  chain(pf::key_function_form = fix_links(pf::build_key_function_form(feature_level)));
  if (full) chain(pf::selcall_form = fix_links(pf::build_selcall_form(feature_level)));
  chain(pf::encode_form = fix_links(pf::build_encode_form(feature_level)));
  chain(pf::decode_form = fix_links(pf::build_decode_form(feature_level)));
  chain(pf::french_form = fix_links(pf::build_french_form(feature_level)));
  chain(pf::microphone_form = fix_links(pf::build_microphone_form(feature_level)));
  if (full) chain(pf::timed_reset_form = fix_links(pf::build_timed_reset_form()));
  chain(pf::channel_table_form = fix_links(pf::build_channel_table_form()));
  chain(pf::scan_group_form = fix_links(pf::build_scan_group_form()));
  if (full) chain(pf::general_channel_form = fix_links(pf::build_general_channel_form(feature_level)));
  if (full) chain(pf::alarm_form = fix_links(pf::build_alarm_form(feature_level)));
  // Has to come before PopList, while the new chain is still the current list.
  platform::SaveList(form_chain);
  platform::PopList();
}

// Gives the forms in chain order. The pointers refer to the shared forms themselves, not to
// copies, and the cast relies on chain having stored a FormRecord in the item.
std::vector<forms::FormRecord*> chain_forms() {
  std::vector<forms::FormRecord*> out;
  for (platform::ListItem* it = form_chain.head; it; it = it->next)
    out.push_back(static_cast<forms::FormRecord*>(it->data));
  return out;
}

}  // namespace programmer
