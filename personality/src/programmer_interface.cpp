/*
 * Gives all callers one shared table of optional hooks, built on first use.
 */
#include "personality/programmer_interface.h"

namespace personality {

ProgrammerInterface& programmer_interface() {
  static ProgrammerInterface calls;
  return calls;
}

}  // namespace personality
