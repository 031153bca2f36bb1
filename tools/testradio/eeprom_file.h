// The file a test radio keeps its EEPROM in between runs: the 512 bytes as
// they are, nothing else.
#pragma once
#include <string>

#include "simulated_radio.h"

namespace testradio {

// Up to 512 bytes (a shorter file leaves the rest 0xFF).
bool load_eeprom_file(const std::string& path, Eeprom& eeprom, std::string& error);
// Written beside the file and renamed over it.
bool save_eeprom_file(const std::string& path, const Eeprom& eeprom, std::string& error);

}  // namespace testradio
