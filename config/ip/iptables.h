// The address tables that IP tests pick their targets from by entry number:
// the IP tables (IPv4 address or host name; later IPv4, IPv6 or name) and
// the HTTP, FTP and URL tables of 80-byte texts.
#pragma once

#include "iptablespage.h"

#define IP_TABLE_PAGE_CLASS(cls)                                                                             \
    class cls : public CHcfgRecordTablePage {                                                                \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

IP_TABLE_PAGE_CLASS(CAdslIPTable)
IP_TABLE_PAGE_CLASS(CAdslIPv6Table)

#undef IP_TABLE_PAGE_CLASS

// Texts of at most 79 characters: every edit cuts each longer one with a
// message, then saves them all.
class CAddressTextTablePage : public CHcfgRecordTablePage {
public:
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CAddressTextTablePage(CWnd* pParent, std::span<const HcfgRecordTableOf> table,
                          std::span<const HcfgRow> rows);
};

#define ADDRESS_TEXT_TABLE_CLASS(cls)                                                                        \
    class cls : public CAddressTextTablePage {                                                               \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

ADDRESS_TEXT_TABLE_CLASS(CAdslHttpTable)
ADDRESS_TEXT_TABLE_CLASS(CAdslFtpTable)
ADDRESS_TEXT_TABLE_CLASS(CUrlTable01)

#undef ADDRESS_TEXT_TABLE_CLASS
