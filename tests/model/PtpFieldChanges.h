#pragma once
// Helpers that walk a class's field list: give every field a value other
// than its default, and compare two value sets field by field, so that a
// field forgotten by a copy or an assignment shows up by name.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "model/KRTPTPIntervalInfo.h"

inline bool Changed(bool value) { return !value; }
inline std::string Changed(const std::string& value) { return value + "X"; }
template <typename T, typename = std::enable_if_t<std::is_integral<T>::value>>
T Changed(T value) {
  return T(value + 1);
}
inline KRTPTPIntervalInfo Changed(const KRTPTPIntervalInfo& value) {
  return {int8_t(value.logInterval + 1), value.durationUs + 1, {value.durationStart.seconds + 1, 0}};
}

inline bool operator==(const KRTPTPIntervalInfo& a, const KRTPTPIntervalInfo& b) {
  return a.logInterval == b.logInterval && a.durationUs == b.durationUs &&
         a.durationStart.seconds == b.durationStart.seconds &&
         a.durationStart.microseconds == b.durationStart.microseconds;
}

#define KRT_TEST_CHANGE_FIELD(type, name, Name, init) values.name = Changed(values.name);
#define KRT_TEST_EXPECT_FIELD(type, name, Name, init) EXPECT_TRUE(got.name == want.name) << #name;
