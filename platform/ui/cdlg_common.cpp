// CommDlgExtendedError: the last common dialog's error, per thread.
#include "ui/cdlg_internal.h"

namespace {
thread_local DWORD tlsError = 0;
}

namespace qx::cdlg {
void SetExtendedError(DWORD code) { tlsError = code; }
} // namespace qx::cdlg

extern "C" DWORD WINAPI CommDlgExtendedError() { return tlsError; }
