// The registration result page's template.
#include "../mediapagestyle.h"
#include "../mediaresource.h"

#include <windows.h>

#include "win/resources.h"

namespace {

// Coordinates are dialog units within the 391 by 270 page. The controls stack downwards without
// overlap: the result grid ends at 63 + 91 = 154, before the label at 158, and the log grid at 167
// + 80 = 247, just before the attention line at 248.
const qx::DialogItem kRegistrationItems[] = {
    qx::Control(u"", IDC_VOIP_REGISTRATION_SERVICE, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 12, 381, 36),
    qx::LText(u"Result:", -1, 3, 54, 77, 8),
    qx::Control(u"", IDC_VOIP_REGISTRATION_RESULT, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 63, 381, 91),
    qx::LText(u"Log:", -1, 3, 158, 77, 8),
    qx::Control(u"", IDC_VOIP_REGISTRATION_LOG, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 167, 381, 80),
    qx::CText(u"Attention: Only ... !", IDC_VOIP_REGISTRATION_ATTENTION, 8, 248, 370, 8),
};
const qx::DialogTemplate kRegistration{
    .style = kMediaPageStyle, .cx = 391, .cy = 270, .items = kRegistrationItems};
QX_DIALOG(IDD_VOIP_REGISTRATION, kRegistration);

} // namespace
