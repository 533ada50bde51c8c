#pragma once
// The group grid's table: the grid asks it for the cells it draws, and it
// answers from GroupGridRows, which reads only those rows from the model.
#include <vector>

#include <wx/grid.h>

#include "panel/GroupGridRows.h"

class GroupGridTable : public wxGridTableBase {
 public:
  GroupGridTable();
  ~GroupGridTable() override;
  GroupGridTable(const GroupGridTable&) = delete;
  GroupGridTable& operator=(const GroupGridTable&) = delete;

  // The tick's look at the services (GroupGridRows::Update); the grid hears
  // of the rows that came or went.
  void Update(std::vector<GridService> services, bool rebuild);
  GroupGridRows& Rows() { return rows; }

  int GetNumberRows() override;
  int GetNumberCols() override;
  wxString GetValue(int row, int col) override;
  // The grid is not editable: nothing is ever set through it.
  void SetValue(int, int, const wxString&) override {}
  wxString GetColLabelValue(int col) override;
  // The status cell of a row with a group draws its ball.
  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

 private:
  GroupGridRows rows;
  // Shared by every status cell of their state; each holds one reference of
  // the table's.
  wxGridCellAttr* runningBall;
  wxGridCellAttr* stoppedBall;
};
