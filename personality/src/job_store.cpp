// Until the job store is built, its operations do nothing.
#include "personality/job_store.h"

namespace personality {

void list_jobs() {}
void delete_job_menu() {}
int16_t write_job() { return 1; }
int16_t read_job() { return 1; }

}  // namespace personality
