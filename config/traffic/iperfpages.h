// The iPerf pages: the iPerf profile (main-table block 0x152), the client
// settings of an access profile (single ports, port lists, or one of the
// iPerf profiles) and the server settings (in the access profile, or one of
// the iPerf profiles).
#pragma once

#include "iperfportlists.h"

// The iPerf profile: destination, test settings, account, two port lists.
class CIPerfProfile01 : public CIPerfPortListPage {
public:
    explicit CIPerfProfile01(CWnd* pParent);
};

// The client with port lists (sub-block 0xae), its server an IP table entry.
class CIPerfClient03 : public CIPerfPortListPage {
public:
    explicit CIPerfClient03(CWnd* pParent);
};

// The client with single ports (sub-blocks 0xa7, and 0xab with an account).
class CIPerfClient01 : public CHcfgRowTablePage {
public:
    explicit CIPerfClient01(CWnd* pParent);
};

// The server in the access profile (sub-blocks 0xa8, and 0xac with an account).
class CIPerfServer01 : public CHcfgRowTablePage {
public:
    explicit CIPerfServer01(CWnd* pParent);
};

// One of the five iPerf profiles by name (byte 7), the highest number of
// equal names stored; the same body serves the client's and the Truepace
// test's choice of a profile.
class CIPerfServer03 : public CHcfgRowTablePage {
public:
    explicit CIPerfServer03(CWnd* pParent);
};

class CIPerfClient04 : public CIPerfServer03 {
public:
    using CIPerfServer03::CIPerfServer03;
};
