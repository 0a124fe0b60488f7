// What the card link tests share: QXCardWDM loaded by name with its exports
// bound, the simulated driver set up per test, and a recorder that the
// callbacks fill.
#pragma once

#include "qxcardwdm.h"

#include "win/card_driver.h"
#include "win/modules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace cardtest {

// One delivered record: which callback, the device id passed, the record.
struct Delivered {
    bool measProt;
    // The id passed as the callback's argument, kept apart from the record's own dwDevId so that
    // tests can check both.
    DWORD devId;
    std::vector<BYTE> bytes; // 20 + wLen

    // A view into bytes, not a copy: it lasts only as long as this object and its vector stay
    // unchanged.
    const _STRACE& rec() const { return *reinterpret_cast<const _STRACE*>(bytes.data()); }
    BYTE type() const { return rec().bType; }
    std::vector<BYTE> data() const { return {bytes.begin() + STRACE_HEADER_SIZE, bytes.end()}; }
    // The search for the NUL is bounded by wLen, so a text without one ends with the record.
    std::string text() const { // of an info text, without its NUL
        const char* p = reinterpret_cast<const char*>(bytes.data() + STRACE_HEADER_SIZE);
        return std::string(p, strnlen(p, rec().wLen));
    }
};

// Callbacks arrive on the link's poll thread while the test reads, so m_ guards records_. The
// context is the recorder's bare address: it has to stay in place while callbacks can still come.
class Recorder {
public:
    static void CALLBACK OnTrace(DWORD_PTR ctx, DWORD devId, const _STRACE* rec) {
        reinterpret_cast<Recorder*>(ctx)->Add(false, devId, rec);
    }
    static void CALLBACK OnMeasProt(DWORD_PTR ctx, DWORD devId, const _STRACE* rec) {
        reinterpret_cast<Recorder*>(ctx)->Add(true, devId, rec);
    }
    DWORD_PTR ctx() { return reinterpret_cast<DWORD_PTR>(this); }

    // Waits (generously) until n records have arrived; true when they have.
    bool WaitFor(size_t n) {
        std::unique_lock<std::mutex> lock(m_);
        // The count is tested before sleeping, so records that came earlier satisfy the wait at
        // once. More than n may be there on return.
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return records_.size() >= n; });
    }
    std::vector<Delivered> Take() {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<Delivered> out;
        // The swap leaves records_ empty, so the next WaitFor counts only what arrives after this
        // call.
        out.swap(records_);
        return out;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_);
        return records_.size();
    }

private:
    void Add(bool measProt, DWORD devId, const _STRACE* rec) {
        const BYTE* p = reinterpret_cast<const BYTE*>(rec);
        std::lock_guard<std::mutex> lock(m_);
        // Header and data are copied, so nothing depends on the caller's memory later. A 3-byte
        // frame behind its line key has wLen 4 and is kept as 24 bytes.
        records_.push_back({measProt, devId, std::vector<BYTE>(p, p + STRACE_HEADER_SIZE + rec->wLen)});
        cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Delivered> records_;
};

// A device id from its bytes.
constexpr DWORD Id(BYTE b0, BYTE board, BYTE b2, BYTE line) {
    // Id(0x11, 1, 0, 2) gives 0x02000111. Widening to DWORD before the shift keeps a line of 0x80
    // or more out of an int's sign bit.
    return DWORD(b0) | DWORD(board) << 8 | DWORD(b2) << 16 | DWORD(line) << 24;
}

class CardLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        // Each test starts without a driver; those that need one install it through Start or by
        // themselves.
        qx::card::Remove();
        module_ = LoadLibraryW(u"QXCardWDM.dll");
        // A fatal failure here skips the bindings and the test body, but TearDown still runs,
        // hence its null checks.
        ASSERT_NE(module_, nullptr) << "QXCardWDM not found in " << QX_TEST_BIN_DIR;
        Bind(Version, "Version");
        Bind(GetDevices, "GetDevices");
        Bind(GetDevName, "GetDevName");
        Bind(GetNameOfClass, "GetNameOfClass");
        Bind(GetBitmap, "GetBitmap");
        Bind(CreateDevice, "CreateDevice");
        Bind(CloseDevice, "CloseDevice");
        Bind(EnableTracing, "EnableTracing");
        Bind(ProcessDevData, "ProcessDevData");
        Bind(QxDllInit, "QxDllInit");
        Bind(GetSavedSignal, "GetSavedSignal");
        Bind(SndSignal, "SndSignal");
        Bind(SetDevProperty, "SetDevProperty");
        Bind(GetDevCfgInfo, "GetDevCfgInfo");
    }
    void TearDown() override {
        if (module_) {
            // Ends the link before the library goes. If the link is already down this returns
            // FALSE, which is no error here.
            if (CloseDevice) CloseDevice(0xFFFFFFFFu);
            FreeLibrary(module_);
        }
        qx::card::Remove();
        unsetenv("QX_DLL_PATH");
    }

    template <class F> void Bind(F& slot, const char* name) {
        // F is deduced from the slot, so the untyped address takes on that export's signature.
        slot = reinterpret_cast<F>(GetProcAddress(module_, name));
        ASSERT_NE(slot, nullptr) << name;
    }

    // Installs the set-up and initialises the link as the host does: WDM
    // driver with events.
    void Start(const qx::card::Setup& setup) {
        // The driver must be in place first, since QxDllInit opens it and checks its version.
        qx::card::Install(setup);
        const DWORD info[2] = {0, 1};
        ASSERT_TRUE(QxDllInit(info, sizeof(info)));
    }

    // The ids GetDevices lists.
    std::vector<DWORD> ListIds() {
        // GetDevices returns 0 when given room for fewer than eight entries, so the list is kept
        // well above that.
        DEVICE_ENTRY list[16];
        memset(list, 0, sizeof(list));
        DWORD n = GetDevices(list, 16);
        std::vector<DWORD> ids;
        for (DWORD i = 0; i < n; ++i)
            ids.push_back(list[i].dwDevId);
        return ids;
    }

    std::u16string Name(DWORD id) {
        WCHAR buf[128] = {};
        if (!GetDevName(id, buf, 128)) return u"<none>";
        return buf;
    }

    // The I/O bases of the resources GetDevCfgInfo reports (224 bytes asked).
    std::vector<DWORD> CfgIoBases(DWORD id) {
        BYTE buf[224];
        if (!GetDevCfgInfo(id, buf, sizeof(buf))) return {};
        std::vector<DWORD> bases;
        for (int i = 0; i < 8; ++i) {
            DWORD type, io;
            // Entries are 28 bytes, eight to the buffer: entry 1 has its type at byte 36 and its
            // I/O base at 44. Unused entries are cleared, so type 0 marks them.
            memcpy(&type, buf + 28 * i + 8, 4);
            memcpy(&io, buf + 28 * i + 16, 4);
            if (type) bases.push_back(io);
        }
        return bases;
    }

    // A test that frees the library itself sets this to null, which keeps TearDown from calling
    // into it or freeing it twice.
    HMODULE module_ = nullptr;
    PFN_Version Version = nullptr;
    PFN_GetDevices GetDevices = nullptr;
    PFN_GetDevName GetDevName = nullptr;
    PFN_GetNameOfClass GetNameOfClass = nullptr;
    PFN_GetBitmap GetBitmap = nullptr;
    PFN_CreateDevice CreateDevice = nullptr;
    PFN_CloseDevice CloseDevice = nullptr;
    PFN_EnableTracing EnableTracing = nullptr;
    PFN_ProcessDevData ProcessDevData = nullptr;
    PFN_QxDllInit QxDllInit = nullptr;
    PFN_GetSavedSignal GetSavedSignal = nullptr;
    PFN_SndSignal SndSignal = nullptr;
    PFN_SetDevProperty SetDevProperty = nullptr;
    PFN_GetDevCfgInfo GetDevCfgInfo = nullptr;
};

} // namespace cardtest
