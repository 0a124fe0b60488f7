// The copy-profile dialog: chooses the profile kind, the source profile and
// the destination profile; it changes nothing in the configuration. The
// results are written behind the caller's pointers as the user chooses.
#pragma once

#include "profilecopy.h"

#include <afxwin.h>

#include "mfc/dialog.h"

#include <vector>

class CCopyProfile : public CDialog {
public:
    enum { IDD = 162 };
    enum : int { IDC_DESTINATION = 1012, IDC_SOURCE = 1053, IDC_TYPE = 1054 };

    explicit CCopyProfile(CWnd* pParent);

    // The array holds at least one kind. IDOK for Copy, IDCANCEL else.
    INT_PTR Run(WORD* pContainerId, BYTE* pSourceIndex, int* pDestIndex,
                const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>* pKinds);

    CComboBox m_Type;
    CComboBox m_Source;
    CComboBox m_Destination;
    int m_nTypeShown = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTypeChanged();
    afx_msg void OnSourceChanged();
    afx_msg void OnDestinationChanged();
    // Fills source and destination with the shown kind's names.
    void FillProfiles();
    DECLARE_MESSAGE_MAP()

    WORD* m_pContainerId = nullptr;
    BYTE* m_pSourceIndex = nullptr;
    int* m_pDestIndex = nullptr;
    const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>* m_pKinds = nullptr;
};

// The name a kind is offered under: "VoIP", "Profiles", "Virtual line",
// "RFC2544 test", or "Unknown".
CString CopyProfileTypeName(WORD containerId);
