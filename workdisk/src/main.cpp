/*
 * Hands control to mkworkdisk_main, which ends the process and never returns.
 */
#include "workdisk/workdisk.h"

int main() { workdisk::mkworkdisk_main(); }
