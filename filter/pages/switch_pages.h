// The switch pages: a heading and one "filter active" box that opens a
// grouping level of the tree. Some levels can only be switched while layer 2
// lets I frames (and SAPI 0) through; their box then shows the stored state
// greyed, and the page stores it back unchanged. A V5 protocol's level can
// only be switched while its envelope-function class passes layer 2.
#pragma once

#include "../filter_page.h"

class CFiltSwitchPage : public CFilterActivePage {
public:
    // kEfClass + i: the EF pass flag of V5 class i (V5EF_*).
    enum Gate : int { kAlways, kIFrames, kIFramesAndSapi0, kEfClass };
    struct Kind {
        UINT templateId;
        BYTE* (*word)(FILTER_SETTINGS* settings); // where the level's active word is
        Gate gate;
    };

    explicit CFiltSwitchPage(const Kind& kind) : CFilterActivePage(kind.templateId), m_kind(kind) {}

    // Whether a gated level may be switched in this record.
    static BOOL GateOpen(Gate gate, const FILTER_SETTINGS* settings);

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()

    const Kind& m_kind;
};

// The switch pages of the page table.
class CFilt_Range : public CFiltSwitchPage {
public:
    CFilt_Range();
};
class CFilt_Data : public CFiltSwitchPage {
public:
    CFilt_Data();
};
class CFilt_Proto : public CFiltSwitchPage {
public:
    CFilt_Proto();
};
class CFilt_Frame : public CFiltSwitchPage {
public:
    CFilt_Frame();
};
class CFilt_L2 : public CFiltSwitchPage {
public:
    CFilt_L2();
};
// Edits 52599 in a V5 trace and 9823 in an ISDN trace.
class CFilt_L3 : public CFiltSwitchPage {
public:
    CFilt_L3();
};
class CFilt_Basic : public CFiltSwitchPage {
public:
    CFilt_Basic();
};
class CFilt_Mes : public CFiltSwitchPage {
public:
    CFilt_Mes();
};
class CFilt_IE : public CFiltSwitchPage {
public:
    CFilt_IE();
};
// The ISDN layer-3 word in a V5 trace ("ISDN protocol").
class CFilt_ISDN : public CFiltSwitchPage {
public:
    CFilt_ISDN();
};
// The V5 layer-3 word; the V5 "Layer 3" node opens CFilt_L3, which edits
// the same word.
class CFilt_V5 : public CFiltSwitchPage {
public:
    CFilt_V5();
};
// The switches of the V5 protocols.
class CFilt_V5_PSTN : public CFiltSwitchPage {
public:
    CFilt_V5_PSTN();
};
class CFilt_V5_Cont : public CFiltSwitchPage {
public:
    CFilt_V5_Cont();
};
class CFilt_V5_BCC : public CFiltSwitchPage {
public:
    CFilt_V5_BCC();
};
class CFilt_V5_Prot : public CFiltSwitchPage {
public:
    CFilt_V5_Prot();
};
class CFilt_V5_Link : public CFiltSwitchPage {
public:
    CFilt_V5_Link();
};
