// The Code menu: a typed hardware code sets the answers; at level 5 the
// answers are stored under a new code. The code files come from the data
// builder; the menu runs over the questionnaire on the memory display.
#include "hwselect/code_menu.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "databuild.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/window.h"
#include "program_runner.h"
#include "questionnaire_fixture.h"
#include "screen_session.h"

namespace {

using namespace hwselect;
using F = QuestionField;
namespace dos = platform::dos;
using Bytes = std::vector<uint8_t>;

constexpr ConfigKey FIRST_ANSWERS = {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
constexpr ConfigKey GERMANY = {0x03, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
constexpr ConfigKey ENGLAND = {0x01, 0x03, 0x49, 0x11, 0x11, 0x32, 0x11, 0x11, 0x00, 0x00, 0x00};
constexpr ConfigKey FRANCE = {0x02, 0x02, 0x60, 0x22, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00};
// In no code file of the fixture.
constexpr ConfigKey AUSTRALIA = {0x06, 0x03, 0x74, 0x52, 0x11, 0x40, 0x01, 0x11, 0x00, 0x01, 0x00};

const std::vector<databuild::HardwareCodeEntry> CODES = {
    {FIRST_ANSWERS, 1001}, {GERMANY, 4464}, {ENGLAND, 42}, {FRANCE, 65535}};

using Batch = std::function<void(platform::ScriptedKeys&)>;

Batch choose(int item) {
  return [item](platform::ScriptedKeys& k) {
    for (int i = 0; i < item; ++i) k.Logical(platform::LK_DOWN);
    k.Logical(platform::LK_ENTER);
  };
}
Batch type_code(const std::string& digits) {
  return [digits](platform::ScriptedKeys& k) {
    for (char c : digits) k.Char(c);
    k.Logical(platform::LK_ENTER);
  };
}
void esc(platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); }

class CodeMenu : public testsel::QuestionnaireTest {
 protected:
  CodeMenu() {
    dos::SetDriveMap({drive.Path(), "", ""});
    Show();
  }

  void WriteCodeFiles() { QuestionnaireTest::WriteCodeFiles(CODES); }
  Bytes FileBytes(const char* name) const {
    std::ifstream in(drive.Path() + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // Runs the menu at `level` with one batch of keys after each wait,
  // Esc last to leave it; gives the screen at every wait.
  std::vector<harness::Snapshot> RunMenu(int16_t level, std::vector<Batch> batches) {
    batches.push_back(esc);
    for (const Batch& b : batches) session.Then(b);
    const size_t before = session.Snapshots().size();
    EXPECT_TRUE(session.Run([level] { run_code_menu(level); }));
    return {session.Snapshots().begin() + static_cast<std::ptrdiff_t>(before), session.Snapshots().end()};
  }

  static std::string CodeValue() { return *question_field(F::HARDWARE_CODE)->TextValue(); }
  // The code field as the questionnaire shows it now.
  std::string ShownCode() const {
    int r = 0, c = 0;
    platform::GetWindowOrigin(questionnaire_form->window, r, c);
    const forms::FieldRecord& field = *question_field(F::HARDWARE_CODE);
    return session.Now().Text(r + field.row, c + field.col, 14);
  }
};

std::string dump(const std::vector<harness::Snapshot>& shots) {
  std::string all;
  for (const harness::Snapshot& s : shots) all += s.Dump() + "\n";
  return all;
}

// --- The serial of a typed code ----------------------------------------------------

TEST(TypedCode, SerialIsTheLastFiveDigitsUpTo65535) {
  struct Case {
    const char* digits;
    std::optional<uint16_t> serial;
  };
  const Case cases[] = {
      {"847000300042", 42},           {"123456700042", 42},           {"000000000000", 0},
      {"847000365535", 65535},        {"847000365536", std::nullopt}, {"847000370000", std::nullopt},
      {"847000399999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(serial_of_typed_code(c.digits), c.serial) << c.digits;
}

TEST(TypedCode, OnlyTheHardwareCodePrefixMakesAHardwareCode) {
  EXPECT_TRUE(has_hardware_code_prefix("847000300042"));
  EXPECT_TRUE(has_hardware_code_prefix("847000399999"));
  for (const char* digits : {"999999904464", "847000404464", "047000304464", "123456700042", "847000"})
    EXPECT_FALSE(has_hardware_code_prefix(digits)) << digits;
}

// --- Enter a Hardware Code -------------------------------------------------------

struct EntryCase {
  const char* name;
  bool code_file;
  const char* typed;
  const char* message;  // a line of the box shown; null for none
  ConfigKey answers;    // after the entry
  const char* field1;   // the code field's value after it
  const char* shown;    // and as the questionnaire shows it
};

// The answers start as GERMANY with field 1 empty; what a refused code
// leaves is that.
const EntryCase ENTRIES[] = {
    {"supplied prefix", true, "847000300042", nullptr, ENGLAND, "847000300042", "8470 003 00042"},
    {"largest serial", true, "847000365535", nullptr, FRANCE, "847000365535", "8470 003 65535"},
    // A code of another prefix is no hardware code, whatever its serial.
    {"another prefix", true, "999999904464", "This is an unknown hardware code", GERMANY, "", ""},
    {"prefix digits moved", true, "123456700042", "This is an unknown hardware code", GERMANY, "", ""},
    {"unknown code", true, "847000300043", "This is an unknown hardware code", GERMANY, "", ""},
    // Taken mod 65536 it would be 4464's configuration.
    {"serial above 65535", true, "847000370000", "This is an unknown hardware code", GERMANY, "", ""},
    {"no code file", false, "847000300042", "\"HWARE12.DTA\". Please", GERMANY, "", ""},
};

TEST_F(CodeMenu, EnteringACodeSetsTheAnswersOrSaysWhyNot) {
  for (const EntryCase& c : ENTRIES) {
    SCOPED_TRACE(c.name);
    dos::DeleteFile(CODE_FILE);
    if (c.code_file) WriteCodeFiles();
    apply_config_key(GERMANY);
    rebuild_tech_code();
    question_field(F::HARDWARE_CODE)->TextValue()->clear();
    redraw_questionnaire();
    std::vector<Batch> keys = {choose(0), type_code(c.typed)};
    if (c.message) keys.push_back(esc);  // the box
    const std::vector<harness::Snapshot> shots = RunMenu(3, keys);
    ASSERT_EQ(shots.size(), keys.size() + 1);
    EXPECT_TRUE(shots[1].Contains("Hardware KXN4 Entry")) << shots[1].Dump();
    EXPECT_TRUE(shots[2].Contains(c.message ? c.message : "Code Function Menu")) << shots[2].Dump();
    EXPECT_EQ(Key(), c.answers);
    EXPECT_EQ(CodeValue(), c.field1);
    if (*c.shown) {
      EXPECT_EQ(ShownCode(), c.shown);
    }
    std::string tech;
    build_tech_code(tech);
    EXPECT_EQ(*question_field(F::TECH_CODE)->TextValue(), tech);
  }
}

TEST_F(CodeMenu, AfterAnEntryTheManufacturerIsAnsweredAndTheCheckWorksAtOnce) {
  WriteCodeFiles();
  ASSERT_EQ(count_unanswered(), 18);
  RunMenu(3, {choose(0), type_code("847000300042")});
  EXPECT_EQ(count_unanswered(), 0);
  EXPECT_FALSE(question_field(F::MANUFACTURER)->state & forms::FIELD_STATE_BLANK);
  EXPECT_EQ(question_field(F::MANUFACTURER)->options, 0);

  // F10: no box, and the code of the configuration in field 1.
  const size_t before = session.Snapshots().size();
  session.Then(esc);
  EXPECT_TRUE(session.Run([] { check_answers(); }));
  EXPECT_EQ(session.Snapshots().size(), before);
  EXPECT_EQ(CodeValue(), "847000300042");
}

TEST_F(CodeMenu, EscInTheDialogGoesBackToThePickList) {
  WriteCodeFiles();
  apply_config_key(GERMANY);
  // Esc at once, or after typing: the first Esc then takes back the typing.
  for (const Batch& leave : {Batch(esc), Batch([](platform::ScriptedKeys& k) {
                               k.Char('1').Logical(platform::LK_ESC).Logical(platform::LK_ESC);
                             })}) {
    const std::vector<harness::Snapshot> shots = RunMenu(3, {choose(0), leave});
    ASSERT_EQ(shots.size(), 3u) << dump(shots);
    EXPECT_TRUE(shots[2].Contains("Code Function Menu")) << shots[2].Dump();
    EXPECT_FALSE(shots[2].Contains("Hardware KXN4 Entry")) << shots[2].Dump();
    EXPECT_EQ(Key(), GERMANY);
    EXPECT_TRUE(CodeValue().empty());
  }
}

TEST_F(CodeMenu, OnlyLevel5OffersSavingAConfiguration) {
  struct Case {
    int16_t level;
    bool save;
  };
  for (const Case c : {Case{3, false}, Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.level);
    const std::vector<harness::Snapshot> shots = RunMenu(c.level, {});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].Contains("Enter a Hardware Code")) << shots[0].Dump();
    EXPECT_EQ(shots[0].Contains("Save a Configuration"), c.save) << shots[0].Dump();
  }
}

// --- Save a Configuration ------------------------------------------------------------

TEST_F(CodeMenu, SavingWithUnansweredQuestionsCountsThemAndAsksForNoCode) {
  WriteCodeFiles();
  const std::vector<harness::Snapshot> shots = RunMenu(5, {choose(1), esc});
  ASSERT_EQ(shots.size(), 3u) << dump(shots);
  EXPECT_TRUE(shots[1].Contains("There are 18 unanswered questions")) << shots[1].Dump();
  EXPECT_FALSE(shots[1].Contains("Hardware KXN4 Entry"));
  EXPECT_EQ(FileBytes(CODE_FILE), databuild::build_hardware_files(CODES).codes);
}

struct RefusedSave {
  const char* name;
  ConfigKey answers;
  const char* typed;
  std::string message;
};

TEST_F(CodeMenu, ASaveThatWouldDuplicateOrCannotBeStoredStoresNothing) {
  const RefusedSave cases[] = {
      {"existing code", AUSTRALIA, "847000301001", "This KXN4 already exists!"},
      {"existing configuration", GERMANY, "847000300777",
       "8470 003 04464."},
      {"serial above 65535", AUSTRALIA, "847000370000",
       testsel::LibraryText(platform::LIB_CODE_SERIAL_TOO_LARGE).substr(0, 30)},
      {"another prefix", AUSTRALIA, "123456700777", "This is an unknown hardware code"},
  };
  const databuild::HardwareFiles files = databuild::build_hardware_files(CODES);
  for (const RefusedSave& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCodeFiles();
    apply_config_key(c.answers);
    question_field(F::HARDWARE_CODE)->TextValue()->clear();
    const std::vector<harness::Snapshot> shots = RunMenu(5, {choose(1), type_code(c.typed), esc});
    ASSERT_EQ(shots.size(), 4u) << dump(shots);
    EXPECT_TRUE(shots[2].Contains(c.message)) << shots[2].Dump();
    EXPECT_EQ(FileBytes(CONFIG_FILE), files.configs);
    EXPECT_EQ(FileBytes(CODE_FILE), files.codes);
    EXPECT_TRUE(CodeValue().empty());
  }
}

TEST_F(CodeMenu, ANewCodeIsStoredInBothFilesAndShownAsTyped) {
  WriteCodeFiles();
  apply_config_key(AUSTRALIA);
  const std::vector<harness::Snapshot> shots = RunMenu(5, {choose(1), type_code("847000300777")});
  ASSERT_EQ(shots.size(), 3u) << dump(shots);
  EXPECT_TRUE(shots[2].Contains("Code Function Menu")) << shots[2].Dump();

  ConfigKey found{};
  EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(777), found), 1);
  EXPECT_EQ(found, AUSTRALIA);
  uint32_t serial = 0;
  int16_t message = 0;
  EXPECT_EQ(find_serial_by_config(AUSTRALIA, serial, message), 0);
  EXPECT_EQ(serial, 777u);
  EXPECT_EQ(CodeValue(), "847000300777");
  EXPECT_EQ(ShownCode(), "8470 003 00777");
  // The entry finds it as any supplied code.
  apply_config_key(GERMANY);
  RunMenu(3, {choose(0), type_code("847000300777")});
  EXPECT_EQ(Key(), AUSTRALIA);
}

// "Save a Configuration" killed before each file operation in turn: once
// the next start has settled them, both code files are old or both new,
// so no code can be given to two configurations.
TEST_F(CodeMenu, ASaveKilledAtAnyMomentLeavesTheCodeFilesAgreeing) {
  WriteCodeFiles();
  const databuild::HardwareFiles old_files = databuild::build_hardware_files(CODES);
  std::vector<databuild::HardwareCodeEntry> stored = CODES;
  stored.push_back({AUSTRALIA, 777});
  const databuild::HardwareFiles new_files = databuild::build_hardware_files(stored);
  apply_config_key(AUSTRALIA);
  int kills = 0;
  for (int operation = 1;; ++operation) {
    SCOPED_TRACE("killed before operation " + std::to_string(operation));
    WriteCodeFiles();
    const bool killed = harness::RunKilledBefore(operation, [this] { RunMenu(5, {choose(1), type_code("847000300777")}); });
    settle_code_files();
    const bool old_pair = FileBytes(CONFIG_FILE) == old_files.configs && FileBytes(CODE_FILE) == old_files.codes;
    const bool new_pair = FileBytes(CONFIG_FILE) == new_files.configs && FileBytes(CODE_FILE) == new_files.codes;
    EXPECT_TRUE(old_pair || new_pair);
    if (!killed) {
      EXPECT_TRUE(new_pair);
      break;
    }
    ++kills;
    ASSERT_LT(operation, 300);
  }
  EXPECT_GE(kills, 10);
}

TEST_F(CodeMenu, AStoreThatFailsSaysSoAndLeavesTheFiles) {
  WriteCodeFiles();
  Bytes damaged = FileBytes(CONFIG_FILE);
  damaged.push_back(0x00);  // no longer whole records
  drive.Write(CONFIG_FILE, damaged);
  apply_config_key(AUSTRALIA);
  const std::vector<harness::Snapshot> shots = RunMenu(5, {choose(1), type_code("847000300777"), esc});
  ASSERT_EQ(shots.size(), 4u) << dump(shots);
  EXPECT_TRUE(shots[2].Contains(testsel::LibraryText(platform::LIB_CODES_NOT_STORED).substr(0, 25))) << shots[2].Dump();
  EXPECT_EQ(FileBytes(CONFIG_FILE), damaged);
  EXPECT_EQ(FileBytes(CODE_FILE), databuild::build_hardware_files(CODES).codes);
  EXPECT_TRUE(CodeValue().empty());
}

}  // namespace
