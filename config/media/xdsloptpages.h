// The ADSL, ATM, VDSL and SHDSL option pages. The pages of one or a few
// choice rows are rows of one table (onechoicepages.cpp) over one body,
// COneChoicePage; the pages with rules of their own derive from it or from
// CHcfgRowTablePage.
#pragma once

#include "rowtable.h"

#include <vector>

// Where a one-choice field lies: in a main-table block (from +4), in an
// access-profile sub-block (from +7), or in either, its offset given for
// the main form and moved with HcfgFormOffset.
enum class OneChoiceForm { Main, Sub, Both };

// What offers an option of a one-choice row: nothing (all offered), the
// feature flags from nGate on (option gate bit i by feature nGate + i), or
// the bits of the block's byte at nGate.
enum class OneChoiceGate { None, Features, BlockByte };

struct OneChoiceRow {
    const char* pszClass;
    OneChoiceForm form;
    int nOffset;
    const char16_t* pszLabel;
    std::span<const HcfgOption> options;
    OneChoiceGate gate = OneChoiceGate::None;
    int nGate = 0;
};
// The table: every page's rows, in grid order, under its class name.
std::span<const OneChoiceRow> OneChoiceRows();
// The VDSL feature sets, gate bit 1 << value.
std::span<const HcfgOption> VdslFeatureSetOptions();

// A page whose rows are the table's rows of its class; every end of an
// edit stores the block.
class COneChoicePage : public CHcfgRowTablePage {
public:
    COneChoicePage(CWnd* pParent, const char* pszClass);
    void FillGrid() override;
    void SaveGrid() override;

protected:
    // The rows with the offsets of the block's form.
    void PlaceRows();
    int m_nExtraRows = 0; // rows of the page's own behind the table's

private:
    std::vector<OneChoiceRow> m_Table;
    std::vector<HcfgRow> m_Placed;
};

#define XDSL_ONE_CHOICE_PAGE(cls)                                                                            \
    class cls : public COneChoicePage {                                                                      \
    public:                                                                                                  \
        explicit cls(CWnd* pParent) : COneChoicePage(pParent, #cls) {}                                       \
    };
XDSL_ONE_CHOICE_PAGE(CAdslMode)
XDSL_ONE_CHOICE_PAGE(CAdslMode2)
XDSL_ONE_CHOICE_PAGE(CAdslMode3)
XDSL_ONE_CHOICE_PAGE(CAdslShutdown)
XDSL_ONE_CHOICE_PAGE(CAdslShutDown2)
XDSL_ONE_CHOICE_PAGE(CAdslTestTime2)
XDSL_ONE_CHOICE_PAGE(CAdslTestTime2_2)
XDSL_ONE_CHOICE_PAGE(CAdslNoiseMargin)
XDSL_ONE_CHOICE_PAGE(CAdslNoiseMargin2)
XDSL_ONE_CHOICE_PAGE(CAdslAutoResync)
XDSL_ONE_CHOICE_PAGE(CAdslDataLog)
XDSL_ONE_CHOICE_PAGE(CAdslInp)
XDSL_ONE_CHOICE_PAGE(CAdslDetectionMode)
XDSL_ONE_CHOICE_PAGE(CAdslDiagnosticMode)
XDSL_ONE_CHOICE_PAGE(CAdslIntercom)
XDSL_ONE_CHOICE_PAGE(CAdslEtsiSupport)
XDSL_ONE_CHOICE_PAGE(CAdslDpboSupport)
XDSL_ONE_CHOICE_PAGE(CAdslNokiaSupport)
XDSL_ONE_CHOICE_PAGE(CAdslInpSupport)
XDSL_ONE_CHOICE_PAGE(CAdslINP_SNRM)
XDSL_ONE_CHOICE_PAGE(CAdslFirmware)
XDSL_ONE_CHOICE_PAGE(CDmtConfig)
XDSL_ONE_CHOICE_PAGE(CShdslSpectrum)
XDSL_ONE_CHOICE_PAGE(CShdslSpectrum02)
XDSL_ONE_CHOICE_PAGE(CShdslFraming)
XDSL_ONE_CHOICE_PAGE(CShdslFraming02)
XDSL_ONE_CHOICE_PAGE(CShdslEocUsing)
XDSL_ONE_CHOICE_PAGE(CShdslEocMode)
XDSL_ONE_CHOICE_PAGE(CShdslTs0Framing)
XDSL_ONE_CHOICE_PAGE(CShdslMessageMode)
XDSL_ONE_CHOICE_PAGE(CShdslInteropBit)
XDSL_ONE_CHOICE_PAGE(CShdslInteropBit02)
XDSL_ONE_CHOICE_PAGE(CShdslInteropBit03)
XDSL_ONE_CHOICE_PAGE(CShdslMwInteropBit)
XDSL_ONE_CHOICE_PAGE(CShdslAutoWireSelect)
XDSL_ONE_CHOICE_PAGE(CVdslFeatureSet)
XDSL_ONE_CHOICE_PAGE(CVdslFeatureSet02)
XDSL_ONE_CHOICE_PAGE(CVdslVtuCProfile)
#undef XDSL_ONE_CHOICE_PAGE

// The link time of the main table and its user-defined time "hh:mm:ss",
// read at fixed character positions once the row holds 7 characters.
class CAdslTestTime : public COneChoicePage {
public:
    explicit CAdslTestTime(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    int m_nHours = 0;
    int m_nMinutes = 0;
    int m_nSeconds = 0;
};

// The access profile's name (blank-padded, shown with its blanks, cut in a
// "Please note" box) and, while the tester offers feature 108, whether the
// profile is available.
class CAdslProfileNamePage : public CHcfgRowTablePage {
public:
    void FillGrid() override;
    void SaveGrid() override;

protected:
    CAdslProfileNamePage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLength> lengths);

private:
    std::span<const HcfgRow> Shown() const;
    std::span<const HcfgRow> m_AllRows;
};
class CAdslProfileName : public CAdslProfileNamePage {
public:
    explicit CAdslProfileName(CWnd* pParent);
};
class CAdslProfileName2 : public CAdslProfileNamePage {
public:
    explicit CAdslProfileName2(CWnd* pParent);
};

// The ATM pages: numbers clamped after every edit, whichever cell was
// edited. A number read from its last characters keeps its field while the
// cell still shows the stored value.
class CAdslAtmPage : public CHcfgRowTablePage {
public:
    void SaveGrid() override;

protected:
    using CHcfgRowTablePage::CHcfgRowTablePage;
};
#define XDSL_ATM_PAGE(cls)                                                                                   \
    class cls : public CAdslAtmPage {                                                                        \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
XDSL_ATM_PAGE(CAdslAtmParam)
XDSL_ATM_PAGE(CAdslAtmParam02)
XDSL_ATM_PAGE(CAdslAtmPing)
#undef XDSL_ATM_PAGE
class CAdslAtmParam03 : public CAdslAtmPage {
public:
    explicit CAdslAtmParam03(CWnd* pParent);
    ~CAdslAtmParam03() override = default;
};
// Scan ranges: an end below its start becomes the start.
class CAdslVpiVciScan : public CAdslAtmPage {
public:
    explicit CAdslVpiVciScan(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
// The bit error rate test: duration "a:b", the 16-bit user pattern as
// digits, the threshold exponent "1E-nn", HRX in percent, the data rate in
// units of 1024 bit/s.
class CAdslAtmBert : public CHcfgFillSavePage {
public:
    explicit CAdslAtmBert(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};

// The VDSL firmware and, for each firmware the block offers with feature
// sets, the feature set; the options offered by the block's own bits.
class CVdslFirmware : public CHcfgRowTablePage {
public:
    explicit CVdslFirmware(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;

private:
    void PlaceRows();
    std::vector<HcfgRow> m_Shown;
};
// The handshake carrier sets A43, B43 and V43: each entry's Yes/No in the
// row its carrier-set number names.
class CVdslCarrierSet : public CHcfgFillSavePage {
public:
    explicit CVdslCarrierSet(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};
