// Texts of the VoIP, IPTV and WLAN result pages in the library's string
// table. Ids another family already holds keep their one text there.
#include "win/resources.h"

namespace {
const qx::StringTableEntry kMediaStrings[] = {
    {6073, u"Not possible"},
    {6077, u"Tx"},
    {6078, u"Rx"},
    {6079, u"MOS:"},
    {6080, u"Jitter:"},
    {6081, u"RTP Loss:"},
    {6082, u"R factor:"},
    {6084, u"VLAN priority:"},
    {6085, u"DSCP:"},
    {6086, u"ToS:"},
    {6087, u"VLAN ID:"},
    {61776, u"OK"},
    {61777, u"FAIL"},
    {5464, u"ToS"},
    {5465, u"DSCP"},
    {5466, u"RTP input type:"},
    {5467, u"SIP input type:"},
    {5468, u"RTP ToS:"},
    {5469, u"RTP DSCP:"},
    {5470, u"SIP ToS:"},
    {5471, u"SIP DSCP:"},
    {5472, u"RTP VLAN priority:"},
    {5473, u"SIP VLAN priority:"},
    {6835, u"Input type:"},
};
QX_STRING_TABLE(kMediaStrings);
} // namespace
