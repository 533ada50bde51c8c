#pragma once
// The Addressing page of the service preferences: the lowest, default and
// highest MAC, IPv4 and IPv6 address the service gives its units.
#include <array>

#include "prefs/ServiceWorkingCopy.h"
#include "prefs/pages/ServicePage.h"

class krtTextCtrl;

class ServiceAddressingPage : public ServicePage {
 public:
  explicit ServiceAddressingPage(ServicePageHost& host) : ServicePage(host) {}

  void Build(ServicePageRows& rows) override;
  void Load() override;

 private:
  std::array<krtTextCtrl*, kLimitCount> limitFields{};
};
