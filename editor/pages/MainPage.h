#pragma once
// The Main page: simulation mode, name, units, interface, MAC cache, network
// protocol with the address block and its range display, gateway, DSCP, TTL
// and request timeout. The mode decides which of the NTP and PTP pages are in
// the notebook; the protocol decides the NTP page's server field, the PTP ULB
// page's list and the PTP page's clock-type rule, which pages it is given.
#include <cstdint>
#include <functional>
#include <optional>

#include "editor/pages/EditorPage.h"

class KRTDaemon;
class NtpPage;
class PtpPage;
class PtpUlbPage;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;
struct MainForm;

class MainPage : public EditorPage {
 public:
  MainPage(PageHost& host, NtpPage& ntp, PtpPage& ptp, PtpUlbPage& ulb)
      : EditorPage(host), ntp(ntp), ptp(ptp), ulb(ulb) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  void Read(MainForm& form) const;

  // The simulation mode and network protocol as selected; -1 for none (and
  // before the page is built).
  int SimulationModeItem() const;
  int NetworkProtocolItem() const;
  // Shows a protocol that an answer at OK chose, with its rows.
  void SelectNetworkProtocol(int item);
  // What the protocol shows on the NTP and PTP ULB pages, as far as they are
  // built.
  void ShowProtocolOnOtherPages();

 private:
  std::function<void(wxKeyEvent&)> KeyUpHandler(int id) override;
  // The service's interfaces as they are when the dialog opens.
  void FillInterfaceChoice();
  void LoadValues(const KRTDaemon& daemon);
  void LoadDscp();
  // The interface at a position of the interface choice; none without one.
  std::optional<uint32_t> InterfaceIndexAt(int item) const;

  // The loader shows the stored protocol or none; a change of the mode falls
  // back to IPv4 where the stored one is not offered.
  enum class ProtocolPick { StoredOnly, OrIPv4 };
  void ApplySimulationMode(ProtocolPick pick);
  void ApplyNetworkProtocol();
  void ApplyGateway();
  void ApplyDscp();
  void ShowMacRange();
  void ShowIPv4Range();
  void ShowIPv6Range();
  void OnSimulationModeChoice(wxCommandEvent& event);
  void OnNetworkProtocolChoice(wxCommandEvent& event);
  void OnGatewayCheck(wxCommandEvent& event);
  void OnDscpChoice(wxCommandEvent& event);
  void UpdateMacRange(wxKeyEvent& event);
  void UpdateIPv4Range(wxKeyEvent& event);
  void UpdateIPv6Range(wxKeyEvent& event);
  void OnSimulatedUnitsKey(wxKeyEvent& event);
  void OnSubnetMaskKey(wxKeyEvent& event);
  void OnNetworkPrefixKey(wxKeyEvent& event);

  NtpPage& ntp;
  PtpPage& ptp;
  PtpUlbPage& ulb;

  wxChoice* simulationMode = nullptr;
  wxTextCtrl* groupName = nullptr;
  wxTextCtrl* simulatedUnits = nullptr;
  wxChoice* networkInterface = nullptr;
  // The interface index of each entry of the choice, as the service listed
  // them when the dialog opened: what is saved is what the user picked.
  std::vector<int32_t> interfaceIndices;
  wxChoice* macCache = nullptr;
  wxTextCtrl* macCacheTimeout = nullptr;
  wxChoice* networkProtocol = nullptr;
  wxTextCtrl* firstMac = nullptr;
  wxTextCtrl* lastMac = nullptr;
  wxTextCtrl* firstIPv4 = nullptr;
  wxTextCtrl* firstIPv6 = nullptr;
  wxTextCtrl* lastIPv4 = nullptr;
  wxTextCtrl* lastIPv6 = nullptr;
  wxTextCtrl* subnetMask = nullptr;
  wxTextCtrl* networkPrefix = nullptr;
  wxTextCtrl* networkIPv4 = nullptr;
  wxTextCtrl* networkIPv6 = nullptr;
  wxTextCtrl* broadcast = nullptr;
  wxCheckBox* gateway = nullptr;
  wxStaticText* gatewayLabel = nullptr;
  wxTextCtrl* gatewayIPv4 = nullptr;
  wxTextCtrl* gatewayIPv6 = nullptr;
  wxChoice* dscp = nullptr;
  wxChoice* dscpAf = nullptr;
  wxChoice* dscpCs = nullptr;
  wxTextCtrl* dscpCustom = nullptr;
  wxTextCtrl* ttl = nullptr;
  wxTextCtrl* requestTimeout = nullptr;
  // Rows 10 to 19 are shown and hidden as wholes.
  wxBoxSizer* firstIpRow = nullptr;
  wxBoxSizer* lastIpRow = nullptr;
  wxBoxSizer* subnetMaskRow = nullptr;
  wxBoxSizer* networkPrefixRow = nullptr;
  wxBoxSizer* networkIpRow = nullptr;
  wxBoxSizer* broadcastRow = nullptr;
  wxBoxSizer* gatewayRow = nullptr;
  wxBoxSizer* gatewayIpRow = nullptr;
  wxBoxSizer* dscpRow = nullptr;
  wxBoxSizer* ttlRow = nullptr;
};
