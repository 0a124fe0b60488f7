// Virtual-line PPP, PPTP and APN pages: the PPP and APN profile named by
// its number among the profile blocks of the configuration.
#include "vlpages.h"

namespace {

// Shows PPP and APN profiles by name while the virtual line's block holds just a number. Each
// source gives a block type with the offset and size of the name inside it, and a lookup joins
// such sources with a count of profile slots. A Profiles row then turns its byte into a name
// through its lookup; the PPTP page needs none and holds a plain IPv4 address.
const HcfgProfileSource kPppProfiles[] = {
    {0xF8, 77, 15},   {0x104, 83, 15},  {0x107, 83, 24},  {0x113, 98, 24},
    {0x12C, 113, 24}, {0x13C, 164, 24}, {0x13F, 164, 24},
};
const HcfgProfileLookup kPppLookup{kPppProfiles, 20};
// The same entry also ends kPppProfiles, so a change to its name offset or size belongs in both.
const HcfgProfileSource kNewestPppProfiles[] = {{0x13F, 164, 24}};
const HcfgProfileLookup kNewestPppLookup{kNewestPppProfiles, 20};
const HcfgProfileSource kApnProfiles[] = {{0x11C, 110, 24}};
const HcfgProfileLookup kApnLookup{kApnProfiles, 5};

const HcfgRow kPppRows[] = {
    {.kind = HcfgRowKind::Profiles, .pszLabel = u"PPP profile:", .nOffset = 7, .pProfiles = &kPppLookup},
};
// The query choice takes byte 7, so the profile number is at 8 here but at 7 in kPppRows.
const HcfgRow kPpp02Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Query of profile:", .nOffset = 7, .options = kHcfgNoYes},
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"PPP profile:",
     .nOffset = 8,
     .pProfiles = &kNewestPppLookup},
};
const HcfgRow kPptpRows[] = {
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Server IP address:", .nOffset = 7},
};
const HcfgRow kApnRows[] = {
    {.kind = HcfgRowKind::Profiles, .pszLabel = u"APN profile:", .nOffset = 7, .pProfiles = &kApnLookup},
};

} // namespace

CVLPPP::CVLPPP(CWnd* pParent) : CHcfgRowTablePage(pParent, kPppRows) {}
CVLPPP02::CVLPPP02(CWnd* pParent) : CHcfgRowTablePage(pParent, kPpp02Rows) {}
CVLPptp::CVLPptp(CWnd* pParent) : CHcfgRowTablePage(pParent, kPptpRows) {}
CVLApn::CVLApn(CWnd* pParent) : CHcfgRowTablePage(pParent, kApnRows) {}
