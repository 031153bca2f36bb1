// Hardware jobs in the job tree shared with the programmer, and the File
// menu (F5) that lists, deletes, writes and reads them. A hardware job is
// the directory jobs\NAME holding NAME.HWR (the hardware image as a job
// file, which the programmer can start from), NAME.NUM (the answers and
// the hardware code: it makes the directory a hardware job) and NAME.SA
// (the order information as text, for people).
//
// The three files of a job are saved as one (platform::save_file_set): a
// failed save or one cut off leaves the old job whole, and a shorter new
// file leaves nothing of a longer old one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "catalogue/hwselect.h"
#include "forms/forms.h"
#include "hwselect/code_files.h"
#include "programmer/dialog_form.h"

namespace hwselect {

// The catalogue's texts by name.
using namespace hwselect_catalogue;

// The ".NUM" file: ConfigKey bytes 0..8, the four hardware code prefix
// bytes, the serial high byte first. Systems and Mute (key byte 9) are not
// in it: a job reads them back from the code file's configuration of its
// serial, and as their first options when that is not the job's.
constexpr size_t NUM_KEY_BYTES = 9;
constexpr size_t NUM_SERIAL_OFFSET = 13;
constexpr size_t NUM_FILE_SIZE = 15;
// What the picker reads of a ".NUM": a longer file's extra byte is ignored.
constexpr size_t NUM_READ_SIZE = 16;
using NumBuffer = std::array<uint8_t, NUM_READ_SIZE>;
using NumBytes = std::array<uint8_t, NUM_FILE_SIZE>;

struct NumFile {
  ConfigKey key{};  // bytes 9 and 10 stay 0
  uint16_t serial = 0;
};

NumBytes encode_num_file(const ConfigKey& key, uint32_t serial);
// False, `file` untouched, for fewer than NUM_FILE_SIZE bytes, which have
// no whole set of answers, or for key bytes holding a value that no
// question has.
bool decode_num_file(std::span<const uint8_t> bytes, NumFile& file);
// The answers (Systems and Mute from "hware12.dta" when its configuration
// of the serial has the job's other answers), the TechCode and the code
// field of a ".NUM"'s bytes, the form redrawn: 0; 1 and nothing changed
// for bytes that are no ".NUM".
int16_t apply_num_file(std::span<const uint8_t> bytes);
int16_t apply_num_file(const NumFile& file);

// The fixed text of the File menu, and help topics of the job store.
constexpr const char* MENU_READ_JOB = "Read Job";
constexpr int16_t HELP_DELETE_JOBS = 15, HELP_FILE_MENU = 16, HELP_JOB_LIST = 17, HELP_READ_JOB = 18;
constexpr int16_t HELP_JOB_NAME = 19;

// job_drive + "\zlp\wq530\jobs".
std::string hardware_jobs_directory();

void run_selector_file_menu();

void list_hardware_jobs();
void delete_hardware_job_menu();
// Removes the job's three files and then its directory, which stays while
// it holds other files (the programmer's ".E2R").
void delete_hardware_job(const std::string& name);

// The name dialog and the three files of the current answers: 0 written
// or nothing to write (questions unanswered, no code, dialog left); 1 the
// save failed and the old job (or none) stands, after the job-not-written
// message.
int16_t write_hardware_job();
// Image bytes 4..511 of the selector's image: 0 written, 1 failed.
int16_t write_hwr_file(const std::string& path);
// The ".NUM" of a key and serial, and the code into the code field: 0
// written, 1 failed.
int16_t write_num_file(const std::string& path, const ConfigKey& key, uint32_t serial);

// The answers of a chosen job: 0 loaded, 1 nothing changed.
int16_t read_hardware_job();
// The picker of hardware jobs and the chosen ".NUM": 0 and the file in
// `file`; 1 nothing read (no job, Esc, or a file that cannot be read or is
// no ".NUM", which has been said).
int16_t choose_hardware_job(NumFile& file);

// The selector's dialogs run as the programmer's do.
int16_t run_dialog(forms::FormRecord& form, uint16_t run_flags,
                   const programmer::DialogValidation& validate = nullptr);

}  // namespace hwselect
