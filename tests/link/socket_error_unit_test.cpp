/*
 * Checks that MapSocketError turns each errno value into its KRTStatus, that any value outside the
 * listed ones, zero and negatives included, gives the catch-all status, and that when called with
 * no argument it reads the errno of the calling thread.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "link/SocketError.h"

namespace {

TEST(MapSocketError, MapsEachErrorToItsStatus) {
  const struct {
    int error;
    KRTStatus status;
  } cases[] = {
      {ENOMEM, kKRTStatusOutOfMemory},   {EINVAL, kKRTStatusInvalid},
      {EBADF, kKRTStatusBadSocket},      {EACCES, kKRTStatusAccessDenied},
      {EPERM, kKRTStatusAccessDenied},   {EMFILE, kKRTStatusTooManySockets},
      {ENFILE, kKRTStatusTooManySockets}, {EMSGSIZE, kKRTStatusMessageTooLong},
      {ENOBUFS, kKRTStatusNoBufferSpace}, {ENOTCONN, kKRTStatusNotConnected},
      // Everything else, "no error" and "would block" included, is "other":
      // a failure is never reported as success.
      {0, kKRTStatusOther},              {EWOULDBLOCK, kKRTStatusOther},
      {EINPROGRESS, kKRTStatusOther},    {ECONNREFUSED, kKRTStatusOther},
      {EPIPE, kKRTStatusOther},          {-1, kKRTStatusOther},
  };
  for (const auto& c : cases) EXPECT_EQ(MapSocketError(c.error), c.status) << "errno " << c.error;
}

TEST(MapSocketError, ReadsErrnoOfTheCallingThread) {
  // errno is set just before the call, because any library call in between could overwrite it.
  errno = EMSGSIZE;
  EXPECT_EQ(MapSocketError(), kKRTStatusMessageTooLong);
}

}  // namespace
