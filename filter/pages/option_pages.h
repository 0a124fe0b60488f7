// The pages of the layer 1, text and other levels: an active box and a few
// options, greyed while the level is off but stored all the same.
#pragma once

#include "../filter_page.h"

// A page of check boxes, each exchanged with one word of the record; the
// first is the active box, the others depend on it.
class CFiltCheckPage : public CFilterChDlg {
public:
    struct Box {
        int id;
        size_t offset; // of its word in the record
    };

    CFiltCheckPage(UINT templateId, std::initializer_list<Box> boxes);

    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;
    BOOL IsActive() override { return m_checks[0]; }
    void AfterLoad(FILTER_SETTINGS*) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enables the dependent controls by the active box.
    virtual void EnableDependents(BOOL enable);
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()

    std::vector<Box> m_boxes;
    std::vector<int> m_checks;
};

class CFilt_L1 : public CFiltCheckPage {
public:
    CFilt_L1();
};

class CFilt_Other : public CFiltCheckPage {
public:
    CFilt_Other();
};

// The search text (at most 127 characters), match case and the visible-only
// option.
class CFilt_Text : public CFiltCheckPage {
public:
    CFilt_Text();
    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableDependents(BOOL enable) override;

    CString m_strText;
};
