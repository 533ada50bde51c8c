#pragma once
// What a service's page says while its logout waits: the goodbye has gone
// (or waits behind the user's commands) and the service has not closed the
// connection yet, which a service busy with what it was sent, or one that
// takes no notice of a goodbye, makes last a while.
#include <cstdint>
#include <string>

// How long a logout waits before the page says so: a service that closes
// the connection at its goodbye goes without a word.
constexpr int64_t kLogoutShownAfterMicros = 500'000;

// Whether a page shows its logout, from what the ticks see of its
// connection (KRTRemoteConnection::IsDisconnecting) on the standing clock.
class LogoutWatch {
 public:
  // Notes what a tick saw at `nowMicros`; true once the logout has been
  // under way for more than kLogoutShownAfterMicros.
  bool Note(bool disconnecting, int64_t nowMicros);

 private:
  bool watching = false;
  int64_t sinceMicros = 0;
};

// The page's status bar meanwhile: "Disconnecting from 'lab7'…" (UTF-8).
std::string LogoutStatusText(const std::string& addressText);
