// The server profiles of the FTP and HTTP transfer tests: tables of
// several profiles in one block (one layout per version) and blocks of one
// profile each. One page body serves every layout: the layout names the
// rows of a profile, its limits and its length rules.
#pragma once

#include "iptablespage.h"

// A limit on row index nIndex of the first nProfiles profiles (0: all).
// bWithUnit: the size of a byte count, written back as "%d %s" with the
// text of the unit cell.
struct ServerProfileLimit {
    int nIndex;
    long long nMin;
    long long nMax;
    int nProfiles = 0;
    bool bWithUnit = false;
};
struct ServerProfileLength {
    int nIndex;
    int nMax;
};
struct ServerProfileLayout {
    std::span<const HcfgRecordTableOf> table = {};
    std::span<const HcfgRow> rows = {};
    std::span<const ServerProfileLimit> limits = {};
    std::span<const ServerProfileLength> lengths = {};
    int nLengthProfiles = 0; // length rules on the first so many profiles (0: all)
    bool bColours = false;
    // A byte count at nSizeOffset shown as a number of the unit chosen in
    // row index nUnitIndex (-1: none).
    int nUnitIndex = -1;
    int nSizeIndex = -1;
    int nSizeOffset = 0;
};

class CServerProfileTablePage : public CHcfgRecordTablePage {
public:
    // Limits, then lengths, profile by profile; then the save and a repaint.
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CServerProfileTablePage(CWnd* pParent, const ServerProfileLayout& layout);
    void FillRecordRow(const HcfgRowContext& ctx, int row, int index) override;
    void SaveRecordRow(const HcfgRowContext& ctx, int row, int index) override;

private:
    void ApplySizeLimit(int row, const ServerProfileLimit& limit);

    const ServerProfileLayout& m_Layout;
};

#define SERVER_PROFILE_PAGE_CLASS(cls)                                                                       \
    class cls : public CServerProfileTablePage {                                                             \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

SERVER_PROFILE_PAGE_CLASS(CAdslFtpUploadTbl)
SERVER_PROFILE_PAGE_CLASS(CAdslFtpUpDownloadTbl)
SERVER_PROFILE_PAGE_CLASS(CAdslFtpProfile02)
SERVER_PROFILE_PAGE_CLASS(CAdslFtpProfile03Tbl)
SERVER_PROFILE_PAGE_CLASS(CAdslFtpProfile04Tbl)
SERVER_PROFILE_PAGE_CLASS(CAdslServerProfiles)
SERVER_PROFILE_PAGE_CLASS(CServerProfiles6)
SERVER_PROFILE_PAGE_CLASS(CServerProfiles8)
SERVER_PROFILE_PAGE_CLASS(CServerProfiles9)
SERVER_PROFILE_PAGE_CLASS(CServerProfiles10)
SERVER_PROFILE_PAGE_CLASS(CServerProfiles11)
SERVER_PROFILE_PAGE_CLASS(CServerProfiles12)

#undef SERVER_PROFILE_PAGE_CLASS
