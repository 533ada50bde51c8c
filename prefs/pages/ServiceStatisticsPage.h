#pragma once
// The Statistics page of the service preferences: whether the service
// prints its statistics to its standard output, and to which file how
// often.
#include "prefs/pages/ServicePage.h"

class krtCheckBox;
class krtStaticText;
class krtTextCtrl;

class ServiceStatisticsPage : public ServicePage {
 public:
  explicit ServiceStatisticsPage(ServicePageHost& host) : ServicePage(host) {}

  void Build(ServicePageRows& rows) override;
  void Load() override;

 private:
  // The interval and the file are used only while statistics go to a file.
  void ApplyFileRule();

  krtCheckBox* stdoutBox = nullptr;
  krtCheckBox* fileBox = nullptr;
  krtStaticText* intervalLabel = nullptr;
  krtTextCtrl* intervalField = nullptr;
  krtStaticText* fileLabel = nullptr;
  krtTextCtrl* fileField = nullptr;
};
