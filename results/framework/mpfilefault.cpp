#include "mpfilefault.h"

#include "hmp5.h"
#include "lebytes.h"
#include "mpstrings.h"

#include "win/shown_path.h"

namespace {

// Header: u16 length (42), u32 version (layout in its high half) at 2, the
// file-type name at 6; then the u32 body length and the body.
constexpr size_t kVersionAt = 2;
constexpr size_t kBodyLengthAt = CStructFile::kHeaderLength;

} // namespace

MpFileCheck MpContainerImageFault(const BYTE* data, size_t size, BOOL loaded, const CHmp5& container) {
    MpFileCheck check;
    if (!data || size < kBodyLengthAt + 4) {
        check.fault = MpFileFault::Cut;
        return check;
    }
    const DWORD layout = LeDword(data + kVersionAt) >> 16;
    if (layout < 2 || layout > 4) {
        check.fault = MpFileFault::BadLayout;
    } else if (size_t(LeDword(data + kBodyLengthAt)) > size - kBodyLengthAt - 4) {
        check.fault = MpFileFault::Cut;
    } else if (!loaded) {
        check.fault = MpFileFault::NotAProtocol;
    } else if (const int whole = container.GetRecordCount(); whole < container.GetStatedRecordCount()) {
        check.fault = MpFileFault::RecordPastEnd;
        check.record = whole + 1;
    }
    return check;
}

CString MpFileFaultText(const CString& path, const MpFileCheck& check) {
    UINT id = IDS_MP_FILE_NOT_A_PROTOCOL;
    switch (check.fault) {
    case MpFileFault::Empty:
        id = IDS_MP_FILE_EMPTY;
        break;
    case MpFileFault::Cut:
        id = IDS_MP_FILE_CUT;
        break;
    case MpFileFault::BadLayout:
        id = IDS_MP_FILE_BAD_LAYOUT;
        break;
    case MpFileFault::RecordPastEnd:
        id = IDS_MP_FILE_RECORD_PAST_END;
        break;
    case MpFileFault::None:
    case MpFileFault::NotAProtocol:
        break;
    }
    const std::u16string shown =
        qx::ShownPath(std::u16string_view(path.GetString(), size_t(path.GetLength())));
    CString text;
    if (check.fault == MpFileFault::RecordPastEnd)
        text.Format(MpLoadString(id).GetString(), shown.c_str(), check.record);
    else
        text.Format(MpLoadString(id).GetString(), shown.c_str());
    return text;
}
