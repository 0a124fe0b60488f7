// Shared by the decode display tests: output entries written by hand, a
// rich edit control to stream into, the decoder library loaded by name and
// a few records.
#pragma once

#include "binders.h"
#include "decodertf.h"
#include "strace.h"

#include "win/codepage.h"

#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace decode_fixture {

struct Entry {
    WORD code;
    std::string text; // "\n" is a line end
};

inline std::vector<BYTE> Entries(const std::vector<Entry>& list) {
    std::vector<BYTE> out;
    for (const Entry& e : list) {
        out.push_back(BYTE(e.code));
        out.push_back(BYTE(e.code >> 8));
        out.insert(out.end(), e.text.begin(), e.text.end());
        out.push_back(0);
    }
    return out;
}

// A record of the given type with data byte 0 (the line byte) then data.
inline std::vector<BYTE> Record(BYTE type, const std::vector<BYTE>& data, DEVICE_ID dev = 0x01000100,
                                DWORD nr = 0) {
    std::vector<BYTE> r(20 + data.size(), 0);
    memcpy(&r[0], &dev, 4);
    memcpy(&r[4], &nr, 4);
    r[16] = type;
    r[18] = BYTE(data.size());
    r[19] = BYTE(data.size() >> 8);
    if (!data.empty()) memcpy(&r[20], data.data(), data.size());
    return r;
}

// A Q.931 SETUP in an I frame, user to network, with a display element
// holding `display` before the called party number "123".
inline std::vector<BYTE> SetupWithDisplay(const std::string& display, DEVICE_ID dev = 0x01000100) {
    std::vector<BYTE> d = {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01,
                           0x05, 0x05, 0x04, 0x03, 0x80, 0x90, 0xA3};
    d.push_back(0x28);
    d.push_back(BYTE(display.size()));
    d.insert(d.end(), display.begin(), display.end());
    const BYTE called[] = {0x70, 0x04, 0x81, '1', '2', '3'};
    d.insert(d.end(), called, called + sizeof called);
    return Record(STRACE_DCH_TN, d, dev);
}

inline const _STRACE* AsRecord(const std::vector<BYTE>& r) {
    return reinterpret_cast<const _STRACE*>(r.data());
}

inline _STraceDevice Device(DEVICE_ID id = 0x01000100) {
    _STraceDevice d{};
    d.dwDevId = id;
    strcpy(d.szName, "COM1");
    strcpy(d.szLine, "Line 1");
    return d;
}

// The decoder library, loaded by name from the build's library folder.
class DecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        ASSERT_TRUE(m_decoder.Load());
        ASSERT_TRUE(m_buffer.Reserve(4096));
    }
    void TearDown() override { unsetenv("QX_DLL_PATH"); }

    // Decodes a record with `decode`; the entries' bytes.
    std::vector<BYTE> Decode(const std::vector<BYTE>& rec, DWORD mask, BYTE protocol = 0) {
        _STraceDevice dev = Device(AsRecord(rec)->dwDevId);
        DWORD segment = 0;
        tDecodeSettings settings{};
        settings.protocol = protocol;
        settings.segmentFlag = &segment;
        EXPECT_NE(m_decoder.DecodeToBuffer(&dev, AsRecord(rec), mask, m_buffer, nullptr, 0, FALSE, &settings),
                  1);
        return std::vector<BYTE>(m_buffer.m_pData, m_buffer.m_pData + m_buffer.m_dwUsed);
    }

    CDecodeDLL m_decoder;
    CDecodeBuffer m_buffer;
};

// A read-only rich edit control of its own.
class RichEdit {
public:
    RichEdit() {
        m_hWnd = CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_POPUP | ES_MULTILINE | ES_READONLY, 0, 0, 400,
                                 300, nullptr, nullptr, nullptr, nullptr);
        SendMessageW(m_hWnd, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    }
    ~RichEdit() {
        if (m_hWnd) DestroyWindow(m_hWnd);
    }
    HWND Handle() const { return m_hWnd; }
    // The control's whole text in code page 1252.
    std::string Text() const {
        const int n = GetWindowTextLengthW(m_hWnd);
        std::u16string s(size_t(n) + 1, u'\0');
        GetWindowTextW(m_hWnd, s.data(), n + 1);
        s.resize(size_t(n));
        return qx::ToAnsi(s);
    }

private:
    HWND m_hWnd = nullptr;
};

// Streams through the writer with calls no larger than `limit` bytes.
struct LimitedStream {
    CDecodeRtfWriter writer;
    LONG limit = 4096;
    int calls = 0;
    int emptyCallsBeforeEnd = 0;
    std::string bytes;
    static DWORD CALLBACK Callback(DWORD_PTR cookie, LPBYTE dest, LONG cb, LONG* written) {
        auto* self = reinterpret_cast<LimitedStream*>(cookie);
        const LONG n = self->writer.Read(dest, std::min(cb, self->limit));
        ++self->calls;
        if (n == 0 && !self->writer.Finished()) ++self->emptyCallsBeforeEnd;
        self->bytes.append(reinterpret_cast<const char*>(dest), size_t(n));
        *written = n;
        return 0;
    }
    void Into(HWND richEdit, const std::vector<BYTE>& entries) {
        writer.Reset(entries.data(), DWORD(entries.size()));
        EDITSTREAM es{};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(this);
        es.pfnCallback = &Callback;
        SendMessageW(richEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    }
};

} // namespace decode_fixture

#include "decodedisplay.h"
#include "tracefile.h"

#include "testkit/testkit.h"

#include <filesystem>

namespace decode_fixture {

// A closed .qtf file read through CTraceFile as a record source.
class FileSource : public CDecodeRecordSource {
public:
    explicit FileSource(const std::filesystem::path& path) {
        m_devices.resize(TRACEFILE_MAX_DEVICES);
        std::vector<_STraceDevice*> ptrs;
        for (auto& d : m_devices)
            ptrs.push_back(&d);
        int n = TRACEFILE_MAX_DEVICES;
        const std::u16string wide = qx::FromUtf8(path.string());
        m_open = m_file.Open(wide.c_str(), ptrs.data(), &n, TRUE, FALSE, FALSE);
        m_devices.resize(m_open ? size_t(n) : 0);
        m_title = qx::FromUtf8(path.filename().string()).c_str();
    }
    bool IsOpen() const { return m_open; }
    DWORD RecordCount() override { return m_open ? m_file.GetRecordCount() : 0; }
    BOOL ReadRecord(DWORD n, void* buffer, DWORD size) override {
        return m_open && m_file.ReadRecord(n, buffer, size);
    }
    const _STraceDevice* FindDevice(DEVICE_ID id) override {
        for (const auto& d : m_devices)
            if (IsSameDevice(d.dwDevId, id)) return &d;
        return nullptr;
    }
    CString Title() override { return m_title; }

private:
    CTraceFile m_file;
    std::vector<_STraceDevice> m_devices;
    bool m_open = false;
    CString m_title;
};

// The text of every page of a PDF file, read with pdftotext.
inline std::vector<std::string> PdfPages(const std::string& path) {
    std::string text;
    qx::testkit::RunProgram({"pdftotext", "-layout", path, "-"}, text);
    std::vector<std::string> pages;
    size_t at = 0, ff;
    while ((ff = text.find('\f', at)) != std::string::npos) {
        pages.push_back(text.substr(at, ff - at));
        at = ff + 1;
    }
    return pages;
}

// A private folder removed with the fixture.
inline std::filesystem::path TempFolder(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    const char* made = mkdtemp(tmpl.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

} // namespace decode_fixture
