/*
 * A dialog page that lets its base class fill four grids from VoipLineConfigGrids, then decodes
 * the record once more on opening to decide how the codec grid appears. The macros at the end tie
 * in the converters of the four oldest types and the CSV export.
 */
#include "voiplineconfigpage.h"

#include "../../copper/copperpage.h"
#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voiplineconfig_data.h"

// The grids stand in the order of VoipLineGrid, whose values index m_wndGrids.
CVoipLineConfig::CVoipLineConfig(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_LINE_CONFIG, pParent, VoipLineConfigGrids,
                     {{IDC_VOIP_LINE_GENERAL, kMediaLabelValueWidths},
                      {IDC_VOIP_LINE_TELEPHONE, kMediaLabelValueWidths},
                      {IDC_VOIP_LINE_CODECS, {}},
                      {IDC_VOIP_LINE_SIP, kMediaLabelValueWidths}}) {}

BOOL CVoipLineConfig::OnInitDialog() {
    CMediaGridPage::OnInitDialog();
    // The codec grid hides when the record carries no codec list, else its
    // columns share the grid's width.
    const VoipLineContents contents = DecodeVoipLineConfig(CopperPageRecord(*this));
    CSpreadSheet& codecs = m_wndGrids[VOIP_LINE_CODECS];
    // A record that was not recognised takes the else branch, so its codec grid stays visible.
    if (contents.known && !contents.codecsShown)
        codecs.ShowWindow(SW_HIDE);
    else
        codecs.AutoSizeColumns(TRUE);
    return TRUE;
}

MP_BYTE_ORDER_FROM_BYTE4(77, SwapVoipLineRecord77);
MP_BYTE_ORDER_FROM_BYTE4(93, SwapVoipLineRecord93);
MP_BYTE_ORDER_FROM_BYTE4(97, SwapVoipLineRecord97);
MP_BYTE_ORDER_FROM_BYTE4(105, SwapVoipLineRecord105);

MP_PAGE_CLASS(CVoipLineConfig, MpCreatePage<CVoipLineConfig>, MpPlainFilter,
              IsdnCsvExport<ExportVoipLineConfigCsv>);
