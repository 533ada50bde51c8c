#pragma once
// One page of the service preferences. It builds its controls on the panel
// the dialog gives it and binds its own handlers, shows the working copy
// (Load, again on every reload of the copy), and saves into the copy what
// the user changes as it changes; what its own buttons take (a user, an
// alias) it checks before it saves. OK reads, checks and writes the whole
// copy in the dialog. A page reaches the dialog only through
// ServicePageHost.
#include "prefs/ServicePreferencesIds.h"
#include "prefs/pages/ServicePageHost.h"

class ServicePageRows;

class ServicePage : protected ServicePreferencesIds {
 public:
  virtual ~ServicePage() = default;
  ServicePage(const ServicePage&) = delete;
  ServicePage& operator=(const ServicePage&) = delete;

  // The page's controls, made once in `rows`, with their handlers.
  virtual void Build(ServicePageRows& rows) = 0;
  // Shows the working copy; a page's lists are refilled, its mode stays.
  virtual void Load() = 0;

 protected:
  explicit ServicePage(ServicePageHost& host) : host(host) {}

  ServiceWorkingCopy& Copy() const { return host.WorkingCopy(); }

  ServicePageHost& host;
};
