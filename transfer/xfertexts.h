// The transfer library's user texts (Spanish) and its message boxes.
#pragma once

#include <afx.h>
#include <windows.h>

enum : UINT {
    IDS_XFER_CONVERTED = 330,
    IDS_XFER_SEND_CAPTION = 334,
    IDS_XFER_NOTHING_SELECTED = 343,
    IDS_XFER_SAVE_AS_CAPTION = 437,
    IDS_XFER_SAVE_AS_NOTHING = 438,
    IDS_XFER_UNKNOWN_BLOCKS = 417,
    IDS_XFER_NO_EDITOR = 57687,
    IDS_XFER_NO_CONVERTER = 58086,
    IDS_XFER_NOT_READY = 58292,
    IDS_XFER_NOT_READY_CAPTION = 58293,
    IDS_XFER_CONVERTING = 58294,
    IDS_XFER_CONVERT_FAILED = 58295,
    IDS_XFER_SAVING = 58296,
    IDS_XFER_SAVE_FAILED = 58297,
    IDS_XFER_DAMAGED = 58300,
    IDS_XFER_DAMAGED_CAPTION = 58301,
    IDS_XFER_TITLE = 58302,
    IDS_XFER_DOWNGRADE_REFUSED = 322,
    IDS_XFER_CONVERT_ALLOWED = 323,
    IDS_XFER_CONVERT_FIRST = 58087,
    IDS_XFER_VERSION_CONFLICT = 57853,
    IDS_XFER_FILES_CAPTION = 335,
    IDS_XFER_RENAME_NONE = 202,
    IDS_XFER_OTHER_FAMILY = 466,
    IDS_XFER_GRID_NAME = 57667,
    IDS_XFER_GRID_TIME = 57668,
    IDS_XFER_DIR_CAPTION = 57670,
    IDS_XFER_DIR_PROMPT = 57673,
    IDS_XFER_FILE_EXISTS = 57836,
    IDS_XFER_DELETE_QUESTION = 57837,
    IDS_XFER_DELETE_FAILED = 57838,
    IDS_XFER_DELETE_NONE = 57839,
    IDS_XFER_OVERWRITE_TESTER = 57843,
    IDS_XFER_WRITE_NONE = 57844,
    IDS_XFER_WARNING = 338,
    IDS_XFER_REPLACE_BACKUP = 339,
    IDS_XFER_RECEIVING = 58291,
    IDS_XFER_SENDING = 57969,
    IDS_XFER_AWAITING = 57970,
    IDS_XFER_NAME_SEPARATOR = 58310,
    IDS_XFER_NAME_TOO_LONG = 58311,
    IDS_XFER_SAVE_AS_FAILED = 58312,
    IDS_XFER_RENAME_FAILED = 58313,
};

// A string of the library's own table (empty when there is none).
CString XferString(UINT id);
// A message box with a text and a caption of the table.
int XferMessage(HWND owner, UINT textId, UINT captionId, UINT style);
// The same with a text made by the caller.
int XferMessageText(HWND owner, const CString& text, UINT captionId, UINT style);
// The system's reason for the thread's last error, as a sentence.
CString XferLastErrorReason();
