// The personality forms' tables: the shared table builder with the
// personality's own texts and option words. Kept apart from the public
// header: only the builders use it.
#pragma once
#include <cstdint>

#include "catalogue/radioprog.h"
#include "forms/form_tables.h"
#include "personality/form_fields.h"

namespace personality::detail {

using namespace forms::table;
// The catalogue's texts by name.
using namespace radioprog_catalogue;

// The usual No/Yes toggle, starting at No.
constexpr Toggle NO_YES{MSG_NO, MSG_YES};

// Option words of the tables.
constexpr uint16_t OPEN = 0;                              // the cursor stops here
constexpr uint16_t SKIPPED = forms::FIELD_OPT_SKIP;       // shown, never edited
constexpr uint16_t REQUIRED = forms::FIELD_OPT_REQUIRED;  // may not be left blank
// Skipped and hidden until a rule enables it.
constexpr uint16_t DISABLED = forms::FIELD_OPT_DISABLED;
// Disabled with its label hidden too.
constexpr uint16_t DISABLED_UNLABELLED = DISABLED | forms::FIELD_OPT_HIDE_LABEL;

// Disabled with the label hidden below feature level 2.
constexpr Options below_2_hidden(uint16_t at_level) { return {at_level, DISABLED_UNLABELLED}; }

// The usual No/Yes toggle, three columns wide, starting at No.
constexpr FieldDef yes_no(uint8_t name, int16_t label, At label_at, At at, Options options, int16_t help) {
  return {name, label, label_at, at, 3, options, help, NO_YES};
}

}  // namespace personality::detail
