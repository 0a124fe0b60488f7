// The transfer test settings of an access profile (container 0xa5): each
// names its server by the number of an entry of another block (an HTTP or
// FTP address table, a server profile table or a single server profile),
// chosen by its text; without that block, the number plus 1.
#pragma once

#include "rowtable.h"

#include <optional>
#include <vector>

// A byte holding an entry number, chosen from a list.
struct DownloadEntryRow {
    const char16_t* pszLabel;
    int nOffset;
};

// The entry rows first, then the rows of the table, limited after every
// edit. The lists are looked up again at every fill and save.
class CDownloadEntryPage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CDownloadEntryPage(CWnd* pParent, std::span<const DownloadEntryRow> entries,
                       std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits);
    // One list per entry row; none: the row is a number.
    virtual std::vector<std::optional<std::vector<CString>>> EntryLists() const = 0;

private:
    std::span<const DownloadEntryRow> m_Entries;
    std::span<const HcfgRow> m_Rows;
    std::span<const HcfgLimit> m_Limits;
};

// An HTTP and an FTP address, found anywhere in the list.
class CAdslDownload : public CDownloadEntryPage {
public:
    explicit CAdslDownload(CWnd* pParent);

protected:
    std::vector<std::optional<std::vector<CString>>> EntryLists() const override;
};

// An HTTP address, found behind the page's own block only.
class CAdslHttpDownload : public CDownloadEntryPage {
public:
    explicit CAdslHttpDownload(CWnd* pParent);

protected:
    std::vector<std::optional<std::vector<CString>>> EntryLists() const override;
};

struct ServerProfileTableKind;
// A server profile: of the first table block of the page's kinds, or of
// the fifteen single profiles.
class CServerProfileChoicePage : public CDownloadEntryPage {
protected:
    CServerProfileChoicePage(CWnd* pParent, std::span<const ServerProfileTableKind> tables);
    std::vector<std::optional<std::vector<CString>>> EntryLists() const override;

private:
    std::span<const ServerProfileTableKind> m_Tables;
};

#define SERVER_PROFILE_CHOICE_CLASS(cls)                                                                     \
    class cls : public CServerProfileChoicePage {                                                            \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

SERVER_PROFILE_CHOICE_CLASS(CAdslFtpUpload)
SERVER_PROFILE_CHOICE_CLASS(CAdslFtpDownload)
SERVER_PROFILE_CHOICE_CLASS(CAdslHttpDownload02)

#undef SERVER_PROFILE_CHOICE_CLASS
