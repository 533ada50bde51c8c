#pragma once
// The NTP page: the header values of the simulated clients' requests, their
// source port, symmetric-key authentication and the client simulation.
#include <array>
#include <vector>

#include "editor/MainPageRules.h"
#include "editor/pages/EditorPage.h"

class wxCheckBox;
class wxChoice;
class wxSizer;
class wxTextCtrl;
struct NtpForm;

class NtpPage : public EditorPage {
 public:
  explicit NtpPage(PageHost& host) : EditorPage(host) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(NtpForm& form) const;
  // The server field of the Main page's network protocol.
  void ShowServerField(ProtocolRows::Server server);

 private:
  void ApplyReferenceId();
  void ApplySourcePort();
  void ApplyAuthentication();
  void ApplyClientSimulation();
  void ApplyPolling();

  wxChoice* stratum = nullptr;
  wxChoice* precision = nullptr;
  wxTextCtrl* rootDelay = nullptr;
  wxTextCtrl* rootDispersion = nullptr;
  // The reference-ID and source-port columns show one input at a time.
  wxChoice* refIdType = nullptr;
  wxChoice* refIdClock = nullptr;
  wxTextCtrl* refIdText = nullptr;
  wxTextCtrl* refIdIPv4 = nullptr;
  wxTextCtrl* refIdHash = nullptr;
  wxChoice* sourcePort = nullptr;
  wxTextCtrl* customPort = nullptr;
  wxCheckBox* authentication = nullptr;
  wxTextCtrl* keys = nullptr;
  wxCheckBox* clientSimulation = nullptr;
  std::vector<wxWindow*> clientBlock;  // enabled by client simulation
  wxTextCtrl* serverIPv4 = nullptr;
  wxTextCtrl* serverIPv6 = nullptr;
  wxChoice* polling = nullptr;
  wxTextCtrl* fastSyncInterval = nullptr;
  wxTextCtrl* fastSyncDuration = nullptr;
  wxTextCtrl* fastSyncPercentage = nullptr;
  wxTextCtrl* fastSyncDefaultInterval = nullptr;
  wxTextCtrl* customInterval = nullptr;
  wxTextCtrl* keyId = nullptr;
  // The held rows are shown and hidden as wholes.
  wxSizer* keyRow = nullptr;
  wxSizer* serverRow = nullptr;
  std::array<wxSizer*, 4> fastSyncRows{};
  wxSizer* customIntervalRow = nullptr;
  wxSizer* keyIdRow = nullptr;
};
