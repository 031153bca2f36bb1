// The whole test radio, for a test that uses more than one part of it: the
// radio and its byte protocol, its EEPROM file, its pseudo-terminal server.
#pragma once
#include "eeprom_file.h"
#include "pty_server.h"
#include "simulated_radio.h"
