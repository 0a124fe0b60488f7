// The line result page's template and texts.
#include "../mediapagestyle.h"
#include "../mediaresource.h"

#include <windows.h>

#include "win/resources.h"

namespace {

// The second grid ends at 114 + 135 = 249, just above the attention line at 250. OnInitDialog of
// CVoipLineResult replaces that line's text and shows or hides it.
const qx::DialogItem kLineResultItems[] = {
    qx::LText(u"Result:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_VOIP_LINE_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 19, 381, 80),
    qx::LText(u"Log:", -1, 3, 103, 77, 8),
    qx::Control(u"", IDC_VOIP_LINE_LOG_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 114, 381, 135),
    qx::CText(u"Attention: Only ... !", IDC_VOIP_LINE_ATTENTION, 8, 250, 370, 8),
};
const qx::DialogTemplate kLineResult{
    .style = kMediaPageStyle, .cx = 391, .cy = 270, .items = kLineResultItems};
QX_DIALOG(IDD_VOIP_LINE_RESULT, kLineResult);

// The decoder asks for these texts by number, such as 60295 or 60296 for the result and 733 for
// the time column, so an id changed here has to change there too.
const qx::StringTableEntry kLineResultStrings[] = {
    {60294, u"Result:"},
    {60295, u"Ok"},
    {60296, u"Not ok"},
    {60297, u"Error:"},
    {60313, u"Direction:"},
    {60314, u"Info:"},
    {733, u"Time:"},
    {374, u"SIP Register Status:"},
    {7541, u"SIP Status code:"},
    {7600, u"SIP Registrar IP:"},
    {7601, u"SIP received Registrar IP:"},
    {7550, u"SIP Outbound Proxy IP:"},
    {7551, u"SIP URI:"},
};
QX_STRING_TABLE(kLineResultStrings);

} // namespace
