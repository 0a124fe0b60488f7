// The device page: the device filter's switch and one check box per source
// slot of the trace (the first 16 slots; unused slots are hidden).
#pragma once

#include "../filter_page.h"

#include <array>

// A source device's check box: the framework's button, nothing more.
class CSrcDevButton : public CButton {};

class CFilt_Equi : public CFilterChDlg {
public:
    static constexpr int kButtons = 16;

    CFilt_Equi();

    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;
    BOOL IsActive() override { return m_bActive; }
    void AfterLoad(FILTER_SETTINGS*) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()

private:
    int m_bActive = 0;
    std::array<CSrcDevButton, kButtons> m_buttons;
};
