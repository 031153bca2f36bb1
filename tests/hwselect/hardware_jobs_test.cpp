// Hardware jobs: written through the name dialog from the answers, listed,
// read back into the questionnaire and deleted, in a drive of their own
// that also holds the code files; and the File menu that offers them.
#include "hwselect/hardware_jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "databuild.h"
#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/hardware_image.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "personality/field_values.h"
#include "personality/image.h"
#include "personality/options.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/window.h"
#include "program_runner.h"
#include "questionnaire_fixture.h"
#include "save_faults.h"
#include "screen_session.h"

namespace {

using namespace hwselect;
using F = QuestionField;
namespace dos = platform::dos;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Batch = std::function<void(platform::ScriptedKeys&)>;

// Every question on its first option.
constexpr ConfigKey FIRST_ANSWERS = {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
// Germany, Systems "Fitted" and Mute "Fixed".
constexpr ConfigKey SYSTEMS_AND_MUTE = {0x03, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0x11, 0};
// Twenty characters, nine written out and eleven zeros. A job of FIRST_ANSWERS must show this
// again after it is read back.
const std::string FIRST_TECH_CODE = "00SE01111" + std::string(11, '0');

// A file that cannot be opened gives an empty vector instead of an error, so a missing file shows
// up as a failed comparison of contents or size.
Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Creates the job's directory as needed, so the first file written for a name also makes the job.
// Old contents are truncated, not overlaid.
void write_bytes(const std::string& path, const Bytes& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The dialog's keys: a name and the select key.
Batch type_name(const std::string& name) {
  // The name is captured by value because the batch runs later, when a box waits for keys, and the
  // caller's string may be gone by then.
  return [name](platform::ScriptedKeys& k) { k.Text(name).Logical(platform::LK_ENTER); };
}
// A ready-made batch for the pickers: Enter takes the entry the list opens on. The tests that pick
// this way put a single job on the drive, so no movement key is needed.
void select_key(platform::ScriptedKeys& k) { k.Logical(platform::LK_ENTER); }

// Fixture for all tests below. A test sets the answers, queues key batches, runs a routine in the
// screen session, and then checks the return value, the screens in `shown` and the files on the
// drive.
class HardwareJobs : public testsel::QuestionnaireTest {
 protected:
  HardwareJobs() {
    // The first drive is the test's own directory and the other two are left unmapped, so the jobs
    // and code files of one test cannot meet those of another.
    dos::SetDriveMap({drive.Path(), "", ""});
    job_drive.clear();
    fs::create_directories(jobs_host());
    // Two configurations with different serials. 40000 is 0x9C40, above the range of a signed
    // 16-bit number, so a serial handled as signed would show. 4464 is 0x1170.
    WriteCodeFiles({{FIRST_ANSWERS, 40000}, {SYSTEMS_AND_MUTE, 4464}});
    // Every box, list and dialog waits here: a snapshot, then the next
    // batch of keys or Esc.
    session.Keys().SetOnEmpty([this] {
      // The snapshot comes before the keys, so shown[i] is the screen as it stood waiting, not the
      // screen after its keys were handled.
      shown.push_back(session.Now());
      if (!batches.empty()) {
        // The batch is called before it is erased, since erasing it first would destroy the
        // function while it is needed.
        batches.front()(session.Keys());
        batches.erase(batches.begin());
      } else {
        session.Keys().Logical(platform::LK_ESC);
      }
      // Answers false once a hundred screens are held, which bounds a dialog that keeps asking.
      // The count runs from the last shown.clear(), not from the start of a run.
      return shown.size() < 100;
    });
  }
  // The fault hook is global. Removing it here covers a test that leaves early on a failed
  // assertion, so that the next test does not inherit the fault.
  ~HardwareJobs() override { dos::SetFaultInjection(nullptr); }

  // A questionnaire with nothing answered.
  static void NewQuestionnaire() {
    if (questionnaire_form) {
      // current_form may point at the form about to be destroyed. It is cleared first so that it
      // does not dangle.
      if (forms::current_form == questionnaire_form) forms::current_form = nullptr;
      forms::DestroyForm(questionnaire_form);
    }
    questionnaire_form = build_questionnaire_form();
  }
  static std::string Text(F f) { return std::string(personality::text_of(questionnaire_form, field_index(f))); }

  std::string jobs_host() const { return drive.Path() + "/zlp/wq530/jobs"; }
  // The job's name appears twice, as directory and as file stem: job_host("AB", ".NUM") ends in
  // jobs/AB/AB.NUM.
  std::string job_host(const std::string& name, const std::string& ext) const {
    return jobs_host() + "/" + name + "/" + name + ext;
  }
  // Counts files and subdirectories directly inside `dir`. The iterator throws when `dir` does not
  // exist, so this also requires the directory to be there.
  size_t entries(const std::string& dir) const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  // Static because it serves as a default argument of put_job, where no object is available to
  // call it on.
  static Bytes first_answers_num() {
    const NumBytes num = encode_num_file(FIRST_ANSWERS, 40000);
    return Bytes(num.begin(), num.end());
  }
  // A hardware job on disk as another run left it.
  void put_job(const std::string& name, const Bytes& num = first_answers_num()) {
    write_bytes(job_host(name, ".NUM"), num);
    // The contents are plain zeros, not a balanced image; the tests that use such a job depend on
    // its \".NUM\". There is no \".SA\", so the directory holds two files.
    write_bytes(job_host(name, ".HWR"), Bytes(508, 0));
  }

  bool run(const std::function<void()>& routine) { return session.Run(routine); }
  // Writes the job of the current answers under `name`.
  int16_t write_job(const std::string& name) {
    // Replaces whatever batches were left. After the name is entered the list is empty, so every
    // later box, such as an error message, is left with Esc.
    batches = {type_name(name)};
    // -1 is neither of the results the tests expect, 0 and 1, so a routine that did not run to its
    // end cannot pass for one that did. The same start value is used throughout.
    int16_t result = -1;
    EXPECT_TRUE(run([&] { result = write_hardware_job(); }));
    return result;
  }
  // Searches the screens of every run since the last clear. Where the order matters the tests
  // index `shown` instead.
  bool any_shown(const std::string& text) const {
    for (const harness::Snapshot& s : shown)
      if (s.Contains(text)) return true;
    return false;
  }
  // Streamed into the assertions, so it is evaluated when one of them fails and then prints all
  // screens held.
  std::string dumps() const {
    std::string out;
    for (const harness::Snapshot& s : shown) out += s.Dump() + "\n";
    return out;
  }

  // Grows across runs until a test clears it. Checks on its size or on shown[0] need a clear first
  // if an earlier run showed anything.
  std::vector<harness::Snapshot> shown;
  // Used up from the front, one batch for each time the key queue runs empty.
  std::vector<Batch> batches;
};

// --- Writing and reading back ------------------------------------------------------------

TEST_F(HardwareJobs, WrittenJobIsListedReadBackAndDeleted) {
  // The name is typed in lower case and the files are looked for under AB: the dialog's name
  // reaches the disk in capitals.
  AnswerAllFirst();
  EXPECT_EQ(write_job("ab"), 0) << dumps();

  // The image of the answers, balanced as a job: bytes 4..N-1 sum to 0x5A.
  const Bytes hwr = read_bytes(job_host("AB", ".HWR"));
  // The selector image still holds what the write built, so the file can be compared with it
  // directly. The file omits the first four bytes: 512 - 4 = 508.
  const personality::EepromImage& image = selector_image();
  EXPECT_EQ(hwr, Bytes(image.bytes.begin() + 4, image.bytes.end()));
  // The serial stands in the image with its high byte first: 0x9C, 0x40 gives 156 * 256 + 64 =
  // 40000.
  EXPECT_EQ(personality::read_big_endian(image, personality::HARDWARE_CODE_ADDRESS), 40000);
  ASSERT_EQ(hwr.size(), 508u);
  // The number of image bytes that the checksum balances, or 512 when the image gives none. hwr[0]
  // is image byte 4, so the sum ends at n - 4: for n = 256 it takes the file's first 252 bytes.
  // The cast keeps the sum modulo 256.
  const size_t n = personality::body_checksum_size(image).value_or(512);
  EXPECT_EQ(static_cast<uint8_t>(std::accumulate(hwr.begin(), hwr.begin() + static_cast<long>(n - 4), 0u)),
            personality::IMAGE_CHECKSUM_TOTAL);
  EXPECT_TRUE(read_bytes(job_host("AB", ".SA")).size() > 100u);
  const Bytes num = read_bytes(job_host("AB", ".NUM"));
  // The layout of a \".NUM\": nine bytes of the configuration key, the four bytes 84 70 00 03, and
  // the serial with its high byte first, 9C 40 for 40000. That makes fifteen bytes.
  EXPECT_EQ(num, (Bytes{0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0x84, 0x70, 0x00, 0x03, 0x9C, 0x40}));
  // The text joins 8470003, the digits of those four bytes without the leading zero of the last,
  // to the serial as five decimal digits. 40000 gives 847000340000 and 4464 gives 847000304464.
  EXPECT_EQ(Text(F::HARDWARE_CODE), "847000340000");
  // The temporary name used while saving must be gone once the write has succeeded.
  EXPECT_FALSE(fs::exists(jobs_host() + "/AB/AB.$$$"));

  shown.clear();
  ASSERT_TRUE(run([] { list_hardware_jobs(); }));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains(forms::GetMessage(MSG_HARDWARE_JOB_LIST))) << dumps();
  EXPECT_TRUE(shown[0].Contains("AB")) << dumps();

  // The form is built afresh so that the answers checked below can come from nothing but the job's
  // files. All 18 questions are open again before the read.
  NewQuestionnaire();
  ASSERT_EQ(count_unanswered(), 18);
  shown.clear();
  batches = {select_key};
  int16_t read = -1;
  ASSERT_TRUE(run([&] { read = read_hardware_job(); }));
  EXPECT_EQ(read, 0);
  EXPECT_TRUE(shown[0].Contains(forms::GetMessage(MSG_READ_JOB_TITLE))) << dumps();
  EXPECT_EQ(count_unanswered(), 0);
  EXPECT_EQ(Key(), FIRST_ANSWERS);
  EXPECT_EQ(Text(F::TECH_CODE), FIRST_TECH_CODE);
  EXPECT_EQ(Text(F::HARDWARE_CODE), "847000340000");

  shown.clear();
  batches = {select_key};
  ASSERT_TRUE(run([] { delete_hardware_job_menu(); }));
  EXPECT_TRUE(shown[0].Contains(forms::GetMessage(MSG_DELETE_JOB_TITLE))) << dumps();
  // The whole directory goes, because it held nothing besides the hardware job's own files.
  EXPECT_FALSE(fs::exists(jobs_host() + "/AB"));
  // The list built again finds nothing.
  EXPECT_TRUE(shown.back().Contains(forms::GetMessage(MSG_NO_HARDWARE_JOBS))) << dumps();
}

TEST_F(HardwareJobs, WritingOverAJobReplacesEveryFileWhole) {
  // The old files are longer than the new ones and filled with 0xEE. A write that overlaid them
  // without truncating would leave a tail of that byte, which the counts below look for.
  write_bytes(job_host("AB", ".HWR"), Bytes(600, 0xEE));
  write_bytes(job_host("AB", ".NUM"), Bytes(20, 0xEE));
  write_bytes(job_host("AB", ".SA"), Bytes(5000, 0xEE));
  // The \".E2R\" is no part of what the selector writes. It must come through the overwrite byte
  // for byte.
  write_bytes(job_host("AB", ".E2R"), Bytes(508, 0x11));
  AnswerAllFirst();
  EXPECT_EQ(write_job("AB"), 0) << dumps();
  const Bytes sa = read_bytes(job_host("AB", ".SA"));
  EXPECT_LT(sa.size(), 5000u);
  EXPECT_EQ(std::count(sa.begin(), sa.end(), 0xEE), 0);
  const Bytes hwr = read_bytes(job_host("AB", ".HWR"));
  EXPECT_EQ(hwr.size(), 508u);
  EXPECT_EQ(std::count(hwr.begin(), hwr.end(), 0xEE), 0);
  EXPECT_EQ(read_bytes(job_host("AB", ".NUM")).size(), NUM_FILE_SIZE);
  EXPECT_EQ(read_bytes(job_host("AB", ".E2R")), Bytes(508, 0x11));
}

// The ".NUM" has no room for Systems and Mute: they come back from the
// code file's configuration of the job's serial when its other answers
// are the job's, and as their first options when they are not.
TEST_F(HardwareJobs, SystemsAndMuteReadBackFromTheCodeFile) {
  // Everything is answered first and three answers are then changed, so the key differs from
  // FIRST_ANSWERS in the country and in the byte at index 9, which holds Systems and Mute.
  AnswerAllFirst();
  Answer(F::COUNTRY, 3);
  Answer(F::SYSTEMS, 1);
  Answer(F::MUTE, 1);
  ASSERT_EQ(Key(), SYSTEMS_AND_MUTE);
  const std::string tech_code = TechCode();
  EXPECT_EQ(write_job("SM"), 0) << dumps();
  // The two extra answers do not lengthen the file. It keeps key bytes 0 to 8, and the 0x11 at
  // index 9 is dropped.
  EXPECT_EQ(read_bytes(job_host("SM", ".NUM")).size(), NUM_FILE_SIZE);

  NewQuestionnaire();
  batches = {select_key};
  ASSERT_TRUE(run([] { EXPECT_EQ(read_hardware_job(), 0); }));
  EXPECT_EQ(Option(F::COUNTRY), 3);
  EXPECT_EQ(Option(F::SYSTEMS), 1);
  EXPECT_EQ(Option(F::MUTE), 1);
  EXPECT_EQ(Key(), SYSTEMS_AND_MUTE);
  EXPECT_EQ(Text(F::TECH_CODE), tech_code);
  EXPECT_EQ(Text(F::HARDWARE_CODE), "847000304464");
  // F10 finds the same code again.
  personality::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), "");
  // The code was blanked just before, so the text compared next must come from the lookup that
  // check_answers makes, not from the job that was read.
  ASSERT_TRUE(run([] { check_answers(); }));
  EXPECT_EQ(Text(F::HARDWARE_CODE), "847000304464");
}

// The supplied France configuration has Systems fitted and a fixed Mute.
TEST_F(HardwareJobs, TheSuppliedFranceJobReadsBackWithItsTechCodeAndCode) {
  // Replaces the fixture's two configurations by the ones in the data file. The lookup of the
  // serial and the recovery of Systems and Mute then run on the supplied entries.
  WriteCodeFiles(databuild::read_hardware_codes(databuild::read_text_file(WQ_SOURCE_DIR "/data/hardware/codes.txt")));
  constexpr ConfigKey FRANCE = {0x02, 0x02, 0x60, 0x22, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00};
  apply_config_key(FRANCE);
  // Guards the purpose of the test: were these on their first options, a read that ignored the
  // code file would give the same answers.
  ASSERT_EQ(Option(F::SYSTEMS), 1);
  ASSERT_EQ(Option(F::MUTE), 1);
  const std::string tech_code = TechCode();
  EXPECT_EQ(write_job("FR"), 0) << dumps();
  EXPECT_EQ(Text(F::HARDWARE_CODE), "847000340000");

  NewQuestionnaire();
  batches = {select_key};
  ASSERT_TRUE(run([] { EXPECT_EQ(read_hardware_job(), 0); }));
  // All eleven bytes are compared, although the \".NUM\" keeps nine. Index 9 has to come from the
  // code file.
  EXPECT_EQ(Key(), FRANCE);
  EXPECT_EQ(Text(F::TECH_CODE), tech_code);
  personality::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), "");
  ASSERT_TRUE(run([] { check_answers(); }));
  EXPECT_EQ(Text(F::HARDWARE_CODE), "847000340000");
}

// A job whose serial does not lead to a configuration with the job's own answers.
struct ForeignSerial {
  const char* name;
  uint16_t serial;  // of the job's ".NUM"
};
void PrintTo(const ForeignSerial& c, std::ostream* os) { *os << c.name; }
class ForeignSerials : public HardwareJobs, public ::testing::WithParamInterface<ForeignSerial> {};

TEST_P(ForeignSerials, LeaveSystemsAndMuteOnTheirFirstOptions) {
  // Germany's answers under a serial that is not Germany's, or none.
  Bytes num(SYSTEMS_AND_MUTE.begin(), SYSTEMS_AND_MUTE.begin() + NUM_KEY_BYTES);
  num.insert(num.end(), {0x84, 0x70, 0x00, 0x03});
  // High byte first: 42 is stored as 00 2A and 40000 as 9C 40.
  num.push_back(static_cast<uint8_t>(GetParam().serial >> 8));
  num.push_back(static_cast<uint8_t>(GetParam().serial));
  put_job("FOREIGN", num);
  batches = {select_key};
  ASSERT_TRUE(run([] { EXPECT_EQ(read_hardware_job(), 0); }));
  // Systems and Mute count as answered even though nothing supplied them: they are put on option
  // 0, not left open.
  EXPECT_EQ(count_unanswered(), 0);
  EXPECT_EQ(Option(F::COUNTRY), 3);
  EXPECT_EQ(Option(F::SYSTEMS), 0);
  EXPECT_EQ(Option(F::MUTE), 0);
  // The job keeps its own serial in the code shown. It is not replaced by 4464, the serial of the
  // configuration that does match Germany's answers.
  EXPECT_EQ(Text(F::HARDWARE_CODE), hardware_code_text(GetParam().serial));
}

// 40000 is in the code files but belongs to FIRST_ANSWERS, whose country is 0 and not 3. 42 is in
// neither entry. The first case needs the comparison of answers, the second the failed search.
INSTANTIATE_TEST_SUITE_P(Serials, ForeignSerials,
                         ::testing::Values(ForeignSerial{"AnotherConfigurationsSerial", 40000},
                                           ForeignSerial{"ASerialTheFileDoesNotHold", 42}),
                         [](const auto& p) { return std::string(p.param.name); });

// A ".NUM" is read when it holds every byte of the format; a shorter one
// changes nothing and says nothing.
struct NumLength {
  size_t length;
  bool read;
};
void PrintTo(const NumLength& c, std::ostream* os) { *os << c.length << " bytes"; }
class NumLengths : public HardwareJobs, public ::testing::WithParamInterface<NumLength> {};

TEST_P(NumLengths, OnlyAWholeNumFileSetsTheAnswers) {
  const NumLength& c = GetParam();
  // Sixteen bytes, one more than the format has. The resize cuts them to the length under test,
  // and at 16 the final 0x77 stays as a surplus byte that must do no harm.
  Bytes num = {0x03, 0x02, 0x30, 0x21, 0x12, 0x11, 0x11, 0x11, 0x00, 0x84, 0x70, 0x00, 0x03, 0x01, 0x02, 0x77};
  num.resize(c.length);
  put_job("SHORT", num);
  int16_t read = -1;
  batches = {select_key};
  ASSERT_TRUE(run([&] { read = read_hardware_job(); }));
  // The routine returns 0 for a job that was read and 1 for one that could not be.
  EXPECT_EQ(read, c.read ? 0 : 1);
  // The picker, and for a file too short to read a message that says so.
  EXPECT_EQ(shown.size(), c.read ? 1u : 2u) << dumps();
  EXPECT_EQ(any_shown(testsel::LibraryText(platform::LIB_JOB_UNREADABLE).substr(0, 30)), !c.read) << dumps();
  if (c.read) {
    EXPECT_EQ(count_unanswered(), 0);
    EXPECT_EQ(Option(F::COUNTRY), 3);
    // The spacing byte counts from 1: 0x02 is option 1, while the country byte 0x03 is option 3
    // directly.
    EXPECT_EQ(Option(F::SPACING), 1);
    // The serial bytes 01 02 are 258, padded to 00258 in the text.
    EXPECT_EQ(Text(F::HARDWARE_CODE), "847000300258");
  } else {
    EXPECT_EQ(count_unanswered(), 18);
    // The field may be empty or filled with blanks. Either way it must show no part of a code.
    EXPECT_EQ(Text(F::HARDWARE_CODE).find_first_not_of(' '), std::string::npos) << Text(F::HARDWARE_CODE);
  }
}

// The limits lie around the fifteen bytes of the format: 14 is one too few, 15 is exact, and 16 is
// accepted with its last byte ignored.
INSTANTIATE_TEST_SUITE_P(Lengths, NumLengths,
                         ::testing::Values(NumLength{0, false}, NumLength{1, false}, NumLength{14, false},
                                           NumLength{15, true}, NumLength{16, true}),
                         [](const auto& p) { return std::to_string(p.param.length); });

// A ".NUM" whose key bytes hold a value that no question has is no job:
// it is said to be unreadable and the answers stay as they were. The
// highest value of every question is still one.
struct NumKey {
  const char* name;
  Bytes num;
  // True when the job is to be accepted and replace the answers, false when it is to be refused.
  bool read;
};
void PrintTo(const NumKey& c, std::ostream* os) { *os << c.name; }
class NumKeys : public HardwareJobs, public ::testing::WithParamInterface<NumKey> {};

TEST_P(NumKeys, OnlyValuesOfTheQuestionsSetTheAnswers) {
  const NumKey& c = GetParam();
  put_job("KEY", c.num);
  // The form starts fully answered, with a country and code of its own, so that a refused job
  // which had changed some answers before failing would be noticed. An empty form could not show
  // an overwritten answer.
  AnswerAllFirst();
  Answer(F::COUNTRY, 3);
  personality::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), "847000304464");
  rebuild_tech_code();
  // Key and tech code are taken before the read, as the state that a refused job must leave
  // behind.
  const ConfigKey key_before = Key();
  const std::string tech_code_before = Text(F::TECH_CODE);
  int16_t read = -1;
  batches = {select_key};
  ASSERT_TRUE(run([&] { read = read_hardware_job(); }));
  EXPECT_EQ(read, c.read ? 0 : 1);
  EXPECT_EQ(any_shown(testsel::LibraryText(platform::LIB_JOB_UNREADABLE).substr(0, 30)), !c.read) << dumps();
  if (c.read) {
    // The last two bytes form the serial. For HighestValues they are 00 2A, or 42, which the code
    // files do not hold; the job is read all the same.
    EXPECT_EQ(Text(F::HARDWARE_CODE), hardware_code_text(static_cast<uint16_t>(c.num[13] << 8 | c.num[14])));
    // The form stood on country 3, while the accepted cases carry 0 and 6, so a match proves that
    // the answer was replaced.
    EXPECT_EQ(Option(F::COUNTRY), c.num[0]);
  } else {
    EXPECT_EQ(Key(), key_before);
    EXPECT_EQ(Text(F::TECH_CODE), tech_code_before);
    EXPECT_EQ(Text(F::HARDWARE_CODE), "847000304464");
  }
  EXPECT_EQ(count_unanswered(), 0);
}

// Each refused single-fault case differs from FirstAnswers in one byte. Spacing runs from 1 to 4
// at index 1, so 0x05 is one too high and the 0x00 of AllZero one too low. At index 2, 0x20 is
// accepted and 0x21 is not.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumKeys,
    ::testing::Values(
        NumKey{"ValuesOfNoQuestion",
               {0xFD, 0x01, 0x20, 0x55, 0xE9, 0x99, 0x00, 0xCC, 0x00, 0xDE, 0x80, 0xC4, 0x03, 0x23, 0x35},
               false},
        NumKey{"AllZero", Bytes(NUM_FILE_SIZE, 0x00), false}, NumKey{"AllFF", Bytes(NUM_FILE_SIZE, 0xFF), false},
        NumKey{"SpacingOnePastItsLast",
               {0x00, 0x05, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0x84, 0x70, 0x00, 0x03, 0x9C, 0x40},
               false},
        NumKey{"ByteOfNoBand", {0x00, 0x01, 0x21, 0x11, 0x11, 0, 0, 0, 0, 0x84, 0x70, 0x00, 0x03, 0x9C, 0x40}, false},
        NumKey{"FirstAnswers", {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0x84, 0x70, 0x00, 0x03, 0x9C, 0x40}, true},
        NumKey{"HighestValues",
               {0x06, 0x04, 0x74, 0x66, 0x32, 0x53, 0x56, 0x31, 0x21, 0x84, 0x70, 0x00, 0x03, 0x00, 0x2A},
               true}),
    [](const auto& p) { return std::string(p.param.name); });

// A ".NUM" that is not a file: offered (it is there), but it cannot be
// read, which is said; nothing waits for a writer or a device.
struct OddNum {
  const char* name;
  // Puts something other than a regular file at the path. The directory must exist already, as
  // neither maker creates it.
  std::function<void(const std::string& path)> make;
};
void PrintTo(const OddNum& c, std::ostream* os) { *os << c.name; }
class OddNums : public HardwareJobs, public ::testing::WithParamInterface<OddNum> {};

TEST_P(OddNums, AreSaidToBeUnreadableAndChangeNothing) {
  fs::create_directories(jobs_host() + "/ODD");
  GetParam().make(job_host("ODD", ".NUM"));
  int16_t read = -1;
  batches = {select_key};
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero has no end. The
  // run returning at all is therefore part of what is checked.
  ASSERT_TRUE(run([&] { read = read_hardware_job(); }));
  EXPECT_EQ(read, 1);
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains("ODD")) << dumps();
  EXPECT_TRUE(shown[1].Contains(testsel::LibraryText(platform::LIB_JOB_UNREADABLE).substr(0, 30))) << dumps();
  EXPECT_EQ(count_unanswered(), 18);
}

// What the delete menu offers it removes: the odd ".NUM" goes, and with it
// the job.
TEST_P(OddNums, AreOfferedForDeleteAndGoWithIt) {
  fs::create_directories(jobs_host() + "/ODD");
  GetParam().make(job_host("ODD", ".NUM"));
  batches = {select_key};
  // The first Enter deletes the job. The menu then builds its list again, finds it empty and shows
  // the message, which is left with Esc.
  ASSERT_TRUE(run([] { delete_hardware_job_menu(); }));
  ASSERT_EQ(shown.size(), 2u) << dumps();
  EXPECT_TRUE(shown[0].Contains("ODD")) << dumps();
  EXPECT_TRUE(shown[1].Contains(forms::GetMessage(MSG_NO_HARDWARE_JOBS))) << dumps();
  // With a link it is the link that is removed, not the device it points to. Had either kind of
  // entry stayed, the directory could not have been removed.
  EXPECT_FALSE(fs::exists(jobs_host() + "/ODD"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddNums,
    ::testing::Values(OddNum{"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
                      OddNum{"LinkToADevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Names -----------------------------------------------------------------------------------

// Typed as "TE", Right, "ST" the dialog shows "TE ST": that is no job name,
// and a job TE stays as it is.
TEST_F(HardwareJobs, ANameWithABlankInsideIsAskedAgainAndWritesNothing) {
  // This job has the name that would result if the entry were cut at the blank, so such a cut
  // would overwrite it.
  put_job("TE");
  const Bytes old_num = read_bytes(job_host("TE", ".NUM"));
  AnswerAllFirst();
  batches = {[](platform::ScriptedKeys& k) {
    k.Text("te").Logical(platform::LK_RIGHT).Text("st").Logical(platform::LK_ENTER);
  }};
  int16_t result = -1;
  ASSERT_TRUE(run([&] { result = write_hardware_job(); }));
  // Leaving without a name is no failure. The result 1 is kept for a job that could not be saved.
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(any_shown("TE ST")) << dumps();
  EXPECT_TRUE(any_shown(testsel::LibraryText(platform::LIB_JOB_NAME_ONE_WORD).substr(0, 30))) << dumps();
  EXPECT_EQ(read_bytes(job_host("TE", ".NUM")), old_num);
  EXPECT_EQ(entries(jobs_host()), 1u);
  // Still the two files that put_job made. A write to TE would have added a \".SA\".
  EXPECT_EQ(entries(jobs_host() + "/TE"), 2u);
}

TEST_F(HardwareJobs, ABlankNameAsksForANameAndWritesNothingInItsPlace) {
  AnswerAllFirst();
  // Into the field and out of it with nothing typed; the message; a name.
  batches = {select_key, select_key, [](platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); }, type_name("AB")};
  int16_t result = -1;
  ASSERT_TRUE(run([&] { result = write_hardware_job(); }));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(any_shown(testsel::LibraryText(platform::LIB_JOB_NAME_WANTED).substr(0, 20))) << dumps();
  EXPECT_TRUE(fs::exists(job_host("AB", ".NUM")));
  // AB is the one directory there, so the blank entry did not create a job without a name.
  EXPECT_EQ(entries(jobs_host()), 1u);
}

TEST_F(HardwareJobs, ALeftDialogWritesNothing) {
  AnswerAllFirst();
  // With no batch queued, the name dialog gets Esc as its first key.
  batches = {};
  int16_t result = -1;
  ASSERT_TRUE(run([&] { result = write_hardware_job(); }));
  EXPECT_EQ(result, 0);
  // The fixture made the jobs directory itself, so it can be counted although no job was written.
  EXPECT_EQ(entries(jobs_host()), 0u);
}

TEST_F(HardwareJobs, UnansweredQuestionsWriteNothingAndOpenNoDialog) {
  // One of the 18 questions is answered, which leaves the 17 that the message must name.
  Answer(F::COUNTRY, 0);
  int16_t result = -1;
  ASSERT_TRUE(run([&] { result = write_hardware_job(); }));
  EXPECT_EQ(result, 0);
  // A single screen means that the message came and no name dialog followed it.
  ASSERT_EQ(shown.size(), 1u) << dumps();
  EXPECT_TRUE(shown[0].Contains("There are 17 unanswered questions.")) << dumps();
  EXPECT_EQ(entries(jobs_host()), 0u);
}

// --- A write that fails ------------------------------------------------------------------

using harness::SaveFault;
// Each fault is tried on an existing job and on a new one. The first must keep its files, the
// second must leave no trace.
class FailedWrites : public HardwareJobs, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailedWrites, SayTheJobWasNotWrittenAndKeepTheOldJob) {
  const SaveFault& c = GetParam();
  Bytes old_hwr(600);
  // Byte values count up and wrap after 255. With 600 bytes the old file differs from a new one in
  // length as well as in contents.
  std::iota(old_hwr.begin(), old_hwr.end(), 0);
  const Bytes old_num = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x84, 0x70, 0x00, 0x03, 0x00, 0x07};
  write_bytes(job_host("AB", ".HWR"), old_hwr);
  write_bytes(job_host("AB", ".NUM"), old_num);
  const Bytes old_sa = {'o', 'l', 'd', '\r', '\n'};
  write_bytes(job_host("AB", ".SA"), old_sa);
  write_bytes(job_host("AB", ".E2R"), Bytes(508, 0x11));
  AnswerAllFirst();
  // The fault is set after the old files and the answers are in place, so it can strike during the
  // save alone. It is removed before the results are examined.
  harness::InjectSaveFault(c);
  const int16_t result = write_job("AB");
  dos::SetFaultInjection(nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(read_bytes(job_host("AB", ".HWR")), old_hwr);
  EXPECT_EQ(read_bytes(job_host("AB", ".NUM")), old_num);
  EXPECT_EQ(read_bytes(job_host("AB", ".SA")), old_sa);
  EXPECT_EQ(read_bytes(job_host("AB", ".E2R")), Bytes(508, 0x11));
  // Nothing of the save beside them.
  EXPECT_EQ(entries(jobs_host() + "/AB"), 4u);
  EXPECT_TRUE(any_shown(testsel::LibraryText(platform::LIB_JOB_NOT_WRITTEN).substr(0, 20))) << dumps();
}

TEST_P(FailedWrites, OfANewJobLeaveNoDirectory) {
  AnswerAllFirst();
  harness::InjectSaveFault(GetParam());
  const int16_t result = write_job("AB");
  dos::SetFaultInjection(nullptr);
  // A new job makes no backups: the later renames are never reached.
  if (!harness::NewSetReaches(GetParam())) {
    // A fault at a step that a new job does not reach has nothing to hit, so the write has to
    // succeed.
    EXPECT_EQ(result, 0);
    return;
  }
  EXPECT_EQ(result, 1);
  // The save creates the job's directory before it fails, and has to take it away again.
  EXPECT_EQ(entries(jobs_host()), 0u);
  EXPECT_TRUE(any_shown(testsel::LibraryText(platform::LIB_JOB_NOT_WRITTEN).substr(0, 20))) << dumps();
}

// Any call of a kind failing, then each step of saving the job's three
// files (the HWR, the NUM and the SA) as one.
INSTANTIATE_TEST_SUITE_P(Faults, FailedWrites,
                         ::testing::Values(SaveFault{"FullDisk", dos::FaultPoint::Write, ENOSPC},
                                           SaveFault{"CreateRefused", dos::FaultPoint::Create, EACCES},
                                           SaveFault{"CommitFails", dos::FaultPoint::Commit, EIO},
                                           SaveFault{"RenameFails", dos::FaultPoint::Rename, EIO}),
                         [](const auto& p) { return std::string(p.param.name); });
INSTANTIATE_TEST_SUITE_P(Steps, FailedWrites, ::testing::ValuesIn(harness::THREE_FILE_SET_STEPS),
                         [](const auto& p) { return std::string(p.param.name); });

// "Write job" over an old job, killed before each file operation in turn:
// once the jobs are next listed the job is wholly the old one or wholly
// the new one, and the programmer's file beside it is untouched.
TEST_F(HardwareJobs, AWriteKilledAtAnyMomentLeavesOneWholeJob) {
  const std::map<std::string, Bytes> old_job = {{".HWR", Bytes(600, 0x11)},
                                                {".NUM", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x84, 0x70, 0x00, 0x03, 0, 7}},
                                                {".SA", {'o', 'l', 'd', '\r', '\n'}},
                                                {".E2R", Bytes(508, 0x22)}};
  // Everything is removed first, so leftovers of the previous round cannot count for or against
  // the next one.
  auto put_old = [&] {
    fs::remove_all(jobs_host() + "/AB");
    for (const auto& [ext, bytes] : old_job) write_bytes(job_host("AB", ext), bytes);
  };
  // Keyed by extension and taking in every file found. A leftover such as AB.$HW adds the key
  // .$HW, and the map then equals neither the old job nor the new.
  auto job_now = [&] {
    std::map<std::string, Bytes> now;
    for (const auto& e : fs::directory_iterator(jobs_host() + "/AB"))
      now[e.path().extension().string()] = read_bytes(e.path().string());
    return now;
  };
  AnswerAllFirst();
  put_old();
  // One undisturbed write shows what the new job looks like. Its four files include the \".E2R\"
  // that the write leaves alone.
  ASSERT_EQ(write_job("AB"), 0);
  const std::map<std::string, Bytes> new_job = job_now();
  ASSERT_EQ(new_job.size(), 4u);

  int kills = 0, old_seen = 0, new_seen = 0;
  // The loop has no limit in its head. It ends when RunKilledBefore returns false, that is, when
  // no kill took place before that operation.
  for (int operation = 1;; ++operation) {
    SCOPED_TRACE("killed before operation " + std::to_string(operation));
    put_old();
    if (!harness::RunKilledBefore(operation, [this] { write_job("AB"); })) break;
    ++kills;
    // Without this the screens of all rounds would pile up and reach the hundred at which the key
    // callback answers false.
    shown.clear();
    // Listing comes before the files are examined, because this look at the jobs settles an
    // interrupted save. Directly after the kill a mixture of files would be legitimate.
    ASSERT_TRUE(run([] { list_hardware_jobs(); }));
    EXPECT_TRUE(any_shown("AB")) << dumps();
    const std::map<std::string, Bytes> now = job_now();
    EXPECT_TRUE(now == old_job || now == new_job) << operation;
    old_seen += now == old_job;
    new_seen += now == new_job;
    // Stops a loop whose kills never run out.
    ASSERT_LT(operation, 300);
  }
  EXPECT_GE(kills, 10);
  // Both outcomes must occur. If every kill left the old job, or every one the new, the rounds
  // would not have covered the moment at which the save takes effect.
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

// A job settled on its next look, also by the delete: nothing of an
// interrupted save stays beside it.
TEST_F(HardwareJobs, DeletingAJobWithALeftoverOfASaveRemovesTheDirectory) {
  put_job("AB");
  // Names as a save uses them while it works. They must not keep the directory from being removed.
  write_bytes(jobs_host() + "/AB/AB.$HW", Bytes(508, 0xEE));
  write_bytes(jobs_host() + "/AB/AB.$$$", Bytes(15, 0xEE));
  ASSERT_TRUE(run([] { delete_hardware_job("AB"); }));
  EXPECT_FALSE(fs::exists(jobs_host() + "/AB"));
}

// --- The programmer's jobs -------------------------------------------------------------

TEST_F(HardwareJobs, DirectoriesWithoutANumAreNotListedOfferedOrRead) {
  // An image and a programmer's file, but no \".NUM\". It is the \".NUM\" that makes a directory a
  // hardware job.
  write_bytes(job_host("PROG", ".E2R"), Bytes(508, 0x11));
  write_bytes(job_host("PROG", ".HWR"), Bytes(508, 0x11));
  ASSERT_TRUE(run([] { list_hardware_jobs(); }));
  ASSERT_TRUE(run([] { delete_hardware_job_menu(); }));
  int16_t read = -1;
  ASSERT_TRUE(run([&] { read = read_hardware_job(); }));
  EXPECT_EQ(read, 1);
  // One screen for each of the three routines: with nothing to offer they show the message and no
  // picker.
  ASSERT_EQ(shown.size(), 3u) << dumps();
  for (const harness::Snapshot& s : shown) {
    EXPECT_TRUE(s.Contains(forms::GetMessage(MSG_NO_HARDWARE_JOBS))) << s.Dump();
    EXPECT_FALSE(s.Contains("PROG")) << s.Dump();
  }
  EXPECT_EQ(count_unanswered(), 18);
  EXPECT_EQ(read_bytes(job_host("PROG", ".E2R")), Bytes(508, 0x11));
}

TEST_F(HardwareJobs, OnlyHardwareJobsAreOfferedBesideTheProgrammersJobs) {
  write_bytes(job_host("PROG", ".E2R"), Bytes(508, 0x11));
  put_job("HW");
  ASSERT_TRUE(run([] { list_hardware_jobs(); }));
  ASSERT_TRUE(run([] { delete_hardware_job_menu(); }));
  // No batch is queued, so Esc leaves this picker, like the list and the delete menu before it,
  // and the job HW stays.
  ASSERT_TRUE(run([] { read_hardware_job(); }));
  ASSERT_EQ(shown.size(), 3u) << dumps();
  for (const harness::Snapshot& s : shown) {
    EXPECT_TRUE(s.Contains("HW")) << s.Dump();
    EXPECT_FALSE(s.Contains("PROG")) << s.Dump();
  }
}

TEST_F(HardwareJobs, DeletingLeavesTheProgrammersFileAndDirectory) {
  put_job("BOTH");
  write_bytes(job_host("BOTH", ".SA"), Bytes{'x', '\r', '\n'});
  write_bytes(job_host("BOTH", ".E2R"), Bytes(508, 0x11));
  ASSERT_TRUE(run([] { delete_hardware_job("BOTH"); }));
  EXPECT_EQ(read_bytes(job_host("BOTH", ".E2R")), Bytes(508, 0x11));
  // The \".NUM\", \".HWR\" and \".SA\" are gone. The directory stays because the \".E2R\" is still
  // in it.
  EXPECT_EQ(entries(jobs_host() + "/BOTH"), 1u);

  // No longer a hardware job.
  ASSERT_TRUE(run([] { list_hardware_jobs(); }));
  EXPECT_TRUE(shown.back().Contains(forms::GetMessage(MSG_NO_HARDWARE_JOBS))) << dumps();
}

// --- The list ----------------------------------------------------------------------------------

TEST_F(HardwareJobs, TheFirstColumnHoldsFifteenNamesBelowABlankRow) {
  std::vector<std::string> names;
  for (int i = 0; i < 17; ++i) {
    // Numbers from 10 to 26 keep all names the same length, so no name is found inside another, as
    // JOB1 would be in JOB10.
    names.push_back("JOB" + std::to_string(10 + i));
    put_job(names.back());
  }
  ASSERT_TRUE(run([] { list_hardware_jobs(); }));
  ASSERT_EQ(shown.size(), 1u);
  const harness::Snapshot& s = shown[0];
  // Where each name stands: by column, the rows it takes.
  std::map<size_t, std::vector<int>> rows_by_col;
  for (const std::string& name : names) {
    const int row = s.Find(name);
    ASSERT_GE(row, 0) << name << s.Dump();
    // Grouping by text position shows the columns without assuming where they start. The map is
    // ordered, so its first entry is the left column.
    rows_by_col[s.Row(row).find(name)].push_back(row);
  }
  ASSERT_EQ(rows_by_col.size(), 2u) << s.Dump();
  const std::vector<int>& first = rows_by_col.begin()->second;
  const std::vector<int>& second = std::next(rows_by_col.begin())->second;
  EXPECT_EQ(first.size(), 15u);
  EXPECT_EQ(second.size(), 2u);
  // Distance between the starts of the two columns, in characters.
  EXPECT_EQ(std::next(rows_by_col.begin())->first - rows_by_col.begin()->first, 13u);
  // The second column starts one row higher than the first.
  EXPECT_EQ(*std::min_element(first.begin(), first.end()), *std::min_element(second.begin(), second.end()) + 1);
  EXPECT_TRUE(s.Contains(forms::GetMessage(MSG_HARDWARE_JOB_LIST)));
}

// --- The File menu ---------------------------------------------------------------------------

TEST_F(HardwareJobs, TheFileMenuOffersItsFourItemsInOrder) {
  ASSERT_TRUE(run([] { run_selector_file_menu(); }));
  ASSERT_EQ(shown.size(), 1u);
  const harness::Snapshot& s = shown[0];
  EXPECT_TRUE(s.Contains(forms::GetMessage(MSG_FILE_FUNCTION_MENU))) << s.Dump();
  // The first item's row is the base. The others must follow directly, one row each, which checks
  // order and spacing together.
  const int first = s.Find(forms::GetMessage(MSG_MENU_LIST_JOBS));
  ASSERT_GE(first, 0) << s.Dump();
  EXPECT_EQ(s.Find(forms::GetMessage(MSG_MENU_DELETE_JOB)), first + 1) << s.Dump();
  EXPECT_EQ(s.Find(forms::GetMessage(MSG_MENU_WRITE_JOB)), first + 2) << s.Dump();
  EXPECT_EQ(s.Find("Read Job"), first + 3) << s.Dump();
}

// Each item runs its command; the menu shows again afterwards.
struct MenuItem {
  const char* name;
  int downs;
  // A function rather than a string, so the message text is fetched while the test runs and not
  // while the parameters are being built.
  std::function<std::string()> command_shows;
};
void PrintTo(const MenuItem& c, std::ostream* os) { *os << c.name; }
class FileMenuItems : public HardwareJobs, public ::testing::WithParamInterface<MenuItem> {};

TEST_P(FileMenuItems, RunTheirCommand) {
  const MenuItem& c = GetParam();
  put_job("HW");
  // Only the first screen gets this batch. The command's box and the menu that returns are left
  // with Esc, which ends the run after three screens.
  batches = {[&c](platform::ScriptedKeys& k) {
    for (int i = 0; i < c.downs; ++i) k.Logical(platform::LK_DOWN);
    k.Logical(platform::LK_ENTER);
  }};
  ASSERT_TRUE(run([] { run_selector_file_menu(); }));
  ASSERT_EQ(shown.size(), 3u) << dumps();
  EXPECT_TRUE(shown[1].Contains(c.command_shows())) << dumps();
  EXPECT_TRUE(shown[2].Contains(forms::GetMessage(MSG_FILE_FUNCTION_MENU))) << dumps();
}

// The number of Down presses is the item's place in the menu. Nothing is answered in this fixture,
// so the write item stops at the message about all 18 questions.
INSTANTIATE_TEST_SUITE_P(
    Items, FileMenuItems,
    ::testing::Values(MenuItem{"List", 0, [] { return std::string(forms::GetMessage(MSG_HARDWARE_JOB_LIST)); }},
                      MenuItem{"Delete", 1, [] { return std::string(forms::GetMessage(MSG_DELETE_JOB_TITLE)); }},
                      MenuItem{"Write", 2, [] { return std::string("There are 18 unanswered questions."); }},
                      MenuItem{"Read", 3, [] { return std::string(forms::GetMessage(MSG_READ_JOB_TITLE)); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
