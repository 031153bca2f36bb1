// The File and EEPROM menus and the box for Mask 6 options on a Mask 4
// radio, on the memory display with scripted keys; the transfers reach a
// simulated radio.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "catalogue/radioprog.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/image_helpers.h"
#include "personality/radio_link.h"
#include "personality/radio_transfer.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/list.h"
#include "program_fixture.h"
#include "programmer/control_checks.h"
#include "programmer/form_editor.h"
#include "programmer/menus.h"
#include "programmer/rules.h"
#include "radio_sim.h"

namespace {

using namespace radioprog_catalogue;

namespace pf = personality;
using namespace programmer;
using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::ScriptedKeys;
using testprog::LibraryText;
using testprog::Text;

using Batch = std::function<void(ScriptedKeys&)>;

// Every wait for a key is kept in `shown`; it is answered with the next
// batch, or with Esc once the batches are used up.
class Menus : public testprog::RadioFormsTest {
 protected:
  void SetUp() override {
    RadioFormsTest::SetUp();
    connect_personality();
    saved_operations = menu_operations();
    platform::dos::SetDriveMap({WQ_WORK_DIR, "", ""});
    ASSERT_EQ(forms::OpenMessageFile(), 0);
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      if (next < batches.size()) batches[next++](session.Keys());
      else session.Keys().Logical(LK_ESC);
      return true;
    });
  }
  void TearDown() override {
    menu_operations() = saved_operations;
    forms::ResetMessages();
    platform::dos::SetDriveMap(platform::dos::DriveMapFromEnvironment());
    RadioFormsTest::TearDown();
  }
  void Script(std::vector<Batch> b) {
    batches = std::move(b);
    next = 0;
    shown.clear();
  }
  // A personality with one receive channel, encoded for a radio of `mask`.
  pf::EepromImage MakeImage(uint16_t mask) {
    pf::channel_rows[1].rx_valid = 1;
    pf::channel_rows[1].rx_frequency = "06850000";
    apply_option_rules(1);
    pf::encode_image(mask);
    return pf::eeprom_image;
  }
  std::string& ScanChannel2() { return *pf::scan_group_form->fields[pf::ScanGroupField::SCAN_CHANNEL_2].TextValue(); }

  MenuOperations saved_operations;
  std::vector<Batch> batches;
  size_t next = 0;
};

Batch Keys(std::vector<uint8_t> logical) {
  return [logical](ScriptedKeys& k) {
    for (uint8_t key : logical) k.Logical(key);
  };
}

// The item shows highlighted on the snapshot.
bool Highlighted(const harness::Snapshot& s, const std::string& item) {
  const int row = s.Find(item);
  if (row < 0) return false;
  return s.Class(row, static_cast<int>(s.Row(row).find(item))) == '2';
}

// The bytes a programmer sent, without the radio's answers, as the radio's
// memory after them: each write command is 1B, the address with bit 7 set
// in its high byte, the low byte and the data.
std::map<uint16_t, uint8_t> WrittenBytes(const std::vector<uint8_t>& sent) {
  std::map<uint16_t, uint8_t> written;
  for (size_t i = 0; i + 3 < sent.size();) {
    if (sent[i] != 0x1B) {
      ++i;
      continue;
    }
    if (sent[i + 1] & 0x80) {
      written[static_cast<uint16_t>((sent[i + 1] & 0x7F) << 8 | sent[i + 2])] = sent[i + 3];
      i += 4;
    } else {
      i += 3;
    }
  }
  return written;
}

// --- File menu ---------------------------------------------------------------

TEST_F(Menus, FileMenuItemsRunTheirJobOperationAndTheMenuShowsAgainOnThatItem) {
  std::vector<std::string> calls;
  bool wait_box = false;
  auto note = [&](const char* name) {
    calls.push_back(name);
    wait_box = wait_box || platform::WaitBoxShown();
  };
  menu_operations().list_jobs = [&] { note("list"); };
  menu_operations().delete_job_menu = [&] { note("delete"); };
  menu_operations().write_job = [&] {
    note("write");
    return int16_t{0};
  };
  menu_operations().read_job = [&] {
    note("read");
    return int16_t{1};
  };
  struct Case {
    int downs;
    const char* call;
    int16_t item;
  };
  for (Case c : {Case{0, "list", MSG_LIST_JOBS}, Case{1, "delete", MSG_DELETE_JOB_ITEM},
                 Case{2, "write", MSG_WRITE_JOB_ITEM}, Case{3, "read", MSG_READ_JOB}}) {
    calls.clear();
    std::vector<uint8_t> keys(static_cast<size_t>(c.downs), LK_DOWN);
    keys.push_back(LK_ENTER);
    Script({Keys(keys)});
    platform::PushList();
    platform::AddListItem("the caller's");
    platform::ListItem* callers = platform::GetFirstListItem();
    const int help = forms::HelpStackCount();
    session.Run(run_file_menu);
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
    ASSERT_EQ(shown.size(), 2u) << c.call;
    EXPECT_TRUE(shown[1].Contains(Text(MSG_FILE_MENU))) << shown[1].Dump();
    EXPECT_TRUE(Highlighted(shown[1], Text(c.item))) << shown[1].Dump();
    EXPECT_EQ(platform::GetFirstListItem(), callers);
    EXPECT_EQ(forms::HelpStackCount(), help);
    platform::FreeList();
    platform::PopList();
  }
  EXPECT_FALSE(wait_box);
}

// --- EEPROM menu ---------------------------------------------------------------

struct EepromCase {
  const char* name;
  int mode;
  int16_t result;
  int message;  // shown after the transfer; 0 for none
};
void PrintTo(const EepromCase& c, std::ostream* os) { *os << c.name; }

class EepromMenuResults : public Menus, public ::testing::WithParamInterface<EepromCase> {};

// The wait box is on the display when the transfer starts, and gone when
// its message, or the menu again, is shown.
TEST_P(EepromMenuResults, ShowTheirMessageAndTheMenuAgain) {
  const EepromCase& c = GetParam();
  std::vector<int> modes;
  bool wait_box_shown = false;
  menu_operations().transfer_radio_image = [&](int mode) {
    modes.push_back(mode);
    const auto* display = dynamic_cast<const platform::MemoryDisplay*>(platform::CurrentDisplay());
    const std::string wait = testprog::LibraryText(platform::LIB_WAIT);
    for (int row = 0; display && row < platform::SCREEN_ROWS; ++row)
      wait_box_shown = wait_box_shown || display->Shown().RowText(row).find(wait) != std::string::npos;
    return c.result;
  };
  Script({Keys(c.mode == pf::TRANSFER_READ ? std::vector<uint8_t>{LK_ENTER} : std::vector<uint8_t>{LK_DOWN, LK_ENTER})});
  session.Run(run_eeprom_menu);
  EXPECT_EQ(modes, std::vector<int>{c.mode});
  EXPECT_TRUE(wait_box_shown);
  EXPECT_FALSE(platform::WaitBoxShown());
  ASSERT_EQ(shown.size(), c.message ? 3u : 2u);
  if (c.message) {
    EXPECT_TRUE(shown[1].Contains(Text(c.message).substr(0, 30))) << shown[1].Dump();
  }
  const harness::Snapshot& menu = shown.back();
  EXPECT_TRUE(menu.Contains(Text(MSG_EEPROM_MENU))) << menu.Dump();
  EXPECT_TRUE(Highlighted(menu, Text(c.mode == pf::TRANSFER_READ ? MSG_READ_EEPROM : MSG_WRITE_EEPROM))) << menu.Dump();
  EXPECT_FALSE(menu.Contains(Text(MSG_ERROR_HAS_OCCURRED_DURING_DATA).substr(0, 30)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EepromMenuResults,
    ::testing::Values(EepromCase{"ReadDone", pf::TRANSFER_READ, pf::TRANSFER_DONE, 0},
                      EepromCase{"ReadCorrupted", pf::TRANSFER_READ, pf::TRANSFER_BAD_CHECKSUM, MSG_CORRUPTED},
                      EepromCase{"ReadNoReply", pf::TRANSFER_READ, pf::TRANSFER_NO_REPLY, MSG_NO_REPLY},
                      EepromCase{"WriteDone", pf::TRANSFER_WRITE, pf::TRANSFER_DONE, 0},
                      EepromCase{"WriteNoReply", pf::TRANSFER_WRITE, pf::TRANSFER_NO_REPLY, MSG_NO_REPLY},
                      EepromCase{"WriteRefusedByTheChecks", pf::TRANSFER_WRITE, -2, 0}),
    [](const ::testing::TestParamInfo<EepromCase>& p) { return std::string(p.param.name); });

// No reply because the lead's device could not be opened: its reason goes
// under MSG_NO_REPLY, as in the Initial Menu.
TEST_F(Menus, ANoReplyNamesTheLeadsReason) {
  device.FailOpen("No such file or directory");
  Script({Keys({LK_ENTER})});
  session.Run(run_eeprom_menu);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[1].Contains(Text(MSG_NO_REPLY).substr(0, 30))) << shown[1].Dump();
  EXPECT_TRUE(shown[1].Contains("No such file or directory")) << shown[1].Dump();
}

// --- A write that fails part-way ----------------------------------------------

// A write reads the control code twice and the hardware code (eight reads
// of three exchanges) before the image; then four exchanges a byte.
constexpr long AtImageByte(long byte) { return 8 * 3 + 4 * byte + 1; }


// Every value of the chained forms and every channel row: the personality
// the technician has edited.
std::vector<std::string> PersonalityValues() {
  std::vector<std::string> values;
  for (forms::FormRecord* form : chain_forms()) {
    for (forms::FieldRecord& f : form->fields) {
      if (const std::string* text = f.TextValue()) values.push_back(*text);
      else if (const uint8_t* byte = f.ByteValue()) values.push_back(std::to_string(*byte));
      else if (const int16_t* number = f.IntValue()) values.push_back(std::to_string(*number));
      else if (const int32_t* long_number = f.LongValue()) values.push_back(std::to_string(*long_number));
      else if (const forms::ListValue* list = f.ListVal()) values.push_back(list->chosen ? list->chosen->text : "-");
    }
  }
  for (const pf::ChannelRow& r : pf::channel_rows) {
    std::ostringstream row;
    row << r.channel_number << ' ' << int{r.rx_valid} << r.rx_frequency << int{r.rx_lockout} << r.rx_ctcss << ' '
        << int{r.tx_valid} << r.tx_frequency << int{r.tx_lockout} << r.tx_ctcss << ' ' << int{r.selcall}
        << int{r.community_repeater} << int{r.power} << int{r.valid_scan};
    values.push_back(row.str());
  }
  return values;
}

// After a write that failed the technician plugs in a radio that answers.
class WriteFailures : public Menus {
 protected:
  void ConnectGoodRadio() {
    good_radio.Memory().fill(0);
    platform::SetSerialPortFactory(good_lead.Factory());
    testradio::attach_radio_to_fake_device(good_radio, good_lead);
  }
  platform::FakeSerialDevice good_lead;
  testradio::SimulatedRadio good_radio;
};

struct FailedWriteCase {
  const char* name;
  testradio::RadioFaults faults;
  bool lead_pulled;  // the reason goes with the message
  bool partly;
};
void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public WriteFailures, public ::testing::WithParamInterface<FailedWriteCase> {};

// "Write EEPROM data" to a radio that stops answering: MSG_NO_REPLY (and
// the lead's reason when it has one), and once the radio had taken a byte,
// in the same box, that it is partly programmed. The personality stays as
// it was, and the write made again to a radio that answers programs it
// without a message.
TEST_P(FailedWrite, SaysPartlyProgrammedOnlyOnceTheRadioTookAByte) {
  const FailedWriteCase& c = GetParam();
  MakeImage(6);
  const std::vector<std::string> values = PersonalityValues();
  const pf::EepromImage image = pf::eeprom_image;
  radio.Faults() = c.faults;
  std::vector<std::string> values_after_failure;
  pf::EepromImage image_after_failure;
  Script({Keys({LK_DOWN, LK_ENTER}), Keys({LK_ESC}), [&](ScriptedKeys& k) {
            values_after_failure = PersonalityValues();
            image_after_failure = pf::eeprom_image;
            ConnectGoodRadio();
            k.Logical(LK_ENTER);
          }});
  session.Run(run_eeprom_menu);
  ASSERT_EQ(shown.size(), 4u);  // the menu, the box, the menu, the menu after the good write

  std::string expected = Text(MSG_NO_REPLY);
  if (c.lead_pulled) expected += " " + device.OpenedPath() + ": the line was hung up";
  if (c.partly) expected += " " + LibraryText(platform::LIB_PARTLY_PROGRAMMED);
  expected += " " + LibraryText(platform::LIB_CONTINUE);
  EXPECT_EQ(shown[1].BoxWords(Text(MSG_NO_REPLY).substr(0, 20)), expected) << shown[1].Dump();
  EXPECT_EQ(shown[1].Contains("partly programmed"), c.partly) << shown[1].Dump();
  EXPECT_EQ(values_after_failure, values);
  EXPECT_EQ(image_after_failure.bytes, image.bytes);

  EXPECT_TRUE(Highlighted(shown[3], Text(MSG_WRITE_EEPROM))) << shown[3].Dump();
  EXPECT_FALSE(shown[3].Contains(Text(MSG_NO_REPLY).substr(0, 20))) << shown[3].Dump();
  const size_t n = image.size_in_use();
  EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.begin() + static_cast<long>(n), good_radio.Memory().begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWrite,
    ::testing::Values(FailedWriteCase{"SilentFromTheFirstExchange", testradio::silent_from(1), false, false},
                      FailedWriteCase{"SilentAtTheHardwareCode", testradio::silent_from(6 * 3 + 1), false, false},
                      FailedWriteCase{"SilentAtTheFirstImageByte", testradio::silent_from(AtImageByte(0)), false, false},
                      FailedWriteCase{"SilentAtTheFirstDataAcknowledgement", testradio::silent_from(AtImageByte(0) + 3), false,
                                      false},
                      FailedWriteCase{"SilentFromByte100", testradio::silent_from(AtImageByte(100)), false, true},
                      FailedWriteCase{"LeadPulledAtByte100", testradio::hang_up_at(AtImageByte(100) + 2), true, true}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& p) { return std::string(p.param.name); });

// A read that fails, also part-way and right after a write that left the
// radio partly programmed, is a plain no reply.
TEST_F(WriteFailures, AFailedReadIsNeverPartlyProgrammed) {
  MakeImage(6);
  radio.Faults() = testradio::silent_from(AtImageByte(100));
  Script({Keys({LK_DOWN, LK_ENTER}), Keys({LK_ESC}), [&](ScriptedKeys& k) {
            // The radio answers again, for the size byte and 50 bytes of the read.
            radio.Faults() = testradio::silent_from(radio.Exchanges() + 3 + 3 * 50 + 1);
            k.Logical(platform::LK_UP).Logical(LK_ENTER);
          }});
  session.Run(run_eeprom_menu);
  ASSERT_EQ(shown.size(), 5u);  // the menu, the write's box, the menu, the read's box, the menu
  EXPECT_TRUE(shown[1].Contains("partly programmed")) << shown[1].Dump();
  EXPECT_EQ(shown[3].BoxWords(Text(MSG_NO_REPLY).substr(0, 20)), Text(MSG_NO_REPLY) + " " + LibraryText(platform::LIB_CONTINUE))
      << shown[3].Dump();
  EXPECT_EQ(radio.Exchanges(), AtImageByte(100) + 3 + 3 * 50 + 1);
}

// --- Mask 6 options for a Mask 4 radio ----------------------------------------------

struct AttentionCase {
  const char* name;
  std::vector<uint8_t> keys;
  int16_t result;
  bool cleared;
};
void PrintTo(const AttentionCase& c, std::ostream* os) { *os << c.name; }

class AttentionBox : public Menus, public ::testing::WithParamInterface<AttentionCase> {};

// Esc means "no change" wherever the highlight stands; only the select key
// on the second item clears the options.
TEST_P(AttentionBox, ClearsTheOptionsOnlyWhenThatIsChosen) {
  const AttentionCase& c = GetParam();
  MakeImage(4);
  ScanChannel2() = "0";  // a Mask 6 option
  ASSERT_TRUE(are_mask6_options_used());
  session.Keys().SetOnEmpty(nullptr);
  for (uint8_t k : c.keys) session.Keys().Logical(k);
  int16_t result = 0;
  session.Then([&](ScriptedKeys&) {});
  EXPECT_TRUE(session.Run([&] { result = ask_unsupported_options(); }));
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(ScanChannel2(), c.cleared ? "" : "0");
  EXPECT_EQ(are_mask6_options_used(), !c.cleared);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttentionBox,
    ::testing::Values(AttentionCase{"EscOnTheFirstItem", {LK_ESC}, MSG_RETURN_TO_EDIT, false},
                      AttentionCase{"EscOnTheSecondItem", {LK_DOWN, LK_ESC}, MSG_RETURN_TO_EDIT, false},
                      AttentionCase{"SelectTheFirstItem", {LK_ENTER}, MSG_RETURN_TO_EDIT, false},
                      AttentionCase{"SelectTheSecondItem", {LK_DOWN, LK_ENTER}, MSG_CLEAR_UNSUPPORTED, true}),
    [](const ::testing::TestParamInfo<AttentionCase>& p) { return std::string(p.param.name); });

// A write to a Mask 4 radio of a personality that uses Mask 6 options: the
// box with its two items; "Return to edit configuration", and Esc on
// either item, close the menu at once without writing; "Clear all
// unsupported options" keeps it open and the write can be made again.
TEST_F(Menus, AMaskFourRadioWithMaskSixOptionsAsksAndTheAnswerDecides) {
  radio.Code() = {0x22, 0x15, 0x00};
  for (const std::vector<uint8_t>& leave :
       {std::vector<uint8_t>{LK_ENTER}, std::vector<uint8_t>{LK_ESC}, std::vector<uint8_t>{LK_DOWN, LK_ESC}}) {
    MakeImage(4);
    ScanChannel2() = "0";
    radio.Memory().fill(0xFF);
    Script({Keys({LK_DOWN, LK_ENTER}), Keys(leave)});
    session.Run(run_eeprom_menu);
    ASSERT_EQ(shown.size(), 2u) << "the menu closed after the box";
    const harness::Snapshot& box = shown[1];
    for (int n : {MSG_ATTENTION, MSG_NOT_SUPPORTED, MSG_RETURN_TO_EDIT, MSG_CLEAR_UNSUPPORTED})
      EXPECT_TRUE(box.Contains(Text(n).substr(0, 20))) << n << box.Dump();
    EXPECT_TRUE(Highlighted(box, Text(MSG_RETURN_TO_EDIT)));
    EXPECT_EQ(ScanChannel2(), "0");
    EXPECT_TRUE(std::all_of(radio.Memory().begin(), radio.Memory().end(), [](uint8_t b) { return b == 0xFF; }));
  }

  Script({Keys({LK_DOWN, LK_ENTER}), Keys({LK_DOWN, LK_ENTER}), Keys({LK_ENTER})});
  session.Run(run_eeprom_menu);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[2].Contains(Text(MSG_EEPROM_MENU))) << shown[2].Dump();
  EXPECT_TRUE(Highlighted(shown[2], Text(MSG_WRITE_EEPROM)));
  EXPECT_EQ(ScanChannel2(), "");
  const size_t n = pf::eeprom_image.size_in_use();
  EXPECT_TRUE(std::equal(pf::eeprom_image.bytes.begin(), pf::eeprom_image.bytes.begin() + static_cast<long>(n),
                         radio.Memory().begin()));
}

// --- Program information ---------------------------------------------------------

TEST_F(Menus, ProgramInformationShowsItsHelpPageAndLeavesTheHelpStack) {
  ASSERT_EQ(forms::OpenHelpFiles("WQ530HLP.HLP"), 0);
  forms::PushHelp(135);
  const int16_t top = forms::HelpStackTop();
  Script({});
  session.Run(show_program_info);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("WQ530 Field EEPROM Programmer")) << shown[0].Dump();
  EXPECT_EQ(forms::HelpStackCount(), 1);
  EXPECT_EQ(forms::HelpStackTop(), top);
  forms::CloseHelpFiles();
  forms::ResetHelp();
}

// --- Whole transfers over a pseudo-terminal ------------------------------------------

// The sample radio read and written back from the menu: every byte is
// written again, the channel bytes are the ones it held and both checksums
// are right.
TEST_F(Menus, ARadioReadAndWrittenBackHoldsTheSameChannelsAndValidChecksums) {
  platform::SetSerialPortFactory(nullptr);
  testradio::SimulatedRadio sim;
  std::string error;
  ASSERT_TRUE(testradio::load_eeprom_file(std::string(WQ_WORK_DIR) + "/sample-radio.eep", sim.Memory(), error))
      << error;
  const testradio::Eeprom original = sim.Memory();
  std::unique_ptr<testradio::PtyRadio> pty = testprog::StartPtyRadio(std::move(sim));
  ASSERT_TRUE(pty);
  Script({Keys({LK_ENTER}), Keys({LK_DOWN, LK_ENTER})});
  session.Run(run_eeprom_menu);
  ASSERT_EQ(shown.size(), 3u);  // the menu, again after the read, again after the write
  for (const harness::Snapshot& s : shown) EXPECT_FALSE(s.Contains(Text(MSG_NO_REPLY).substr(0, 30))) << s.Dump();
  const auto [held, sent] = pty->WithRadio([](testradio::SimulatedRadio& r) {
    std::vector<uint8_t> to_radio;
    for (const testradio::WireByte& w : r.Trace())
      if (w.to_radio) to_radio.push_back(w.byte);
    return std::make_pair(r.Memory(), to_radio);
  });
  pty->Stop();
  pf::EepromImage image;
  std::copy(held.begin(), held.end(), image.bytes.begin());
  const size_t size = image.size_in_use();
  EXPECT_EQ(WrittenBytes(sent).size(), size);
  EXPECT_TRUE(std::equal(original.begin() + pf::CHANNEL_ENTRIES_ADDRESS, original.begin() + static_cast<long>(size),
                         held.begin() + pf::CHANNEL_ENTRIES_ADDRESS));
  EXPECT_TRUE(pf::check_header_checksum(image));
  EXPECT_TRUE(pf::check_radio_checksum(image));
}

}  // namespace

namespace {

using testprog::Esc;

class EepromMenuProgram : public testprog::ProgramTest {};

std::vector<uint8_t> SentBytesOfTrace(const std::string& path) {
  std::vector<uint8_t> sent;
  std::ifstream in(path);
  std::string direction, hex;
  while (in >> direction >> hex)
    if (direction == ">") sent.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
  return sent;
}

// The whole program: the test radio read from the Initial Menu, then F4
// "Write EEPROM data" in the editor writes every byte back to it, the same
// channels with valid checksums.
TEST_F(EepromMenuProgram, FFourWriteEepromDataWritesTheRadio) {
  const std::string trace = work.File("radio-trace.txt");
  harness::ProgramResult r = Run(
      [](ScriptedKeys& k) { k.Logical(LK_ENTER); },  // Read EEPROM data from the radio
      {[](ScriptedKeys& k) { k.Logical(platform::LK_F4); },
       [](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); },  // Write EEPROM data
       Esc,                                                          // close the menu
       Esc,                                                          // leave the chain
       [](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }},  // Yes
      {}, [this, trace] {
        testradio::SimulatedRadio sim;
        std::string error;
        if (!testradio::load_eeprom_file(work.File("sample-radio.eep"), sim.Memory(), error)) return;
        // Serves the program's process until it ends.
        static std::unique_ptr<testradio::PtyRadio> pty;
        pty = std::make_unique<testradio::PtyRadio>(std::move(sim), testradio::PtyRadioOptions{trace, 10'000});
        if (!pty->Open(error)) return;
        pty->Start();
        setenv("ZLP_COM1", pty->DevicePath().c_str(), 1);
        personality::set_link_deadlines(testprog::PTY_DEADLINES);
      });
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 5u);
  EXPECT_TRUE(r.snapshots[1].Contains(Text(MSG_EEPROM_MENU))) << r.snapshots[1].Dump();
  EXPECT_TRUE(Highlighted(r.snapshots[2], Text(MSG_WRITE_EEPROM))) << r.snapshots[2].Dump();  // the menu again, no message
  EXPECT_FALSE(r.snapshots[2].Contains(Text(MSG_NO_REPLY).substr(0, 30)));

  testradio::Eeprom original{};
  std::string error;
  ASSERT_TRUE(testradio::load_eeprom_file(work.File("sample-radio.eep"), original, error)) << error;
  const std::map<uint16_t, uint8_t> written = WrittenBytes(SentBytesOfTrace(trace));
  pf::EepromImage image;
  for (const auto& [address, byte] : written) image.bytes.at(address) = byte;
  const size_t size = image.size_in_use();
  ASSERT_EQ(written.size(), size);
  EXPECT_EQ(written.rbegin()->first, size - 1);
  EXPECT_TRUE(std::equal(original.begin() + pf::CHANNEL_ENTRIES_ADDRESS, original.begin() + static_cast<long>(size),
                         image.bytes.begin() + pf::CHANNEL_ENTRIES_ADDRESS));
  EXPECT_TRUE(pf::check_header_checksum(image));
  EXPECT_TRUE(pf::check_radio_checksum(image));
}

}  // namespace
