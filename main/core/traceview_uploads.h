// What the trace view does with a file a tester uploads: the titles of the
// save dialog by upload kind and target, and the move of the received file
// to the chosen name.
#pragma once

#include <afxwin.h>

#define IDS_UPLOAD_SAVE_WAN 2013
#define IDS_UPLOAD_SAVE_LAN 2014
#define IDS_UPLOAD_SAVE_NO_NETWORK 2015
#define IDS_UPLOAD_SAVE_FILE 2016

// The title string of the save dialog for WM_TRACE_BINDATA's lParam
// ((kind << 8) | target); 0 for none.
UINT UploadSaveTitle(LPARAM kindAndTarget);
// Moves the received file to target; when that fails the target is deleted
// and the move tried once more. TRUE when the file was moved.
BOOL MoveReceivedFile(const CString& received, const CString& target);
