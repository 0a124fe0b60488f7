// CAdslConfig: the "Config" page of the modem configuration records, one
// "Parameter" / "Value" grid; and CAdslDynConf, the "Assigned Conf." page of
// what the tester was given (types 55, 100, 140) with its CSV export.
#pragma once

#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

class CAdslConfig : public CIpOneGridPage {
public:
    explicit CAdslConfig(CWnd* pParent);
    // Whether the older protocol holds a record of type 42, 53, 56 or 75.
    BOOL HasData(CMeasureProtocol* pProtocol) override;

protected:
    bool GetSource(IpBytes& body, WORD& wholeType) override;
};

class CAdslDynConf : public CIpOneGridPage {
public:
    explicit CAdslDynConf(CWnd* pParent);
    // Whether the older protocol holds a record of type 55.
    BOOL HasData(CMeasureProtocol* pProtocol) override;

protected:
    bool GetSource(IpBytes& body, WORD& wholeType) override;
};

#pragma GCC visibility pop
