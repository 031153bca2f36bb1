// Puts the whole machine back to its start state: for tests that run many
// screens in one process.
#pragma once

namespace platform {
void ResetPlatform();
}
