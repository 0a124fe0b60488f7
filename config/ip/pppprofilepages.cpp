// The PPP profile pages: one row table per layout over the same five rows,
// the limits of the PPP sub-block's delay layouts.
#include "accesspages.h"

namespace {

// Layout 7's provider: manual entry or one of the provider's two presets.
const HcfgOption kProvider[] = {{u"Manually", 0}, {u"DTAG preset 1", 1}, {u"DTAG preset 2", 2}};

// User name of `user` bytes at 5, password of `pass` bytes behind it, set
// IP and delay at `ip`, profile name of `name` characters at ip + 2.
#define HCFG_PPP_PROFILE_ROWS(user, pass, ip, name)                                                          \
    {.kind = HcfgRowKind::Text,                                                                              \
     .pszLabel = u"User name:",                                                                              \
     .nOffset = 5,                                                                                           \
     .nWidth = (user),                                                                                       \
     .nMaxChars = (user)-1},                                                                                 \
        {.kind = HcfgRowKind::Scrambled, .pszLabel = u"Password:", .nOffset = 5 + (user), .nWidth = (pass)}, \
        {.kind = HcfgRowKind::Choice, .pszLabel = u"Set IP:", .nOffset = (ip), .options = kHcfgNoYes},       \
        {.kind = HcfgRowKind::Number,                                                                        \
         .pszLabel = u"Activation delay:",                                                                   \
         .nOffset = (ip) + 1,                                                                                \
         .pszFormat = u"%d Sec."},                                                                           \
    {                                                                                                        \
        .kind = HcfgRowKind::Text, .pszLabel = u"Profile name:", .nOffset = (ip) + 2, .nWidth = (name),      \
        .text = HcfgText::BlankPadded, .nMaxChars = (name)                                                   \
    }
// The lengths find their rows by label, so these texts must equal those in the row macro. User
// name and password may have one character less than their field, while the blank-padded profile
// name may fill its field completely.
#define HCFG_PPP_PROFILE_LENGTHS(user, pass, name)                                                           \
    {                                                                                                        \
        {u"User name:", (user)-1}, {u"Password:", (pass)-1}, {                                               \
            u"Profile name:", (name)                                                                         \
        }                                                                                                    \
    }

// The macro does not work out ip; the caller must pass 5 + user + pass. Here 5 + 50 + 20 = 75: the
// password lies at 55 to 74, set IP at 75, the delay at 76 and the name at 77 to 91.
const HcfgRow kLayout1[] = {HCFG_PPP_PROFILE_ROWS(50, 20, 75, 15)};
// Six more password bytes move everything behind them by six: ip is 5 + 50 + 26 = 81.
const HcfgRow kLayout2[] = {HCFG_PPP_PROFILE_ROWS(50, 26, 81, 15)};
// Only the name grows, to 83 to 106; as the last field it moves nothing else.
const HcfgRow kLayout3[] = {HCFG_PPP_PROFILE_ROWS(50, 26, 81, 24)};
// A password of 41 bytes puts ip at 5 + 50 + 41 = 96.
const HcfgRow kLayout4[] = {HCFG_PPP_PROFILE_ROWS(50, 41, 96, 24)};
// A password of 56 bytes puts ip at 5 + 50 + 56 = 111.
const HcfgRow kLayout5[] = {HCFG_PPP_PROFILE_ROWS(50, 56, 111, 24)};
// The longer user name ends at 105, so the password starts at 106 and ip is 5 + 101 + 56 = 162.
const HcfgRow kLayout6[] = {HCFG_PPP_PROFILE_ROWS(101, 56, 162, 24)};
// The first five rows are those of layout 6, whose name ends at 187. The two added choices stand
// at 189 and 190; byte 188 has no row here.
const HcfgRow kLayout7[] = {
    HCFG_PPP_PROFILE_ROWS(101, 56, 162, 24),
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Provider:", .nOffset = 189, .options = kProvider},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Query of account data:",
     .nOffset = 190,
     .options = kHcfgNoYes},
};
// Gives 49, 19 and 15 characters. The three numbers must be the user, pass and name of the
// matching row table, or a text could be cut too early or outgrow its field.
const HcfgLength kPppLengths1[] = HCFG_PPP_PROFILE_LENGTHS(50, 20, 15);
const HcfgLength kPppLengths2[] = HCFG_PPP_PROFILE_LENGTHS(50, 26, 15);
const HcfgLength kPppLengths3[] = HCFG_PPP_PROFILE_LENGTHS(50, 26, 24);
const HcfgLength kPppLengths4[] = HCFG_PPP_PROFILE_LENGTHS(50, 41, 24);
const HcfgLength kPppLengths5[] = HCFG_PPP_PROFILE_LENGTHS(50, 56, 24);
// Gives 100, 55 and 24 characters, and serves layout 7 too.
const HcfgLength kPppLengths6[] = HCFG_PPP_PROFILE_LENGTHS(101, 56, 24);
#undef HCFG_PPP_PROFILE_ROWS
#undef HCFG_PPP_PROFILE_LENGTHS

} // namespace

// Each class differs only in its tables; the rows and the lengths passed must belong to the same
// layout.
CPppProfile::CPppProfile(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout1, {}, kPppLengths1) {}
CPppProfile02::CPppProfile02(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout2, {}, kPppLengths2) {}
CPppProfile03::CPppProfile03(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout3, {}, kPppLengths3) {}
CPppProfile04::CPppProfile04(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout4, {}, kPppLengths4) {}
CPppProfile05::CPppProfile05(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout5, {}, kPppLengths5) {}
CPppProfile06::CPppProfile06(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout6, {}, kPppLengths6) {}
// Takes the lengths of layout 6, because the texts are the same and the two added rows are choices
// without a length.
CPppProfile07::CPppProfile07(CWnd* pParent) : CAccessPppDelayPage(pParent, kLayout7, {}, kPppLengths6) {}
