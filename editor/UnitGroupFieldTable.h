#pragma once
// The editor's text fields that clean their text at every key release: the
// filter of each, the longest text it takes, and, for six fields of the Main
// page, the address range display that runs after the filter. Each page
// binds its fields from this table when it creates them.
#include <array>
#include <cstddef>

#include "common/InputFilter.h"

// What a field's key-up handler does besides filtering.
enum class FieldKeyAction {
  Filter,          // nothing more
  MacRange,        // first MAC address: the MAC range
  IPv4Range,       // first IPv4 address: the IPv4 range
  IPv6Range,       // first IPv6 address: the IPv6 range
  SimulatedUnits,  // unit count: all three ranges
  SubnetMask,      // the IPv4 range
  NetworkPrefix,   // the IPv6 range
  KeyLines,        // a PTP security key: the page's own lines again
};

struct FilteredField {
  int id;
  InputFilter filter;
  int maxLength;  // 0: no limit is set
  FieldKeyAction action;
};

constexpr size_t kFilteredFieldCount = 78;
extern const std::array<FilteredField, kFilteredFieldCount> kFilteredFields;

// The row of a field id; null for a field that is not filtered.
const FilteredField* FindFilteredField(int id);
