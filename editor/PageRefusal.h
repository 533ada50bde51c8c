#pragma once
// Why a page's values cannot be taken: the message box the dialog shows and
// the field it is about. Decided without a window; the dialog shows it.
#include <string>
#include <utility>

struct PageRefusal {
  enum class Kind {
    InvalidValue,  // the invalid-value box: `value` of the field labelled `label`
    Message,       // a box titled `title` with `text`, OK and the error icon
  };
  Kind kind = Kind::Message;
  std::string value;
  std::string label;  // as the page shows it, with its colon
  std::string title;
  std::string text;
  int field = 0;  // the control's id; 0 when the box names no field

  static PageRefusal InvalidValue(std::string value, std::string label, int field) {
    PageRefusal refusal;
    refusal.kind = Kind::InvalidValue;
    refusal.value = std::move(value);
    refusal.label = std::move(label);
    refusal.field = field;
    return refusal;
  }
  static PageRefusal Message(std::string title, std::string text) {
    PageRefusal refusal;
    refusal.title = std::move(title);
    refusal.text = std::move(text);
    return refusal;
  }
};
