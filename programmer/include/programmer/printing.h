// The Print Options menu (F8): the job summary and the printout of the
// personality screens, both sent to LPT1.
#pragma once
#include <cstdint>

#include "forms/forms.h"
#include "personality/forms.h"
#include "programmer/printer_check.h"

namespace programmer {

// Pauses of the screen printout, in BIOS ticks: after each screen line and
// after each page's form feed, so that a slow printer keeps up. Only a
// printer port is paced; a spooler or a file is not.
constexpr uint16_t LINE_PAUSE_TICKS = 28;
constexpr uint16_t PAGE_PAUSE_TICKS = 73;

void run_print_menu();
void print_job_summary();
void print_all_screens();

// The pieces of the printouts; each writes to the open printer stream, and
// writes nothing once the stream has failed.
void print_form_screen(forms::FormRecord& form, int blank_lines);
void print_factory_section(forms::FormRecord* form);
void print_encode_section(forms::FormRecord* form);
void print_decode_section(forms::FormRecord* form);
void print_scan_group_section(forms::FormRecord* form);
void print_channel_table();
void print_channel_row(personality::ChannelRow row, int channel);

// Sleeps until n ticks have passed on the clock's tick count (across
// midnight too); the ticks that passed, low 16 bits.
uint16_t wait_ticks(uint16_t n);

}  // namespace programmer
