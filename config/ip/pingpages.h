// The IP ping and trace route pages (container 0xa5): the target is an entry
// of an IP address table found in the configuration, then numbers limited
// by row at every edit. Some rows are shown by the tester's features.
#pragma once

#include "rowtable.h"

// A row table whose rows from the first nAlways on are shown only while the
// feature is offered (bWithFeature) or only while it is not.
class CFeatureRowsPage : public CHcfgRowTablePage {
public:
    void FillGrid() override;
    void SaveGrid() override;

protected:
    CFeatureRowsPage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits,
                     int nAlways, int nFeature, bool bWithFeature);

private:
    void PickRows();

    std::span<const HcfgRow> m_AllRows;
    int m_nAlways;
    int m_nFeature;
    bool m_bWithFeature;
};

class CAdslPing : public CHcfgRowTablePage {
public:
    explicit CAdslPing(CWnd* pParent);
};
class CAdslPing01 : public CFeatureRowsPage {
public:
    explicit CAdslPing01(CWnd* pParent);
};
class CAdslTraceRoute : public CFeatureRowsPage {
public:
    explicit CAdslTraceRoute(CWnd* pParent);
};
