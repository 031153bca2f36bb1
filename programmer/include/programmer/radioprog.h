#pragma once

namespace programmer {

// The program: returns the exit status (most paths end the process itself).
int radioprog_main(int argc, char** argv);

}  // namespace programmer
