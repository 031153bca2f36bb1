// The job store: jobs written, listed, deleted and read back in a drive of
// their own, with the name dialog played by the test.
#include "catalogue/radioprog.h"
#include "personality/job_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "databuild.h"
#include "forms/fields.h"
#include "personality/codec.h"
#include "personality/job_lists.h"
#include "personality/options.h"
#include "personality/programmer_interface.h"
#include "personality_fixture.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "program_runner.h"
#include "save_faults.h"

namespace testpers {

using namespace radioprog_catalogue;

namespace {

using namespace personality;
namespace dos = platform::dos;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Parsed from the source tree's own message file at each call, so the expected texts follow any
// change made to that file.
std::map<int, std::string> library_texts() {
  return databuild::read_library_messages(
      databuild::read_text_file(std::string(WQ_SOURCE_DIR) + "/data/library/messages.txt"));
}

// Texts of the program's own catalogue, as against library_text() for the library's.
std::string catalogue_text(int16_t n) { return forms::GetMessage(n); }

// A file that cannot be opened gives an empty vector, so a missing job shows up as a failed
// comparison and not as an exception.
Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Makes the parent directories as well, so writing one job file also creates the job's directory.
void write_bytes(const std::string& path, const Bytes& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Image bytes 4..N-1 with the job checksum sum to 0x5A.
uint8_t job_sum(const Bytes& file, size_t n) {
  // The file begins at image byte 4, so its first n - 4 bytes are image bytes 4..n-1: 508 of them
  // for 512. A Mask 6 trailer lies after these and is not summed. The file must be at least that
  // long.
  return static_cast<uint8_t>(std::accumulate(file.begin(), file.begin() + static_cast<long>(n - 4), 0u));
}

// Gives each test a temporary directory as its drive, a scripted name dialog and a key source that
// records the screen at each wait. Tests fill names and batches first, then call the job routines
// inside run() and look at shown and at the files. The channel rows, the image and the programmer
// interface are globals, so they are copied on entry and put back by the destructor.
class JobStore : public PersonalityTest {
 protected:
  JobStore() : saved_rows(channel_rows), saved_image(eeprom_image), saved_interface(programmer_interface()) {
    dos::SetDriveMap({drive.Path(), "", ""});
    // The jobs directory exists from the start; a test that needs it absent has to remove it.
    fs::create_directories(jobs_host());
    // Static, so the file is parsed once for all tests that use the lookup.
    static const std::map<int, std::string> library = library_texts();
    // Negative numbers belong to the library, whose texts are keyed by the same sixteen bits read
    // as unsigned: -1 is looked up as 65535. Other numbers go to the catalogue.
    platform::SetMessageLookup([](int16_t n) {
      if (n < 0) {
        auto it = library.find(static_cast<uint16_t>(n));
        return it == library.end() ? std::string() : it->second;
      }
      return std::string(forms::GetMessage(n));
    });
    build_forms();
    ProgrammerInterface& calls = programmer_interface();
    // Cleared first, so that no call installed by an earlier test stays in place; then just the
    // calls needed here are set.
    calls = ProgrammerInterface{};
    calls.job_drive = [] { return std::string(); };
    // Read through this at the time of the call, so a test can still set mask6 after construction.
    calls.are_mask6_options_used = [this] { return mask6; };
    // Records the reason and applies nothing. An empty rule_passes therefore means that a read
    // gave up before it reached the option rules.
    calls.apply_option_rules = [this](int16_t reason) { rule_passes.push_back(reason); };
    calls.mobile_configuration = [] { return find_option_index(factory_form->fields[FactoryField::CONFIGURATION]); };
    // The dialog: each name in turn until the validation takes one.
    calls.run_dialog_form = [this](forms::FormRecord& form, uint16_t, const ProgrammerInterface::DialogValidation& v) {
      for (;;) {
        // With no name left the dialog is given up. -2 differs from the -1 of a refused name, so a
        // test that runs out of names ends instead of looping.
        if (names.empty()) return static_cast<int16_t>(-2);
        *form.fields[0].TextValue() = names.front();
        names.erase(names.begin());
        ++dialog_runs;
        // -1 from the validation means edit again, and the loop goes on to the next name. Other
        // results end the dialog.
        const int16_t result = v ? v(form, 0) : 0;
        if (result != -1) return result;
      }
    };
    // Every box and list waits here: a snapshot, then the next batch or Esc.
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      if (!batches.empty()) {
        batches.front()(session.Keys());
        batches.erase(batches.begin());
      } else {
        session.Keys().Logical(platform::LK_ESC);
      }
      return true;
    });
  }
  // The fault injection and the message lookup are global too. Clearing them here covers a test
  // that an ASSERT ended early, which would otherwise pass its fault on to the next one.
  ~JobStore() override {
    dos::SetFaultInjection(nullptr);
    platform::SetMessageLookup(nullptr);
    programmer_interface() = saved_interface;
    clear_forms();
    channel_rows = saved_rows;
    eeprom_image = saved_image;
  }

  // Also used in mid-test to empty the editor: the image becomes zeros and each row keeps nothing
  // but its channel number, so values seen after a read must come from the job.
  void build_forms() {
    BuildCodecForms();
    eeprom_image = EepromImage{};
    for (ChannelRow& r : channel_rows) r = ChannelRow{r.channel_number};
  }
  // The form pointers outlive the fixture, so they are set to null and no later test can reach the
  // forms of this one.
  static void clear_forms() {
    factory_form = hardware_form = alarm_form = general_channel_form = key_function_form = nullptr;
    scan_group_form = timed_reset_form = encode_form = decode_form = microphone_form = nullptr;
    selcall_form = french_form = nullptr;
  }

  // A 64-channel personality with a few channels.
  void make_personality() {
    // Option 1 is the 64-channel configuration. Channel 40 needs it, as the 9-channel range ends
    // at channel 9.
    select_option(factory_form->fields[FactoryField::CONFIGURATION], 1);
    channel_rows[3].rx_valid = 1;
    // Eight digits in units of 10 Hz: 59.125 MHz.
    channel_rows[3].rx_frequency = "05912500";
    channel_rows[40].rx_valid = 1;
    channel_rows[40].rx_frequency = "06000000";
    channel_rows[40].tx_valid = 1;
    channel_rows[40].tx_frequency = "06000000";
  }

  // The image bytes of the job as the encoder makes them.
  Bytes job_bytes(uint16_t mask) {
    // Encodes into the global image, so the caller's image contents are lost. Tests that compare
    // the image afterwards reset it first.
    encode_image(mask);
    // The encoder's result is put into job form before it is cut at byte 4, since a job file has
    // no header to balance.
    set_job_checksum(eeprom_image);
    return Bytes(eeprom_image.bytes.begin() + 4, eeprom_image.bytes.end());
  }

  std::string jobs_host() const { return drive.Path() + "/zlp/wq530/jobs"; }
  // A job's directory and its files share one name: job FRED with .E2R is FRED/FRED.E2R.
  std::string job_host(const std::string& name, const std::string& ext) const {
    return jobs_host() + "/" + name + "/" + name + ext;
  }

  bool run(const std::function<void()>& routine) { return session.Run(routine); }
  // Looks through all the pictures, for tests that care that a text appeared and not at which
  // wait.
  bool any_shown(const std::string& text) const {
    for (const harness::Snapshot& s : shown)
      if (s.Contains(text)) return true;
    return false;
  }
  std::string dumps() const {
    std::string out;
    for (const harness::Snapshot& s : shown) out += s.Dump() + "\n";
    return out;
  }
  // at() throws for a number the file lacks, so a missing text fails the test instead of being
  // compared as an empty one.
  std::string library_text(int16_t n) { return library_texts().at(static_cast<uint16_t>(n)); }

  // Serves as the first drive of the map. It is declared first and so is destroyed after the other
  // members.
  harness::TempDir drive;
  std::array<ChannelRow, CHANNEL_ROW_COUNT> saved_rows;
  EepromImage saved_image;
  ProgrammerInterface saved_interface;
  bool mask6 = false;
  // Used up from the front, one for each run of the dialog.
  std::vector<std::string> names;
  int dialog_runs = 0;
  std::vector<int16_t> rule_passes;
  std::vector<harness::Snapshot> shown;
  // One entry for each wait, used up from the front; after the last one every wait gets Esc.
  std::vector<std::function<void(platform::ScriptedKeys&)>> batches;
};

// Enter on a fresh list takes the entry the bar stands on, which is the first.
void pick_first(platform::ScriptedKeys& k) { k.Logical(platform::LK_ENTER); }

// --- Write and read back --------------------------------------------------------------

struct MaskCase {
  const char* name;
  bool mask6;
  // 508 is the 512-byte image without its four header bytes; Mask 6 adds a three-byte trailer and
  // makes 511.
  size_t length;
  uint16_t mask;
};
// Without this, GoogleTest would print the parameter as raw bytes when a case fails.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
class JobRoundTrip : public JobStore, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(JobRoundTrip, WrittenAndReadBackGivesTheSamePersonalityAndBytes) {
  const MaskCase& c = GetParam();
  mask6 = c.mask6;
  make_personality();
  names = {"FRED    "};
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  EXPECT_EQ(written, 0);
  // Copied now, since write_job leaves the encoded image with its job checksum in the global and
  // build_forms clears it below.
  const Bytes expected = Bytes(eeprom_image.bytes.begin() + 4, eeprom_image.bytes.end());

  const Bytes file = read_bytes(job_host("FRED", ".E2R"));
  ASSERT_EQ(file.size(), c.length);
  // Compares the 508 image bytes; the trailer of a Mask 6 file lies past the end of expected.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin()));
  EXPECT_EQ(job_sum(file, IMAGE_SIZE), IMAGE_CHECKSUM_TOTAL);
  if (c.mask6) {
    EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes{0x88, 0x02, 0xF1}));
  }
  // The save goes through a temporary file of this name, which must be gone after the rename.
  EXPECT_FALSE(fs::exists(jobs_host() + "/FRED/FRED.$$$"));

  // Something else in the editor, then the job again.
  build_forms();
  // read_job_file brings the bytes and the mask but leaves the forms alone; read_job further down
  // also decodes them.
  uint16_t mask = 0;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { EXPECT_EQ(read_job_file(mask), 0); }));
  EXPECT_EQ(mask, c.mask);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), eeprom_image.bytes.begin() + 4));

  build_forms();
  int16_t read = -1;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { read = read_job(); }));
  EXPECT_EQ(read, 0);
  // The option rules run exactly once after a successful read, with reason 1.
  EXPECT_EQ(rule_passes, (std::vector<int16_t>{1}));
  EXPECT_EQ(channel_rows[3].rx_frequency, "05912500");
  EXPECT_EQ(channel_rows[40].tx_frequency, "06000000");
  EXPECT_EQ(find_option_index(factory_form->fields[FactoryField::CONFIGURATION]), 1);
  // Encoding the decoded forms again must give the same bytes, which shows that nothing was lost
  // on the way through the editor.
  EXPECT_EQ(job_bytes(c.mask), expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, JobRoundTrip,
                         ::testing::Values(MaskCase{"Mask4", false, 508, IMAGE_MASK_4},
                                           MaskCase{"Mask6", true, 511, IMAGE_MASK_6}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JobStore, WritingOverAJobReplacesItsE2rAndLeavesTheSelectorsFiles) {
  // The old file has the length of a Mask 4 job, so only its contents can show that it was
  // replaced.
  write_bytes(job_host("FRED", ".E2R"), Bytes(508, 0x11));
  write_bytes(job_host("FRED", ".NUM"), Bytes(15, 0x22));
  make_personality();
  names = {"FRED    "};
  ASSERT_TRUE(run([] { EXPECT_EQ(write_job(), 0); }));
  EXPECT_EQ(read_bytes(job_host("FRED", ".E2R")), Bytes(eeprom_image.bytes.begin() + 4, eeprom_image.bytes.end()));
  EXPECT_EQ(read_bytes(job_host("FRED", ".NUM")), Bytes(15, 0x22));
}

// --- Names ---------------------------------------------------------------------------------

TEST_F(JobStore, ABlankNameAsksForANameAndTheDialogEditsAgain) {
  // The blank name and the one with a blank in front each raise a box and go back to the dialog;
  // the third is taken. That makes three dialog runs and two waits.
  names = {"        ", " X      ", "AB      "};
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  EXPECT_EQ(written, 0);
  EXPECT_EQ(dialog_runs, 3);
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains(library_text(platform::LIB_JOB_NAME_WANTED))) << dumps();
  EXPECT_TRUE(fs::exists(job_host("AB", ".E2R")));
  // A blank name must not become a file that has nothing but an extension.
  EXPECT_FALSE(fs::exists(jobs_host() + "/.E2R"));
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs_host()), fs::directory_iterator()), 1);
}

// With no names the dialog returns -2 at once. write_job answers 1, the same as for a failed save,
// but shows no box.
TEST_F(JobStore, ALeftDialogWritesNothing) {
  names = {};
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(fs::is_empty(jobs_host()));
  EXPECT_TRUE(shown.empty()) << dumps();
}

// A name with a blank inside is shown as it is and would be saved as its
// first word, over any job of that name: it is asked again.
TEST_F(JobStore, ANameWithABlankInsideIsAskedAgainAndWritesNothing) {
  write_bytes(job_host("TE", ".E2R"), Bytes(508, 0x11));
  make_personality();
  // The only name, so after the refusal the dialog is given up and the save ends with 1.
  names = {"TE ST   "};
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  EXPECT_EQ(written, 1);
  EXPECT_EQ(dialog_runs, 1);
  EXPECT_TRUE(any_shown(library_text(platform::LIB_JOB_NAME_ONE_WORD).substr(0, 30))) << dumps();
  // The old TE job holds 0x11 throughout, so a save under the first word would be seen here.
  EXPECT_EQ(read_bytes(job_host("TE", ".E2R")), Bytes(508, 0x11));
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs_host()), fs::directory_iterator()), 1);
}

// The name typed into the dialog's own field: its mask makes capitals,
// and blanks after the name are cut; a blank inside it is refused.
struct TypedName {
  const char* name;
  std::function<void(platform::ScriptedKeys&)> keys;
  const char* job;  // null: refused, nothing written
};
void PrintTo(const TypedName& c, std::ostream* os) { *os << c.name; }
class TypedNames : public JobStore, public ::testing::WithParamInterface<TypedName> {};

TEST_P(TypedNames, TheJobIsNamedAsTyped) {
  const TypedName& c = GetParam();
  // Replaces the scripted dialog by the field's real editor, so the mask itself is tested. There
  // is no loop: a refusal leaves as -1 and ends the save.
  programmer_interface().run_dialog_form = [this, &c](forms::FormRecord& form, uint16_t,
                                                      const ProgrammerInterface::DialogValidation& v) {
    forms::OpenFormWindow(form);
    platform::SelectWindow(form.window);
    // Queued before the first GetKey below; with an empty queue the fixture's handler would send
    // Esc instead.
    c.keys(session.Keys());
    forms::FieldRecord& field = form.fields[0];
    platform::Key key = platform::GetKey();
    // The first key is looked at and put back: edit receives it as an argument while it still
    // stands first in the queue.
    platform::PushBackKey(key);
    forms::WorkBuffer work;
    forms::FieldTypeTable[forms::FIELD_MASKED].edit(field, work, key);
    platform::CloseWindow(form.window);
    // The form would otherwise keep the handle of a window that is already closed.
    form.window = platform::NO_WINDOW;
    return v ? v(form, 0) : static_cast<int16_t>(0);
  };
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  EXPECT_EQ(written, c.job ? 0 : 1);
  if (c.job) EXPECT_TRUE(fs::exists(job_host(c.job, ".E2R"))) << c.job;
  else EXPECT_TRUE(any_shown(library_text(platform::LIB_JOB_NAME_ONE_WORD).substr(0, 30))) << dumps();
  // Counts what lies in the jobs directory, so a refused name must not leave even an empty job
  // directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs_host()), fs::directory_iterator()), c.job ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypedNames,
    ::testing::Values(
        TypedName{"BlankAfterTheSecondCharacter",
                  [](platform::ScriptedKeys& k) {
                    // The cursor step leaves the third place blank, so the field holds AB CD and
                    // the validation refuses it.
                    k.Text("ab").Logical(platform::LK_RIGHT).Text("cd").Logical(platform::LK_ENTER);
                  },
                  nullptr},
        TypedName{"BlanksAfterTheNameAreCut",
                  [](platform::ScriptedKeys& k) { k.Text("ab").Logical(platform::LK_ENTER); }, "AB"},
        TypedName{"LowerCaseBecomesCapitals",
                  [](platform::ScriptedKeys& k) { k.Text("fred12").Logical(platform::LK_ENTER); }, "FRED12"},
        TypedName{"EightCharactersStayWhole",
                  [](platform::ScriptedKeys& k) { k.Text("abcd5678").Logical(platform::LK_ENTER); }, "ABCD5678"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- A save that fails --------------------------------------------------------------------

using harness::SaveFault;
class FailedSaves : public JobStore, public ::testing::WithParamInterface<SaveFault> {};

// Each fault hits another step of the save: creating the temporary file, writing, committing or
// renaming it. The old job must survive all of them, so it may be replaced no earlier than by the
// rename.
TEST_P(FailedSaves, KeepTheOldJobByteForByteAndSaySo) {
  const SaveFault& c = GetParam();
  Bytes old(508);
  // Bytes 0..255 in a row and then again, so a part overwritten or moved would be noticed.
  std::iota(old.begin(), old.end(), 0);
  write_bytes(job_host("FRED", ".E2R"), old);
  make_personality();
  names = {"FRED    "};
  // Set after the old job was written and cleared before the checks, so it acts on write_job
  // alone.
  harness::InjectSaveFault(c);
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  dos::SetFaultInjection(nullptr);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(read_bytes(job_host("FRED", ".E2R")), old);
  EXPECT_FALSE(fs::exists(jobs_host() + "/FRED/FRED.$$$"));
  EXPECT_TRUE(any_shown(library_text(platform::LIB_JOB_NOT_WRITTEN).substr(0, 20))) << dumps();
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSaves,
                         ::testing::Values(SaveFault{"FullDisk", dos::FaultPoint::Write, ENOSPC},
                                           SaveFault{"WriteError", dos::FaultPoint::Write, EIO},
                                           SaveFault{"CreateRefused", dos::FaultPoint::Create, EACCES},
                                           SaveFault{"CommitFails", dos::FaultPoint::Commit, EIO},
                                           SaveFault{"RenameFails", dos::FaultPoint::Rename, EIO}),
                         [](const auto& p) { return std::string(p.param.name); });

// Here the save creates the job directory itself and has to take it away again; otherwise the
// failed job would appear in the lists.
TEST_P(FailedSaves, OfANewJobLeaveNoDirectory) {
  const SaveFault& c = GetParam();
  make_personality();
  names = {"FRED    "};
  harness::InjectSaveFault(c);
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  dos::SetFaultInjection(nullptr);
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(fs::is_empty(jobs_host()));
  EXPECT_TRUE(any_shown(library_text(platform::LIB_JOB_NOT_WRITTEN).substr(0, 20))) << dumps();
}

TEST_F(JobStore, AFileInTheJobDirectorysPlaceStaysAndTheSaveSaysSo) {
  const Bytes other = {'n', 'o', 't', 'e', 's'};
  // A plain file has the name the job directory would need. The save must give up and must not
  // remove the file to make room.
  write_bytes(jobs_host() + "/FRED", other);
  names = {"FRED    "};
  int16_t written = -1;
  ASSERT_TRUE(run([&] { written = write_job(); }));
  EXPECT_EQ(written, 1);
  EXPECT_EQ(read_bytes(jobs_host() + "/FRED"), other);
  EXPECT_TRUE(any_shown(library_text(platform::LIB_JOB_NOT_WRITTEN).substr(0, 20))) << dumps();
}

// --- Reading -------------------------------------------------------------------------------

TEST_F(JobStore, AHwrMadeFromTheLayoutReadsAsMask4WhenThereIsNoE2r) {
  make_personality();
  const Bytes hwr = job_bytes(IMAGE_MASK_4);
  // The .HWR is a 508-byte image in job form. It has no trailer, so the mask reported is Mask 4.
  write_bytes(job_host("HW1", ".HWR"), hwr);
  build_forms();
  uint16_t mask = 0;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { EXPECT_EQ(read_job_file(mask), 0); }));
  EXPECT_EQ(mask, IMAGE_MASK_4);
  EXPECT_TRUE(std::equal(hwr.begin(), hwr.end(), eeprom_image.bytes.begin() + 4));
}

// Files that are no job: a length no job has, or a Mask 6 length without
// the trailer. MSG_JOB_CORRUPT, the image as it was, and no stand-in from the
// selector's file.
struct BadLength {
  const char* name;
  const char* extension;
  size_t length;
  Bytes tail = {};  // the file's last bytes; the rest past the job are 0
};
void PrintTo(const BadLength& c, std::ostream* os) { *os << c.name; }
class DamagedJobs : public JobStore, public ::testing::WithParamInterface<BadLength> {};

TEST_P(DamagedJobs, AreReportedAndLeaveTheImage) {
  const BadLength& c = GetParam();
  make_personality();
  Bytes good = job_bytes(IMAGE_MASK_4);
  Bytes bad = good;
  // Cuts the job or lengthens it with zeros: 507 loses the last byte, and 511 gets three zeros
  // where a trailer would be.
  bad.resize(c.length, 0);
  std::copy(c.tail.begin(), c.tail.end(), bad.end() - static_cast<long>(c.tail.size()));
  if (std::string(c.extension) == ".E2R") {
    write_bytes(job_host("JOB", ".E2R"), bad);
    // An intact .HWR beside the damaged .E2R: falling back to it would load something other than
    // the job that was chosen.
    write_bytes(job_host("JOB", ".HWR"), good);
  } else {
    write_bytes(job_host("JOB", ".HWR"), bad);
  }
  // job_bytes left the encoded job in the global image. It is cleared and byte 4 is marked, so
  // that loading the file and wiping the image would both be noticed.
  eeprom_image = EepromImage{};
  eeprom_image[4] = 0x10;
  const EepromImage before = eeprom_image;
  int16_t read = -1;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { read = read_job(); }));
  EXPECT_EQ(read, 1);
  EXPECT_EQ(eeprom_image.bytes, before.bytes);
  EXPECT_TRUE(rule_passes.empty());
  EXPECT_TRUE(any_shown(catalogue_text(MSG_JOB_CORRUPT).substr(0, 20))) << dumps();
}

// Lengths on both sides of 508 and 511, and trailers that are nearly 88 02 F1: one with the last
// byte off by one, one in reverse order. A .HWR of 511 bytes is refused even with the right
// trailer.
INSTANTIATE_TEST_SUITE_P(Lengths, DamagedJobs,
                         ::testing::Values(BadLength{"EmptyE2r", ".E2R", 0}, BadLength{"ShortE2r", ".E2R", 507},
                                           BadLength{"E2rBetween", ".E2R", 509},
                                           BadLength{"LongE2r", ".E2R", 512},
                                           BadLength{"E2rWithZerosForTrailer", ".E2R", 511},
                                           BadLength{"E2rWithTrailerOneByteOff", ".E2R", 511, {0x88, 0x02, 0xF0}},
                                           BadLength{"E2rWithTrailerBytesMixed", ".E2R", 511, {0xF1, 0x02, 0x88}},
                                           BadLength{"HwrWithTrailer", ".HWR", 511, {0x88, 0x02, 0xF1}},
                                           BadLength{"HwrWithZerosForTrailer", ".HWR", 511},
                                           BadLength{"ShortHwr", ".HWR", 100}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JobStore, AJobWithABadChecksumIsReportedAndNothingChanges) {
  make_personality();
  Bytes file = job_bytes(IMAGE_MASK_4);
  // File offsets are image addresses less 4. One flipped bit moves the sum by a power of two, so
  // the checksum cannot match.
  file[0x80 - 4] ^= 0x01;  // a channel byte
  write_bytes(job_host("JOB", ".E2R"), file);
  build_forms();
  eeprom_image[4] = 0x10;
  const EepromImage before = eeprom_image;
  int16_t read = -1;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { read = read_job(); }));
  EXPECT_EQ(read, 1);
  EXPECT_EQ(eeprom_image.bytes, before.bytes);
  EXPECT_TRUE(rule_passes.empty());
  // The file holds configuration 1, so 0 shows that the bad job was not decoded into the forms.
  EXPECT_EQ(find_option_index(factory_form->fields[FactoryField::CONFIGURATION]), 0);
  EXPECT_TRUE(any_shown(catalogue_text(MSG_JOB_CORRUPT).substr(0, 20))) << dumps();
}

TEST_F(JobStore, EscInThePickerReadsNothing) {
  write_bytes(job_host("JOB", ".E2R"), job_bytes(IMAGE_MASK_4));
  eeprom_image = EepromImage{};
  int16_t read = -1;
  // No batch is set, so the picker's first wait gets Esc. The one picture proves that no message
  // follows.
  ASSERT_TRUE(run([&] { read = read_job(); }));
  EXPECT_EQ(read, 1);
  EXPECT_EQ(eeprom_image.bytes, EepromImage{}.bytes);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains(catalogue_text(MSG_READ_JOB_LIST)));
  EXPECT_TRUE(shown[0].Contains("JOB"));
}

// The entry itself decides, not what the directory holds: EMPTY is offered without any file. Plain
// files are left out, and so is the directory A_B, whose name has an underscore.
TEST_F(JobStore, ThePickerOffersJobDirectoriesOnly) {
  fs::create_directories(jobs_host() + "/EMPTY");
  fs::create_directories(jobs_host() + "/A_B");
  write_bytes(jobs_host() + "/NOTES.TXT", {'x'});
  write_bytes(jobs_host() + "/LOOSE", {'x'});
  write_bytes(job_host("HW1", ".HWR"), Bytes(508));
  std::string name;
  ASSERT_TRUE(run([&] {
    JobListSpec spec;
    spec.is_job = [](const std::string&, const dos::FindData& e) { return is_job_directory(e); };
    spec.title = MSG_READ_JOB_LIST;
    // The unanswered picker gets Esc, for which choose_job returns 1.
    EXPECT_EQ(choose_job(program_jobs_directory(), spec, name), 1);
  }));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("EMPTY")) << dumps();
  EXPECT_TRUE(shown[0].Contains("HW1")) << dumps();
  EXPECT_FALSE(shown[0].Contains("A_B")) << dumps();
  EXPECT_FALSE(shown[0].Contains("NOTES")) << dumps();
  EXPECT_FALSE(shown[0].Contains("LOOSE")) << dumps();
}

TEST_F(JobStore, NoJobsDirectoryGivesNoJobsPresent) {
  fs::remove_all(drive.Path() + "/zlp");
  int16_t read = -1;
  // Reading, listing and deleting each have to show their own box, hence three pictures from one
  // run.
  ASSERT_TRUE(run([&] {
    read = read_job();
    list_jobs();
    delete_job_menu();
  }));
  EXPECT_EQ(read, 1);
  ASSERT_EQ(shown.size(), 3u) << dumps();
  for (const harness::Snapshot& s : shown) EXPECT_TRUE(s.Contains(catalogue_text(MSG_NO_JOBS))) << s.Dump();
}

// --- The job list ---------------------------------------------------------------------------

TEST_F(JobStore, TheListPutsThe97thJobOnANewPage) {
  // A page has six columns of sixteen names, which makes 96, so 97 is the smallest count that
  // needs a second page.
  for (int i = 1; i <= 97; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "J%03d", i);
    fs::create_directories(jobs_host() + "/" + name);
  }
  write_bytes(jobs_host() + "/NOTES.TXT", {'x'});
  ASSERT_TRUE(run([&] {
    list_jobs();
  }));
  ASSERT_EQ(shown.size(), 2u) << dumps();
  const harness::Snapshot& first = shown[0];
  // The window's content starts below the title's line and inside the
  // border.
  const int title = first.Find(catalogue_text(MSG_JOB_LIST));
  ASSERT_GE(title, 0) << first.Dump();
  // Row and column count from the inside of the window. Columns are 13 wide from column 3, so the
  // sixth begins at 3 + 5 * 13 = 68 and J096 stands at its foot.
  auto at = [&](const harness::Snapshot& s, int row, int col) { return s.Text(title + 2 + row, 1 + col, 4); };
  EXPECT_EQ(at(first, 1, 3), "J001") << first.Dump();
  EXPECT_EQ(at(first, 16, 3), "J016");
  EXPECT_EQ(at(first, 1, 16), "J017");
  EXPECT_EQ(at(first, 16, 68), "J096");
  EXPECT_FALSE(first.Contains("NOTES"));
  const harness::Snapshot& second = shown[1];
  EXPECT_EQ(at(second, 1, 3), "J097") << second.Dump();
  // The row under J097 is blank, so nothing of the first page remains on the screen.
  EXPECT_EQ(at(second, 2, 3), "    ");
  EXPECT_FALSE(second.Contains("J096"));
}

// A chosen job without a file that can be read as one says so; none of
// them makes the read wait (a FIFO has no writer, a device never ends).
struct UnreadableJob {
  const char* name;
  // Gets the full path of the .E2R and puts there whatever the case calls for; the job directory
  // already exists.
  std::function<void(const std::string& e2r)> make;  // the ".E2R" in its place
};
void PrintTo(const UnreadableJob& c, std::ostream* os) { *os << c.name; }
class UnreadableJobs : public JobStore, public ::testing::WithParamInterface<UnreadableJob> {};

TEST_P(UnreadableJobs, AreSaidToBeUnreadableAndLeaveTheImage) {
  fs::create_directories(jobs_host() + "/ODD");
  GetParam().make(job_host("ODD", ".E2R"));
  eeprom_image = EepromImage{};
  eeprom_image[4] = 0x10;
  const EepromImage before = eeprom_image;
  int16_t read = -1;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { read = read_job(); }));
  EXPECT_EQ(read, 1);
  EXPECT_EQ(eeprom_image.bytes, before.bytes);
  EXPECT_TRUE(rule_passes.empty());
  // Two waits, the picker and the message: the job is offered although it cannot be read, and the
  // reason comes after the choice.
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains("ODD")) << dumps();
  EXPECT_TRUE(shown[1].Contains(library_text(platform::LIB_JOB_UNREADABLE).substr(0, 30))) << dumps();
}

// The links stand for three failures: one that points to itself cannot be resolved, one has no
// target, and one resolves to a device that is no regular file.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableJobs,
    ::testing::Values(UnreadableJob{"NoFileAtAll", [](const std::string&) {}},
                      UnreadableJob{"ADirectory", [](const std::string& p) { fs::create_directory(p); }},
                      UnreadableJob{"AFifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
                      UnreadableJob{"ALinkLoop", [](const std::string& p) { fs::create_symlink(p, p); }},
                      UnreadableJob{"ADanglingLink", [](const std::string& p) { fs::create_symlink(p + ".GONE", p); }},
                      UnreadableJob{"ALinkToADevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Leftovers of an interrupted save ---------------------------------------------------------

TEST_F(JobStore, TheNextSaveRemovesALeftoverTemporaryFile) {
  write_bytes(job_host("FRED", ".E2R"), Bytes(508, 0x11));
  // The leftover is shorter than a job and filled with another value, so it can be mistaken
  // neither for the old file nor for the new one.
  write_bytes(job_host("FRED", ".$$$"), Bytes(200, 0xEE));
  make_personality();
  names = {"FRED    "};
  ASSERT_TRUE(run([] { EXPECT_EQ(write_job(), 0); }));
  // One entry remains, the new .E2R: the save has used up or removed the temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs_host() + "/FRED"), fs::directory_iterator()), 1);
}

TEST_F(JobStore, AJobOfOnlyALeftoverIsGoneAtTheNextLook) {
  write_bytes(job_host("KILLED", ".$$$"), Bytes(200, 0xEE));
  write_bytes(job_host("BOB", ".E2R"), Bytes(508));
  // Listing has a side effect: a directory that holds nothing but the temporary file is removed
  // with it before the names are shown. BOB must come through untouched.
  ASSERT_TRUE(run([] { list_jobs(); }));
  ASSERT_EQ(shown.size(), 1u) << dumps();
  EXPECT_FALSE(shown[0].Contains("KILLED")) << dumps();
  EXPECT_FALSE(fs::exists(jobs_host() + "/KILLED"));
  EXPECT_TRUE(fs::exists(job_host("BOB", ".E2R")));
}

// A save cut off before its file was made leaves an empty directory: it
// is listed, and the delete menu offers it so that it can go.
TEST_F(JobStore, AnEmptyJobDirectoryCanBeDeleted) {
  fs::create_directories(jobs_host() + "/EMPTY");
  write_bytes(job_host("HWONLY", ".HWR"), Bytes(508));
  batches = {pick_first};
  ASSERT_TRUE(run([] { delete_job_menu(); }));
  // The menu is built again after the delete, and since HWONLY is not offered, nothing is left for
  // the second one.
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains("EMPTY")) << dumps();
  EXPECT_FALSE(shown[0].Contains("HWONLY")) << dumps();
  EXPECT_FALSE(fs::exists(jobs_host() + "/EMPTY"));
  EXPECT_TRUE(shown[1].Contains(catalogue_text(MSG_NO_JOBS))) << dumps();
}

// A directory without an ".E2R" is offered only when the delete can take
// it: one that holds anything, also what the directory search does not
// show, would stay listed after its Enter.
TEST_F(JobStore, TheDeleteMenuOffersNoDirectoryThatItCannotRemove) {
  struct Leftover {
    const char* job;
    std::function<void(const std::string& dir)> make;
  };
  // A pipe, a link without a target and a name too long for the 8.3 form. Each keeps its directory
  // from being empty without counting as a job's .E2R.
  const Leftover leftovers[] = {
      {"FIFOX", [](const std::string& d) { ::mkfifo((d + "/pipe").c_str(), 0666); }},
      {"LINKX", [](const std::string& d) { fs::create_symlink(d + "/GONE", d + "/LINKX.E2R"); }},
      {"LONGX", [](const std::string& d) { write_bytes(d + "/longfilename.e2r", Bytes(508)); }},
  };
  for (const Leftover& l : leftovers) {
    fs::create_directories(jobs_host() + "/" + l.job);
    l.make(jobs_host() + "/" + l.job);
  }
  fs::create_directories(jobs_host() + "/EMPTY");
  write_bytes(job_host("BOB", ".E2R"), Bytes(508));
  // Left with Esc, so nothing is deleted and all directories can be checked afterwards.
  ASSERT_TRUE(run([] { delete_job_menu(); }));
  ASSERT_EQ(shown.size(), 1u) << dumps();
  // EMPTY and BOB show that the list was really built, so the missing names below were left out on
  // purpose.
  EXPECT_TRUE(shown[0].Contains("EMPTY")) << dumps();
  EXPECT_TRUE(shown[0].Contains("BOB")) << dumps();
  for (const Leftover& l : leftovers) {
    EXPECT_FALSE(shown[0].Contains(l.job)) << l.job << "\n" << dumps();
    EXPECT_TRUE(fs::exists(jobs_host() + "/" + l.job)) << l.job;
  }
}

// A job's delete takes its ".E2R" and nothing else: what else the
// directory holds stays, and the directory is no longer offered.
TEST_F(JobStore, DeletingAJobBesideAFifoTakesOnlyTheE2r) {
  write_bytes(job_host("FIFOX", ".E2R"), Bytes(508));
  ::mkfifo((jobs_host() + "/FIFOX/pipe").c_str(), 0666);
  batches = {pick_first};
  ASSERT_TRUE(run([] { delete_job_menu(); }));
  // After the delete the directory still holds the pipe, so it has no .E2R and is not empty: the
  // second menu has no entry.
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains("FIFOX")) << dumps();
  EXPECT_TRUE(shown[1].Contains(catalogue_text(MSG_NO_JOBS))) << dumps();
  EXPECT_FALSE(fs::exists(job_host("FIFOX", ".E2R")));
  EXPECT_TRUE(fs::is_fifo(jobs_host() + "/FIFOX/pipe"));
}

// The selector's save of a job's three files, cut off after its ".HWR" was
// renamed into place: the programmer reads the old one, as the selector
// sees the old ".NUM".
TEST_F(JobStore, AHardwareJobCutOffInItsSaveReadsAsTheOldJob) {
  make_personality();
  const Bytes old_hwr = job_bytes(IMAGE_MASK_4);
  // Changing the configuration makes the second job differ from the first; the ASSERT below makes
  // sure of it, as equal bytes would prove nothing.
  select_option(factory_form->fields[FactoryField::CONFIGURATION], 0);
  const Bytes new_hwr = job_bytes(IMAGE_MASK_4);
  ASSERT_NE(old_hwr, new_hwr);
  // The old bytes wait under .~HW while .HWR already has the new ones. The number and serial files
  // still have their old contents, with the new ones beside them under the $ names.
  write_bytes(job_host("HW", ".~HW"), old_hwr);
  write_bytes(job_host("HW", ".HWR"), new_hwr);
  write_bytes(job_host("HW", ".NUM"), Bytes(15, 0x11));
  write_bytes(job_host("HW", ".$NU"), Bytes(15, 0x22));
  write_bytes(job_host("HW", ".SA"), Bytes(5, 0x11));
  write_bytes(job_host("HW", ".$SA"), Bytes(5, 0x22));
  write_bytes(job_host("HW", ".$$J"), Bytes{'1', '1', '1'});
  build_forms();
  uint16_t mask = 0;
  batches = {pick_first};
  ASSERT_TRUE(run([&] { EXPECT_EQ(read_job_file(mask), 0); }));
  EXPECT_TRUE(std::equal(old_hwr.begin(), old_hwr.end(), eeprom_image.bytes.begin() + 4));
  // Reading puts the old file back on disk as well, not just into the image, so the three files of
  // the job belong together again.
  EXPECT_EQ(read_bytes(job_host("HW", ".HWR")), old_hwr);
  EXPECT_EQ(read_bytes(job_host("HW", ".NUM")), Bytes(15, 0x11));
  // The .HWR, .NUM and .SA remain; the saved copy, both new files and the .$$J are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs_host() + "/HW"), fs::directory_iterator()), 3);
}

// --- Delete --------------------------------------------------------------------------------

TEST_F(JobStore, DeleteTakesTheE2rAndLeavesADirectoryThatHoldsOtherFiles) {
  write_bytes(job_host("BOB", ".E2R"), Bytes(508));
  write_bytes(job_host("FRED", ".E2R"), Bytes(508));
  write_bytes(job_host("FRED", ".HWR"), Bytes(508));
  write_bytes(job_host("HWONLY", ".HWR"), Bytes(508));
  // Down moves from BOB to FRED. The .HWR beside FRED's .E2R is what keeps its directory from
  // being removed.
  batches = {[](platform::ScriptedKeys& k) { k.Logical(platform::LK_DOWN).Logical(platform::LK_ENTER); }};
  ASSERT_TRUE(run([] { delete_job_menu(); }));
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains("BOB"));
  EXPECT_TRUE(shown[0].Contains("FRED"));
  EXPECT_FALSE(shown[0].Contains("HWONLY"));
  // Built again without the deleted job.
  EXPECT_TRUE(shown[1].Contains("BOB"));
  EXPECT_FALSE(shown[1].Contains("FRED")) << shown[1].Dump();
  EXPECT_FALSE(fs::exists(job_host("FRED", ".E2R")));
  EXPECT_TRUE(fs::exists(job_host("FRED", ".HWR")));
  EXPECT_TRUE(fs::exists(job_host("BOB", ".E2R")));

  // Called directly, without the menu or a session. BOB's directory held only the .E2R, so it goes
  // as well, unlike FRED's.
  delete_job("BOB");
  EXPECT_FALSE(fs::exists(jobs_host() + "/BOB"));
  EXPECT_TRUE(fs::exists(job_host("HWONLY", ".HWR")));
}

}  // namespace
}  // namespace testpers
