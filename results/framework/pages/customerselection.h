// CCustomerSelection: the modal "Customer selection" dialog over the view's
// book of 15 customer addresses of four lines. The book is stored line by
// line: all 15 first lines, then all 15 second lines, and so on.
#pragma once

#include <afxwin.h>

#pragma GCC visibility push(default)

class CCustomerSelection : public CDialog {
public:
    enum { IDD = 8000 };
    static constexpr int kAddresses = 15;
    static constexpr int kLines = 4;
    enum Result : int { kCancelled = 0, kSaved = 1, kAssumed = 255 };

    explicit CCustomerSelection(CWnd* pParent = nullptr);

    // Runs the dialog on a copy of book (kAddresses * kLines strings) with
    // the protocol's four address lines for "from MP". The book is copied
    // back on Save and Assume; index is the address shown last.
    int DoSelect(CString* book, int* index, const CString* protocolLines);

    CString m_astrField[kLines];
    CString m_strHeading;
    CString m_astrBook[kAddresses * kLines];
    CString m_astrProtocol[kLines];
    int m_nIndex = 0;
    int m_nResult = kCancelled;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFirst();
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnLast();
    afx_msg void OnFromProtocol();
    afx_msg void OnSave();
    DECLARE_MESSAGE_MAP()

private:
    // The fields into the current address (an empty field as one line feed).
    void Store();
    // The current address into the fields, with its heading.
    void Show();
};

#pragma GCC visibility pop
