/*
 * Turns the outcome of loading a container into a fault value, and a fault value into the user's
 * message; the record number set by the first step is printed by the second.
 */
#include "mpfilefault.h"

#include "hmp5.h"
#include "mpstrings.h"

#include "win/shown_path.h"

#include <iterator>

MpFileCheck MpContainerImageFault(BOOL loaded, const CHmp5& container) {
    MpFileCheck check;
    switch (container.GetLoadFault()) {
    case CStructFile::LoadFault::kCut:
        check.fault = MpFileFault::Cut;
        break;
    case CStructFile::LoadFault::kBadLayout:
        check.fault = MpFileFault::BadLayout;
        break;
    case CStructFile::LoadFault::kUnreadable:
    case CStructFile::LoadFault::kRefused:
        check.fault = MpFileFault::NotAProtocol;
        break;
    case CStructFile::LoadFault::kNone:
        if (!loaded) {
            // A failed load without a recorded reason must still yield a fault, so it counts as no
            // protocol.
            check.fault = MpFileFault::NotAProtocol;
        } else if (const int whole = container.GetRecordCount(); whole < container.GetStatedRecordCount()) {
            check.fault = MpFileFault::RecordPastEnd;
            // Numbered from 1: a count of 4 against 9 stated names record 5.
            check.record = whole + 1;
        }
        break;
    }
    return check;
}

CString MpFileFaultText(const CString& path, const MpFileCheck& check) {
    // The text of each fault, in the order of MpFileFault.
    static constexpr UINT kTexts[] = {IDS_MP_FILE_NOT_A_PROTOCOL, IDS_MP_FILE_EMPTY,
                                      IDS_MP_FILE_NOT_A_PROTOCOL, IDS_MP_FILE_CUT,
                                      IDS_MP_FILE_BAD_LAYOUT,     IDS_MP_FILE_RECORD_PAST_END};
    const size_t fault = size_t(check.fault);
    // The enumerator's value is the position in kTexts, so a new fault needs its text at the same
    // place; None and values past the table get the not-a-protocol text.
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
