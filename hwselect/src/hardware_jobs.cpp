#include "hwselect/hardware_jobs.h"

#include <algorithm>
#include <vector>

#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "hwselect/config_key.h"
#include "hwselect/hardware_image.h"
#include "hwselect/order_information.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "personality/field_values.h"
#include "personality/image.h"
#include "personality/job_lists.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/file_set.h"
#include "platform/library_messages.h"
#include "platform/list.h"
#include "platform/window.h"
#include "programmer/pick_menu.h"

namespace hwselect {
namespace {

namespace dos = platform::dos;
namespace pl = personality;
using F = QuestionField;

constexpr int MENU_ROWS = 4, MENU_WIDTH = 23;
constexpr size_t JOB_IMAGE_FIRST = 4;
// The list's first name stands below a blank row.
constexpr int LIST_FIRST_ROW = 2;

// A directory is a hardware job while it holds its ".NUM".
pl::JobListSpec hardware_jobs(const char* pattern, int16_t title, int16_t help_topic) {
  pl::JobListSpec spec;
  spec.pattern = pattern;
  spec.is_job = [](const std::string& jobs, const dos::FindData& entry) {
    return pl::is_job_directory(entry) && pl::job_has_file(jobs, entry.name, pl::NUM_EXTENSION);
  };
  spec.title = title;
  spec.help_topic = help_topic;
  spec.no_jobs_message = MSG_NO_HARDWARE_JOBS;
  spec.first_row = LIST_FIRST_ROW;
  return spec;
}

std::span<const uint8_t> hwr_bytes() {
  const pl::EepromImage& image = selector_image();
  return std::span<const uint8_t>(image.bytes.begin() + JOB_IMAGE_FIRST, image.bytes.end());
}

// The programmer reads the ".HWR" and the selector the ".NUM": the three
// files are replaced as one, so both programs always see one order.
bool save_job_files(const std::string& jobs, const std::string& name, const ConfigKey& key, uint32_t serial,
                    const std::string& tech_code) {
  const NumBytes num = encode_num_file(key, serial);
  const std::vector<uint8_t> order = order_text_file(tech_code, serial);
  const std::vector<std::string> paths = pl::hardware_job_files(jobs, name);
  const platform::FileWrite files[] = {{paths[0], hwr_bytes()}, {paths[1], num}, {paths[2], order}};
  return platform::save_file_set(files, pl::hardware_job_journal(jobs, name));
}

// Systems and Mute are no part of a ".NUM"; the code file's configuration
// of the job's serial has them, when its other answers are the job's.
void complete_key_from_code_file(NumFile& file) {
  ConfigKey stored{};
  if (find_config_by_code(HardwareCode::FromSerial(file.serial), stored) != 1) return;
  if (!std::equal(file.key.begin(), file.key.begin() + NUM_KEY_BYTES, stored.begin())) return;
  file.key[NUM_KEY_BYTES] = stored[NUM_KEY_BYTES];
}

}  // namespace

NumBytes encode_num_file(const ConfigKey& key, uint32_t serial) {
  NumBytes bytes{};
  std::copy_n(key.begin(), NUM_KEY_BYTES, bytes.begin());
  std::copy(pl::HARDWARE_CODE_PREFIX.begin(), pl::HARDWARE_CODE_PREFIX.end(), bytes.begin() + NUM_KEY_BYTES);
  bytes[NUM_SERIAL_OFFSET] = static_cast<uint8_t>(serial >> 8);
  bytes[NUM_SERIAL_OFFSET + 1] = static_cast<uint8_t>(serial);
  return bytes;
}

bool decode_num_file(std::span<const uint8_t> bytes, NumFile& file) {
  if (bytes.size() < NUM_FILE_SIZE) return false;
  NumFile read;
  std::copy_n(bytes.begin(), NUM_KEY_BYTES, read.key.begin());
  if (!key_values_in_range(read.key)) return false;
  // The prefix is the same in every code: only the serial is taken.
  read.serial = static_cast<uint16_t>(bytes[NUM_SERIAL_OFFSET] << 8 | bytes[NUM_SERIAL_OFFSET + 1]);
  file = read;
  return true;
}

int16_t apply_num_file(std::span<const uint8_t> bytes) {
  NumFile file;
  return decode_num_file(bytes, file) ? apply_num_file(file) : 1;
}

int16_t apply_num_file(const NumFile& job) {
  if (!questionnaire_form) return 1;
  NumFile file = job;
  complete_key_from_code_file(file);
  apply_config_key(file.key);
  rebuild_tech_code();
  pl::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), hardware_code_text(file.serial));
  refresh_answers();
  return 0;
}

std::string hardware_jobs_directory() { return pl::jobs_directory(job_drive); }

void run_selector_file_menu() {
  // The fourth item is a fixed text, not one of the catalogue's.
  const std::string items[] = {forms::GetMessage(MSG_MENU_LIST_JOBS), forms::GetMessage(MSG_MENU_DELETE_JOB),
                               forms::GetMessage(MSG_MENU_WRITE_JOB), MENU_READ_JOB};
  programmer::run_pick_menu(MSG_FILE_FUNCTION_MENU, HELP_FILE_MENU, items, MENU_ROWS, MENU_WIDTH, [](size_t index) {
    switch (index) {
      case 0: list_hardware_jobs(); break;
      case 1: delete_hardware_job_menu(); break;
      case 2: write_hardware_job(); break;
      default: read_hardware_job(); break;
    }
    return true;
  });
}

void list_hardware_jobs() {
  pl::show_job_list(hardware_jobs_directory(), hardware_jobs("*.", MSG_HARDWARE_JOB_LIST, HELP_JOB_LIST));
}

void delete_hardware_job_menu() {
  pl::run_job_delete_menu(hardware_jobs_directory(), hardware_jobs("*.", MSG_DELETE_JOB_TITLE, HELP_DELETE_JOBS),
                          delete_hardware_job);
}

void delete_hardware_job(const std::string& name) {
  const std::string jobs = hardware_jobs_directory();
  platform::ShowWaitBox();
  pl::settle_job(jobs, name);
  for (std::string_view extension : pl::HARDWARE_JOB_EXTENSIONS)
    dos::DeleteFile(pl::job_file_path(jobs, name, extension));
  // Fails while the programmer's ".E2R" is there, which keeps its job.
  dos::RemoveDirectory(pl::job_directory_path(jobs, name));
  platform::HideWaitBox();
}

int16_t write_hardware_job() {
  std::string tech_code;
  if (const int unanswered = count_unanswered(); unanswered != 0) {
    platform::ShowMessage(MSG_UNANSWERED_QUESTIONS, 0, 0, {unanswered});
    return 0;
  }
  ConfigKey key{};
  build_config_key(key);
  build_tech_code(tech_code);
  uint32_t serial = 0;
  int16_t message = 0;
  if (find_serial_by_config(key, serial, message) != 0) {
    if (message != 0) platform::ShowMessage(message, 0, 0);
    return 0;
  }

  forms::FormRecord* form = pl::build_job_name_dialog({MSG_WRITE_JOB_TITLE, MSG_FILE_NAME_LABEL, HELP_JOB_NAME});
  if (!form) return 0;
  const int16_t accepted = run_dialog(*form, 0, pl::refuse_unusable_job_name);
  const std::string name = pl::typed_job_name(form->fields[0]);
  forms::DestroyForm(form);
  if (accepted != programmer::DIALOG_ACCEPTED || name.empty()) return 0;

  const std::string jobs = hardware_jobs_directory();
  pl::settle_job(jobs, name);
  // An existing job of the name is replaced without a question.
  const bool made = dos::MakeDirectory(pl::job_directory_path(jobs, name)) == dos::ERR_NONE;
  build_eeprom_image(static_cast<uint16_t>(serial));
  pl::set_job_checksum(selector_image());
  pl::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), hardware_code_text(serial & 0xFFFF));
  if (save_job_files(jobs, name, key, serial, tech_code)) return 0;
  // A new job that could not be written leaves no directory behind.
  if (made) dos::RemoveDirectory(pl::job_directory_path(jobs, name));
  platform::ShowMessage(platform::LIB_JOB_NOT_WRITTEN, 0, 0);
  return 1;
}

int16_t write_hwr_file(const std::string& path) { return pl::save_job_bytes(path, hwr_bytes()); }

int16_t write_num_file(const std::string& path, const ConfigKey& key, uint32_t serial) {
  pl::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), hardware_code_text(serial & 0xFFFF));
  const NumBytes bytes = encode_num_file(key, serial);
  return pl::save_job_bytes(path, bytes);
}

int16_t read_hardware_job() {
  NumFile file;
  if (choose_hardware_job(file) != 0) return 1;
  return apply_num_file(file);
}

int16_t choose_hardware_job(NumFile& file) {
  const std::string jobs = hardware_jobs_directory();
  std::string name;
  if (pl::choose_job(jobs, hardware_jobs("*", MSG_READ_JOB_TITLE, HELP_READ_JOB), name) != 0) return 1;
  NumBuffer buffer{};
  int16_t handle = -1;
  size_t got = 0;
  bool read = dos::Open(pl::job_file_path(jobs, name, pl::NUM_EXTENSION), dos::OPEN_READ, handle) == dos::ERR_NONE;
  if (read) {
    read = dos::Read(handle, buffer.data(), buffer.size(), got) == dos::ERR_NONE;
    dos::Close(handle);
  }
  // A short file would leave answers that were never read, and a value of
  // no question an answer the file does not give.
  if (!read || !decode_num_file(std::span<const uint8_t>(buffer.data(), got), file)) {
    platform::ShowMessage(platform::LIB_JOB_UNREADABLE, 0, 0);
    return 1;
  }
  return 0;
}

int16_t run_dialog(forms::FormRecord& form, uint16_t run_flags, const programmer::DialogValidation& validate) {
  return programmer::run_dialog_form(form, run_flags, validate);
}

}  // namespace hwselect
