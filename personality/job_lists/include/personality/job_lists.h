// The job tree as both programs see it: one directory a job under the jobs
// directory, holding files named like the job. The list, the delete menu
// and the picker differ between the programs only in what a JobListSpec
// says; the save writes a job file so that a failure never costs the old
// one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/forms.h"
#include "platform/dos.h"

namespace personality {

// drive ("a:", "b:" or empty) + "\zlp\wq530\jobs".
std::string jobs_directory(const std::string& drive);
// jobs\NAME and jobs\NAME\NAME + extension (".E2R").
std::string job_directory_path(const std::string& jobs, const std::string& name);
std::string job_file_path(const std::string& jobs, const std::string& name, std::string_view extension);

// The longest job name.
constexpr size_t JOB_NAME_LENGTH = 8;
// 1 to 8 letters or digits: what the name dialog lets through.
bool is_job_name(std::string_view name);
// A directory entry with a job's name.
bool is_job_directory(const platform::dos::FindData& entry);
// jobs\NAME\NAME + extension exists.
bool job_has_file(const std::string& jobs, const std::string& name, std::string_view extension);

// The name dialog of a job write, the same in both programs but for its
// texts: title, the label before the name, help topic (the program's own).
struct JobNameDialog {
  int16_t title;
  int16_t label;
  int16_t help_topic;
};
// Eight blanks, letters and digits only, upper-cased; null without memory.
forms::FormRecord* build_job_name_dialog(const JobNameDialog& texts);
// What the name field holds up to its first blank.
std::string typed_job_name(forms::FieldRecord& field);
// The dialog's check: an accepted dialog without a name would write into
// the jobs directory itself, and one with a blank inside would be saved
// under its first word, so either asks for a name and edits again (-1);
// blanks after the name are no part of it. Any other result stands.
int16_t refuse_unusable_job_name(forms::FormRecord& form, int16_t result);

struct JobListSpec {
  std::string pattern = "*";  // searched in the jobs directory
  // Whether a found entry is a job of this list.
  std::function<bool(const std::string& jobs, const platform::dos::FindData& entry)> is_job;
  int16_t title = -1;
  int16_t help_topic = -1;
  int16_t no_jobs_message = -1;
  int first_row = 1;  // of the first name in the full-screen list
};

// The full-screen list of names, 16 a column in six columns; a full page
// waits for a logical key before the next one.
void show_job_list(const std::string& jobs, const JobListSpec& spec);
// The pick list of jobs; the chosen one goes to delete_one at once, and the
// list is built and shown again until it is left with Esc.
void run_job_delete_menu(const std::string& jobs, const JobListSpec& spec,
                         const std::function<void(const std::string& name)>& delete_one);
// The pick list of jobs: 0 and the chosen name, or 1 (no job, Esc).
int16_t choose_job(const std::string& jobs, const JobListSpec& spec, std::string& name);

// Saves `bytes` as `path` through NAME.$$$ beside it (platform::save_file).
// 0 written; 1 failed, and then the temporary file is gone and `path` is as
// it was.
int16_t save_job_bytes(const std::string& path, std::span<const uint8_t> bytes);
// The temporary file of save_job_bytes.
constexpr std::string_view JOB_TEMPORARY_EXTENSION = ".$$$";

// The selector's files of a hardware job, which are saved as one (the
// programmer reads the ".HWR", the selector the ".NUM": they must agree).
constexpr std::string_view HWR_EXTENSION = ".HWR", NUM_EXTENSION = ".NUM", SA_EXTENSION = ".SA";
inline constexpr std::array<std::string_view, 3> HARDWARE_JOB_EXTENSIONS = {HWR_EXTENSION, NUM_EXTENSION,
                                                                           SA_EXTENSION};
std::vector<std::string> hardware_job_files(const std::string& jobs, const std::string& name);
// jobs\NAME\NAME.$$J: stands while the hardware job's files are replaced.
std::string hardware_job_journal(const std::string& jobs, const std::string& name);

// A job directory as no interrupted save can leave it: a hardware job
// whose save was cut off is wholly the old one again (a new one is gone),
// the programmer's leftover temporary file is gone, and a directory that
// held nothing else goes with them. Every look at a job does this first.
// False when the directory went.
bool settle_job(const std::string& jobs, const std::string& name);
// True when the job directory holds nothing at all, also nothing that the
// directory search does not show: only then can a delete remove it.
bool is_empty_job_directory(const std::string& jobs, const std::string& name);

}  // namespace personality
