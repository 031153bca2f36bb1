// The job store: personalities kept on disk as jobs, one directory a job
// under the jobs directory. A job file holds image bytes 4..511 with the job
// checksum, and for a Mask 6 configuration the three trailer bytes after
// them; the selector's ".HWR" files are the same without the trailer.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "catalogue/radioprog.h"
#include "personality/image.h"

namespace personality {

// The catalogue's texts by name.
using namespace radioprog_catalogue;

constexpr size_t JOB_IMAGE_FIRST = 4;
constexpr size_t JOB_IMAGE_BYTES = IMAGE_SIZE - JOB_IMAGE_FIRST;  // 508
constexpr std::array<uint8_t, 3> MASK6_TRAILER = {0x88, 0x02, 0xF1};
constexpr size_t MASK6_JOB_LENGTH = JOB_IMAGE_BYTES + MASK6_TRAILER.size();  // 511

// The programmer's job files and the selector's.
enum class JobFileKind : uint8_t { PERSONALITY, HARDWARE };  // ".E2R", ".HWR"

// Help topics of the programmer's job screens.
constexpr int16_t HELP_JOB_LIST = 136, HELP_DELETE_JOB = 137, HELP_JOB_NAME = 138, HELP_READ_JOB = 139;

// The jobs directory on the program's job drive.
std::string program_jobs_directory();

void list_jobs();
// The pick list of jobs that hold an ".E2R"; the chosen one is deleted at
// once, until Esc.
void delete_job_menu();
// Deletes jobs\NAME\NAME.E2R and then the directory, which stays while it
// holds other files (the selector's).
void delete_job(const std::string& name);

// The name dialog, then the personality as jobs\NAME\NAME.E2R: 0 written,
// 1 not written (left, or the save failed and said so).
int16_t write_job();
// The program's image as a job file at `path`, saved so that a failure
// keeps the file that was there: 0 written, 1 failed.
int16_t write_job_file(const std::string& path);

// The picker, then the chosen job into the image and the forms: 0 read and
// decoded, 1 nothing read (no job, Esc, no readable file, a damaged one).
int16_t read_job();
// The picker, then the chosen job's ".E2R" (or, when it has none that can
// be read, its ".HWR") into image bytes 4..511; the image changes only when
// the file has a job's length, a Mask 6 one ends in the trailer, and its
// checksum holds. 0 and the mask, or 1; a damaged job, or one with no file
// that can be read, has been reported.
int16_t read_job_file(uint16_t& mask);

// 6 or 4 for a job file of this length and kind; 0 for a length that no
// such job file has (".E2R": 508 or 511 bytes, ".HWR": 508).
uint16_t choose_job_mask(int64_t length, JobFileKind kind);

// What a job file's bytes come to.
enum class JobLoad : uint8_t { LOADED, UNREADABLE, DAMAGED };
// The whole of a job file's bytes checked and, when they are a job, put into
// bytes 4..511 of `image` (bytes 0..3 keep theirs) with the mask.
JobLoad load_job_bytes(std::span<const uint8_t> file, JobFileKind kind, EepromImage& image, uint16_t& mask);
// The same from the file at `path`; UNREADABLE when it cannot be opened or
// read.
JobLoad load_job_file(const std::string& path, JobFileKind kind, EepromImage& image, uint16_t& mask);

}  // namespace personality
