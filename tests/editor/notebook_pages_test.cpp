#include <gtest/gtest.h>

#include "editor/NotebookPages.h"

namespace {

NotebookPages Ptp() { return NotebookPages({kPageMain, kPageSpecial, kPagePTP}); }

// Applies the steps as the dialog applies them to its notebook.
std::vector<UnitGroupDialogPage> Apply(std::vector<UnitGroupDialogPage> pages, const std::vector<NotebookStep>& steps) {
  for (const NotebookStep& step : steps) {
    if (step.kind == NotebookStep::Kind::Remove) {
      EXPECT_LT(step.position, pages.size());
      EXPECT_EQ(pages[step.position], step.page);
      pages.erase(pages.begin() + std::ptrdiff_t(step.position));
    } else {
      EXPECT_LE(step.position, pages.size());
      pages.insert(pages.begin() + std::ptrdiff_t(step.position), step.page);
    }
  }
  return pages;
}

}  // namespace

TEST(NotebookPages, PositionsAsShowPageInsertsThem) {
  NotebookPages pages = Ptp();
  pages.Show(kPagePTPSMPTE);  // position 5 of a 3-page notebook: appended
  pages.Show(kPagePTPQuality);
  pages.Show(kPagePTPQuality);  // once
  EXPECT_EQ(pages.Pages(),
            (std::vector<UnitGroupDialogPage>{kPageMain, kPageSpecial, kPagePTP, kPagePTPQuality, kPagePTPSMPTE}));
  pages.Show(kPagePTPSecurity);
  EXPECT_EQ(pages.Pages()[4], kPagePTPSecurity);
  pages.Hide(kPagePTPQuality);
  EXPECT_FALSE(pages.Has(kPagePTPQuality));
  pages.Hide(kPagePTPQuality);
  EXPECT_EQ(pages.Pages().size(), 5u);
}

TEST(NotebookPages, OrderFollowsTheOrderOfTheMoves) {
  // A Controller's ULB page, then the security box: Security after ULB.
  NotebookPages box = Ptp();
  box.Show(kPagePTPULB);
  box.Show(kPagePTPSecurity);
  EXPECT_EQ(box.Pages(),
            (std::vector<UnitGroupDialogPage>{kPageMain, kPageSpecial, kPagePTP, kPagePTPULB, kPagePTPSecurity}));
  // The clock-type rule moving ULB again puts it last.
  box.Hide(kPagePTPULB);
  box.Show(kPagePTPULB);
  EXPECT_EQ(box.Pages().back(), kPagePTPULB);
}

TEST(NotebookPages, StepsTouchOnlyWhatChanges) {
  NotebookPages from = Ptp();
  from.Show(kPagePTPQuality);
  from.Show(kPagePTPSMPTE);
  EXPECT_TRUE(NotebookSteps(from, from).empty());

  NotebookPages to = Ptp();
  to.Show(kPagePTPQuality);
  to.Show(kPagePTPC37238);
  std::vector<NotebookStep> steps = NotebookSteps(from, to);
  EXPECT_EQ(steps.size(), 2u);  // SMPTE out, C37.238 in; Quality stays
  EXPECT_EQ(Apply(from.Pages(), steps), to.Pages());

  const NotebookPages ntp({kPageMain, kPageSpecial, kPageNTP});
  EXPECT_EQ(Apply(from.Pages(), NotebookSteps(from, ntp)), ntp.Pages());
  EXPECT_EQ(Apply(ntp.Pages(), NotebookSteps(ntp, from)), from.Pages());

  // Reordered: ULB before Security becomes Security before ULB.
  const NotebookPages ulbFirst({kPageMain, kPageSpecial, kPagePTP, kPagePTPULB, kPagePTPSecurity});
  const NotebookPages securityFirst({kPageMain, kPageSpecial, kPagePTP, kPagePTPSecurity, kPagePTPULB});
  steps = NotebookSteps(ulbFirst, securityFirst);
  EXPECT_EQ(Apply(ulbFirst.Pages(), steps), securityFirst.Pages());
  EXPECT_EQ(steps.size(), 2u);
}
