#pragma once
// A refusal of the editor's OK, or of a page's own action, and the box that
// tells it: decided without a window, shown by the dialog.
#include <optional>
#include <string>
#include <utility>

#include "editor/UnitGroupForm.h"

enum class FailureKind {
  kInvalidValue,  // "\"%s\" is not a valid\n value for \"%s\"!" (title "Error")
  kEqualValues,   // "\"%s\" and \"%s\"\nmay not be equal!" (title "ERROR")
  kMessage,       // any other box: title and text below
  kNoBox,         // none: an answer of the user keeps the dialog open
};

enum class FailureIcon { kError, kInformation };

// One refusal and the box that tells it.
struct FormFailure {
  FailureKind kind = FailureKind::kMessage;
  std::string title;
  std::string text;        // kMessage
  std::string value;       // kInvalidValue: the field's text
  std::string label;       // kInvalidValue, kEqualValues: the (first) field's label
  std::string otherLabel;  // kEqualValues: the second field's label
  FailureIcon icon = FailureIcon::kError;
  // The control that holds what was refused (an id of UnitGroupDialogIds.h),
  // which the dialog shows and focuses before the box; 0: none.
  int field = 0;
};

// `failure` as refusing the control `field`, unless it names one already.
inline std::optional<FormFailure> OnField(int field, std::optional<FormFailure> failure) {
  if (failure && failure->field == 0) failure->field = field;
  return failure;
}

// The invalid-value box for `value` of the field labelled `label` (as the
// page shows it, with its colon).
inline FormFailure InvalidValueFailure(std::string value, std::string label) {
  FormFailure failure;
  failure.kind = FailureKind::kInvalidValue;
  failure.title = "Error";
  failure.value = std::move(value);
  failure.label = std::move(label);
  return failure;
}

// The equal-values box for the fields labelled `label` and `otherLabel`.
inline FormFailure EqualValuesFailure(std::string label, std::string otherLabel) {
  FormFailure failure;
  failure.kind = FailureKind::kEqualValues;
  failure.title = "ERROR";
  failure.label = std::move(label);
  failure.otherLabel = std::move(otherLabel);
  return failure;
}

// A box with OK and the error icon (or another icon).
inline FormFailure ErrorFailure(std::string title, std::string text, FailureIcon icon = FailureIcon::kError) {
  FormFailure failure;
  failure.title = std::move(title);
  failure.text = std::move(text);
  failure.icon = icon;
  return failure;
}

// A drop-down that could not show the group's stored value: the
// invalid-value box naming that value; none while it shows an item.
inline std::optional<FormFailure> CheckChoiceShown(const FormChoice& choice, const char* label) {
  if (choice.item >= 0) return std::nullopt;
  return InvalidValueFailure(choice.storedText, label);
}
