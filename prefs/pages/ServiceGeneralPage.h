#pragma once
// The General page of the service preferences: anonymous login, the
// service's announcements with their UDP ports, and its TCP port.
#include <cstdint>

#include "prefs/ServiceOkCheck.h"
#include "prefs/pages/ServicePage.h"

class krtCheckBox;
class krtStaticText;
class krtTextCtrl;

class ServiceGeneralPage : public ServicePage {
 public:
  explicit ServiceGeneralPage(ServicePageHost& host) : ServicePage(host) {}

  void Build(ServicePageRows& rows) override;
  void Load() override;
  // The port fields as they stand, which OK checks.
  ServicePortTexts PortTexts() const;

 private:
  // The field's text into the copy's port as it changes.
  void BindPort(krtTextCtrl& field, uint16_t ServiceWorkingCopy::*port);
  // The UDP ports are used only while the service announces itself.
  void ApplyAnnouncementRule();

  krtCheckBox* anonymousLoginBox = nullptr;
  krtCheckBox* announcementsBox = nullptr;
  krtStaticText* udpSourcePortLabel = nullptr;
  krtTextCtrl* udpSourcePortField = nullptr;
  krtStaticText* udpDestinationPortLabel = nullptr;
  krtTextCtrl* udpDestinationPortField = nullptr;
  krtStaticText* tcpPortLabel = nullptr;
  krtTextCtrl* tcpPortField = nullptr;
};
