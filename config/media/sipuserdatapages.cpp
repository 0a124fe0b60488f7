// SIP user data pages: the user name and the password. The first layout
// keeps the password in clear under the fixed mask; the later ones store
// it scrambled (the 26- and 41-byte fields over all but their last byte).
#include "mediapages.h"

namespace {

constexpr HcfgRow kUserName{
    .kind = HcfgRowKind::Text, .pszLabel = u"Username:", .nOffset = 7, .nWidth = 50, .nMaxChars = 49};

const HcfgRow kUserDataRows[] = {
    kUserName,
    {.kind = HcfgRowKind::Masked,
     .pszLabel = u"Password:",
     .nOffset = 57,
     .nWidth = 20,
     .nMaxChars = 19,
     .bPasswordCell = true},
};
const HcfgRow kUserData02Rows[] = {
    kUserName,
    {.kind = HcfgRowKind::Scrambled, .pszLabel = u"Password:", .nOffset = 57, .nWidth = 20},
};
const HcfgRow kUserData03Rows[] = {
    kUserName,
    {.kind = HcfgRowKind::Scrambled,
     .pszLabel = u"Password:",
     .nOffset = 57,
     .nWidth = 26,
     .nScrambledBytes = 25},
};
const HcfgRow kUserData04Rows[] = {
    kUserName,
    {.kind = HcfgRowKind::Scrambled,
     .pszLabel = u"Password:",
     .nOffset = 57,
     .nWidth = 41,
     .nScrambledBytes = 40},
};
const HcfgLength kLengths19[] = {{u"Username:", 49}, {u"Password:", 19}};
const HcfgLength kLengths25[] = {{u"Username:", 49}, {u"Password:", 25}};
const HcfgLength kLengths40[] = {{u"Username:", 49}, {u"Password:", 40}};

} // namespace

CVoipUserData::CVoipUserData(CWnd* pParent) : CHcfgRowTablePage(pParent, kUserDataRows, {}, kLengths19) {}
CVoipUserData02::CVoipUserData02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kUserData02Rows, {}, kLengths19) {}
CVoipUserData03::CVoipUserData03(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kUserData03Rows, {}, kLengths25) {}
CVoipUserData04::CVoipUserData04(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kUserData04Rows, {}, kLengths40) {}
