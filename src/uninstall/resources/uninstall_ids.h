// Identifiers of the uninstaller's resources, shared by its .rc and its code.
#pragma once

// String-table texts; those filled through FormatText may hold up to two %s.
#define IDS_UN_CAPTION 1000
#define IDS_UN_CONFIRM 1001
#define IDS_UN_REMOVING 1002
#define IDS_UN_DONE 1003
#define IDS_UN_REPORT_HEAD 1004
#define IDS_UN_FAILED 1005
#define IDS_UN_NOT_EMPTY 1006
#define IDS_UN_OUTSIDE 1007
#define IDS_UN_AT_RESTART 1008
#define IDS_UN_KEPT_EXISTING 1009
#define IDS_UN_BAD_ENTRY 1010
#define IDS_UN_NO_LOG 1011
#define IDS_UN_NOT_A_LOG 1012
#define IDS_UN_REFUSED 1013
#define IDS_UN_RESTART_NOTE 1014
#define IDS_UN_UNKNOWN_MARK 1015
#define IDS_UN_NO_NAME 1016
#define IDS_UN_NOT_WRITTEN 1017
#define IDS_UN_OK 1018

// Dialog templates and their controls; the report's OK button takes IDS_UN_OK at run time, and the
// progress bar runs from 0 to 100.
#define IDD_UN_PROGRESS 200
#define IDD_UN_REPORT 201
#define IDC_UN_STATUS 102
#define IDC_UN_PATH 103
#define IDC_UN_BAR 701
#define IDC_UN_HEAD 110
#define IDC_UN_LIST 111
