#pragma once
// The checks of the service preferences' OK, in their order, and the one
// question that may follow them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "prefs/ServicePreferencesIds.h"
#include "prefs/ServiceWorkingCopy.h"

// The port fields as they stand: OK reads them again.
struct ServicePortTexts {
  std::string udpSource;
  std::string udpDestination;
  std::string tcp;
};

struct ServiceOkVerdict {
  enum class Kind {
    Pass,          // write
    Refuse,        // show `message` ("Error") and keep the dialog open
    AskAnonymous,  // ask `message` ("Attention"); Yes writes, No keeps it open
  };
  Kind kind = Kind::Pass;
  std::string message;
  // Refuse: the control that holds what was refused (an id of
  // ServicePreferencesIds), which the dialog shows and focuses first.
  int field = 0;
};

// The users the service would have after OK (UsersAfterWrite), how many its
// settings message carries and whether it can carry the settings at all
// (MeasureConfigurationRoom): settings that do not fit one message could
// never be sent.
struct ServiceUserRoom {
  size_t users = 0;
  size_t room = SIZE_MAX;
  bool settingsFit = true;
};

// The first refusal, else the anonymous-login question when the copy turns
// anonymous login on while the service has it off, else Pass. Ports equal
// to each other are refused also while announcements are off; settings
// that do not fit even without users, then users past the room, are refused
// after the address limits.
ServiceOkVerdict CheckServiceOk(const ServiceWorkingCopy& copy, const ServicePortTexts& ports,
                                bool serviceAllowsAnonymous, const ServiceUserRoom& users);
