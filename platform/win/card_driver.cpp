// The simulated PC-card driver: its devices, control codes and record queue.
// See card_driver.h.
#include "win/card_driver.h"

#include "win/sync.h"
#include "win/time_zone.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>

namespace qx::card {

namespace {

// Queue refuses a new record once this many wait; the older ones stay for the reader.
constexpr size_t kQueueLimit = 4096;
constexpr DWORD kVersionAnswer = 20;
constexpr DWORD kTraceRequest = kResources * 24;
constexpr DWORD kResourcesAnswer = kResources * sizeof(Resource);
constexpr size_t kHeader = 17; // bytes in front of the line key
static_assert(kHeader + 1 + kDataMax + 1 == kRecordMax, "the longest record fills the driver's buffer");

enum class DeviceKind { Wdm, Vxd, Services };

// Both driver devices read from one queue but place the time at different offsets and in different
// forms, so a record keeps the raw time and gets its stamp only when it is read.
struct Record {
    std::vector<BYTE> bytes; // time stamp fields still 0
    struct timespec time;    // when the card sent it
};

class CardDevice;

// The one state behind all open devices, guarded by m. The index into tracing is the index into
// setup.resources.
struct Driver {
    std::mutex m;
    bool configured = false; // set up by the API or from QX_CARD_SIM
    bool installed = false;
    // Raised by Install and Remove. A device remembers the value it was opened under, so a
    // difference marks it as stale.
    uint64_t generation = 1;
    Setup setup;
    bool tracing[kResources] = {};
    std::deque<Record> queue;
    HANDLE wake = nullptr; // registered event or semaphore
    // Set and cleared together with wake. It is only compared, never followed, so it keeps no
    // device alive.
    const CardDevice* owner = nullptr;
};

Driver& D() {
    static auto* d = new Driver; // lives until exit: the feed thread may still use it
    return *d;
}

// Signals the registered object count times (outside the driver lock).
void Signal(HANDLE h, size_t count) {
    if (!h || !count) return;
    // The handle was copied under the lock and used after it was released, so it may have been
    // closed meanwhile; one that no longer resolves is passed over.
    auto obj = LookupHandle(h);
    if (!obj) return;
    if (obj->Type() == KernelType::Semaphore) {
        // Released one by one, so that a semaphore reaching its maximum still gets as many as fit;
        // a single release of the whole count would then add none.
        for (size_t i = 0; i < count; ++i)
            if (!ReleaseSemaphore(h, 1, nullptr)) break;
    } else {
        // An event holds no count: several records may show as one signal, so its waiter has to
        // read until CARD_ERROR_NO_RECORD.
        SetEvent(h);
    }
}

// Copied with memcpy because record fields such as those at offsets 5 and 7 are not aligned.
void Put16(BYTE* p, uint16_t v) {
    memcpy(p, &v, 2);
}
void Put32(BYTE* p, uint32_t v) {
    memcpy(p, &v, 4);
}
uint32_t Get32(const BYTE* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// Writes only the time fields of the form that kind uses; the other header bytes stay as Queue
// left them.
void StampTime(BYTE* r, const struct timespec& t, DeviceKind kind) {
    struct tm tm {};
    uint32_t ms = uint32_t(t.tv_nsec / 1000000);
    if (kind == DeviceKind::Vxd) {
        tm = qx::LocalTimeOf(t.tv_sec);
        // The zone offset is added before dividing, so the day changes at local midnight. At 23:30
        // UTC in a zone one hour ahead, the day is already the next one and the milliseconds are
        // 1,800,000.
        uint32_t day = uint32_t((t.tv_sec + tm.tm_gmtoff) / 86400);
        Put32(r + 9, day);
        Put32(r + 13, uint32_t(((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms));
    } else {
        gmtime_r(&t.tv_sec, &tm);
        // The year takes the low 12 bits and the month the upper 4: June 2007 gives 0x7D7 | 0x6000
        // = 0x67D7. tm_year counts from 1900 and tm_mon from 0, hence the additions.
        Put16(r + 5, uint16_t(((tm.tm_year + 1900) & 0xFFF) | ((tm.tm_mon + 1) << 12)));
        // Milliseconds have the top 10 bits, enough for 999. Day 15 at 13:30:05.250 gives
        // 0x3E8579AF.
        Put32(r + 7, uint32_t(tm.tm_mday) | uint32_t(tm.tm_hour) << 5 | uint32_t(tm.tm_min) << 10 |
                         uint32_t(tm.tm_sec) << 16 | ms << 22);
    }
}

bool IsServicesName(const std::u16string& upper) {
    return upper == u"VPCCRD.VXD";
}

// Changes ASCII letters only and turns '/' into '\', so the openers can compare either spelling of
// a path with one constant.
std::u16string Upper(const char16_t* s) {
    std::u16string out;
    for (; *s; ++s)
        out += (*s >= u'a' && *s <= u'z') ? char16_t(*s - 32) : (*s == u'/' ? u'\\' : *s);
    return out;
}

// One open handle. It holds just its kind and generation; everything else is in the shared Driver,
// so two handles see the same queue and the same tracing.
class CardDevice : public IoObject {
public:
    CardDevice(DeviceKind kind, uint64_t generation) : kind_(kind), generation_(generation) {}
    ~CardDevice() override {
        std::lock_guard<std::mutex> g(D().m);
        // Closing a handle ends its own registration only; one made through another handle, or
        // after a new Install, has a different owner and stays.
        if (D().owner == this) {
            D().owner = nullptr;
            D().wake = nullptr;
        }
    }
    KernelType Type() const override { return KernelType::Device; }
    BOOL Read(void*, DWORD, DWORD*, OVERLAPPED*) override { return Refuse(ERROR_INVALID_FUNCTION); }
    BOOL Write(const void*, DWORD, DWORD*, OVERLAPPED*) override { return Refuse(ERROR_INVALID_FUNCTION); }

    BOOL DeviceIoControl(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                         OVERLAPPED* ov) override {
        *returned = 0;
        // Control only notes what to signal. The signalling follows once the lock is released, so
        // a woken reader does not run into a lock still held here.
        HANDLE signal = nullptr;
        size_t signals = 0;
        DWORD error;
        {
            std::lock_guard<std::mutex> g(D().m);
            error = Control(code, static_cast<BYTE*>(in), inSize, static_cast<BYTE*>(out), outSize, returned,
                            &signal, &signals);
        }
        Signal(signal, signals);
        // The request is already finished here, so an overlapped call is completed at once, with
        // the same error and byte count that the caller gets.
        if (ov) CompleteOverlapped(ov, error, *returned);
        // The last error is set at the very end, so nothing that Signal or CompleteOverlapped
        // leaves there reaches the caller.
        if (error != ERROR_SUCCESS) return Refuse(error);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

private:
    static BOOL Refuse(DWORD error) {
        SetLastError(error);
        return FALSE;
    }

    // With the driver lock held. Returns ERROR_SUCCESS or the code to fail with.
    DWORD Control(DWORD code, BYTE* in, DWORD inSize, BYTE* out, DWORD outSize, DWORD* returned,
                  HANDLE* signal, size_t* signals) {
        Driver& d = D();
        // Comes before everything else: a handle from an earlier installation fails for all codes,
        // even when a driver is in place again.
        if (!d.installed || d.generation != generation_) return ERROR_DEV_NOT_EXIST;
        if (kind_ == DeviceKind::Services) {
            if (code != CARD_SERVICES_QUERY) return ERROR_INVALID_FUNCTION;
            if (outSize < kServicesAnswerSize) return ERROR_INSUFFICIENT_BUFFER;
            // Clears the whole answer, so the slots of sockets beyond n, and the bytes between the
            // fields, read as 0.
            memset(out, 0, kServicesAnswerSize);
            size_t n = std::min<size_t>(d.setup.sockets.size(), kSockets);
            Put32(out, uint32_t(n));
            for (size_t s = 0; s < n; ++s) {
                const Socket& k = d.setup.sockets[s];
                const uint32_t fields[] = {k.keyA,          k.keyB,        k.irq,          k.window1Base,
                                           k.window1Length, k.window2Base, k.window2Length};
                // Socket 1, for example, starts at 268 + 352 = 620, with its IRQ at 628. The last
                // field of socket 7 ends at 2760, inside the answer.
                for (size_t f = 0; f < 7; ++f)
                    Put32(out + 268 + 352 * s + 4 * f, fields[f]);
            }
            *returned = kServicesAnswerSize;
            return ERROR_SUCCESS;
        }
        switch (code) {
        case IOCTL_CARD_VERSION: {
            // Four bytes are enough for the version word alone; a buffer of 8 also gets the date,
            // and the bytes after that up to 20 are 0.
            if (outSize < 4) return ERROR_INSUFFICIENT_BUFFER;
            BYTE answer[kVersionAnswer] = {};
            Put32(answer, kind_ == DeviceKind::Vxd ? d.setup.vxdVersion : d.setup.wdmVersion);
            Put32(answer + 4, d.setup.date);
            *returned = std::min(outSize, kVersionAnswer);
            memcpy(out, answer, *returned);
            return ERROR_SUCCESS;
        }
        case IOCTL_CARD_REGISTER_EVENT: {
            if (inSize < 8) return ERROR_INVALID_PARAMETER;
            // Checked before the handle is looked at. It also refuses a second registration by the
            // same device, which has to unregister first.
            if (d.owner) return ERROR_BUSY;
            // The request carries the handle as 32 bits, widened here to pointer size.
            HANDLE h = reinterpret_cast<HANDLE>(uintptr_t(Get32(in)));
            auto obj = LookupHandle(h);
            if (!obj || (obj->Type() != KernelType::Event && obj->Type() != KernelType::Semaphore))
                return ERROR_INVALID_HANDLE;
            // Owner, wake and the count of waiting records are taken under the lock that Queue
            // also pushes under, so a record is either counted here or signalled by Queue, not
            // both and not neither.
            d.owner = this;
            d.wake = h;
            // Callers may pass one buffer for both directions; then the answer is already in place
            // and copying it onto itself is skipped.
            if (out && out != in) memcpy(out, in, std::min<DWORD>(outSize, 8));
            *returned = out ? std::min<DWORD>(outSize, 8) : 0;
            *signal = h; // records that already wait
            *signals = d.queue.size();
            return ERROR_SUCCESS;
        }
        case IOCTL_CARD_UNREGISTER_EVENT:
            if (d.owner != this) return ERROR_NOT_FOUND;
            d.owner = nullptr;
            d.wake = nullptr;
            return ERROR_SUCCESS;
        case IOCTL_CARD_READ_RECORD: {
            if (d.queue.empty()) return CARD_ERROR_NO_RECORD;
            Record& r = d.queue.front();
            if (outSize < r.bytes.size()) return ERROR_INSUFFICIENT_BUFFER;
            memcpy(out, r.bytes.data(), r.bytes.size());
            // Stamps the caller's copy, in the form of the device that reads, whichever kind was
            // used for earlier records.
            StampTime(out, r.time, kind_);
            *returned = DWORD(r.bytes.size());
            // Must come last, as r refers to the front element and is gone after this.
            d.queue.pop_front();
            return ERROR_SUCCESS;
        }
        case IOCTL_CARD_SET_TRACE: {
            if (inSize < kTraceRequest) return ERROR_INVALID_PARAMETER;
            // The first pass only checks and collects: -1 leaves a resource alone, 0 is off, 1 is
            // on. Tracing is touched in the second pass, so an error in record 7 leaves records 0
            // to 6 without effect.
            int wanted[kResources];
            for (int i = 0; i < kResources; ++i) {
                uint32_t mode = Get32(in + 24 * i), word2 = Get32(in + 24 * i + 4);
                bool zero = true;
                // All 24 bytes count: a record with mode 0 but another byte set is not skipped and
                // fails the mode check below.
                for (int k = 0; k < 24; ++k)
                    zero = zero && in[24 * i + k] == 0;
                wanted[i] = -1;
                if (zero) continue;
                if ((mode != kTraceOn && mode != kTraceOff) || word2 != kTraceWord2 ||
                    d.setup.resources[i].type == 0)
                    return ERROR_INVALID_PARAMETER;
                // Applies to switching off as well as on.
                if (d.setup.refuseTrace[i]) return ERROR_NOT_READY;
                wanted[i] = mode == kTraceOn;
            }
            for (int i = 0; i < kResources; ++i)
                if (wanted[i] >= 0) d.tracing[i] = wanted[i];
            if (out && out != in) memcpy(out, in, std::min(outSize, kTraceRequest));
            *returned = out ? std::min(outSize, kTraceRequest) : 0;
            return ERROR_SUCCESS;
        }
        case IOCTL_CARD_GET_RESOURCES:
            if (outSize < kResourcesAnswer) return ERROR_INSUFFICIENT_BUFFER;
            memcpy(out, d.setup.resources, kResourcesAnswer);
            *returned = kResourcesAnswer;
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_FUNCTION;
        }
    }

    DeviceKind kind_;
    uint64_t generation_;
};

// Reads QX_CARD_SIM the first time a device is opened, unless set up before.
void ConfigureOnce() {
    {
        // The lock is given up before the file is loaded, since LoadSimFile calls Install, which
        // takes the same non-recursive mutex. The flag is raised first, so a file that cannot be
        // read is not tried again until Reset.
        std::lock_guard<std::mutex> g(D().m);
        if (D().configured) return;
        D().configured = true;
    }
    const char* file = getenv("QX_CARD_SIM");
    if (file && *file) {
        std::string error;
        if (!LoadSimFile(file, &error))
            fprintf(stderr, "card simulation: %s: %s; no card is set up\n", file, error.c_str());
    }
}

std::shared_ptr<IoObject> Open(DeviceKind kind) {
    ConfigureOnce();
    std::lock_guard<std::mutex> g(D().m);
    bool present = D().installed && (kind != DeviceKind::Services || !D().setup.sockets.empty());
    if (!present) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The generation is read under the same lock as the presence check, so the device belongs to
    // the installation that was found.
    return std::make_shared<CardDevice>(kind, D().generation);
}

std::shared_ptr<IoObject> OpenWdm(const char16_t* name, DWORD, DWORD, DWORD, DWORD) {
    if (Upper(name) != u"NIHALYX") {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return Open(DeviceKind::Wdm);
}

std::shared_ptr<IoObject> OpenServices(const char16_t* name, DWORD, DWORD, DWORD, DWORD) {
    if (!IsServicesName(Upper(name))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return Open(DeviceKind::Services);
}

// The VxD is named by its file in the system folder, which starts with '\'.
std::shared_ptr<IoObject> OpenVxd(const char16_t* name, DWORD, DWORD, DWORD, DWORD) {
    // Only the end of the path is compared, and the size check wants something in front of it, so
    // the bare tail is refused.
    static const std::u16string kTail = u"\\ISDN\\VIHALYX.VXD";
    std::u16string upper = Upper(name);
    if (upper.size() <= kTail.size() ||
        upper.compare(upper.size() - kTail.size(), kTail.size(), kTail) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return Open(DeviceKind::Vxd);
}

// The constructor runs during static initialization. Both slashes lead to OpenVxd, which treats
// them alike through Upper.
struct OpenerRegistration {
    OpenerRegistration() {
        RegisterDeviceOpener(u"NIHALYX", OpenWdm);
        RegisterDeviceOpener(u"VPCCRD", OpenServices);
        RegisterDeviceOpener(u"\\", OpenVxd);
        RegisterDeviceOpener(u"/", OpenVxd);
    }
} openerRegistration;

// Builds a record and queues it in one step under the lock. With always set, only the tracing
// check is skipped; the resource must still exist and the queue must have room.
bool Queue(uint8_t lineKey, uint8_t type, const void* data, size_t length, uint8_t flag, bool always) {
    bool keyInFront = type == 0x51 || type == 0xFD || type == 0xFE; // data behind the line key
    // Except for the three types above, the line key counts as the first data byte. Ten bytes of
    // type 0x60 make 29 bytes in all with a length field of 11 + 12 = 23; with type 0x51 the field
    // is 22.
    size_t dataLength = keyInFront ? length : length + 1;
    size_t total = kHeader + 1 + length + 1; // header, line key, data, flag
    if (total > kRecordMax || (length && !data)) return false;
    HANDLE signal = nullptr;
    {
        std::lock_guard<std::mutex> g(D().m);
        Driver& d = D();
        if (!d.installed || d.queue.size() >= kQueueLimit) return false;
        int index = -1;
        // Empty resources are passed over because their id may be 0, which would otherwise match
        // line key 0. The first match wins.
        for (int i = 0; i < kResources && index < 0; ++i)
            if (d.setup.resources[i].type != 0 && d.setup.resources[i].id == lineKey) index = i;
        if (index < 0 || (!always && !d.tracing[index])) return false;
        Record r;
        r.bytes.assign(total, 0);
        r.bytes[1] = type;
        Put16(&r.bytes[3], uint16_t(dataLength + 12));
        r.bytes[kHeader] = lineKey;
        if (length) memcpy(&r.bytes[kHeader + 1], data, length);
        r.bytes[total - 1] = flag;
        clock_gettime(CLOCK_REALTIME, &r.time);
        d.queue.push_back(std::move(r));
        // Copied while the lock is held and signalled after it; null when nobody is registered,
        // which Signal ignores.
        signal = d.wake;
    }
    Signal(signal, 1);
    return true;
}

} // namespace

// The empty indices need not be adjacent: with 0 and 2 taken, a card of two resources goes to 1
// and 3 and the result is 1. Type 0 is refused because it marks an empty resource.
int AddCard(Setup& setup, uint32_t type, int count, uint32_t firstId, uint32_t socketKey, uint32_t irq,
            uint32_t ioBase, uint32_t pairing, uint32_t edition) {
    int free[kResources], n = 0;
    for (int i = 0; i < kResources; ++i)
        if (setup.resources[i].type == 0) free[n++] = i;
    if (count < 1 || count > n || type == 0) return -1;
    for (int k = 0; k < count; ++k)
        setup.resources[free[k]] = Resource{firstId + uint32_t(k),     socketKey, type,   irq,
                                            ioBase + 8u * uint32_t(k), pairing,   edition};
    return free[0];
}

void Install(const Setup& setup) {
    std::lock_guard<std::mutex> g(D().m);
    Driver& d = D();
    d.configured = true;
    d.installed = true;
    // Makes the handles opened before fail and lets the feed thread of an earlier set-up file end,
    // as it compares this value in its loops.
    ++d.generation;
    d.setup = setup;
    std::fill(std::begin(d.tracing), std::end(d.tracing), false);
    d.queue.clear();
    d.owner = nullptr;
    d.wake = nullptr;
}

// The set-up and tracing flags stay in memory but are hidden by installed; the next Install
// overwrites them. As configured is set, a later open does not read QX_CARD_SIM.
void Remove() {
    std::lock_guard<std::mutex> g(D().m);
    Driver& d = D();
    d.configured = true;
    d.installed = false;
    ++d.generation;
    d.queue.clear();
    d.owner = nullptr;
    d.wake = nullptr;
}

void Reset() {
    Remove();
    // Locked only after Remove has returned, because Remove takes the same mutex itself.
    std::lock_guard<std::mutex> g(D().m);
    D().configured = false;
}

bool IsInstalled() {
    std::lock_guard<std::mutex> g(D().m);
    return D().installed;
}

bool IsTracing(int index) {
    std::lock_guard<std::mutex> g(D().m);
    return index >= 0 && index < kResources && D().installed && D().tracing[index];
}

bool IsRegistered() {
    std::lock_guard<std::mutex> g(D().m);
    return D().owner != nullptr;
}

size_t PendingRecords() {
    std::lock_guard<std::mutex> g(D().m);
    return D().queue.size();
}

uint64_t Generation() {
    std::lock_guard<std::mutex> g(D().m);
    return D().generation;
}

bool PushFrame(uint8_t lineKey, bool networkToUser, const void* frame, size_t length, bool crcError) {
    return Queue(lineKey, networkToUser ? 0x60 : 0x50, frame, length, crcError ? 1 : 0, false);
}

bool PushLayer1(uint8_t lineKey, bool active) {
    return Queue(lineKey, active ? 0x66 : 0x67, nullptr, 0, 0, false);
}

// Queued even while tracing is off, since a request to switch it on comes exactly then.
bool PushTraceSwitch(uint8_t lineKey, bool on) {
    return Queue(lineKey, on ? 0xF8 : 0xF9, nullptr, 0, 0, true);
}

// Gives types 0xF8 and 0xF9 the same exception from the tracing check as PushTraceSwitch.
bool PushRecord(uint8_t lineKey, uint8_t type, const void* data, size_t length, uint8_t flag) {
    return Queue(lineKey, type, data, length, flag, type == 0xF8 || type == 0xF9);
}

} // namespace qx::card
