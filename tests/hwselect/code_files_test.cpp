// The hardware code files: the lookups in both directions, the sum check,
// and the supplied pair, on files made by the data builder (broken ones
// too) in a temporary drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "databuild.h"
#include "hwselect/code_files.h"
#include "platform/dos.h"
#include "program_runner.h"
#include "save_faults.h"

namespace {

using namespace hwselect;
using databuild::Bytes;
using databuild::HardwareCodeEntry;
namespace dos = platform::dos;

// The bytes are in key order, the first weighing most. The configurations in SMALL start with 01,
// 02 and 03, so a key starting with 00 sorts below them all and one starting with 06 above them
// all.
constexpr ConfigKey FIRST_ANSWERS = {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
constexpr ConfigKey GERMANY = {0x03, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
constexpr ConfigKey FRANCE = {0x02, 0x02, 0x60, 0x22, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00};
constexpr ConfigKey BELOW_ALL = {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
constexpr ConfigKey ABOVE_ALL = {0x06, 0x04, 0x74, 0x61, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00};

// Three configurations, given out of order: the builder sorts both files.
const std::vector<HardwareCodeEntry> SMALL = {
    {FRANCE, 40000},
    {GERMANY, 4464},
    {{0x01, 0x03, 0x49, 0x11, 0x11, 0x32, 0x11, 0x11, 0x00, 0x00, 0x00}, 42},
};

class CodeFiles : public ::testing::Test {
 protected:
  void SetUp() override { dos::SetDriveMap({drive.Path(), "", ""}); }
  void TearDown() override { dos::ResetDos(); }

  void WriteBoth(const std::vector<HardwareCodeEntry>& entries) {
    databuild::HardwareFiles f = databuild::build_hardware_files(entries);
    drive.Write(CODE_FILE, f.codes);
    drive.Write(CONFIG_FILE, f.configs);
  }
  // Both files, each given the same bytes (the scans read either layout).
  void WriteEach(const Bytes& bytes) {
    drive.Write(CODE_FILE, bytes);
    drive.Write(CONFIG_FILE, bytes);
  }
  static int32_t Check(const char* name, int mode = SUM_CHECK) {
    int16_t handle = -1;
    EXPECT_EQ(dos::Open(name, mode == SUM_CHECK ? dos::OPEN_READ : dos::OPEN_READ_WRITE, handle), 0) << name;
    int32_t r = check_data_file_sum(handle, mode);
    dos::Close(handle);
    return r;
  }
  static uint32_t Serial(const ConfigKey& key, int16_t expect_result = 0) {
    uint32_t serial = 99;
    int16_t message = -1;
    EXPECT_EQ(find_serial_by_config(key, serial, message), expect_result);
    EXPECT_EQ(message, expect_result == 0 ? 0 : MSG_INVALID_CONFIGURATION);
    return serial;
  }
  static int16_t CodeOf(const ConfigKey& key, HardwareCode& code) {
    ConfigKey built{};
    return find_code_by_config(code, built, [&](ConfigKey& k) { k = key; });
  }

  harness::TempDir drive;
};

// --- Records -------------------------------------------------------------------

TEST(CodeRecords, BytesAreLaidOutHighByteFirst) {
  // 4464 is 0x1170, so its three bytes are 00 11 70, the high one being 0 for a 16-bit serial.
  HardwareCode code = HardwareCode::FromSerial(4464);
  EXPECT_EQ(code.bytes, (std::array<uint8_t, 3>{0x00, 0x11, 0x70}));
  EXPECT_EQ(code.Serial(), 4464);

  // In a configuration record the 11 key bytes come first, at 0 to 10, and the code follows at 11
  // to 13.
  RecordBytes config = ConfigRecord{GERMANY, code}.Bytes();
  EXPECT_EQ(config[0], 0x03);
  EXPECT_EQ(config[11], 0x00);
  EXPECT_EQ(config[12], 0x11);
  EXPECT_EQ(config[13], 0x70);
  EXPECT_EQ(ConfigRecord::FromBytes(config).key, GERMANY);
  EXPECT_EQ(ConfigRecord::FromBytes(config).code, code);

  // A code record has the same 14 bytes the other way round: the code at 0 to 2, then the key from
  // 3. Each file thus begins its records with the bytes it is sorted by.
  RecordBytes by_code = CodeRecord{code, GERMANY}.Bytes();
  EXPECT_EQ(by_code[1], 0x11);
  EXPECT_EQ(by_code[3], 0x03);
  EXPECT_EQ(CodeRecord::FromBytes(by_code).key, GERMANY);

  SumTrailer t;
  // Four different bytes show the order of the sum: high byte first, at 10 to 13, after ten fill
  // bytes of 0xFF.
  t.sum = 0x01020304;
  RecordBytes tb = t.Bytes();
  EXPECT_EQ(tb, (RecordBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}));
  EXPECT_EQ(SumTrailer::FromBytes(tb).sum, 0x01020304u);
}

struct CompareCase {
  std::vector<uint8_t> a, b;
  uint16_t n;
  int16_t expected;
};

// The result is exactly -1, 0 or 1, not the difference of the bytes. For 1,5,0 against 1,2,9 the
// second byte decides: 5 is above 2, giving 1, and the smaller last byte no longer counts.
TEST(CompareBytes, SignOfTheFirstDifferenceUnsigned) {
  const CompareCase cases[] = {
      {{1, 2, 3}, {1, 2, 3}, 3, 0},
      {{1, 2, 3}, {1, 2, 4}, 3, -1},
      {{1, 5, 0}, {1, 2, 9}, 3, 1},
      {{0x80}, {0x7F}, 1, 1},       // bytes are unsigned
      {{0x00}, {0xFF}, 1, -1},
      {{1, 2, 3}, {1, 2, 4}, 2, 0},  // only the first n count
  };
  for (const CompareCase& c : cases)
    EXPECT_EQ(compare_bytes(c.a.data(), c.b.data(), c.n), c.expected)
        << "a[0]=" << int(c.a[0]) << " n=" << c.n;
}

// --- Lookups -------------------------------------------------------------------

TEST_F(CodeFiles, SerialOfAConfigurationForwards) {
  WriteBoth(SMALL);
  EXPECT_EQ(Serial(GERMANY), 4464u);
  EXPECT_EQ(Serial(FRANCE), 40000u);
  EXPECT_EQ(Serial(FIRST_ANSWERS, 1), 0u);  // not there: MSG_INVALID_CONFIGURATION
}

struct CodeScanCase {
  const char* name;
  uint16_t serial;
  int16_t result;
  ConfigKey key;  // when found
};

// In code order SMALL holds 42, 4464 and 40000. The cases take each of them and a code from below,
// between and above, so that both ends of the file and a gap in it are tried.
TEST_F(CodeFiles, ConfigurationOfACodeBackwards) {
  WriteBoth(SMALL);
  const CodeScanCase cases[] = {
      {"below every code", 41, 0, {}},
      {"lowest", 42, 1, SMALL[2].key},
      {"between", 1000, 0, {}},
      {"middle", 4464, 1, GERMANY},
      {"highest", 40000, 1, FRANCE},
      {"above every code", 65535, 0, {}},
  };
  for (const CodeScanCase& c : cases) {
    ConfigKey key{};
    // A filler that no expected key equals: a lookup that reports a find without storing the key
    // fails the comparison.
    key.fill(0xEE);
    EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(c.serial), key), c.result) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(key, c.key) << c.name;
    }
  }
}

TEST_F(CodeFiles, CodeOfTheAnswersBackwards) {
  WriteBoth(SMALL);
  HardwareCode code;
  EXPECT_EQ(CodeOf(GERMANY, code), 1);
  EXPECT_EQ(code.Serial(), 4464);
  EXPECT_EQ(CodeOf(FRANCE, code), 1);  // the highest key
  EXPECT_EQ(code.Serial(), 40000);
  // Keys beyond either end of the file give a plain 0, not the nearest record.
  EXPECT_EQ(CodeOf(BELOW_ALL, code), 0);
  EXPECT_EQ(CodeOf(ABOVE_ALL, code), 0);
}

// Of equal keys the backward scans find the one stored after the others;
// the forward scan the first.
TEST_F(CodeFiles, EqualKeysTheLastStoredIsFoundFromTheEnd) {
  const ConfigKey other = {0x01, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
  // By key the file holds serials 100 (FIRST_ANSWERS), 300, then 100 and 200 for GERMANY, equal
  // keys staying in the order given. The forward scan therefore meets 100 first and the backward
  // one 200. By code, 100 is stored twice, with FIRST_ANSWERS after GERMANY.
  WriteBoth({{GERMANY, 100}, {GERMANY, 200}, {other, 300}, {FIRST_ANSWERS, 100}});
  HardwareCode code;
  EXPECT_EQ(CodeOf(GERMANY, code), 1);
  EXPECT_EQ(code.Serial(), 200);
  EXPECT_EQ(Serial(GERMANY), 100u);
  ConfigKey key{};
  EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(100), key), 1);
  EXPECT_EQ(key, FIRST_ANSWERS);
}

TEST_F(CodeFiles, MissingFiles) {
  // Starts nonzero to show that the lookup clears it even when the file cannot be opened.
  uint32_t serial = 7;
  int16_t message = 0;
  EXPECT_EQ(find_serial_by_config(GERMANY, serial, message), 1);
  EXPECT_EQ(message, MSG_CONFIG_FILE_MISSING);
  EXPECT_EQ(serial, 0u);
  ConfigKey key{};
  // The backward lookups tell a missing file, -1, from a code that is not in it, 0. The forward
  // one gives 1 for both and tells them apart by the message.
  EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(4464), key), -1);
  HardwareCode code;
  bool built = false;
  EXPECT_EQ(find_code_by_config(code, key, [&](ConfigKey&) { built = true; }), -1);
  EXPECT_FALSE(built);  // the key is built only once the file is open
}

TEST_F(CodeFiles, TrailerOnlyFilesPassTheCheckAndFindNothing) {
  WriteEach(databuild::build_hardware_trailer({}));
  EXPECT_EQ(Check(CODE_FILE), 0);
  EXPECT_EQ(Check(CONFIG_FILE), 0);
  Serial(GERMANY, 1);
  ConfigKey key{};
  EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(4464), key), 0);
  HardwareCode code;
  EXPECT_EQ(CodeOf(GERMANY, code), 0);
}

// A sought key that reads like the trailer's bytes is still not found
// there: the trailer is no record.
TEST_F(CodeFiles, TheTrailerIsNeverARecord) {
  WriteBoth(SMALL);
  ConfigKey trailer_like{};
  trailer_like.fill(0xFF);
  trailer_like[10] = 0x00;  // the sum's high byte: the sums here are small
  Serial(trailer_like, 1);
  HardwareCode code;
  EXPECT_EQ(CodeOf(trailer_like, code), 0);
  ConfigKey key{};
  // Read as a code record, the trailer would begin with the code FF FF FF, its first three fill
  // bytes.
  EXPECT_EQ(find_config_by_code(HardwareCode{{0xFF, 0xFF, 0xFF}}, key), 0);
}

// --- The sum check ---------------------------------------------------------------

TEST_F(CodeFiles, SumCheckCoversRecordsNotTheTrailerFill) {
  WriteBoth(SMALL);
  EXPECT_EQ(Check(CODE_FILE), 0);
  EXPECT_EQ(Check(CONFIG_FILE), 0);

  Bytes configs = databuild::build_hardware_files(SMALL).configs;
  const size_t trailer = configs.size() - CODE_FILE_RECORD_SIZE;
  struct Change {
    const char* name;
    size_t at;
    int delta;
    bool passes;
  };
  const Change changes[] = {
      {"first record byte", 0, +1, false},
      {"a serial byte", 13, +2, false},
      {"last record byte", trailer - 1, -1, false},
      {"trailer fill byte", trailer, -1, true},
      {"last fill byte", trailer + 9, -5, true},
      {"stored sum", trailer + 13, +1, false},
  };
  for (const Change& c : changes) {
    Bytes b = configs;
    b[c.at] = static_cast<uint8_t>(b[c.at] + c.delta);
    drive.Write(CONFIG_FILE, b);
    EXPECT_EQ(Check(CONFIG_FILE) == 0, c.passes) << c.name;
  }
  // A record byte one more than built: the check gives the difference.
  Bytes b = configs;
  b[0] = static_cast<uint8_t>(b[0] + 1);
  drive.Write(CONFIG_FILE, b);
  EXPECT_EQ(Check(CONFIG_FILE), 1);
}

TEST_F(CodeFiles, SumRewriteStoresTheSumAndKeepsTheFill) {
  Bytes codes = databuild::build_hardware_files(SMALL).codes;
  const size_t trailer = codes.size() - CODE_FILE_RECORD_SIZE;
  Bytes records(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(trailer));
  codes[trailer + 2] = 0x5A;   // fill bytes are kept as they are
  codes[trailer + 12] ^= 0x40;  // a wrong sum
  drive.Write(CODE_FILE, codes);
  ASSERT_NE(Check(CODE_FILE), 0);
  EXPECT_EQ(Check(CODE_FILE, SUM_REWRITE), static_cast<int32_t>(databuild::sum_hardware_records(records)));
  EXPECT_EQ(Check(CODE_FILE), 0);
  int16_t handle = -1;
  ASSERT_EQ(dos::Open(CODE_FILE, dos::OPEN_READ, handle), 0);
  RecordBytes now{};
  size_t got = 0;
  int64_t position = 0;
  ASSERT_EQ(dos::Seek(handle, -14, dos::SEEK_FROM_END, position), 0);
  ASSERT_EQ(dos::Read(handle, now.data(), now.size(), got), 0);
  dos::Close(handle);
  EXPECT_EQ(got, now.size());
  EXPECT_EQ(position, static_cast<int64_t>(trailer));  // the file did not grow
  EXPECT_EQ(now[2], 0x5A);
  EXPECT_EQ(SumTrailer::FromBytes(now).sum, databuild::sum_hardware_records(records));
}

// A file that is no whole run of records and a trailer is damaged: the
// check fails and nothing in it is found, though whole blocks counted back
// from the end may still add up.
TEST_F(CodeFiles, FilesOfTheWrongLengthAreDamaged) {
  const Bytes configs = databuild::build_hardware_files(SMALL).configs;
  struct Shape {
    const char* name;
    Bytes bytes;
  };
  Bytes stray_front = configs;
  stray_front.insert(stray_front.begin(), 0x00);
  Bytes stray_end = configs;
  stray_end.insert(stray_end.end(), {0x00, 0x00, 0x00});
  Bytes short_one = configs;
  short_one.pop_back();
  const Shape shapes[] = {
      {"empty", {}},
      {"under a record", Bytes(13, 0x00)},
      {"a stray byte in front", stray_front},
      {"stray bytes at the end", stray_end},
      {"one byte short", short_one},
  };
  for (const Shape& s : shapes) {
    WriteEach(s.bytes);
    EXPECT_NE(Check(CONFIG_FILE), 0) << s.name;
    EXPECT_NE(Check(CODE_FILE), 0) << s.name;
    Serial(GERMANY, 1);
    HardwareCode code;
    EXPECT_EQ(CodeOf(GERMANY, code), 0) << s.name;
    ConfigKey key{};
    EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(4464), key), 0) << s.name;
  }
}

// Serials are 16-bit: a file of more records than there are serials is
// damaged as soon as its length is known, without reading a record.
TEST_F(CodeFiles, MoreRecordsThanSerialsAreDamagedWithoutReadingThem) {
  struct Size {
    size_t records;
    bool sound;
  };
  for (const Size& size : {Size{MAX_CODE_FILE_RECORDS, true}, Size{MAX_CODE_FILE_RECORDS + 1, false},
                           Size{230'000'000, false}}) {
    SCOPED_TRACE(size.records);
    // Zero records and a zero sum: sparse, so no disk is spent on them.
    drive.Write(CONFIG_FILE, Bytes{});
    std::filesystem::resize_file(drive.File(CONFIG_FILE), (size.records + 1) * CODE_FILE_RECORD_SIZE);
    int reads = 0;
    dos::SetFaultInjection([&](dos::FaultPoint p) {
      reads += p == dos::FaultPoint::Read;
      return 0;
    });
    EXPECT_EQ(Check(CONFIG_FILE) == 0, size.sound);
    if (!size.sound) {
      EXPECT_EQ(reads, 0);
      uint32_t serial = 0;
      int16_t message = 0;
      EXPECT_EQ(find_serial_by_config(GERMANY, serial, message), 1);
      EXPECT_EQ(reads, 0);
    }
    dos::SetFaultInjection({});
  }
}

// --- Storing --------------------------------------------------------------------

class StoreCodes : public CodeFiles {
 protected:
  Bytes Read(const char* name) {
    std::string text = databuild::read_text_file(drive.File(name));
    return Bytes(text.begin(), text.end());
  }
  // Every name in the drive, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drive.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The serials of "hware20.dta" in file order.
  std::vector<uint16_t> ConfigSerials() {
    Bytes b = Read(CONFIG_FILE);
    std::vector<uint16_t> serials;
    for (size_t at = 0; at + 2 * CODE_FILE_RECORD_SIZE <= b.size(); at += CODE_FILE_RECORD_SIZE)
      serials.push_back(static_cast<uint16_t>(b[at + 12] << 8 | b[at + 13]));
    return serials;
  }
};

TEST_F(StoreCodes, IntoMissingFilesMakesOneRecordAndItsSum) {
  ASSERT_EQ(store_hardware_code(HardwareCode::FromSerial(4464), GERMANY), 0);
  const RecordBytes stored = ConfigRecord{GERMANY, HardwareCode::FromSerial(4464)}.Bytes();
  const Bytes record(stored.begin(), stored.end());
  Bytes expected = record;
  Bytes trailer = databuild::build_hardware_trailer(record);
  expected.insert(expected.end(), trailer.begin(), trailer.end());
  EXPECT_EQ(Read(CONFIG_FILE), expected);
  EXPECT_EQ(Check(CODE_FILE), 0);
  ConfigKey key{};
  EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(4464), key), 1);
  EXPECT_EQ(key, GERMANY);
}

struct PlaceCase {
  const char* name;
  ConfigKey key;
  uint16_t serial;
  std::vector<uint16_t> order;  // serials of hware20.dta afterwards
};

// SMALL sorted by key: 42 (England), 40000 (France), 4464 (Germany).
TEST_F(StoreCodes, ARecordGoesAfterTheKeysNotAboveIt) {
  const PlaceCase cases[] = {
      {"lowest", FIRST_ANSWERS, 7, {7, 42, 40000, 4464}},
      {"equal goes after", FRANCE, 7, {42, 40000, 7, 4464}},
      {"highest", ABOVE_ALL, 7, {42, 40000, 4464, 7}},
  };
  for (const PlaceCase& c : cases) {
    // Both files are built anew for each case, so no case sees a record stored by the one before.
    WriteBoth(SMALL);
    ASSERT_EQ(store_hardware_code(HardwareCode::FromSerial(c.serial), c.key), 0) << c.name;
    EXPECT_EQ(ConfigSerials(), c.order) << c.name;
    EXPECT_EQ(Check(CONFIG_FILE), 0) << c.name;
    EXPECT_EQ(Check(CODE_FILE), 0) << c.name;
    HardwareCode code;
    // For the equal key this gives the new serial 7 and not 40000, because the backward scan meets
    // the later record first.
    EXPECT_EQ(CodeOf(c.key, code), 1) << c.name;
    EXPECT_EQ(code.Serial(), c.serial) << c.name;
    ConfigKey key{};
    // Serial 7 is below the codes in SMALL, so in the code file the new record belongs at the
    // front, wherever its key puts it in the other file.
    EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(c.serial), key), 1) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
}

// A save that fails at any step leaves both files as they were and
// nothing beside them. Over two old files the renames go: hware20.dta to
// its backup, the new one into its place, the same for hware12.dta.
TEST_F(StoreCodes, AFailedSaveKeepsTheOldFiles) {
  using dos::FaultPoint;
  const harness::SaveFault failures[] = {
      {"first write", FaultPoint::Write, ENOSPC, 1},          {"second write", FaultPoint::Write, ENOSPC, 2},
      {"sync", FaultPoint::Commit, ENOSPC, 1},                {"second file not made", FaultPoint::Create, ENOSPC, 2},
      {"journal not made", FaultPoint::Create, ENOSPC, 3},    {"first rename", FaultPoint::Rename, ENOSPC, 1},
      {"second rename", FaultPoint::Rename, ENOSPC, 2},       {"third rename", FaultPoint::Rename, ENOSPC, 3},
      {"fourth rename", FaultPoint::Rename, ENOSPC, 4},       {"journal not deleted", FaultPoint::Delete, ENOSPC, 1},
  };
  for (const harness::SaveFault& f : failures) {
    SCOPED_TRACE(f.name);
    WriteBoth(SMALL);
    const Bytes codes = Read(CODE_FILE), configs = Read(CONFIG_FILE);
    harness::InjectSaveFault(f);
    EXPECT_EQ(store_hardware_code(HardwareCode::FromSerial(7), FIRST_ANSWERS), 1);
    dos::SetFaultInjection({});
    EXPECT_EQ(Read(CODE_FILE), codes);
    EXPECT_EQ(Read(CONFIG_FILE), configs);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"hware12.dta", "hware20.dta"}));
  }
}

// A store killed before each file operation in turn: once settled, as the
// next start does before its check, both files are old or both are new.
TEST_F(StoreCodes, AStoreKilledAtAnyMomentLeavesBothFilesOldOrBothNew) {
  WriteBoth(SMALL);
  const Bytes old_codes = Read(CODE_FILE), old_configs = Read(CONFIG_FILE);
  ASSERT_EQ(store_hardware_code(HardwareCode::FromSerial(777), FIRST_ANSWERS), 0);
  const Bytes new_codes = Read(CODE_FILE), new_configs = Read(CONFIG_FILE);
  int kills = 0;
  bool saw_old = false, saw_new = false;
  for (int operation = 1;; ++operation) {
    SCOPED_TRACE("killed before operation " + std::to_string(operation));
    WriteBoth(SMALL);
    if (!harness::RunKilledBefore(operation, [] { store_hardware_code(HardwareCode::FromSerial(777), FIRST_ANSWERS); })) {
      // The run that ends before its kill stores the new pair.
      EXPECT_EQ(Read(CODE_FILE), new_codes);
      EXPECT_EQ(Read(CONFIG_FILE), new_configs);
      break;
    }
    ++kills;
    settle_code_files();
    const bool old_pair = Read(CODE_FILE) == old_codes && Read(CONFIG_FILE) == old_configs;
    const bool new_pair = Read(CODE_FILE) == new_codes && Read(CONFIG_FILE) == new_configs;
    EXPECT_TRUE(old_pair || new_pair);
    saw_old = saw_old || old_pair;
    saw_new = saw_new || new_pair;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"hware12.dta", "hware20.dta"}));
    ASSERT_LT(operation, 300);
  }
  EXPECT_GE(kills, 10);
  // Killed once the journal is gone, the store has put the new pair in
  // place; killed before, the settle puts the old pair back.
  EXPECT_TRUE(saw_old);
  EXPECT_TRUE(saw_new);
}

TEST_F(StoreCodes, AnUndoThatCannotFinishIsFinishedByTheNextSettle) {
  WriteBoth(SMALL);
  const Bytes codes = Read(CODE_FILE), configs = Read(CONFIG_FILE);
  int seen = 0;
  // From the second rename on every rename fails: hware20.dta is left
  // moved aside.
  dos::SetFaultInjection([&](dos::FaultPoint p) { return p == dos::FaultPoint::Rename && ++seen >= 2 ? 28 : 0; });
  EXPECT_EQ(store_hardware_code(HardwareCode::FromSerial(7), FIRST_ANSWERS), 1);
  dos::SetFaultInjection({});
  EXPECT_TRUE(settle_code_files());
  EXPECT_EQ(Read(CODE_FILE), codes);
  EXPECT_EQ(Read(CONFIG_FILE), configs);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"hware12.dta", "hware20.dta"}));
}

TEST_F(StoreCodes, NothingIsAddedToADamagedFile) {
  WriteBoth(SMALL);
  Bytes damaged = Read(CONFIG_FILE);
  // One byte too many, 57 in place of 56, is enough to make the file damaged.
  damaged.push_back(0);
  drive.Write(CONFIG_FILE, damaged);
  const Bytes codes = Read(CODE_FILE);
  EXPECT_EQ(store_hardware_code(HardwareCode::FromSerial(7), FIRST_ANSWERS), 1);
  EXPECT_EQ(Read(CONFIG_FILE), damaged);
  // The code file was whole, yet it must stay unchanged too: a record added to only one file would
  // break the agreement between the two directions.
  EXPECT_EQ(Read(CODE_FILE), codes);
}

// --- The supplied pair -------------------------------------------------------------

class SuppliedCodes : public CodeFiles {
 protected:
  void SetUp() override {
    CodeFiles::SetUp();
    entries = databuild::read_hardware_codes(databuild::read_text_file(WQ_SOURCE_DIR "/data/hardware/codes.txt"));
    WriteBoth(entries);
  }
  std::vector<HardwareCodeEntry> entries;
};

TEST_F(SuppliedCodes, HoldTheKnownConfigurations) {
  EXPECT_EQ(Check(CODE_FILE), 0);
  EXPECT_EQ(Check(CONFIG_FILE), 0);
  // The serial for these answers is not fixed here; it only has to exist and differ from
  // Germany's.
  const uint32_t first = Serial(FIRST_ANSWERS);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, 4464u);
  EXPECT_EQ(Serial(GERMANY), 4464u);
  for (uint16_t serial : {42, 40000}) {
    ConfigKey key{};
    EXPECT_EQ(find_config_by_code(HardwareCode::FromSerial(serial), key), 1) << serial;
  }
  bool band9_30khz = false;
  // One entry with 4 in its second key byte and 0x54 in its third is enough; the flag stays set
  // once such an entry is met.
  for (const HardwareCodeEntry& e : entries) band9_30khz |= e.key[1] == 4 && e.key[2] == 0x54;
  EXPECT_TRUE(band9_30khz);
}

// Both directions agree on every record.
TEST_F(SuppliedCodes, EveryCodeLeadsBackToItsConfiguration) {
  // This holds only while keys and serials are unique: with a key stored twice the forward lookup
  // would give the first serial and the backward one the last. The source reader refuses such
  // duplicates.
  for (const HardwareCodeEntry& e : entries) {
    EXPECT_EQ(Serial(e.key), e.serial);
    HardwareCode code;
    ASSERT_EQ(CodeOf(e.key, code), 1) << e.serial;
    EXPECT_EQ(code.Serial(), e.serial);
    ConfigKey key{};
    ASSERT_EQ(find_config_by_code(code, key), 1) << e.serial;
    EXPECT_EQ(key, e.key);
  }
}

TEST(HardwareCodeSource, RejectsWhatTheFilesCannotHold) {
  const char* bad[] = {
      "1 00 01 11 11 11 00 00 00 00 00 00",  // band "Not Available"
      "1 00 01 12 11 11 00 00 00 00 00 00",  // band "Not Available"
      "1 00 01 20 14 11 00 00 00 00 00 00",  // RF power "Not Available"
      "1 00 01 20 11 11 10 00 00 00 00 00",  // CTCSS "Not Available"
      "1 00 01 20 11 11 01 00 00 00 00 00",  // selcall "Not Available"
      "1 07 01 20 11 11 00 00 00 00 00 00",  // no such country
      "1 00 05 20 11 11 00 00 00 00 00 00",  // no such spacing
      "1 00 01 20 11 11 00 00 00 00 00 01",  // last byte not 0
      "1 00 01 20 11 11 00 00 00 00 00",     // a byte short
      "0 00 01 20 11 11 00 00 00 00 00 00",  // serial 0
      "65536 00 01 20 11 11 00 00 00 00 00 00",
      "1 00 01 20 11 11 00 00 00 00 00 00\n2 00 01 20 11 11 00 00 00 00 00 00",  // key twice
      "1 00 01 20 11 11 00 00 00 00 00 00\n1 03 01 20 11 11 00 00 00 00 00 00",  // serial twice
  };
  for (const char* source : bad)
    EXPECT_THROW(databuild::read_hardware_codes(source), databuild::SourceError) << source;
  EXPECT_EQ(databuild::read_hardware_codes("# none\n\n4464 03 01 20 11 11 00 00 00 00 00 00  # Germany\n").size(), 1u);
}

}  // namespace
