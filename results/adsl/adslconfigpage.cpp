/*
 * Two one-grid pages, for the modem configuration and for the dynamic settings of type 55 or 140.
 * Each passes its decoder to the base class and names the record types it draws on.
 */
#include "adslconfigpage.h"

#include "../isdn/isdnpage.h"
#include "../media/vlan/vlanresource.h"
#include "adslconfig_data.h"
#include "adslresource.h"
#include "dynconf_data.h"
#include "measprot.h"
#include "settingssource.h"

namespace {

bool HoldsAny(CMeasureProtocol* protocol, std::initializer_list<WORD> types) {
    for (WORD type : types)
        if (IpOldBlock(protocol, type).data) return true;
    return false;
}

} // namespace

CAdslConfig::CAdslConfig(CWnd* pParent)
    : CIpOneGridPage(IDD_ADSL_CONFIG, pParent, IDC_ADSL_CONFIG_GRID, 402, DecodeAdslConfig) {}

// Looks for old-protocol blocks only; types 117 and 135 are named in GetSource alone. The list of
// old types stands in both methods and has to be kept the same.
BOOL CAdslConfig::HasData(CMeasureProtocol* pProtocol) {
    return HoldsAny(pProtocol, {42, 53, 56, 75});
}

bool CAdslConfig::GetSource(IpBytes& body, WORD& wholeType) {
    return AdslSettingsSource(*this, {42, 53, 56, 75}, {117, 135}, body, wholeType);
}

CAdslDynConf::CAdslDynConf(CWnd* pParent)
    : CIpOneGridPage(IDD_VL_ASSIGNED, pParent, IDC_MEDIA_SINGLE_GRID, 402, DecodeAdslDynConf) {}

BOOL CAdslDynConf::HasData(CMeasureProtocol* pProtocol) {
    return HoldsAny(pProtocol, {55});
}

bool CAdslDynConf::GetSource(IpBytes& body, WORD& wholeType) {
    return AdslSettingsSource(*this, {55}, {140}, body, wholeType);
}

MP_PAGE_CLASS(CAdslConfig, MpCreatePage<CAdslConfig>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CAdslDynConf, MpCreatePage<CAdslDynConf>, MpPlainFilter, IsdnCsvExport<WriteAdslDynConfCsv>);
