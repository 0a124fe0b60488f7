/*
 * Receives a measurement protocol block by block and saves it as a temporary file. The first block
 * chooses the receiver by its kind: 2 to 4 go to m_oldProtocol, 5 to m_container, and later blocks
 * are added to the same one. A completed protocol is saved under the name in m_strFileName, which
 * a failed save replaces with an error text. OnMeasProtRecord then sends that string with the
 * event and clears it for the next transfer.
 */
#include "zodovcomm_hmp.h"

#include "zodovcomm.h"

#include "win/shown_path.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr BYTE kProtocolFirst = 0xFD;
constexpr BYTE kProtocolNext = 0xFE;
constexpr int kKind5Head = 4;
constexpr int kKind5Trail = 2;
constexpr int kNameTries = 100;

} // namespace

CZodovComm_HMP::CZodovComm_HMP() = default;

BOOL CZodovComm_HMP::MakeTempHmpName(CString* name) {
    WCHAR folder[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH, folder);
    // GetTempPathW returns 0 on failure and the needed size when the buffer is too small. The name
    // then stays as it was; an empty one makes SaveProtocol report failure.
    if (!name || n == 0 || n > MAX_PATH) return FALSE;
    CString path(folder);
    if (path.Right(1) != u"\\") path += u"\\";
    SYSTEMTIME t;
    GetLocalTime(&t);
    int year = t.wYear - 1900;
    // Two-digit year: 1999 gives 99, 2024 gives 124 and then 24.
    if (year > 99) year -= 100;
    name->Format(u"%s%.2d-%.2d-%.2d_%.2d.%.2d.%.2d.%.3d.HMP", static_cast<LPCWSTR>(path), year, int(t.wMonth),
                 int(t.wDay), int(t.wHour), int(t.wMinute), int(t.wSecond), rand() % 1000);
    return TRUE;
}

// Draws a new number for a name that is taken: in "12.30.45.007.HMP" only "007" changes.
void CZodovComm_HMP::RenumberHmpName(CString* name) {
    // The number is the three digits in front of ".HMP".
    int at = name->GetLength() - 7;
    if (at < 0) return;
    CString digits;
    digits.Format(u"%.3d", rand() % 1000);
    *name = name->Left(at) + digits + name->Mid(at + 3);
}

// The text takes the place of the name, so the event carries it to the receiver in the same field.
void CZodovComm_HMP::SetFailureText() {
    CString text;
    text.Format(u"<!> can't save hmp file '%s'", qx::ShownPath(m_strFileName.GetString()).c_str());
    m_strFileName = text;
}

template <class SaveFn> void CZodovComm_HMP::SaveProtocol(SaveFn save) {
    // The name is guessable and the folder may be shared: the file is made
    // exclusively, so nobody else's file (or link) is written through.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kNameTries && !m_strFileName.IsEmpty(); ++i) {
        file =
            CreateFileW(m_strFileName, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name already in use is worth another try; any other error would come back with a
        // new number too.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
        RenumberHmpName(&m_strFileName);
    }
    if (file == INVALID_HANDLE_VALUE) {
        SetFailureText();
        return;
    }
    // Opened without sharing, so the handle must be closed before save can open the file by its
    // path.
    CloseHandle(file);
    if (!save(m_strFileName)) {
        // Removes the empty or partial file while m_strFileName still holds its name.
        DeleteFileW(m_strFileName);
        SetFailureText();
    }
}

void CZodovComm_HMP::EndContainer() {
    SaveProtocol([this](const CString& path) { return m_container.Save(static_cast<LPCWSTR>(path)); });
    m_container.Clear();
}

BOOL CZodovComm::OnMeasProtRecord(DWORD devId, const _STRACE* rec) {
    if (!rec || !IsSameDevice(rec->dwDevId, m_dwDevId)) return FALSE;
    BOOL going = FALSE;
    if (rec->bType == kProtocolFirst)
        going = OnHmpStart(rec);
    else if (m_oldProtocol.GetState() == CMeasureProtocol::STATE_COMPLETE)
        return FALSE;
    else if (rec->bType == kProtocolNext)
        going = OnHmpData(rec);
    // FALSE from the handlers means the protocol is over, whether saved or failed, and leads to
    // the event below.
    if (going) return TRUE;
    LINK_EVENT ev{};
    ev.dwEvent = LINK_EV_PROTOCOL_FILE;
    // Cuts a long name to leave room for the terminator, which the zeroed event already supplies.
    const int n =
        m_strFileName.GetLength() < LINK_PATH_CHARS - 1 ? m_strFileName.GetLength() : LINK_PATH_CHARS - 1;
    memcpy(ev.szPath, static_cast<LPCWSTR>(m_strFileName), size_t(n) * sizeof(WCHAR));
    Notify(&ev);
    // The protocol has ended: a following block belongs to none until a
    // first block starts the next one under a name of its own.
    m_strFileName.Empty();
    // With kind 0, OnHmpData refuses further blocks until a new first block sets the kind.
    m_nKind = 0;
    return FALSE;
}

BOOL CZodovComm::OnHmpStart(const _STRACE* rec) {
    const int len = int(LinkRecordLength(rec));
    m_nKind = len > 0 ? rec->abData[0] : 0;
    // A first block that arrives before the running transfer ended keeps the name already made.
    if (m_strFileName.IsEmpty()) MakeTempHmpName(&m_strFileName);
    if (m_nKind < 2 || m_nKind > 5) {
        m_nKind = 0;
        return FALSE;
    }
    if (m_nKind < 5) {
        // A new first block always restarts reception, also after a first
        // block too short for the object left it complete.
        m_oldProtocol.Reset();
        m_oldProtocol.SetInstallerAddress(m_strInstaller[0], m_strInstaller[1], m_strInstaller[2],
                                          m_strInstaller[3]);
        m_oldProtocol.BeginReceived(rec->abData, len);
        return TRUE;
    }
    m_container.Clear();
    m_container.WriteInstallerAddress(m_strInstaller[0], m_strInstaller[1], m_strInstaller[2],
                                      m_strInstaller[3]);
    // Needs at least 4 + 2 + 1 = 7 bytes, that is one byte of stream between head and trail.
    if (len < kKind5Head + kKind5Trail + 1) {
        // Nothing of the stream: there is no protocol to save.
        SetFailureText();
        m_nKind = 0;
        return FALSE;
    }
    // A block of 20 bytes passes on 14, starting at byte 4.
    m_container.AddReceivedV5(rec->abData + kKind5Head, len - kKind5Head - kKind5Trail);
    // A short protocol can be complete with its first block; it is saved at once, and FALSE
    // reports its end.
    if (m_container.GetState() != CHmp5::STATE_COMPLETE) return TRUE;
    EndContainer();
    return FALSE;
}

BOOL CZodovComm::OnHmpData(const _STRACE* rec) {
    const int len = int(LinkRecordLength(rec));
    if (m_nKind == 0) return FALSE;
    if (m_nKind < 5) {
        if (!m_oldProtocol.AddReceived(rec->abData, len)) return FALSE;
        if (m_oldProtocol.GetState() != CMeasureProtocol::STATE_COMPLETE) return TRUE;
        SaveProtocol([this](const CString& path) { return m_oldProtocol.SaveAs(path); });
        // Left complete, the object would make OnMeasProtRecord drop the later blocks of a
        // following kind 5 protocol.
        m_oldProtocol.Reset();
        return FALSE;
    }
    // Later blocks go in whole; only the first has a head and trail to leave out.
    if (!m_container.AddReceivedV5(rec->abData, len)) return FALSE;
    if (m_container.GetState() != CHmp5::STATE_COMPLETE) return TRUE;
    EndContainer();
    return FALSE;
}
