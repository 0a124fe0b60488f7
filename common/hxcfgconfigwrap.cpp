/*
 * Holds a configuration image with its name and path on top of the block file class. LoadFile
 * reads a whole file and hands it to LoadFileImage, where the version word picks the base reader
 * or the rebuild from the older layout. Images given directly go through SetImage, which also
 * fills in a missing name or path.
 */
#include "hxcfgconfigwrap.h"

#include "structfile_io.h"

#include <vector>

namespace {

const WCHAR kUnnamedConfigName[] = u"unknown";

} // namespace

CHxcfgConfigWrap::CHxcfgConfigWrap(const BYTE* bodyImage)
    : CStructFile(bodyImage), m_strName(kUnnamedConfigName) {}

CHxcfgConfigWrap::~CHxcfgConfigWrap() = default;

void CHxcfgConfigWrap::Clear() {
    CStructFile::Clear();
    m_strName = kUnnamedConfigName;
    CStructFile::Clear();
}

CHxcfgConfigWrap& CHxcfgConfigWrap::operator=(const CHxcfgConfigWrap& other) {
    if (this == &other) return *this;
    SetBody(other.GetBody());
    m_strName = other.m_strName;
    SetPath(other.GetPathW());
    return *this;
}

LPCSTR CHxcfgConfigWrap::GetFileType() const {
    return kFileType;
}

// Data whose length HxcfgIsDeviceInfoLength does not accept counts as none: the result is null and
// *length, if given, becomes 0.
const BYTE* CHxcfgConfigWrap::GetDeviceInfo(int* length) const {
    int n = 0;
    const BYTE* data = GetData(&n);
    if (!data || !HxcfgIsDeviceInfoLength(n)) {
        if (length) *length = 0;
        return nullptr;
    }
    if (length) *length = n;
    return data;
}

BOOL CHxcfgConfigWrap::DecodeDeviceInfo(HXCFG_DEVICE_INFO& info) const {
    int n = 0;
    const BYTE* bytes = GetDeviceInfo(&n);
    return HxcfgDecodeDeviceInfo(bytes, n, info);
}

// Puts "?" in place of an empty name or path; values already set stay.
void CHxcfgConfigWrap::AfterSetImage() {
    if (m_strName.IsEmpty()) m_strName = u"?";
    if (!GetPath() || !*GetPath()) SetPath("?");
}

CHxcfgConfigWrap& CHxcfgConfigWrap::SetImage(const BYTE* bodyImage) {
    SetBody(bodyImage);
    AfterSetImage();
    return *this;
}

CHxcfgConfigWrap& CHxcfgConfigWrap::SetImage(const BYTE* bodyImage, size_t size) {
    SetBody(bodyImage, size);
    AfterSetImage();
    return *this;
}

int CHxcfgConfigWrap::LoadFile(LPCSTR path) {
    return path ? LoadFile(qx::PathFromAnsi(path).c_str()) : 0;
}

int CHxcfgConfigWrap::LoadFile(LPCWSTR path) {
    std::vector<BYTE> bytes;
    if (!path || !qx::structfile::ReadWholeFile(path, bytes) || bytes.size() < kHeaderLength) return 0;
    int ok = LoadFileImage(bytes.data(), bytes.size());
    // Set after success, so a file that failed to load does not become the path.
    if (ok) SetPath(path);
    return ok;
}

int CHxcfgConfigWrap::LoadFileImage(const BYTE* data, size_t size) {
    if (!data || size < kHeaderLength) return 0;
    const DWORD version =
        (DWORD)data[2] | ((DWORD)data[3] << 8) | ((DWORD)data[4] << 16) | ((DWORD)data[5] << 24);
    // The high word of the u32 at offset 2 tells the layout: bytes 00 00 01 00 give 0x00010000, so
    // 1, the older one.
    if ((version >> 16) != 1) {
        // Layouts 2 to 4 as the block file reads them; the name stays.
        BOOL ok = LoadImage(data, size);
        SetModified(FALSE);
        return ok ? 1 : 0;
    }
    // The older layout: its record list counts with one byte. Rebuilt into
    // the current layout, so that a later Save writes version 3. A damaged
    // body leaves the image cleared.
    Clear();
    // Unlike the branch for the newer layouts, this one has already put the name back to "unknown"
    // through Clear.
    BOOL ok = SetBodyVersion1(data + kHeaderLength, size - kHeaderLength);
    if (!ok) Clear();
    SetModified(FALSE);
    return ok ? 1 : 0;
}
