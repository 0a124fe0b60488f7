// The SHDSL pages with several rows or rules of their own: channel
// selection, data rate and power back-off of the line settings; sync word,
// vendor info field, wire selection and line probing of the access profile.
#pragma once

#include "rowtable.h"

#include <array>
#include <vector>

// A row table whose fields start at +4 in a main-table block and 3 bytes
// further in an access-profile sub-block; the table gives the main form.
class CShdslFormPage : public CHcfgRowTablePage {
public:
    void FillGrid() override;
    void SaveGrid() override;

protected:
    CShdslFormPage(CWnd* pParent, std::span<const HcfgRow> mainRows, std::span<const HcfgLimit> limits);

private:
    void TakeForm();
    std::span<const HcfgRow> m_MainRows;
    std::vector<HcfgRow> m_FormRows;
};

class CShdslChanSel : public CShdslFormPage {
public:
    explicit CShdslChanSel(CWnd* pParent);
};
class CShdslPowerBackoff : public CShdslFormPage {
public:
    explicit CShdslPowerBackoff(CWnd* pParent);
};
class CShdslChanSelBis : public CHcfgRowTablePage {
public:
    explicit CShdslChanSelBis(CWnd* pParent);
};

// The data rate byte in steps of 64 kbit/s, the wildcard shown as "*".
class CShdslDataRatePage : public CHcfgRowTablePage {
public:
    void FillGrid() override;
    void SaveGrid() override;

protected:
    CShdslDataRatePage(CWnd* pParent, std::span<const HcfgLimit> limits, BYTE wildcard);

private:
    BYTE m_Wildcard;
};
class CShdslDatarate : public CShdslDataRatePage {
public:
    explicit CShdslDatarate(CWnd* pParent);
};
class CShdslDatarateBis : public CShdslDataRatePage {
public:
    explicit CShdslDatarateBis(CWnd* pParent);
};

// Byte strings with a count byte in front.
class CShdslSyncWord : public CHcfgRowTablePage {
public:
    explicit CShdslSyncWord(CWnd* pParent);
};
class CShdslVendorInfoField : public CHcfgRowTablePage {
public:
    explicit CShdslVendorInfoField(CWnd* pParent);
};

// The wire pair of the master and three slaves. Each row remembers the
// wire it holds, so that choosing a wire another row holds gives that row
// the edited row's former wire.
class CShdslWireSelect : public CHcfgFillSavePage {
public:
    explicit CShdslWireSelect(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

private:
    static constexpr int kEntries = 4;
    std::array<int, kEntries> m_Wires; // the option index per row, -1: none
};

// Up to four ranked criteria (entries in state 2 are not shown) and four
// SNR margins.
class CShdslLineProbing : public CHcfgFillSavePage {
public:
    explicit CShdslLineProbing(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

private:
    std::vector<int> m_Entries; // the entry of each criterion row, as the fill placed them
};
