// The Initial Menu's "Read Hardware Order / Job File" over the real job
// store, in the work disk's jobs tree.
#include <vector>

#include "catalogue/radioprog.h"
#include "personality/image.h"
#include "personality/job_store.h"
#include "program_fixture.h"

namespace {

using namespace radioprog_catalogue;

using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::ScriptedKeys;
using testprog::Esc;
using testprog::ProgramTest;
using testprog::Text;

// Each test leaves at most one job on the work disk, runs the whole program with scripted keys and
// checks the screens it showed.
class InitialMenuJobRead : public ProgramTest {
 protected:
  // A 64-channel job file: image bytes 4..511 with its checksum.
  static std::vector<uint8_t> job_file(bool good) {
    personality::EepromImage image;
    image[personality::CONFIGURATION_ADDRESS] = 0x10;
    personality::set_job_checksum(image);
    // The flip has to follow set_job_checksum: done earlier, the checksum would cover the changed
    // byte and the file would pass as good.
    if (!good) image[0x80] ^= 0x01;
    // The bytes before JOB_IMAGE_FIRST are left out, so image byte 0x80 (128) lands at file offset
    // 124.
    return {image.bytes.begin() + personality::JOB_IMAGE_FIRST, image.bytes.end()};
  }
  void put_job(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(work.Path() + "/zlp/wq530/jobs/" + name);
    // The name serves as both directory and file stem: "BAD" gives jobs/BAD/BAD.E2R.
    work.Write("zlp/wq530/jobs/" + name + "/" + name + ".E2R", bytes);
  }
};

void read_job_item(ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }
void pick_first(ScriptedKeys& k) { k.Logical(LK_ENTER); }

TEST_F(InitialMenuJobRead, AJobWithABadChecksumGives340AndTheMenuAgain) {
  put_job("BAD", job_file(false));
  // Each batch answers one screen, whose snapshot is taken before its keys: the job list, the
  // error message, then the menu, which the last Esc leaves.
  harness::ProgramResult r = Run(read_job_item, {pick_first, Esc, Esc});
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 3u);
  EXPECT_TRUE(r.snapshots[0].Contains("BAD")) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[0].Contains(Text(personality::MSG_READ_JOB_LIST))) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[1].Contains(Text(personality::MSG_JOB_CORRUPT).substr(0, 20))) << r.snapshots[1].Dump();
  EXPECT_TRUE(r.snapshots[2].Contains(Text(MSG_INITIAL_MENU))) << r.snapshots[2].Dump();
}

TEST_F(InitialMenuJobRead, AGoodJobOpensTheEditor) {
  put_job("GOOD", job_file(true));
  // Esc in the editor brings up the exit question, so the third batch must move down to Yes for
  // the program to end.
  harness::ProgramResult r = Run(read_job_item, {pick_first, Esc, [](ScriptedKeys& k) {
                                                   k.Logical(LK_DOWN).Logical(LK_ENTER);  // exit: Yes
                                                 }});
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 3u);
  EXPECT_EQ(r.snapshots[1].Row(24), Text(MSG_KEY_LINE)) << r.snapshots[1].Dump();
  EXPECT_FALSE(r.snapshots[1].Contains(Text(MSG_INITIAL_MENU)));
}

TEST_F(InitialMenuJobRead, AnEmptyJobsTreeSaysNoJobsAndShowsTheMenuAgain) {
  // With no job stored there is no list to pick from, so one Esc answers the message and the other
  // the menu.
  harness::ProgramResult r = Run(read_job_item, {Esc, Esc});
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_TRUE(r.snapshots[0].Contains(Text(personality::MSG_NO_JOBS))) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[1].Contains(Text(MSG_INITIAL_MENU)));
}

}  // namespace
