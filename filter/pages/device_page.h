// The device page: the device filter's switch and one check box per source
// slot of the trace (the first 16 slots; unused slots are hidden).
#pragma once

#include "../filter_page.h"

#include <array>

// A source device's check box: the framework's button, nothing more.
class CSrcDevButton : public CButton {};

class CFilt_Equi : public CFilterActivePage {
public:
    static constexpr int kButtons = 16;

    CFilt_Equi();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()

private:
    std::array<CSrcDevButton, kButtons> m_buttons;
};
