// The BERT pages of the older record layouts: CBertDlg4 (type 8),
// CBertDlgG826 (type 22) and CBertDlgG821 (type 19).
#pragma once

#include "mdlgview.h"

#pragma GCC visibility push(default)

struct Bert4Texts;
struct BertG82xTexts;

class CBertDlg4 : public CMDlgView {
public:
    explicit CBertDlg4(CWnd* pParent);
    // Keeps the protocol for all pages and fills this page from it, before
    // its window exists.
    BOOL SetMeasureProtocol(CMeasureProtocol* pProtocol) override;
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CStatic m_wndError;
    CString m_strDuration, m_strAmountSent, m_strBitErrors, m_strBitErrorRate, m_strThreshold, m_strResult;
    CString m_strChannelPair, m_strChannelLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void Take(const Bert4Texts& texts);
};

// The two G.82x pages share their texts and their filling.
class CBertG82xPage : public CMDlgView {
public:
    CBertG82xPage(UINT nTemplateId, CWnd* pParent, WORD type);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CString m_strDuration, m_strAmountSent, m_strBitErrors, m_strBitErrorRate, m_strThreshold, m_strResult;
    CString m_strChannel, m_strG821, m_strG821Verdict, m_strG826, m_strG826Verdict;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    WORD m_nType;
};

class CBertDlgG826 : public CBertG82xPage {
public:
    explicit CBertDlgG826(CWnd* pParent);
};

class CBertDlgG821 : public CBertG82xPage {
public:
    explicit CBertDlgG821(CWnd* pParent);
};

#pragma GCC visibility pop
