#pragma once
// The window ids of the service preferences, one table: the dialog's own,
// then each page's panel followed by its controls. The dialog takes them as
// its own names (KRTRCDaemonPreferencesDialog::kOkId); its pages read them
// here, without the dialog's header.
struct ServicePreferencesIds {
  enum : int {
    kDialogId = 25000,
    kOkId = 25001,
    kGeneralPageId = 25100,
    kAnonymousLoginId = 25101,
    kAnnouncementsId = 25102,
    kUdpSourcePortId = 25103,
    kUdpDestinationPortId = 25104,
    kTcpPortId = 25105,
    kUserPageId = 25200,
    kUserNameId = 25201,
    kUserTypeId = 25202,
    kUserPrivateId = 25203,
    kUserPasswordId = 25204,
    kUserConfirmationId = 25205,
    kSaveUserId = 25206,
    kCancelUserId = 25207,
    kUserListId = 25220,
    kStatisticsPageId = 25300,
    kStatisticsStdoutId = 25301,
    kStatisticsFileCheckId = 25302,
    kStatisticsIntervalId = 25303,
    kStatisticsFileId = 25304,
    kAddressingPageId = 25400,
    kFirstLimitId = 25401,  // + LimitIndex, 25401 .. 25409
    kInterfacePageId = 25500,
    kInterfaceNameId = 25501,
    kInterfaceMacId = 25502,
    // The alias OK and Cancel buttons carry the numbers of the address and
    // alias fields; only the buttons raise button events.
    kInterfaceAddressesId = 25503,
    kInterfaceAliasId = 25504,
    kApplyAliasId = 25503,
    kCancelAliasId = 25504,
    kInterfaceListId = 25520,
  };
};
