/*
 * Copies the EEPROM between memory and a file. Both directions report failure by returning false
 * with the path and reason in `error`, and a failure leaves the destination as it was: loading
 * fills the EEPROM only after every check, and saving replaces the file only once the new one is
 * complete.
 */
#include "eeprom_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace testradio {

bool load_eeprom_file(const std::string& path, Eeprom& eeprom, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path + ": read error";
    return false;
  }
  if (bytes.size() > eeprom.size()) {
    error = path + ": more than " + std::to_string(eeprom.size()) + " bytes";
    return false;
  }
  // A file of 100 bytes leaves addresses 100 to 511 at 0xFF.
  eeprom.fill(0xFF);
  for (size_t i = 0; i < bytes.size(); ++i) eeprom[i] = static_cast<uint8_t>(bytes[i]);
  return true;
}

bool save_eeprom_file(const std::string& path, const Eeprom& eeprom, std::string& error) {
  const std::string temporary = path + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  const ssize_t written = write(fd, eeprom.data(), eeprom.size());
  // Synced before the rename, so that a crash can't leave the final name on contents that never
  // reached the disk.
  const bool ok = written == static_cast<ssize_t>(eeprom.size()) && fsync(fd) == 0;
  // close may overwrite errno, so the earlier value is kept for the message.
  const int write_error = errno;
  if (close(fd) != 0 || !ok) {
    error = temporary + ": " + std::strerror(ok ? errno : write_error);
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace testradio
