// Placeholder until the plan reader is in: no plan is applied.
#include "personality/signal_plan.h"

namespace personality {

void apply_signalling_plan() {}

}  // namespace personality
