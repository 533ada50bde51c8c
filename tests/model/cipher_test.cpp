#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/KRTRemoteUser.h"
#include "model/RecordCipher.h"
#include "model/RecordCodec.h"
#include "support/ModelFileSeams.h"
#include "support/TempHome.h"

namespace {

std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(RecordCipher, Fips197Example) {
  AESContext aes;
  aes.SetKey(Hex("000102030405060708090a0b0c0d0e0f").data());
  auto block = Hex("00112233445566778899aabbccddeeff");
  aes.EncryptBlock(block.data(), block.data());  // in place
  EXPECT_EQ(block, Hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(RecordCipher, Sp80038aCfb128Vectors) {
  AESContext aes;
  aes.SetKey(Hex("2b7e151628aed2a6abf7158809cf4f3c").data());
  auto iv = Hex("000102030405060708090a0b0c0d0e0f");
  const auto plain = Hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const auto cipher = Hex(
      "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
      "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
  auto data = plain;
  CFB128Encipher(aes, iv.data(), data.data(), data.size());
  EXPECT_EQ(data, cipher);
  CFB128Decipher(aes, iv.data(), data.data(), data.size());
  EXPECT_EQ(data, plain);
}

// A libcrypto call that fails (here: a block before any key) fails its
// step, and the bytes are never handed out as if enciphered.
TEST(RecordCipher, AFailingLibcryptoCallFailsTheStep) {
  uint8_t block[16] = {};
  AESContext aes;
  EXPECT_FALSE(aes.EncryptBlock(block, block));
}

// Without the cipher library (not installed, or no descriptor left to load
// it with) a user record is neither written nor read, and the program goes
// on; once the library can be loaded, both work again.
TEST(RecordCipher, WithoutTheLibraryUserRecordsFailAndNothingEnds) {
  TempHome home;
  ModelFileTestAccess::LoadCipherLibrary("libkrt-no-such-crypto.so.0");
  EXPECT_FALSE(RecordCipherAvailable());
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 0, 1, "secret", 0));
  std::vector<uint8_t> buffer(kRecordLimit, 0);
  uint32_t position = 0;
  EXPECT_NE(SerializeObject(buffer.data(), kRecordLimit, position, user.get()), kKRTStatusSuccess);
  const std::string password = "secret";
  EXPECT_EQ(std::search(buffer.begin(), buffer.end(), password.begin(), password.end()), buffer.end())
      << "the password never in the clear";

  ModelFileTestAccess::LoadCipherLibrary(nullptr);
  position = 0;
  ASSERT_EQ(SerializeObject(buffer.data(), kRecordLimit, position, user.get()), kKRTStatusSuccess);
  ModelFileTestAccess::LoadCipherLibrary("libkrt-no-such-crypto.so.0");
  uint32_t remaining = position, at = 0;
  EXPECT_FALSE(DeserializeAs<KRTRemoteUser>(buffer.data(), remaining, at, kKRTClassRemoteUser));
  ModelFileTestAccess::LoadCipherLibrary(nullptr);
}

class UserBlock : public testing::Test {
 protected:
  void SetUp() override { ModelFileTestAccess::ReloadRecordKey(); }
  void TearDown() override { ModelFileTestAccess::ReloadRecordKey(); }
  static std::vector<uint8_t> Enciphered(std::vector<uint8_t> block) {
    EncipherUserBlock(block.data());
    return block;
  }
  TempHome home;
  std::vector<uint8_t> plain = std::vector<uint8_t>(kUserBlockSize, 0x41);
};

TEST_F(UserBlock, RoundTripAndFeedbackProperties) {
  auto cipher = Enciphered(plain);
  EXPECT_NE(cipher, plain);
  auto back = cipher;
  DecipherUserBlock(back.data());
  EXPECT_EQ(back, plain);

  auto sameName = plain;
  std::memset(sameName.data() + 16, 0x55, 64);  // same first 16 bytes only
  auto other = Enciphered(sameName);
  EXPECT_TRUE(std::equal(cipher.begin(), cipher.begin() + 16, other.begin()));

  auto changed = plain;
  changed[40] ^= 1;
  auto changedCipher = Enciphered(changed);
  for (size_t i = 0; i < kUserBlockSize; ++i) {
    bool expectDiff = i == 40 || i >= 48;
    EXPECT_EQ(changedCipher[i] != cipher[i], expectDiff) << "byte " << i;
  }
}

TEST_F(UserBlock, KeyFileOverridesDefaultOnlyWhenPrivate) {
  auto withDefault = Enciphered(plain);
  const std::string path = RecordKeyFilePath();
  std::ofstream(path) << "000102030405060708090A0B0C0D0E0F\n";

  chmod(path.c_str(), 0644);  // readable by others: ignored
  ModelFileTestAccess::ReloadRecordKey();
  EXPECT_EQ(Enciphered(plain), withDefault);

  chmod(path.c_str(), 0600);
  ModelFileTestAccess::ReloadRecordKey();
  auto withFile = Enciphered(plain);
  EXPECT_NE(withFile, withDefault);
  AESContext aes;
  aes.SetKey(Hex("000102030405060708090a0b0c0d0e0f").data());
  auto expected = plain;
  CFB128Encipher(aes, kRecordIV, expected.data(), expected.size());
  EXPECT_EQ(withFile, expected);

  std::ofstream(path) << "not a key\n";  // damaged: back to the default
  chmod(path.c_str(), 0600);
  ModelFileTestAccess::ReloadRecordKey();
  EXPECT_EQ(Enciphered(plain), withDefault);
}

// The key file is read through the descriptor it was checked on: a link
// (even to a private key file) and a FIFO are no key, and nothing blocks.
TEST_F(UserBlock, KeyFileBehindALinkOrAsAFifoIsIgnored) {
  auto withDefault = Enciphered(plain);
  const std::string path = RecordKeyFilePath(), target = path + ".real";
  std::ofstream(target) << "000102030405060708090A0B0C0D0E0F\n";
  chmod(target.c_str(), 0600);
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  ModelFileTestAccess::ReloadRecordKey();
  EXPECT_EQ(Enciphered(plain), withDefault);

  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  ModelFileTestAccess::ReloadRecordKey();
  EXPECT_EQ(Enciphered(plain), withDefault);
}

}  // namespace
