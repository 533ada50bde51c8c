/*
 * Checks that copying a KRTRemoteUser keeps the name, role, private flag, password and in-use
 * flag, while the copy reads present 1 and count 1 even though the source's present was set to 0.
 */
#include <gtest/gtest.h>

#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"

namespace {

TEST(RemoteUser, CopyIsAlwaysPresent) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 3, 1, "secret", 1));
  user->SetPresent(0);
  auto copy = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser(*user));
  EXPECT_EQ(copy->GetPresent(), 1);
  EXPECT_EQ(copy->GetName(), "ann");
  EXPECT_EQ(copy->GetRole(), 3);
  EXPECT_EQ(copy->GetPrivate(), 1);
  EXPECT_EQ(copy->GetPassword(), "secret");
  EXPECT_EQ(copy->GetInUse(), 1);
  EXPECT_EQ(copy->GetRefCount(), 1);
}

}  // namespace
