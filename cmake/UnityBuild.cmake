# scripts/test compiles the files of each library and test suite in groups
# (-DCMAKE_UNITY_BUILD=ON): the headers, wx's and GoogleTest's above all, are
# then read once per group instead of once per file, which halves the
# sanitizer build. A file in a group sees the file-local helpers of the files
# before it, so a file whose helpers share a name with those of another file
# of its target is compiled alone; they are listed here, from the source root.
# A new clash shows as a redefinition in a build with -DCMAKE_UNITY_BUILD=ON.
# The groups are CMake's default of eight files: in groups of sixteen the
# function FieldText (editor/FieldAccess.h) came before the struct of that
# name (common/InputFilter.h) and hid it.
set(KRT_COMPILED_ALONE
    # Each record file has its own Read and Write.
    model/records/*.cpp
    model/KRTNTPParams.cpp
    model/Utf8Text.cpp
    common/NumberText.cpp
    panel/GroupRowTexts.cpp
    editor/AddressRanges.cpp
    editor/KRTRCUnitGroupDialogSpecial.cpp
    editor/NtpKeyText.cpp
    editor/NtpPage.cpp
    editor/ProfileQuestions.cpp
    editor/PtpKeyLines.cpp
    editor/PtpPageViews.cpp
    editor/SpecialPageRules.cpp
    editor/UnitGroupFieldTable.cpp
    editor/UnitGroupFormCheck.cpp
    views/NtpViewTexts.cpp
    views/PtpViewTexts.cpp
    views/StatusParts.cpp
    views/StatusSnapshot.cpp
    views/SummaryFigures.cpp
    prefs/ApplyServicePreferences.cpp
    prefs/KRTRCDaemonPreferencesDialog.cpp
    prefs/KRTRCDaemonPreferencesDialogInterfaces.cpp
    prefs/KRTRCDaemonPreferencesDialogLayout.cpp
    prefs/KRTRCRemoteControlPreferencesDialog.cpp
    prefs/ServiceOkCheck.cpp
    prefs/ServiceWorkingCopy.cpp
    prefs/UserDatabaseFile.cpp
    prefs/UserPage.cpp
    tests/editor/ptp_choice_lists_test.cpp
    tests/editor/ptp_form_check_test.cpp
    tests/editor/ptp_form_save_test.cpp
    tests/editor/ulb_page_values_test.cpp
    tests/include/kit_screenshot_gui_test.cpp
    tests/support/ScreenImage.cpp
    tests/support/WindowManager.cpp
    tests/prefs/service_preferences_gui_test.cpp
    tests/prefs/service_preferences_service_gui_test.cpp
    tests/views/status_details_gui_test.cpp
    tests/link/connection_unit_test.cpp
    tests/link/remote_control_net_test.cpp
    tests/link/socket_net_test.cpp
    tests/model/daemon_test.cpp
    tests/model/group_records_test.cpp
    tests/model/ptp_params_test.cpp
    tests/model/record_address_test.cpp
    tests/model/record_codec_test.cpp
    tests/model/record_live_test.cpp
    tests/model/unit_group_test.cpp)

# Marks the listed files among the given sources; call it in the folder that
# makes their target (the property belongs to a folder).
function(krt_compile_alone)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    foreach(pattern ${KRT_COMPILED_ALONE})
      string(REPLACE "." "\\." regex "${pattern}")
      string(REPLACE "*" "[^/]*" regex "${regex}")
      if(relative MATCHES "^${regex}$")
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
