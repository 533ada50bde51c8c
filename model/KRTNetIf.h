#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTDefClass.h"
#include "model/KRTNetAddr.h"

// One network interface with its addresses: a local adapter of the
// controller, or an interface a service reports in its configuration.
// The address list is kept MAC first, then addresses of no type, IPv4, IPv6.
class KRTNetIf : public KRTDefClass {
 public:
  KRTNetIf(const std::string& name, int32_t index, const std::string& alias);
  // Deep copy: new addresses in the other's order (the insertion rule is not
  // applied again); the other interface is locked per field.
  KRTNetIf(const KRTNetIf& other);

  std::string GetName() const;
  int32_t GetIndex() const;
  // The alias.
  std::string GetDescription() const;
  void SetDescription(const std::string& alias);

  size_t GetAddressCount() const;
  // Borrowed (no reference added); null past the end.
  KRTNetAddr* GetAddress(size_t position) const;
  // Inserts by the type-order rule and takes over the caller's reference.
  // A null address is ignored.
  void AddAddress(KRTNetAddr* address);
  void ClearAddresses();

 protected:
  ~KRTNetIf() override;

 private:
  std::string name;
  int32_t index = 0;
  std::vector<KRTNetAddr*> addresses;
  std::string alias;
};
