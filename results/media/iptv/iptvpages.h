// The IPTV result pages: test, info, MPEG, overall and packet statistics,
// and the per-PID table.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CIPTVBasic1 : public CMediaGridPage {
public:
    explicit CIPTVBasic1(CWnd* pParent);
};

class CIPTV_Info : public CMediaGridPage {
public:
    explicit CIPTV_Info(CWnd* pParent);
};

class CIPTV_MPEG : public CMediaGridPage {
public:
    explicit CIPTV_MPEG(CWnd* pParent);
};

class CIPTV_Overall : public CMediaGridPage {
public:
    explicit CIPTV_Overall(CWnd* pParent);
};

class CIPTV_Packet : public CMediaGridPage {
public:
    explicit CIPTV_Packet(CWnd* pParent);
};

class CIPTV_PID : public CMediaGridPage {
public:
    explicit CIPTV_PID(CWnd* pParent);
};

#pragma GCC visibility pop
