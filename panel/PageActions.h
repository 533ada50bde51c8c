#pragma once
// Small steps the page's command handlers share: the selection, the login
// role, the questions and messages, and closing a group's status windows.
#include <deque>
#include <string>
#include <vector>

#include <wx/string.h>

#include "model/KRTRef.h"
#include "panel/GroupCommands.h"
#include "panel/WindowCountRule.h"
#include "panel/WindowsInPasses.h"

class KRTDaemon;
class KRTRCDaemonConfigPanel;
class KRTRemoteConnection;
class KRTUnitGroup;
class wxWindow;

// The groups a statistics sum covers, each with a reference: on a service's
// page those of the selected rows in ascending order, or all of its groups
// while no row is selected; on the Overview page every group of every
// logged-in service, in the order of the connection list.
std::vector<KRTRef<KRTUnitGroup>> GroupsToSum(const KRTRCDaemonConfigPanel& page);

// The group at a row of a service's page, with a reference; null past the
// list.
KRTRef<KRTUnitGroup> GroupAtRow(const KRTDaemon& daemon, int row);

// The page's service model when its login role may change groups; none
// otherwise (and on the Overview page).
KRTRef<KRTDaemon> ChangeableDaemon(const KRTRemoteConnection* connection);

// The login user's role; an anonymous login counts as role 0.
int32_t LoginRole(const KRTRemoteConnection* connection);

// False, after telling the user, when the service reports no interface that
// a group could use.
bool CheckUsableInterfaces(wxWindow* asking, const KRTRemoteConnection* connection, const KRTDaemon& daemon);

// False, after the "Stop" message, for a group of more units than status
// details serve: its unit choice would hold an item per unit, and a toolkit
// choice of thousands of items takes seconds to fill.
bool MayShowStatusDetails(wxWindow* asking, const KRTUnitGroup& group);
// That message alone, said once for a selection however many it refuses.
void ShowStatusDetailsRefused(wxWindow* asking);

// The windows of one kind the selected rows ask for, rows ascending, each
// with its group and service. Status details leave out the groups of more
// units than they serve, setting `refused`.
std::deque<WindowRequest> SelectedRowWindows(WindowKind kind, const KRTDaemon& daemon, const GroupRows& rows,
                                             KRTRemoteConnection* service, bool* refused);

// Opens a status-details window (of the group's own service) or a
// statistics-summary window (of one group, or of the whole service for none)
// owned by the page, which lists and shows it.
void OpenStatusDetails(KRTRCDaemonConfigPanel* page, KRTUnitGroup* group, KRTRemoteConnection* service);
void OpenStatisticsSummary(KRTRCDaemonConfigPanel* page, KRTRemoteConnection* service, KRTUnitGroup* group);

// Closes every status-details window of the page that shows one of these
// groups (all of them when `groups` is null).
void CloseStatusWindows(KRTRCDaemonConfigPanel* page, const std::vector<KRTUnitGroup*>* groups);
// Closes the status windows of a service's page whose group is no longer one
// of the service's groups, however it went: deleted by the service or by another controller, replaced by a
// reload or by a new login. A window shows the group object it holds, so a
// group replaced by another of the same id is gone for it.
void CloseStatusWindowsOfGoneGroups(KRTRCDaemonConfigPanel* page);
