// A drive holding the screen library's files, built from the project's own
// sources (or from changed copies of them), with the memory display.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "databuild.h"
#include "forms/errors.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "forms/screen.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "program_runner.h"
#include "screen_session.h"

namespace testlib {

inline std::string SourceFile(const std::string& rel) { return std::string(WQ_SOURCE_DIR) + "/" + rel; }

inline std::map<int, std::string> LibraryMessages() {
  return databuild::read_library_messages(databuild::read_text_file(SourceFile("data/library/messages.txt")));
}

inline std::map<int, databuild::ErrorClass> ErrorClasses() {
  return databuild::read_error_classes(databuild::read_text_file(SourceFile("data/library/errors.txt")));
}

// A little-endian word of a built file, and the length of its data (what
// follows a header of `base` bytes): for fixtures that change a file.
inline uint32_t GetU32(const databuild::Bytes& file, size_t at) {
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}
inline uint32_t DataLength(const databuild::Bytes& file, size_t base) {
  return static_cast<uint32_t>(file.size() - base);
}

// A catalogue of a few program texts.
inline const char* const TEST_CATALOGUE[] = {"zero", "one", "ZLP WQ530", "V4.00", "ZLP WQ530?"};

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::ResetFormsServices();
    platform::dos::SetDriveMap({drive.Path(), "", ""});
    forms::SetMessageCatalogue(TEST_CATALOGUE, 5);
    messages = LibraryMessages();
    classes = ErrorClasses();
  }
  void TearDown() override { forms::ResetFormsServices(); }

  // Writes the files from `messages` and `classes` and opens them as the
  // start-up does (the error window included).
  void OpenLibrary() {
    WriteLibrary();
    ASSERT_EQ(forms::OpenMessageFile(), 0);
    ASSERT_EQ(forms::OpenErrorFile(), 0);
  }
  void WriteLibrary() {
    drive.Write("SYS$MSG.DAT", databuild::build_message_file(messages));
    drive.Write("SYS$ERR.DAT", databuild::build_error_file(classes));
  }
  // A library message of `messages` by its name (the file numbers them
  // from 0x8000 up; the names are those words as int16_t).
  const std::string& LibraryText(int16_t number) const { return messages.at(static_cast<uint16_t>(number)); }
  // Answers every key wait with Esc, keeping a snapshot of each.
  void AnswerEsc() {
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      session.Keys().Logical(platform::LK_ESC);
      return true;
    });
  }

  harness::TempDir drive;
  harness::ScreenSession session;
  std::map<int, std::string> messages;
  std::map<int, databuild::ErrorClass> classes;
  std::vector<harness::Snapshot> shown;
};

}  // namespace testlib
