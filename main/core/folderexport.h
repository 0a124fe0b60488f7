// The folder CSV export: every protocol file (".hmp", exact case) of a
// folder, and with subfolders of its whole tree, gets a CSV file of the same
// name in a destination tree. A counting pass builds the destination tree
// and counts; the export pass exports through the result viewer.
//
// The walk enters every folder once (a link that leads back is not
// followed), never enters the destination when it lies inside the source,
// skips paths longer than the bound rather than cutting them (a cut path
// names another folder), and keeps the protocols it could not export, which
// are neither counted nor reported one by one.
#pragma once

#include <afxwin.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class CProgressWindowBase;

#define IDS_EXPORT_HMP_DONE 10026

class CFolderCsvExport {
public:
    // Exports one protocol file to exactly that CSV path; FALSE when it
    // could not.
    using ExportOne = std::function<BOOL(const CString& protocol, const CString& csv)>;
    // Paths of this many characters or more are skipped.
    static constexpr int kPathBound = 260;

    explicit CFolderCsvExport(ExportOne exportOne) : m_exportOne(std::move(exportOne)) {}

    // One pass over source: *count grows by one for every protocol file met
    // (countOnly) or exported.
    void Walk(const CString& source, const CString& destination, int* count, BOOL subfolders, BOOL countOnly);
    // Steps once per protocol the export pass tries; none by default.
    void SetProgress(CProgressWindowBase* pProgress) { m_pProgress = pProgress; }
    // The protocols of the last export pass that were not exported.
    const std::vector<CString>& Skipped() const { return m_skipped; }
    // The CSV files the last counting pass found in place already.
    const std::vector<CString>& Existing() const { return m_existing; }
    // Whether the export pass leaves CSV files in place that exist already
    // (neither exported nor counted); it replaces them by default.
    void KeepExisting(bool keep) { m_bKeepExisting = keep; }

    // Whether a name is that of a protocol file.
    static BOOL IsProtocolName(const CString& name);

private:
    using FolderId = std::pair<DWORD, uint64_t>;
    static BOOL FolderIdentity(const CString& path, FolderId* id);
    void WalkFolder(const CString& source, const CString& destination, int* count, BOOL subfolders,
                    BOOL countOnly);

    ExportOne m_exportOne;
    CProgressWindowBase* m_pProgress = nullptr;
    std::set<FolderId> m_visited;
    FolderId m_destination{};
    bool m_bHaveDestination = false;
    std::vector<CString> m_skipped;
    std::vector<CString> m_existing;
    bool m_bKeepExisting = false;
};

// Opens the protocol as a result document through the application, exports
// it in mode 3 to csv and closes it again (a document that was open before
// stays open). FALSE when it cannot be read or the export wrote nothing.
BOOL ExportProtocolThroughViewer(const CString& protocol, const CString& csv);

// The whole command: the folder dialog (both folders start as hmpDir), the
// counting pass, the question whether CSV files already there are replaced
// (Cancel ends the command), the progress window, the export pass and the
// closing message, which names the protocols that were skipped.
void RunFolderCsvExport(CWnd* pParent, const CString& hmpDir);
