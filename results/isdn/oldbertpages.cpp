/*
 * Shows older bit error test results on three dialog pages. CBertDlg4 has two ways in:
 * SetMeasureProtocol decodes an older protocol into the strings ahead of the window, while
 * OnInitDialog decodes a container's record itself. CBertG82xPage does all its decoding in
 * OnInitDialog and serves both G.82x pages, whose constructors just choose the template and the
 * record type. On all three, UpdateData(FALSE) finally moves the strings into the controls.
 */
#include "oldbertpages.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"
#include "oldbert_data.h"

CBertDlg4::CBertDlg4(CWnd* pParent) : CMDlgView(IDD_ISDN_BERT, pParent) {}

BOOL CBertDlg4::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    // The fixed header keeps its BERT part behind a pointer of its own, so GetBlock is asked only
    // for the later layouts.
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pBertTest != nullptr;
    return pProtocol->GetBlock(MP_BERT_TYPE) != nullptr;
}

BOOL CBertDlg4::SetMeasureProtocol(CMeasureProtocol* pProtocol) {
    // The base class goes first; if it refuses the protocol, the page's texts stay as they were.
    if (!CMDlgView::SetMeasureProtocol(pProtocol)) return FALSE;
    if (IsdnOldFixedHeader(pProtocol)) {
        if (pProtocol->m_pBertTest) {
            // A local buffer is enough, because the decoded texts are strings of their own and do
            // not point into the body.
            BYTE body[kBertBodySize];
            Bert4BodyFromHeaderPart(pProtocol->m_pBertTest, body);
            Take(DecodeBert4({body, sizeof body}));
        }
    } else {
        Take(DecodeBert4(IsdnOldTypeData(pProtocol, MP_BERT_TYPE)));
    }
    return TRUE;
}

void CBertDlg4::Take(const Bert4Texts& t) {
    // Copies the texts but not the state, which OnInitDialog therefore reads again.
    m_strDuration = t.duration;
    m_strAmountSent = t.amountSent;
    m_strBitErrors = t.bitErrors;
    m_strBitErrorRate = t.bitErrorRate;
    m_strThreshold = t.threshold;
    m_strResult = t.result;
    m_strChannelPair = t.channelPair;
}

void CBertDlg4::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BERT4_ERROR, m_wndError);
    DDX_Text(pDX, IDC_BERT_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_BERT_AMOUNT, m_strAmountSent);
    DDX_Text(pDX, IDC_BERT_BIT_ERRORS, m_strBitErrors);
    DDX_Text(pDX, IDC_BERT_RATE, m_strBitErrorRate);
    DDX_Text(pDX, IDC_BERT_THRESHOLD, m_strThreshold);
    DDX_Text(pDX, IDC_BERT_RESULT, m_strResult);
    DDX_Text(pDX, IDC_BERT4_CHANNELS, m_strChannelPair);
    DDX_Text(pDX, IDC_BERT4_CHANNEL_LABEL, m_strChannelLabel);
}

BOOL CBertDlg4::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Stays -1 if the header has no BERT part, which is handled below like a test that did not
    // run.
    int state = -1;
    // The texts are already there from SetMeasureProtocol, so only the state is fetched. Byte 0 of
    // the header part is the one that Bert4BodyFromHeaderPart puts at body byte 1, so both
    // branches read the same value.
    if (CMeasureProtocol* old = s_pMeasureProtocol) {
        if (IsdnOldFixedHeader(old))
            state = old->m_pBertTest ? old->m_pBertTest[0] : -1;
        else
            state = IsdnOldTypeData(old, MP_BERT_TYPE).Byte(1);
    } else if (m_pContainer) {
        const Bert4Texts texts = DecodeBert4(IsdnPageRecordBody(*this));
        Take(texts);
        state = texts.state;
    } else {
        return FALSE;
    }
    if (state != 0) {
        // Hiding must come before showing, as the error control is itself one of the children. A
        // state other than 1 or 2 leaves it visible but empty.
        HideAllChildren();
        m_wndError.SetWindowText(Bert4StateText(state));
        m_wndError.ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
    return TRUE;
}

// The type decides three things later: which record is loaded, which decoder runs and whether the
// G.826 texts are exchanged.
CBertG82xPage::CBertG82xPage(UINT nTemplateId, CWnd* pParent, WORD type)
    : CMDlgView(nTemplateId, pParent), m_nType(type) {}

BOOL CBertG82xPage::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(m_nType) != nullptr;
}

void CBertG82xPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BERT_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_BERT_AMOUNT, m_strAmountSent);
    DDX_Text(pDX, IDC_BERT_BIT_ERRORS, m_strBitErrors);
    DDX_Text(pDX, IDC_BERT_RATE, m_strBitErrorRate);
    DDX_Text(pDX, IDC_BERT_THRESHOLD, m_strThreshold);
    DDX_Text(pDX, IDC_BERT_RESULT, m_strResult);
    DDX_Text(pDX, IDC_BERTG_CHANNEL, m_strChannel);
    DDX_Text(pDX, IDC_BERTG_G821, m_strG821);
    DDX_Text(pDX, IDC_BERTG_G821_VERDICT, m_strG821Verdict);
    // For type 19 the G.826 strings stay empty, since DecodeBertG821 does not set them, and they
    // have no part in the exchange.
    if (m_nType == MP_BERT_G821_G826_TYPE) {
        DDX_Text(pDX, IDC_BERTG_G826, m_strG826);
        DDX_Text(pDX, IDC_BERTG_G826_VERDICT, m_strG826Verdict);
    }
}

BOOL CBertG82xPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    IsdnBytes body;
    if (s_pMeasureProtocol)
        body = IsdnOldTypeData(s_pMeasureProtocol, m_nType);
    else if (m_pContainer)
        body = IsdnPageRecordBody(*this);
    const BertG82xTexts t = m_nType == MP_BERT_G821_G826_TYPE ? DecodeBertG826(body) : DecodeBertG821(body);
    m_strDuration = t.duration;
    m_strAmountSent = t.amountSent;
    m_strBitErrors = t.bitErrors;
    m_strBitErrorRate = t.bitErrorRate;
    m_strThreshold = t.threshold;
    m_strResult = t.result;
    m_strChannel = t.channel;
    m_strG821 = t.g821;
    m_strG821Verdict = t.g821Verdict;
    m_strG826 = t.g826;
    m_strG826Verdict = t.g826Verdict;
    UpdateData(FALSE);
    return TRUE;
}

CBertDlgG826::CBertDlgG826(CWnd* pParent)
    : CBertG82xPage(IDD_ISDN_BERT_G826, pParent, MP_BERT_G821_G826_TYPE) {}

CBertDlgG821::CBertDlgG821(CWnd* pParent) : CBertG82xPage(IDD_ISDN_BERT_G821, pParent, MP_BERT_G821_TYPE) {}

// The null last argument stands where pages with a CSV section pass their export.
MP_PAGE_CLASS(CBertDlg4, MpCreatePage<CBertDlg4>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CBertDlgG826, MpCreatePage<CBertDlgG826>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CBertDlgG821, MpCreatePage<CBertDlgG821>, MpPlainFilter, nullptr);
