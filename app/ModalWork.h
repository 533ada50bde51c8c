#pragma once
#include <functional>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

// Modal work (a connect dialog, a question) that comes up while the tick
// holds the remote control's lock. The tick collects it during its pass and
// runs it after giving the lock back, in the order it came, so that the
// link's listeners go on meanwhile. Work whose window has gone by then is
// dropped.
class KRTModalWork {
 public:
  using Work = std::function<void()>;

  // Starts collecting for one pass; passes may nest (a tick that runs inside
  // a dialog of an outer tick collects its own work).
  void BeginPass();
  // Ends the innermost pass and hands over what it collected.
  KRTModalWork EndPass();
  // Collects `work` for the innermost pass, or runs it at once outside any.
  void Add(wxWindow* owner, Work work);

  bool IsEmpty() const { return items.empty(); }
  // Runs the collected work in order while `keepGoing` says so.
  void Run(const std::function<bool()>& keepGoing);

 private:
  struct Item {
    wxWeakRef<wxWindow> owner;
    Work work;
  };

  std::vector<std::vector<Item>> passes;
  std::vector<Item> items;
};
