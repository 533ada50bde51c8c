/*
 * Checks, case by case, which of the tool row's 16 buttons are enabled for a given page and
 * selection. Each case builds a ToolButtonInputs, passes it to ComputeToolButtonStates, and
 * compares the result, flattened into a flag string, against the expected string. The cases cover
 * the roles 0 to 3, an unknown role 7 that gets the same flags as role 3, and the Overview page,
 * which disables every button.
 */
#include <gtest/gtest.h>

#include <string>

#include "panel/ToolButtonStates.h"

namespace {

// The enabled buttons as a string of 16 flags in tool-row order, e.g.
// "1000100000000011" for Add, Open, Preferences and Disconnect.
std::string Flags(const ToolButtonInputs& in) {
  std::string out;
  // Flags come out in the order the result yields them, so one string shows every button at once
  // and a failure points at the exact position.
  for (bool on : ComputeToolButtonStates(in)) out += on ? '1' : '0';
  return out;
}

// Only the page, role and row counts are set here; each case sets the stopped and running flags it
// needs on top of these.
ToolButtonInputs Service(int32_t role, int selected, int rows) {
  ToolButtonInputs in;
  in.servicePage = true;
  in.role = role;
  in.selectedRows = selected;
  in.rows = rows;
  return in;
}

TEST(ToolButtonStates, Table) {
  struct Case {
    const char* what;
    ToolButtonInputs in;
    const char* flags;
  } cases[] = {
      {"no groups, administrator", Service(0, 0, 0), "1000100000000011"},
      {"no groups, default user", Service(1, 0, 0), "1000100000000001"},
      {"no groups, info user", Service(2, 0, 0), "0000000000000001"},
      {"two stopped groups, none selected", [] {
         // An immediately invoked lambda lets a case start from Service and set extra flags inside
         // the braced table.
         auto in = Service(0, 0, 2);
         in.anyStopped = true;
         return in;
       }(), "1001111000011011"},
      {"all groups running", [] {
         auto in = Service(0, 0, 2);
         in.anyRunning = true;
         return in;
       }(), "1001110100011011"},
      {"one selected stopped of a mixed pair", [] {
         auto in = Service(1, 1, 2);
         in.anyStopped = in.anyRunning = in.anySelectedStopped = true;
         return in;
       }(), "1111111110111101"},
      {"two selected, one running, one stopped", [] {
         auto in = Service(0, 2, 2);
         in.anyStopped = in.anyRunning = in.anySelectedStopped = in.anySelectedRunning = true;
         return in;
       }(), "1011111111111111"},
      {"guest with a selected running group", [] {
         auto in = Service(3, 1, 2);
         in.anyStopped = in.anyRunning = in.anySelectedRunning = true;
         return in;
       }(), "0000000000110001"},
      {"unknown role changes nothing", [] {
         auto in = Service(7, 1, 2);
         in.anyStopped = in.anySelectedStopped = true;
         return in;
       }(), "0000000000110001"},
      {"Overview page", [] {
         auto in = Service(0, 1, 5);
         in.servicePage = false;
         in.anyStopped = in.anyRunning = in.anySelectedStopped = in.anySelectedRunning = true;
         return in;
       }(), "0000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Flags(c.in), c.flags) << c.what;
}

}  // namespace
