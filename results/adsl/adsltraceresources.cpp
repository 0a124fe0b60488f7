// Dialog template of the ADSL state trace page.
#include "adsltraceresource.h"

#include <windows.h>

namespace {

const qx::DialogItem kTraceItems[] = {
    qx::CText(u"Attention: Only ... !", IDC_ADSL_TRACE_ATTENTION, 2, 9, 387, 8),
    qx::Control(u"", IDC_ADSL_TRACE_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 2, 18, 381, 234),
};
const qx::DialogTemplate kTrace{.style = DS_SETFONT | WS_CHILD, .cx = 389, .cy = 257, .items = kTraceItems};
QX_DIALOG(IDD_ADSL_TRACE, kTrace);

} // namespace
