#include "personality/job_store.h"

#include <algorithm>
#include <vector>

#include "catalogue/radioprog.h"
#include "forms/fields.h"
#include "forms/forms.h"
#include "personality/codec.h"
#include "personality/image_helpers.h"
#include "personality/job_lists.h"
#include "personality/programmer_interface.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/library_messages.h"

namespace personality {

using namespace radioprog_catalogue;

namespace {

namespace dos = platform::dos;

constexpr const char* PERSONALITY_EXTENSION = ".E2R";

// The programmer's jobs: every job directory, whatever it holds.
JobListSpec every_job(int16_t title, int16_t help_topic) {
  JobListSpec spec;
  spec.pattern = "*";
  spec.is_job = [](const std::string&, const dos::FindData& entry) { return is_job_directory(entry); };
  spec.title = title;
  spec.help_topic = help_topic;
  spec.no_jobs_message = MSG_NO_JOBS;
  spec.first_row = 1;
  return spec;
}

bool mask6_options_used() {
  const ProgrammerInterface& calls = programmer_interface();
  return calls.are_mask6_options_used && calls.are_mask6_options_used();
}

}  // namespace

std::string program_jobs_directory() {
  const ProgrammerInterface& calls = programmer_interface();
  return jobs_directory(calls.job_drive ? calls.job_drive() : std::string());
}

void list_jobs() { show_job_list(program_jobs_directory(), every_job(MSG_JOB_LIST, HELP_JOB_LIST)); }

void delete_job_menu() {
  JobListSpec spec = every_job(MSG_DELETE_JOB, HELP_DELETE_JOB);
  spec.pattern = "*.";
  // A directory that an interrupted save left empty is offered too, so that
  // it can go; one that holds anything else but no ".E2R" is not, as the
  // delete removes nothing of it.
  spec.is_job = [](const std::string& jobs, const dos::FindData& entry) {
    return is_job_directory(entry) &&
           (job_has_file(jobs, entry.name, PERSONALITY_EXTENSION) || is_empty_job_directory(jobs, entry.name));
  };
  run_job_delete_menu(program_jobs_directory(), spec, delete_job);
}

void delete_job(const std::string& name) {
  const std::string jobs = program_jobs_directory();
  platform::ShowWaitBox();
  settle_job(jobs, name);
  dos::DeleteFile(job_file_path(jobs, name, PERSONALITY_EXTENSION));
  // Fails while the selector's files are there, which keeps its job.
  dos::RemoveDirectory(job_directory_path(jobs, name));
  platform::HideWaitBox();
}

int16_t write_job() {
  ProgrammerInterface& calls = programmer_interface();
  if (!calls.run_dialog_form) return 1;
  forms::FormRecord* form = build_job_name_dialog({MSG_WRITE_JOB, MSG_FILE_NAME, HELP_JOB_NAME});
  if (!form) return 1;
  const int16_t accepted = calls.run_dialog_form(*form, 0, refuse_unusable_job_name);
  const std::string name = typed_job_name(form->fields[0]);
  forms::DestroyForm(form);
  if (accepted != 0 || name.empty()) return 1;

  const std::string jobs = program_jobs_directory();
  settle_job(jobs, name);
  // An existing job of the name is replaced without a question.
  const bool made = dos::MakeDirectory(job_directory_path(jobs, name)) == dos::ERR_NONE;
  encode_image(mask6_options_used() ? IMAGE_MASK_6 : IMAGE_MASK_4);
  set_job_checksum(eeprom_image);
  const int16_t result = write_job_file(job_file_path(jobs, name, PERSONALITY_EXTENSION));
  if (result != 0) {
    // A new job that could not be written leaves no directory behind.
    if (made) dos::RemoveDirectory(job_directory_path(jobs, name));
    platform::ShowMessage(platform::LIB_JOB_NOT_WRITTEN, 0, 0);
  }
  return result;
}

int16_t write_job_file(const std::string& path) {
  std::vector<uint8_t> bytes(eeprom_image.bytes.begin() + JOB_IMAGE_FIRST, eeprom_image.bytes.end());
  if (mask6_options_used()) bytes.insert(bytes.end(), MASK6_TRAILER.begin(), MASK6_TRAILER.end());
  return save_job_bytes(path, bytes);
}

uint16_t choose_job_mask(int64_t length, JobFileKind kind) {
  if (length == static_cast<int64_t>(JOB_IMAGE_BYTES)) return IMAGE_MASK_4;
  if (length == static_cast<int64_t>(MASK6_JOB_LENGTH) && kind == JobFileKind::PERSONALITY) return IMAGE_MASK_6;
  return 0;
}

JobLoad load_job_bytes(std::span<const uint8_t> file, JobFileKind kind, EepromImage& image, uint16_t& mask) {
  const uint16_t file_mask = choose_job_mask(static_cast<int64_t>(file.size()), kind);
  if (file_mask == 0) return JobLoad::DAMAGED;
  // Only the trailer makes a job of that length Mask 6; any other three
  // bytes after the image are damage.
  if (file_mask == IMAGE_MASK_6 && !std::ranges::equal(file.subspan(JOB_IMAGE_BYTES), MASK6_TRAILER))
    return JobLoad::DAMAGED;
  // The image keeps its personality unless the whole job checks out.
  EepromImage scratch = image;
  for (size_t i = 0; i < JOB_IMAGE_BYTES; ++i) scratch[JOB_IMAGE_FIRST + i] = file[i];
  if (!check_job_checksum(scratch)) return JobLoad::DAMAGED;
  for (size_t i = JOB_IMAGE_FIRST; i < IMAGE_SIZE; ++i) image[i] = scratch[i];
  mask = file_mask;
  return JobLoad::LOADED;
}

JobLoad load_job_file(const std::string& path, JobFileKind kind, EepromImage& image, uint16_t& mask) {
  int16_t handle = -1;
  if (dos::Open(path, dos::OPEN_READ, handle) != dos::ERR_NONE) return JobLoad::UNREADABLE;
  JobLoad load = JobLoad::UNREADABLE;
  int64_t length = 0;
  if (dos::FileLength(handle, length) == dos::ERR_NONE) {
    if (choose_job_mask(length, kind) == 0) {
      load = JobLoad::DAMAGED;
    } else {
      std::vector<uint8_t> bytes(static_cast<size_t>(length));
      size_t got = 0;
      if (dos::Read(handle, bytes.data(), bytes.size(), got) == dos::ERR_NONE) {
        bytes.resize(got);
        load = load_job_bytes(bytes, kind, image, mask);
      }
    }
  }
  dos::Close(handle);
  return load;
}

int16_t read_job_file(uint16_t& mask) {
  const std::string jobs = program_jobs_directory();
  std::string name;
  if (choose_job(jobs, every_job(MSG_READ_JOB_LIST, HELP_READ_JOB), name) != 0) return 1;
  platform::ShowWaitBox();
  JobLoad load = load_job_file(job_file_path(jobs, name, PERSONALITY_EXTENSION), JobFileKind::PERSONALITY,
                               eeprom_image, mask);
  // A damaged ".E2R" is the job's own file: the selector's is no stand-in.
  if (load == JobLoad::UNREADABLE)
    load = load_job_file(job_file_path(jobs, name, HWR_EXTENSION), JobFileKind::HARDWARE, eeprom_image, mask);
  platform::HideWaitBox();
  if (load == JobLoad::DAMAGED) platform::ShowMessage(MSG_JOB_CORRUPT, 0, 0);
  // Neither file there, or none that is a file: a directory, a FIFO, a
  // device or a link to nothing in its place.
  if (load == JobLoad::UNREADABLE) platform::ShowMessage(platform::LIB_JOB_UNREADABLE, 0, 0);
  return load == JobLoad::LOADED ? 0 : 1;
}

int16_t read_job() {
  uint16_t mask = IMAGE_MASK_4;
  if (read_job_file(mask) != 0) return 1;
  decode_image(mask);
  ProgrammerInterface& calls = programmer_interface();
  if (calls.apply_option_rules) calls.apply_option_rules(1);
  return 0;
}

}  // namespace personality
