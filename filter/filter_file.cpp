// Loading, converting and saving filter files.
#include "filter_file.h"

#include "win/file_replace.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/resources.h"
#include "win/errors_reason.h"
#include "win/msvc_format.h"
#include "win/shown_path.h"

#include <cstring>
#include <memory>

namespace {

// ---- prompts --------------------------------------------------------------------

// Before the user interface installs its prompts: every question is
// answered with OK and every file dialog cancelled.
class HeadlessPrompts final : public qx::FilterFilePrompts {
public:
    bool AskOkCancel(UINT, const std::u16string&, Icon) override { return true; }
    std::u16string ChooseOpenPath(LPCWSTR) override { return {}; }
    std::u16string ChooseSavePath(LPCWSTR) override { return {}; }
};

HeadlessPrompts g_headless;
qx::FilterFilePrompts* g_prompts = &g_headless;

std::u16string LoadOwnString(UINT id) {
    // This code's own module: the same for as long as the code is loaded.
    static const HMODULE self = qx::ModuleFromAddress(reinterpret_cast<const void*>(&LoadOwnString));
    const WCHAR* text = nullptr;
    int length = LoadStringW(self, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::u16string(text, size_t(length)) : std::u16string();
}

// ---- layouts --------------------------------------------------------------------

// Offsets of the 72327-byte layout (version 1): the current layout with 32
// more source slots, so everything after the slots lies 8448 bytes later,
// and no Sarnic words at the end.
constexpr UINT kSlotsShift = 32 * sizeof(FILTER_SOURCE);
constexpr UINT L1_RANGE = 8467 + kSlotsShift;        // 16915: range .. last record number
constexpr UINT L1_RECORD_COUNT = 8531 + kSlotsShift; // 16979
constexpr UINT L1_DATA = 8535 + kSlotsShift;         // 16983: Data active, its handle word
constexpr UINT L1_PROTOCOL = 8543 + kSlotsShift;     // 16991: Protocol oriented .. end of V5 blocks
constexpr UINT L1_EF = 8579 + kSlotsShift;           // 17027
constexpr UINT L1_LAYER2 = 8655 + kSlotsShift;       // 17103
constexpr UINT L1_ISDN_LAYER3 = 9823 + kSlotsShift;  // 18271
constexpr UINT L1_V5 = 52599 + kSlotsShift;          // 61047: V5 layer 3 switch and blocks
constexpr UINT L1_TEXT = 63587 + kSlotsShift;        // 72035
constexpr UINT L1_OTHER = 63859 + kSlotsShift;       // 72307: active, handle, 3 pass words
static_assert(L1_OTHER + 20 == kFilterLayout1Size);
static_assert(L1_V5 + 8 + V5_PROTOCOLS * sizeof(FILTER_V5_PROTOCOL) == L1_TEXT);

// Offsets of the 61260-byte layout: no version and protocol bytes, 64 slots,
// no EF and V5 blocks.
constexpr UINT L0_DEVICE = 8;    // device active, handle, 64 slots
constexpr UINT L0_RANGE = 16912; // range .. last record number
constexpr UINT L0_RECORD_COUNT = 16976;
constexpr UINT L0_PROTOCOL = 16988;    // Protocol oriented .. CRC error pass
constexpr UINT L0_LAYER2 = 17024;      // layer 2 DL .. (current 8655..9823)
constexpr UINT L0_ISDN_LAYER3 = 18192; // ISDN layer 3 .. (current 9823..52599)
constexpr UINT L0_TEXT = 60968;
constexpr UINT L0_OTHER = 61240; // active, handle, 3 pass words
static_assert(L0_OTHER + 20 == kFilterLayout0Size);

constexpr UINT kRangeBytes = 8531 - 8467;  // range, date/time and record numbers
constexpr UINT kTextBytes = 63859 - 63587; // text block

void PutDword(BYTE* p, UINT offset, DWORD value) {
    std::memcpy(p + offset, &value, sizeof value);
}

void Copy(BYTE* to, UINT toOffset, const BYTE* from, UINT fromOffset, UINT count) {
    std::memcpy(to + toOffset, from + fromOffset, count);
}

// The V5 defaults in the V5 part of a record laid out like FILTER_SETTINGS
// from `base`: every message and element pass flag on, and the Control
// block's three port-kind words.
void SetV5Defaults(BYTE* base) {
    for (int p = 0; p < V5_PROTOCOLS; ++p) {
        UINT block = offsetof(FILTER_SETTINGS, v5) + p * sizeof(FILTER_V5_PROTOCOL);
        for (int i = 0; i < 256; ++i)
            PutDword(base, block + offsetof(FILTER_V5_PROTOCOL, standard) + 4 * i, 1);
        for (int i = 0; i < 128; ++i) {
            PutDword(base, block + offsetof(FILTER_V5_PROTOCOL, singleOctet) + 4 * i, 1);
            PutDword(base, block + offsetof(FILTER_V5_PROTOCOL, variable) + 4 * i, 1);
        }
        if (p == V5EF_CONTROL) {
            PutDword(base, block + offsetof(FILTER_V5_PROTOCOL, isdnPorts), 1);
            PutDword(base, block + offsetof(FILTER_V5_PROTOCOL, pstnPorts), 1);
            PutDword(base, block + offsetof(FILTER_V5_PROTOCOL, commonControl), 1);
        }
    }
}

// ---- files ----------------------------------------------------------------------

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() {
        if (valid()) CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    // Closes now; false when closing failed.
    bool Close() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != FALSE;
    }

private:
    HANDLE h_;
};

} // namespace

namespace qx {

FilterFilePrompts& CurrentFilterFilePrompts() {
    return *g_prompts;
}

void SetFilterFilePrompts(FilterFilePrompts* prompts) {
    g_prompts = prompts ? prompts : &g_headless;
}

} // namespace qx

CFilterFile::CFilterFile(qx::FilterFilePrompts* prompts) : prompts_(prompts) {}

qx::FilterFilePrompts& CFilterFile::Prompts() const {
    return prompts_ ? *prompts_ : qx::CurrentFilterFilePrompts();
}

bool CFilterFile::Ask(UINT id, qx::FilterFilePrompts::Icon icon) {
    return Prompts().AskOkCancel(id, LoadOwnString(id), icon);
}

BOOL CFilterFile::SaveDialog(const FILTER_SETTINGS* settings, LPCWSTR folder) {
    if (!settings) return FALSE;
    std::u16string path = Prompts().ChooseSavePath(folder);
    if (path.empty()) return FALSE;
    if (SaveFile(settings, path.c_str())) return TRUE;
    const std::u16string reason = qx::Win32ErrorReason(GetLastError());
    Prompts().Tell(IDS_FILTER_SAVE_FAILED,
                   qx::Format(LoadOwnString(IDS_FILTER_SAVE_FAILED).c_str(), qx::ShownPath(path), reason),
                   qx::FilterFilePrompts::kError);
    return FALSE;
}

BOOL CFilterFile::OpenDialog(FILTER_SETTINGS* settings, LPCWSTR folder) {
    if (!settings) return FALSE;
    std::u16string path = Prompts().ChooseOpenPath(folder);
    if (path.empty()) return FALSE;
    return LoadFile(settings, path.c_str());
}

BOOL CFilterFile::SaveFile(const FILTER_SETTINGS* settings, LPCWSTR path) {
    if (!settings || !path || !*path) return FALSE;
    // A failed save keeps the old file; its mode, owner and links stay.
    return qx::ReplaceFileContents(path, settings, kFilterSettingsSize);
}

BOOL CFilterFile::LoadFile(FILTER_SETTINGS* settings, LPCWSTR path) {
    if (!settings || !path || !*path) return FALSE;
    auto buffer = std::make_unique<BYTE[]>(kFilterLayout1Size + 1);
    std::memset(buffer.get(), 0, kFilterLayout1Size + 1);
    UINT size = 0;
    {
        FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return FALSE;
        // Read up to one byte more than the largest layout: a file that
        // long is not a filter file.
        while (size <= kFilterLayout1Size) {
            DWORD got = 0;
            if (!ReadFile(file.get(), buffer.get() + size, kFilterLayout1Size + 1 - size, &got, nullptr))
                return FALSE;
            if (got == 0) break;
            size += got;
        }
        if (!file.Close()) return FALSE;
    }
    if (!IsLayoutSize(size)) {
        // Empty, cut short, over-long or something else: no version's filter.
        Prompts().Tell(IDS_FILTER_NOT_A_FILTER,
                       qx::Format(LoadOwnString(IDS_FILTER_NOT_A_FILTER).c_str(), qx::ShownPath(path)),
                       qx::FilterFilePrompts::kExclamation);
        return FALSE;
    }
    return TakeOver(settings, buffer.get(), size);
}

bool CFilterFile::IsLayoutSize(UINT size) {
    return size == kFilterSettingsSize || size == kFilterLayout1Size || size == kFilterLayout0Size;
}

BOOL CFilterFile::TakeOver(FILTER_SETTINGS* settings, BYTE* buffer, UINT size) {
    if (!settings || !buffer || !IsLayoutSize(size)) return FALSE;
    if (size != kFilterSettingsSize) {
        if (!Ask(IDS_FILTER_OLD_LAYOUT, qx::FilterFilePrompts::kInformation)) return FALSE;
        if (size == kFilterLayout0Size) size = ConvertLayout0(buffer, size, kFilterLayout1Size);
        if (size == kFilterLayout1Size) size = ConvertLayout1(buffer, size);
        if (size != kFilterSettingsSize) return FALSE;
    }

    FILTER_SETTINGS kept;
    std::memcpy(&kept, settings, sizeof kept);
    std::memcpy(settings, buffer, kFilterSettingsSize);

    if (settings->protocol != kept.protocol) {
        if (!Ask(IDS_FILTER_OTHER_PROTOCOL, qx::FilterFilePrompts::kQuestion)) {
            std::memcpy(settings, &kept, sizeof kept);
            return FALSE;
        }
        settings->protocol = kept.protocol;
    }

    // The sources are compared by the first character of their names only;
    // the question is asked at most once.
    for (int i = 0; i < 32; ++i) {
        if (settings->sources[i].name[0] == kept.sources[i].name[0]) continue;
        if (Ask(IDS_FILTER_OTHER_DEVICES, qx::FilterFilePrompts::kQuestion))
            std::memcpy(settings->sources, kept.sources, sizeof kept.sources);
        break;
    }
    return TRUE;
}

UINT CFilterFile::ConvertLayout0(BYTE* buffer, UINT size, UINT capacity) {
    if (!buffer || size != kFilterLayout0Size || capacity < kFilterLayout1Size) return 0;
    const BYTE* old = buffer;
    auto out = std::make_unique<BYTE[]>(kFilterLayout1Size);
    BYTE* n = out.get();
    std::memset(n, 0, kFilterLayout1Size);

    Copy(n, 0, old, 0, 8); // root active and its handle word
    WORD version = 1;
    std::memcpy(n + 8, &version, sizeof version);
    n[10] = 0; // ISDN
    Copy(n, 11, old, L0_DEVICE, L0_RANGE - L0_DEVICE);
    Copy(n, L1_RANGE, old, L0_RANGE, kRangeBytes);
    Copy(n, L1_RECORD_COUNT, old, L0_RECORD_COUNT, 4);
    // The eight bytes after the record count (Data active and its handle
    // word) are not carried.
    Copy(n, L1_PROTOCOL, old, L0_PROTOCOL, L0_LAYER2 - L0_PROTOCOL); // up to the CRC-error word
    // Layer 2 EF: off, every class passes.
    for (int i = 0; i < V5EF_CLASSES; ++i)
        PutDword(n, L1_EF + offsetof(FILTER_EF_BLOCK, pass) + 4 * i, 1);
    Copy(n, L1_LAYER2, old, L0_LAYER2, L0_ISDN_LAYER3 - L0_LAYER2);
    Copy(n, L1_ISDN_LAYER3, old, L0_ISDN_LAYER3, L0_TEXT - L0_ISDN_LAYER3);
    SetV5Defaults(n + kSlotsShift);
    Copy(n, L1_TEXT, old, L0_TEXT, kTextBytes);
    Copy(n, L1_OTHER, old, L0_OTHER, 20);

    std::memcpy(buffer, n, kFilterLayout1Size);
    return kFilterLayout1Size;
}

UINT CFilterFile::ConvertLayout1(BYTE* buffer, UINT size) {
    if (!buffer || size != kFilterLayout1Size) return 0;
    const BYTE* old = buffer;
    auto out = std::make_unique<BYTE[]>(kFilterSettingsSize);
    BYTE* n = out.get();
    std::memset(n, 0, kFilterSettingsSize);

    Copy(n, 0, old, 0, 8467); // root, version, protocol, device switch, the first 32 slots
    WORD version = kFilterSettingsVersion;
    std::memcpy(n + 8, &version, sizeof version);
    Copy(n, 8467, old, L1_RANGE, kRangeBytes);
    Copy(n, 8531, old, L1_RECORD_COUNT, 4);
    Copy(n, 8535, old, L1_DATA, 8); // Data active and its handle word
    Copy(n, 8543, old, L1_PROTOCOL, L1_TEXT - L1_PROTOCOL);
    Copy(n, 63587, old, L1_TEXT, kTextBytes);
    Copy(n, 63859, old, L1_OTHER, 20); // Other active, its handle word and three pass words
    PutDword(n, offsetof(FILTER_SETTINGS, sarnicStartPass), 1);
    PutDword(n, offsetof(FILTER_SETTINGS, sarnicResultPass), 1);
    PutDword(n, offsetof(FILTER_SETTINGS, sarnicStopPass), 1);

    std::memcpy(buffer, n, kFilterSettingsSize);
    return kFilterSettingsSize;
}
