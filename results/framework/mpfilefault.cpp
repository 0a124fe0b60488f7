#include "mpfilefault.h"

#include "hmp5.h"
#include "lebytes.h"
#include "mpstrings.h"

#include "win/shown_path.h"

#include <iterator>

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
    // The text of each fault, in the order of MpFileFault.
    static constexpr UINT kTexts[] = {IDS_MP_FILE_NOT_A_PROTOCOL, IDS_MP_FILE_EMPTY,
                                      IDS_MP_FILE_NOT_A_PROTOCOL, IDS_MP_FILE_CUT,
                                      IDS_MP_FILE_BAD_LAYOUT,     IDS_MP_FILE_RECORD_PAST_END};
    const size_t fault = size_t(check.fault);
    const UINT id = fault < std::size(kTexts) ? kTexts[fault] : IDS_MP_FILE_NOT_A_PROTOCOL;
    const std::u16string shown =
        qx::ShownPath(std::u16string_view(path.GetString(), size_t(path.GetLength())));
    CString text;
    if (check.fault == MpFileFault::RecordPastEnd)
        text.Format(MpLoadString(id).GetString(), shown.c_str(), check.record);
    else
        text.Format(MpLoadString(id).GetString(), shown.c_str());
    return text;
}
