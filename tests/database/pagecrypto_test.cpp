// The library's page cipher and MAC against the engine's own: the same
// bytes for the same inputs, whatever the order of keys and directions, and
// data files that either side writes read back through the other.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pagecrypto.h"

extern "C" {
int sqlcipher_openssl_setup(void* provider);
int sqlcipher_register_provider(void* provider);
}

namespace mirelo::bridge {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Random(std::mt19937& rng, size_t size) {
  Bytes b(size);
  for (unsigned char& c : b) c = static_cast<unsigned char>(rng());
  return b;
}

class PageCrypto : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    engine = EnginePageCrypto();
    ours = OurPageCrypto();
    ASSERT_NE(engine.contextNew, nullptr);
    ASSERT_EQ(engine.contextNew(&context), SQLITE_OK);
    // The engine's default cipher, as every file gets it when it is keyed.
    ASSERT_EQ(engine.setCipher(context, "aes-256-cbc"), SQLITE_OK);
  }
  void TearDown() override {
    if (context != nullptr) engine.contextFree(&context);
  }
  // One call of each side: the same result code and the same bytes.
  void SameCipher(int mode, Bytes key, const Bytes& iv, const Bytes& in) {
    Bytes a(in.size()), b(in.size());
    Bytes ivA = iv, ivB = iv, inA = in, inB = in;
    const int ra = engine.cipher(context, mode, key.data(), static_cast<int>(key.size()), ivA.data(), inA.data(),
                                 static_cast<int>(in.size()), a.data());
    const int rb = ours.cipher(context, mode, key.data(), static_cast<int>(key.size()), ivB.data(), inB.data(),
                               static_cast<int>(in.size()), b.data());
    EXPECT_EQ(rb, ra);
    EXPECT_EQ(b, a) << "mode " << mode << ", " << in.size() << " bytes";
  }
  void SameHmac(Bytes key, const Bytes& in, const Bytes& in2) {
    Bytes a(64, 0), b(64, 0), inA = in, inB = in, in2A = in2, in2B = in2;
    const int ra = engine.hmac(context, key.data(), static_cast<int>(key.size()), inA.data(),
                               static_cast<int>(in.size()), in2A.data(), static_cast<int>(in2.size()), a.data());
    const int rb = ours.hmac(context, key.data(), static_cast<int>(key.size()), inB.data(),
                             static_cast<int>(in.size()), in2B.data(), static_cast<int>(in2.size()), b.data());
    EXPECT_EQ(rb, ra);
    EXPECT_EQ(b, a) << in.size() << " bytes";
  }

  TPageCryptoPair engine, ours;
  void* context = nullptr;
};

TEST_F(PageCrypto, TheCipherGivesTheEnginesBytesWhateverTheOrderOfKeysAndDirections) {
  std::mt19937 rng(7);
  const Bytes keys[] = {Random(rng, 32), Random(rng, 32), Random(rng, 32)};
  const size_t sizes[] = {16, 976, 1008, 4048};
  for (int round = 0; round < 200; ++round) {
    const Bytes& key = keys[rng() % 3];
    const int mode = static_cast<int>(rng() % 2);
    const Bytes iv = Random(rng, 16), in = Random(rng, sizes[rng() % 4]);
    SameCipher(mode, key, iv, in);
  }
  // A page encrypted by one side comes back through the other.
  const Bytes iv = Random(rng, 16), page = Random(rng, 1008);
  Bytes key = keys[0], ivA = iv, ivB = iv, in = page, sealed(page.size()), opened(page.size());
  ASSERT_EQ(ours.cipher(context, 1, key.data(), 32, ivA.data(), in.data(), 1008, sealed.data()), SQLITE_OK);
  ASSERT_EQ(engine.cipher(context, 0, key.data(), 32, ivB.data(), sealed.data(), 1008, opened.data()), SQLITE_OK);
  EXPECT_EQ(opened, page);
  EXPECT_NE(sealed, page);
}

TEST_F(PageCrypto, TheMacGivesTheEnginesBytesWhenTheKeyChanges) {
  std::mt19937 rng(11);
  const Bytes keys[] = {Random(rng, 32), Random(rng, 32), Random(rng, 16)};
  for (int round = 0; round < 200; ++round) {
    const Bytes& key = keys[rng() % 3];
    SameHmac(key, Random(rng, 1 + rng() % 1100), Random(rng, 4));
  }
}

// The IVs: never the same twice, across the blocks they are drawn in and
// across a fork, where the child must not hand out the parent's next bytes.
TEST_F(PageCrypto, RandomBytesNeverRepeatNotEvenAcrossAFork) {
  std::set<Bytes> seen;
  for (int i = 0; i < 2000; ++i) {
    Bytes iv(16);
    ASSERT_EQ(ours.random(context, iv.data(), 16), SQLITE_OK);
    EXPECT_TRUE(seen.insert(iv).second) << i;
  }
  Bytes large(10000, 0);
  ASSERT_EQ(ours.random(context, large.data(), static_cast<int>(large.size())), SQLITE_OK);
  EXPECT_LT(std::count(large.begin(), large.end(), 0), 200);

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsigned char iv[16];
    const bool ok = ours.random(context, iv, 16) == SQLITE_OK && write(pipe[1], iv, 16) == 16;
    _exit(ok ? 0 : 1);
  }
  Bytes fromChild(16), next(16);
  ASSERT_EQ(read(pipe[0], fromChild.data(), 16), 16);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  close(pipe[0]);
  close(pipe[1]);
  ASSERT_EQ(ours.random(context, next.data(), 16), SQLITE_OK);
  EXPECT_NE(fromChild, next);
  EXPECT_EQ(seen.count(fromChild), 0u);
}

// A data file of a few hundred pages, written by one side and read by the
// other: each side's table is put in place before the file is keyed.
class PageCryptoFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    std::filesystem::remove(path);
    UsePageCrypto();
  }
  static void UseEngines() {
    void* table = sqlite3_malloc(160);
    ASSERT_NE(table, nullptr);
    sqlcipher_openssl_setup(table);
    sqlcipher_register_provider(table);
    EXPECT_FALSE(PageCryptoInUse());
  }
  sqlite3* Open() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_key(db, "pass", 4), SQLITE_OK);
    return db;
  }
  void Write() {
    sqlite3* db = Open();
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE T (K INTEGER PRIMARY KEY, V TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                           "ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO T SELECT i, printf('row %05d', i) "
                           "FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::string Read() {
    sqlite3* db = Open();
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) || ' ' || group_concat(V, '') FROM T", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return text;
  }
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pagecrypto-" + std::to_string(getpid()) + ".dat")).string();
};

TEST_F(PageCryptoFiles, AFileWrittenByEitherSideReadsThroughTheOther) {
  std::string expected = "3000 ";
  for (int i = 1; i <= 3000; ++i) {
    char row[16];
    std::snprintf(row, sizeof row, "row %05d", i);
    expected += row;
  }
  UsePageCrypto();
  EXPECT_TRUE(PageCryptoInUse());
  Write();
  UseEngines();
  EXPECT_EQ(Read(), expected);

  std::filesystem::remove(path);
  UseEngines();
  Write();
  UsePageCrypto();
  EXPECT_TRUE(PageCryptoInUse());
  EXPECT_EQ(Read(), expected);
  // The engine drops its table when its last file closes: the next keying
  // puts ours back.
  UsePageCrypto();
  EXPECT_TRUE(PageCryptoInUse());
}

}  // namespace
}  // namespace mirelo::bridge
