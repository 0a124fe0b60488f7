// Printing from the started program onto a PDF file: a stand-in lpstat that
// fails makes CUPS list no printer, so the print dialog offers the PDF file
// only; the buttons of the trace print dialog's option panel; a trace with a
// graph to print.
#pragma once

#include "graphsarnicdata.h"
#include "trace_fixture.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace trace_test {

// A descendant window with this id that is not a direct child of top (the
// print panel's buttons, not the print dialog's own).
inline HWND FindInPanel(HWND top, int id) {
    for (HWND child = ::GetWindow(top, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        for (HWND inner = ::GetWindow(child, GW_CHILD); inner; inner = ::GetWindow(inner, GW_HWNDNEXT))
            if (::GetDlgCtrlID(inner) == id) return inner;
    return nullptr;
}

// While it lives, PATH finds the failing lpstat in root/bin first, and the
// user's printer (PRINTER) is the PDF file printer: printing without the
// dialog never waits for a printer system.
class PdfOnlyPrinting {
public:
    explicit PdfOnlyPrinting(const fs::path& root) {
        fs::create_directories(root / "bin");
        std::ofstream(root / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(root / "bin" / "lpstat", fs::perms::owner_all);
        const char* path = getenv("PATH");
        m_oldPath = path ? path : "/usr/bin:/bin";
        setenv("PATH", ((root / "bin").string() + ":" + m_oldPath).c_str(), 1);
        for (auto& [name, old] : m_saved)
            if (const char* v = getenv(name)) old = v;
        setenv("PRINTER", "PDF file", 1);
        unsetenv("LPDEST");
    }
    ~PdfOnlyPrinting() {
        setenv("PATH", m_oldPath.c_str(), 1);
        for (auto& [name, old] : m_saved)
            if (old.empty())
                unsetenv(name);
            else
                setenv(name, old.c_str(), 1);
    }
    PdfOnlyPrinting(const PdfOnlyPrinting&) = delete;
    PdfOnlyPrinting& operator=(const PdfOnlyPrinting&) = delete;

private:
    std::string m_oldPath;
    std::pair<const char*, std::string> m_saved[2] = {{"PRINTER", {}}, {"LPDEST", {}}};
};

// One BERT measurement of one tester: its start, then a result each second
// up to `seconds`, each with one bit error; a D-channel record first.
inline std::vector<trace_files::Rec> BertRun(int seconds) {
    constexpr DWORD kDev = 0x01000100; // the trace file's device
    std::vector<trace_files::Rec> out{{STRACE_DCH_TN, {1}, 0, kDev}};
    for (int e = 0; e <= seconds; ++e) {
        trace_files::Rec r{sarnic::kRecordType, std::vector<BYTE>(sarnic::kRecordBytes, 0)};
        r.devId = kDev;
        r.data[1] = 2; // format version
        r.data[2] = e == 0 ? sarnic::kStartInfo : sarnic::kResultInfo;
        r.data[17] = BYTE(e % 60); // elapsed seconds, minutes
        r.data[18] = BYTE(e / 60);
        r.data[27] = e == 0 ? 0 : 1; // bit errors
        SYSTEMTIME st{};
        st.wYear = 2026;
        st.wMonth = 3;
        st.wDay = 2;
        st.wHour = 8;
        st.wMinute = WORD(e / 60);
        st.wSecond = WORD(e % 60);
        PackTraceTime(&r.time, st);
        out.push_back(r);
    }
    return out;
}

} // namespace trace_test
