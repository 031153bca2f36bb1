// The job store: personalities kept as job files on the job drive.
#pragma once
#include <cstdint>

namespace personality {

void list_jobs();
void delete_job_menu();
int16_t write_job();
int16_t read_job();

}  // namespace personality
