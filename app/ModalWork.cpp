#include "app/ModalWork.h"

#include "common/ServiceWindows.h"

void KRTModalWork::BeginPass() { passes.emplace_back(); }

KRTModalWork KRTModalWork::EndPass() {
  KRTModalWork done;
  if (passes.empty()) return done;
  done.items = std::move(passes.back());
  passes.pop_back();
  return done;
}

void KRTModalWork::Add(wxWindow* owner, Work work) {
  if (passes.empty()) {
    work();
    return;
  }
  passes.back().push_back(Item{owner, std::move(work)});
}

void KRTModalWork::Run(const std::function<bool()>& keepGoing) {
  std::vector<Item> pending = std::move(items);
  items.clear();
  for (Item& item : pending) {
    if (!keepGoing()) return;
    // A pass may run inside a handler of one service, waiting in a dialog:
    // its work acts on that service only where it says so itself.
    ServiceScope none(nullptr);
    if (item.owner) item.work();
  }
}
