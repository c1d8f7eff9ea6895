/*
 * Plain preprocessor defines, which a resource compiler can read as well as C++, number the
 * strings, commands, dialogs and controls in separate blocks.
 */
#ifndef AFX_TEST_IDS_H
#define AFX_TEST_IDS_H

// Resource ids shared by the test resources and the tests.
#define IDR_SAMPLE_FRAME 128
#define IDS_GREETING 300
#define IDS_FORMAT 301

#define ID_CMD_VIEW 32000
#define ID_CMD_FRAME 32001
#define ID_CMD_APP 32002
#define ID_CMD_NONE 32003
#define ID_CMD_CHECK 32004
#define ID_CMD_TEXT 32005
#define ID_CMD_BOTH 32006
// 32011 lies between these two ends without a name of its own, so a new command should not take
// it.
#define ID_CMD_RANGE_FIRST 32010
#define ID_CMD_RANGE_LAST 32012

#define IDD_DATA 200
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_CHECK 1003
// Keep the three radio ids consecutive: Win32 calls such as CheckRadioButton name a group by its
// first and last id.
#define IDC_RADIO_A 1004
#define IDC_RADIO_B 1005
#define IDC_RADIO_C 1006
#define IDC_AFTER 1007

#define IDD_PAGE_ONE 201
#define IDD_PAGE_TWO 202
#define IDC_PAGE_NUMBER 1010
#define IDC_PAGE_TEXT 1011
#define IDS_PAGE_ONE 310
#define IDS_PAGE_TWO 311

#define IDD_OWNER 203
#define IDC_OWNER_LIST 1020
#define IDC_OWNER_BUTTON 1021
#define IDC_OWNER_COMBO 1022

#endif
