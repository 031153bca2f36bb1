/*
 * Finds the job directories under the jobs path, shows them as a paged screen or a pick list,
 * names and saves their files, and checks the names typed for them. The list, the delete menu and
 * the picker all get their names from one directory search, which settles each job left by an
 * interrupted save before asking the JobListSpec whether it belongs. A name therefore reaches the
 * screen only after its directory has been repaired or removed. The path helpers give saving,
 * settling and testing the same file names, so they must change together.
 */
#include "personality/job_lists.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "forms/errors.h"
#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/file_set.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/list.h"
#include "platform/window.h"

namespace personality {
namespace {

namespace dos = platform::dos;

// Has to agree with JOB_NAME_LENGTH, which sizes the dialog's field: a shorter limit here would
// hide jobs saved under a full-length name.
constexpr size_t MAX_JOB_NAME = 8;
constexpr std::string_view HARDWARE_JOB_JOURNAL_EXTENSION = ".$$J";

// The full-screen list: six columns of 16 names.
constexpr int LIST_ROWS = 23, LIST_COLS = 80;
// The columns start at 3, 16, 29, 42, 55 and 68. An eight-letter name in the last one ends before
// column 76, inside the 78 content columns.
constexpr int FIRST_COLUMN = 3, COLUMN_STEP = 13, LAST_COLUMN = 68;
// END_ROW is the first row not used, so names stand in rows 1 to 16.
constexpr int FIRST_NAME_ROW = 1, END_ROW = 17;

// The pick lists of the delete menu and the picker.
constexpr int PICK_ROWS = 10, PICK_COLS = 10;

// The jobs of the list in the order the search finds them.
std::vector<std::string> find_jobs(const std::string& jobs, const JobListSpec& spec) {
  std::vector<std::string> names;
  dos::FindData entry;
  // A search that finds nothing and one that fails both give an empty list, which the callers
  // report as no jobs.
  if (dos::FindFirst(jobs + "\\" + spec.pattern, dos::ATTR_DIRECTORY, entry) != dos::ERR_NONE) return names;
  do {
    // A directory that held only what an interrupted save left is no job.
    if (is_job_directory(entry) && !settle_job(jobs, entry.name)) continue;
    // The test runs after settling, so it sees the files as they will stay. A spec without is_job
    // lists nothing.
    if (spec.is_job && spec.is_job(jobs, entry)) names.push_back(entry.name);
  } while (dos::FindNext(entry) == dos::ERR_NONE);
  return names;
}

// Waits for a logical key; typed characters do not turn the page.
void wait_logical_key() {
  for (;;) {
    if (platform::GetKey().logical) return;
  }
}

void show_page(platform::WindowHandle w) {
  platform::UpdateWindow(w);
  wait_logical_key();
}

// A pick list of `names` in insertion order; 0 and the chosen name, or the
// pick's Esc.
int pick_name(const std::vector<std::string>& names, int16_t title, std::string& name) {
  // The pick works on a list of its own, pushed here and popped at the end, so a list the caller
  // was building survives.
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  for (const std::string& n : names) platform::AddListItem(n);
  platform::HideWaitBox();
  platform::ListItem* chosen = nullptr;
  const int result = forms::ChooseFromList(title, 0, 0, PICK_ROWS, PICK_COLS, forms::PICK_ESC | forms::PICK_SELECT,
                                           &chosen, 0);
  const bool picked = result != forms::PICK_ESC && chosen != nullptr;
  // The text is copied before FreeList, because the chosen item belongs to the list. On Esc the
  // caller's name is left as it was.
  if (picked) name = chosen->text;
  platform::FreeList();
  platform::PopList();
  return picked ? 0 : 1;
}

}  // namespace

std::string jobs_directory(const std::string& drive) { return drive + "\\zlp\\wq530\\jobs"; }

std::string job_directory_path(const std::string& jobs, const std::string& name) { return jobs + "\\" + name; }

std::string job_file_path(const std::string& jobs, const std::string& name, std::string_view extension) {
  return job_directory_path(jobs, name) + "\\" + name + std::string(extension);
}

bool is_job_name(std::string_view name) {
  // The cast keeps isalnum defined for characters above 127. Allowing no dots also keeps the
  // entries "." and ".." from passing as jobs.
  return !name.empty() && name.size() <= MAX_JOB_NAME &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool is_job_directory(const dos::FindData& entry) {
  return (entry.attributes & dos::ATTR_DIRECTORY) && is_job_name(entry.name);
}

bool job_has_file(const std::string& jobs, const std::string& name, std::string_view extension) {
  dos::FileStatus status;
  // A failed status call counts as no file, and so does a directory of that name.
  return dos::GetFileStatus(job_file_path(jobs, name, extension), status) == dos::ERR_NONE && status.exists &&
         !status.is_directory;
}

void show_job_list(const std::string& jobs, const JobListSpec& spec) {
  platform::ShowWaitBox();
  const std::vector<std::string> names = find_jobs(jobs, spec);
  if (names.empty()) {
    platform::ShowMessage(spec.no_jobs_message, 0, 0);
    return;
  }
  platform::SuspendWindow();
  forms::PushHelp(spec.help_topic);
  platform::HideWaitBox();

  int top = 0, left = 0;
  const int placed = platform::PlaceWindow(0, 0, LIST_ROWS, LIST_COLS, top, left);
  // The title takes two rows.
  platform::WindowSpec ws = platform::MakeWindowSpec(top, left, LIST_ROWS, LIST_COLS, LIST_ROWS - 4, LIST_COLS - 2,
                                                     platform::BORDER_DOUBLE, platform::CLASS_LABEL);
  ws.title = forms::GetMessage(spec.title);
  ws.hidden = true;
  // A failed placement puts its code where the handle would be, so the one test below catches both
  // failures; placed then tells which error class to report.
  const platform::WindowHandle w = placed == 0 ? platform::OpenWindow(ws) : static_cast<platform::WindowHandle>(placed);
  if (w < 0) {
    forms::ReportError(placed == 0 ? platform::ERROR_CLASS_WINDOW : platform::ERROR_CLASS_WINDOW_PLACEMENT, w,
                       forms::SEVERITY_ERROR, {LIST_ROWS, LIST_COLS});
  } else {
    platform::SelectWindow(w);
    platform::ExplodeWindow(w, true, platform::CLASS_LABEL);
    // Only the first column of the first page starts at the spec's row; later columns start at
    // FIRST_NAME_ROW.
    int row = spec.first_row, col = FIRST_COLUMN;
    for (const std::string& name : names) {
      // With first_row 1 a page holds 96 names. For the 97th, row is 17, so it goes back to 1 and
      // col becomes 81; that is past 68, so the page is shown and cleared and the name goes to
      // column 3.
      if (row >= END_ROW) {
        row = FIRST_NAME_ROW;
        col += COLUMN_STEP;
      }
      // The next page starts only when there is a name for it.
      if (col > LAST_COLUMN) {
        show_page(w);
        platform::FillArea(0, 0, ws.content_rows, ws.content_cols, ' ', platform::CLASS_LABEL);
        col = FIRST_COLUMN;
      }
      platform::PutText(row, col, name, platform::CLASS_LABEL);
      ++row;
    }
    // Shows the last page, full or not, and keeps it up until a key is pressed.
    show_page(w);
    platform::CloseWindow(w);
  }
  forms::PopHelp();
  platform::ResumeWindow();
}

void run_job_delete_menu(const std::string& jobs, const JobListSpec& spec,
                         const std::function<void(const std::string& name)>& delete_one) {
  platform::ShowWaitBox();
  platform::SuspendWindow();
  forms::PushHelp(spec.help_topic);
  for (;;) {
    // Searched again on each round, so a deleted job is gone from the next list, and deleting the
    // last one ends the loop with the message.
    const std::vector<std::string> names = find_jobs(jobs, spec);
    if (names.empty()) {
      platform::ShowMessage(spec.no_jobs_message, 0, 0);
      break;
    }
    std::string name;
    if (pick_name(names, spec.title, name) != 0) break;
    if (delete_one) delete_one(name);
  }
  platform::HideWaitBox();
  forms::PopHelp();
  platform::ResumeWindow();
}

int16_t choose_job(const std::string& jobs, const JobListSpec& spec, std::string& name) {
  platform::ShowWaitBox();
  platform::SuspendWindow();
  const std::vector<std::string> names = find_jobs(jobs, spec);
  // Stays 1 when there are no jobs, so the caller sees the same result as for Esc.
  int16_t result = 1;
  if (names.empty()) {
    platform::ShowMessage(spec.no_jobs_message, 0, 0);
  } else {
    forms::PushHelp(spec.help_topic);
    result = static_cast<int16_t>(pick_name(names, spec.title, name));
    forms::PopHelp();
  }
  platform::ResumeWindow();
  return result;
}

int16_t save_job_bytes(const std::string& path, std::span<const uint8_t> bytes) {
  const size_t slash = path.find_last_of('\\');
  // The dot is sought only after the last backslash, so one in a directory name does not cut the
  // path. "jobs\AB\AB.E2R" gives "jobs\AB\AB.$$$"; a path without an extension just gets the new
  // one added.
  const size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
  const std::string temporary = path.substr(0, dot) + std::string(JOB_TEMPORARY_EXTENSION);
  return platform::save_file(path, temporary, bytes) ? 0 : 1;
}

std::vector<std::string> hardware_job_files(const std::string& jobs, const std::string& name) {
  std::vector<std::string> paths;
  for (std::string_view extension : HARDWARE_JOB_EXTENSIONS) paths.push_back(job_file_path(jobs, name, extension));
  return paths;
}

std::string hardware_job_journal(const std::string& jobs, const std::string& name) {
  // settle_job looks for the journal under this name only, so a save of the set must use the same
  // path.
  return job_file_path(jobs, name, HARDWARE_JOB_JOURNAL_EXTENSION);
}

bool settle_job(const std::string& jobs, const std::string& name) {
  bool changed = platform::settle_file_set(hardware_job_files(jobs, name), hardware_job_journal(jobs, name));
  if (job_has_file(jobs, name, JOB_TEMPORARY_EXTENSION)) {
    dos::DeleteFile(job_file_path(jobs, name, JOB_TEMPORARY_EXTENSION));
    changed = true;
  }
  // Only a directory that an interrupted save left empty: it fails while
  // anything else is in it.
  return !changed || dos::RemoveDirectory(job_directory_path(jobs, name)) != dos::ERR_NONE;
}

bool is_empty_job_directory(const std::string& jobs, const std::string& name) {
  return dos::IsEmptyDirectory(job_directory_path(jobs, name));
}

forms::FormRecord* build_job_name_dialog(const JobNameDialog& texts) {
  // Static, because the lambda below captures nothing and the field is given the address of
  // BLANK_NAME.
  static const std::string BLANK_NAME(JOB_NAME_LENGTH, ' ');
  static const std::string NAME_MASK(JOB_NAME_LENGTH, 'C');  // letters and digits, upper-cased
  constexpr uint8_t NAME_WIDTH = 9;
  const forms::DialogField name{forms::FIELD_MASKED, texts.help_topic, NAME_WIDTH, [](forms::FieldRecord& field) {
    return forms::DefineMaskedField(field, &BLANK_NAME, NAME_MASK, BLANK_NAME, -1);
  }};
  return forms::CreateOneFieldDialog(texts.title, texts.label, name);
}

std::string typed_job_name(forms::FieldRecord& field) {
  const std::string* value = field.TextValue();
  if (!value) return {};
  const std::string text = value->substr(0, JOB_NAME_LENGTH);
  // "AB" padded with six blanks gives "AB"; a name that fills all eight places has no blank and is
  // returned whole.
  return text.substr(0, text.find(' '));
}

int16_t refuse_unusable_job_name(forms::FormRecord& form, int16_t result) {
  if (result != 0) return result;
  const std::string* value = form.fields[0].TextValue();
  std::string text = value ? value->substr(0, JOB_NAME_LENGTH) : std::string();
  // For a field of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole text
  // is erased and counts as empty.
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty()) {
    platform::ShowMessage(platform::LIB_JOB_NAME_WANTED, 0, 0);
    return -1;
  }
  // Trailing blanks are already gone, so a blank found here stands before or inside the name: "A
  // B" and " AB" are both refused.
  if (text.find(' ') != std::string::npos) {
    platform::ShowMessage(platform::LIB_JOB_NAME_ONE_WORD, 0, 0);
    return -1;
  }
  return result;
}

}  // namespace personality
