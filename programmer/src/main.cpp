#include "platform/process.h"
#include "programmer/radioprog.h"

int main(int argc, char** argv) { platform::ExitProcess(programmer::radioprog_main(argc, argv)); }
