// The IP test pages in the framework's test host: the shared result-page
// fixture, and the bytes of the family's records.
#pragma once

#include "errortexts.h"
#include "result_pages.h"
#include "testkit/testkit.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace iptest {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::OldBlock;
using viewerhost::OldBlockProtocolFile;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;

using Cells = std::vector<std::vector<std::u16string>>;

inline std::u16string U16(const CString& s) {
    return s.GetString();
}
// The lists one after the other.
template <class T> std::vector<T> Concat(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const std::vector<T>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
template <class T> std::vector<T> Plus(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Text into a field at a byte offset (no terminating zero is added).
inline void PutText(Bytes& b, size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text));
}
// A record of the older types read from record byte 4 in either version:
// in version 6 the data's first two bytes stand where the line number is.
inline Bytes RecFrom4(int version, WORD type, const Bytes& data) {
    if (version == 5) return Rec(5, type, data);
    return viewerhost::RecV6(type, WORD(data.at(0) | data.at(1) << 8), Bytes(data.begin() + 2, data.end()));
}
// The rows of a grid from row 1 on (the heading row left out).
inline Cells Rows(const Cells& grid) {
    return grid.empty() ? Cells{} : Cells(grid.begin() + 1, grid.end());
}

class IpTestPages : public viewerhost::ResultPages {
protected:
    // The CSV lines of the nth record section with that title, up to the
    // next title line.
    std::vector<std::u16string> Section(const std::u16string& csv, const std::u16string& title, int nth = 0) {
        return viewerhost::CsvSectionLines(csv, title, nth);
    }
};

// Pages printed through the view: with no printer system the default
// printer is a PDF file, print.pdf in the test's Documents folder.
class IpPagePrint : public IpTestPages {
protected:
    void SetUp() override {
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "pdftotext missing";
        IpTestPages::SetUp();
        printer = std::make_unique<viewerhost::PdfPrinter>(tmp);
    }
    void TearDown() override {
        IpTestPages::TearDown();
        printer.reset();
    }
    // The printout's text, laid out; empty without a printout.
    std::string PrintedText() { return printer->Text(); }

    std::unique_ptr<viewerhost::PdfPrinter> printer;
};

class IpTestVersions : public IpTestPages, public ::testing::WithParamInterface<int> {};

} // namespace iptest
