#pragma once
// What an editor page may ask of the dialog that holds it: its place in the
// notebook, the layout of its rows, the key-up filter of its text fields,
// the load guard, the working group and its service, the editor's images
// and the box that tells a refusal. A page knows nothing else of the dialog.
#include <cstdint>
#include <functional>

#include "editor/UnitGroupDialogPages.h"
#include "model/KRTRef.h"

class EditorImages;
class KRTDaemon;
class KRTUnitGroup;
class wxKeyEvent;
class wxTextCtrl;
struct FormFailure;

class PageHost {
 public:
  // A page in or out of the notebook (kept alive out of it), and its rows
  // laid out again; inside a LoadScope all three wait for the scope's end.
  virtual void ShowPage(UnitGroupDialogPage page) = 0;
  virtual void HidePage(UnitGroupDialogPage page) = 0;
  virtual void LayOutPage(UnitGroupDialogPage page) = 0;

  // The field's maximum length from the editor's field table and its key-up
  // handler: `onKeyUp` where the page gives one, else the table's filter.
  virtual void BindFilteredField(wxTextCtrl& field, std::function<void(wxKeyEvent&)> onKeyUp) = 0;

  // The group the dialog edits (never null) and the service it belongs to.
  virtual KRTUnitGroup& WorkingGroup() const = 0;
  virtual KRTRef<KRTDaemon> Service() const = 0;

  // The Main page's simulation mode (0 NTP, 1 PTP) and network protocol
  // (0 IPv4, 1 IPv6, 2 IEEE 802.3) as selected; -1 for none.
  virtual int SimulationModeItem() const = 0;
  virtual int NetworkProtocolItem() const = 0;

  // The dialog's OK and Cancel, which an open inline editor disables.
  virtual void EnableDialogButtons(bool enable) = 0;

  // The images the pages' buttons are made of.
  virtual EditorImages& Images() = 0;

  // The box of a refusal that a page's own action meets.
  virtual void ShowFailure(const FormFailure& failure) = 0;

  // Freezes the dialog; the outermost end shows what the rules decided and
  // lays the marked pages out once. LoadScope pairs them.
  virtual void BeginLoad() = 0;
  virtual void EndLoad() = 0;

 protected:
  ~PageHost() = default;
};

// The load guard: while one is open the rules only mark what they show,
// hide and lay out; the outermost scope's end does it once.
class LoadScope {
 public:
  explicit LoadScope(PageHost& host) : host(host) { host.BeginLoad(); }
  ~LoadScope() { host.EndLoad(); }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

 private:
  PageHost& host;
};
