#include "personality/forms.h"

namespace personality {

forms::FormRecord* key_function_form = nullptr;
forms::FormRecord* selcall_form = nullptr;
forms::FormRecord* encode_form = nullptr;
forms::FormRecord* decode_form = nullptr;
forms::FormRecord* french_form = nullptr;
forms::FormRecord* microphone_form = nullptr;
forms::FormRecord* timed_reset_form = nullptr;
forms::FormRecord* channel_table_form = nullptr;
forms::FormRecord* scan_group_form = nullptr;
forms::FormRecord* general_channel_form = nullptr;
forms::FormRecord* alarm_form = nullptr;
forms::FormRecord* hardware_form = nullptr;
forms::FormRecord* factory_form = nullptr;

}  // namespace personality
