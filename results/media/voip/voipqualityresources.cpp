// The RTCP page's template and the texts of the voice-quality pages.
#include "../mediapagestyle.h"
#include "../mediaresource.h"

#include <windows.h>

#include "win/resources.h"

namespace {

// The grid is the only control: it ends at 3 + 381 = 384 of the dialog's 390 units across and at
// 10 + 154 = 164 of its 268 down.
const qx::DialogItem kRtcpItems[] = {
    qx::Control(u"", IDC_VOIP_RTCP_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 10, 381, 154),
};
const qx::DialogTemplate kRtcp{.style = kMediaPageStyle, .cx = 390, .cy = 268, .items = kRtcpItems};
// The identifier must be the one that CVoipRtcpInfo hands to its base class.
QX_DIALOG(IDD_VOIP_RTCP, kRtcp);

// The voice-quality decoders load these labels by number from their field tables, so a number
// changed here must change there too. The colon belongs to the text, as the decoders add none.
const qx::StringTableEntry kVoipQualityStrings[] = {
    {579, u"Packets Tx:"},
    {580, u"Packet jitter avg.:"},
    {581, u"Packet jitter min.:"},
    {6074, u"RTP Loss threshold:"},
    {6075, u"Jitter threshold:"},
    {7564, u"Near end fraction lost avg.:"},
    {7565, u"Near end fraction lost min.:"},
    {7566, u"Near end fraction lost max.:"},
    {7569, u"Far end jitter avg.:"},
    {7570, u"Far end jitter min.:"},
    {7571, u"Far end jitter max.:"},
    {7572, u"Far end fraction lost avg.:"},
    {7573, u"Far end fraction lost min.:"},
    {7574, u"Far end fraction lost max.:"},
    {7575, u"Far end lost:"},
    {7576, u"Network delay avg.:"},
    {7577, u"Network delay min.:"},
    {7578, u"Network delay max.:"},
    {7580, u"R factor avg.:"},
    {7581, u"MOS avg.:"},
    {7582, u"MOS min.:"},
    {7583, u"MOS max.:"},
    {7584, u"MOS ideal:"},
    {59979, u"Packets Rx:"},
    {59980, u"Packet jitter max.:"},
    {59981, u"RTP lost:"},
    {59982, u"RTP drop:"},
    {59983, u"RTP error:"},
    {60317, u"Packet jitter current:"},
};
QX_STRING_TABLE(kVoipQualityStrings);

} // namespace
