/*
 * Shows the B channels either as two S0 texts or as two S2M grids, which share one dialog
 * template. OnInitDialog finds the record kind, lets ShowS0 switch between the two sets of
 * controls, and then fills the visible set. An old measurement protocol takes precedence over the
 * container.
 */
#include "bchannelpage.h"

#include "bchannel_data.h"
#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"

BEGIN_MESSAGE_MAP(CBChannelDlg, CMDlgView)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBChannelDlg::CBChannelDlg(CWnd* pParent) : CMDlgView(IDD_ISDN_BCHANNEL, pParent) {}

// Without the old fixed header the page needs the access block of type 3 and also one of the two
// B-channel blocks.
BOOL CBChannelDlg::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pAccess != nullptr;
    return pProtocol->GetBlock(3) &&
           (pProtocol->GetBlock(MP_BCHANNEL_S0_TYPE) || pProtocol->GetBlock(MP_BCHANNEL_S2M_TYPE));
}

void CBChannelDlg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BCH_GRID1, m_wndGrid1);
    DDX_Control(pDX, IDC_BCH_GRID2, m_wndGrid2);
    DDX_Control(pDX, IDC_BCH_CHANNEL1, m_wndChannel1);
    DDX_Control(pDX, IDC_BCH_CHANNEL2, m_wndChannel2);
    DDX_Control(pDX, IDC_BCH_LABEL1, m_wndLabel1);
    DDX_Control(pDX, IDC_BCH_LABEL2, m_wndLabel2);
}

// The S0 texts and the S2M grids are mutually exclusive, so every call sets the visibility of both
// sets.
void CBChannelDlg::ShowS0(bool show) {
    for (CWnd* s0 : {static_cast<CWnd*>(&m_wndChannel1), static_cast<CWnd*>(&m_wndChannel2),
                     static_cast<CWnd*>(&m_wndLabel1), static_cast<CWnd*>(&m_wndLabel2)})
        s0->ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_wndGrid1.ShowWindow(show ? SW_HIDE : SW_SHOW);
    m_wndGrid2.ShowWindow(show ? SW_HIDE : SW_SHOW);
}

void CBChannelDlg::SetS0Texts(int state) {
    CString channel1, channel2;
    if (!BChannelS0Texts(state, channel1, channel2)) return; // the template's "on/off" stays
    m_wndChannel1.SetWindowText(channel1);
    m_wndChannel2.SetWindowText(channel2);
}

void CBChannelDlg::FillS2mGrids(IsdnBytes s2m) {
    const std::pair<CSpreadSheet*, int> grids[] = {{&m_wndGrid1, 1}, {&m_wndGrid2, 16}};
    // Each grid takes 15 channels: 1 to 15 in the first, 16 to 30 in the second.
    for (auto [grid, first] : grids) {
        FillIsdnGrid(*grid, BChannelS2mGrid(s2m, first, first + 14));
        grid->EnableScrollBars(SB_BOTH, FALSE);
        grid->AutoSizeColumns(TRUE);
        grid->SetRowHeights(0);
    }
}

BOOL CBChannelDlg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    if (CMeasureProtocol* old = s_pMeasureProtocol) {
        // S2M is tried first; whatever has no S2M data is treated as S0.
        if (IsdnBytes s2m = IsdnOldTypeData(old, MP_BCHANNEL_S2M_TYPE); s2m.data) {
            ShowS0(false);
            FillS2mGrids(s2m);
        } else {
            ShowS0(true);
            if (IsdnOldFixedHeader(old))
                SetS0Texts(old->m_pAccess ? old->m_pAccess[3] : -1);
            else
                SetS0Texts(IsdnOldTypeData(old, MP_BCHANNEL_S0_TYPE).Byte(1));
        }
    } else if (m_pContainer) {
        const IsdnBytes body = IsdnPageRecordBody(*this);
        // A container page follows the type of its own record. Another type changes neither
        // visibility nor texts.
        switch (IsdnWholeType(m_pRecord)) {
        case MP_BCHANNEL_S2M_TYPE:
            ShowS0(false);
            FillS2mGrids(body);
            break;
        case MP_BCHANNEL_S0_TYPE:
            ShowS0(true);
            SetS0Texts(body.Byte(1));
            break;
        default:
            break;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

// Constructing CPaintDC validates the update region; a handler without it would receive WM_PAINT
// again and again.
void CBChannelDlg::OnPaint() {
    CPaintDC dc(this); // the page shows only its controls
}

MP_PAGE_CLASS(CBChannelDlg, MpCreatePage<CBChannelDlg>, MpPlainFilter, IsdnCsvExport<ExportBChannelCsv>);
MP_BYTE_ORDER(MP_BCHANNEL_S2M_TYPE, nullptr);
MP_BYTE_ORDER(MP_BCHANNEL_S0_TYPE, nullptr);
