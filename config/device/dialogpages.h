// The two device settings pages with dialogs of their own: the tester's
// clock and its printer. Enter and a save validate the fields, store them
// and show them again; only fields the user changed are corrected and
// stored. The controls stay centred in the pane.
#pragma once

#include "editedcells.h"
#include "hcfgnodedialog.h"

#include <array>

class CHcfgFieldsPage : public CHcfgRbrcNodeDialog {
public:
    // FALSE: the fields from the block; TRUE: read, validated, stored.
    void Transfer(BOOL bSave) override;

protected:
    using CHcfgRbrcNodeDialog::CHcfgRbrcNodeDialog;

    virtual void Fill() = 0;
    // Corrects the members' texts, then the page stores them.
    virtual void Validate() = 0;
    virtual void Store() = 0;

    BOOL OnInitDialog() override;
    // Enter: validates, stores and shows the fields again.
    void OnOK() override;
    void OnCancel() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // What Fill showed in each field, and what Store stored.
    HcfgShownFields m_Shown;
};

class CHlxDate2 : public CHcfgFieldsPage {
public:
    enum { IDD = 150 };
    enum : int { IDC_DAY = 1038, IDC_MONTH = 1039, IDC_YEAR = 1040, IDC_HOUR = 1041, IDC_MINUTE = 1042 };

    explicit CHlxDate2(CWnd* pParent);

    CString m_strYear, m_strDay, m_strMonth, m_strHour, m_strMinute;

protected:
    void Fill() override;
    void Validate() override;
    void Store() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CHlxPrinter : public CHcfgFieldsPage {
public:
    enum { IDD = 157 };
    enum : int { IDC_PRINTER = 1011, IDC_FIRST_BYTE = 1022 };
    static constexpr int kSequences = 9, kBytes = 8;

    explicit CHlxPrinter(CWnd* pParent);

    // The control of byte k (0-based) of sequence s (0-based).
    // The second row's first two fields carry each other's ids.
    static constexpr int ByteControlId(int s, int k) {
        return s == 1 && k < 2 ? IDC_FIRST_BYTE + kBytes + (1 - k) : IDC_FIRST_BYTE + kBytes * s + k;
    }

    CComboBox m_Printer;
    CString m_strBytes[kSequences * kBytes];
    // The fields in row order: sequence 1 bytes 1 to 8, then sequence 2, ...
    std::array<CString*, kSequences * kBytes> m_Fields{};

protected:
    void Fill() override;
    void Validate() override;
    void Store() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
