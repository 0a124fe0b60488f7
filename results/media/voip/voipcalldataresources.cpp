// The call data page's template and texts: the call result rows and the
// codec names.
#include "../mediapagestyle.h"
#include "../mediaresource.h"

#include <windows.h>

#include "win/resources.h"

namespace {

// Each grid control starts 10 units below its caption. The second ends at 103 + 147 = 250, inside
// the dialog's height of 267; a first grid taller than 73 units would run into the caption at 93.
const qx::DialogItem kCallDataItems[] = {
    qx::LText(u"Configuration:", -1, 3, 10, 77, 8),
    qx::Control(u"", IDC_VOIP_CALL_CONFIG, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 20, 381, 69),
    qx::LText(u"Result:", -1, 3, 93, 77, 8),
    qx::Control(u"", IDC_VOIP_CALL_RESULT, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 103, 381, 147),
};
const qx::DialogTemplate kCallData{.style = kMediaPageStyle, .cx = 391, .cy = 267, .items = kCallDataItems};
QX_DIALOG(IDD_VOIP_CALL_DATA, kCallData);

// The placeholders have to match the calls that fill them: 60252 is formatted with one int and
// 60316 with one unsigned code. The line configuration also loads codec names and DTMF texts from
// these ids, so changing one alters both displays.
const qx::StringTableEntry kVoipCallDataStrings[] = {
    {60234, u"Connected:"},
    {60236, u"Used codec:"},
    {60244, u"Hang up cause:"},
    {60252, u"Other party codec %d:"},
    {7585, u"DTMF mode:"},
    {7586, u"Auto"},
    {7587, u"Info"},
    {7588, u"RFC 2833"},
    {7589, u"Inband"},
    {60316, u"Unknown codec [0x%.2X]"},
    {60318, u"Unknown codec"},
    {60237, u"G.711 µLaw"},
    {60238, u"G.711 ALaw"},
    {60319, u"GSM"},
    {60320, u"ILBC"},
    {60239, u"G.723.1"},
    {60240, u"G.728"},
    {60321, u"G.729"},
    {60241, u"G.729 A"},
    {60242, u"G.729 B"},
    {60322, u"G.729 A/B"},
    {60243, u"G.726"},
    {60323, u"LPC10"},
    {60324, u"G.722"},
    {60325, u"Speex"},
    {5928, u"G.722.1"},
    {5929, u"G.729E"},
    {5930, u"G.726-16"},
    {5931, u"G.726-24"},
    {5932, u"G.726-32"},
    {5933, u"G.726-40"},
    {5934, u"G.721"},
    {6852, u"DVI4"},
    {6853, u"L16"},
    {6854, u"G.719"},
    {6855, u"OPUS"},
    {6856, u"SILK"},
};
QX_STRING_TABLE(kVoipCallDataStrings);

} // namespace
