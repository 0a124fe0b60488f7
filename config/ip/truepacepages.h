// The Truepace speed-test pages: the stored server profiles (main-table
// block 0x156), the direct test's choice of one of them, and the test
// settings of an access profile (single ports, port lists, or one of the
// iPerf profiles).
#pragma once

#include "iperfpages.h"

// A server profile: destination, account and name. Each edit checks the
// edited row's length, saves and fills again.
class CZodovTruepaceProfile : public CHcfgRowTablePage {
public:
    explicit CZodovTruepaceProfile(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

// One of the three server profiles by name (byte 7), the highest number
// of equal names stored.
class CZodovTruepaceConfig01 : public CHcfgRowTablePage {
public:
    explicit CZodovTruepaceConfig01(CWnd* pParent);
};

// Single ports (sub-blocks 0xa9, and 0xad with an account); the ping rows
// only while the tester offers them.
class CTruepace01 : public CHcfgRowTablePage {
public:
    explicit CTruepace01(CWnd* pParent);
};

// The server ports as lists (sub-block 0xaf).
class CTruepace03 : public CIPerfPortListPage {
public:
    explicit CTruepace03(CWnd* pParent);
};

// One of the iPerf profiles (sub-block 0xb3).
class CTruepace04 : public CIPerfServer03 {
public:
    using CIPerfServer03::CIPerfServer03;
};
