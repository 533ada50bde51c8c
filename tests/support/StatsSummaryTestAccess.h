#pragma once
#include <wx/krtWx.h>

#include "views/KRTRCStatsSummaryDialog.h"

// The summary window's heading and figures, which carry no id of their own.
class StatsSummaryTestAccess {
 public:
  static krtStaticText* Heading(const KRTRCStatsSummaryDialog& d) { return d.heading; }
  static krtValueText* Figure(const KRTRCStatsSummaryDialog& d, SummaryFigure figure) {
    return d.figures[figure].Control();
  }
};
