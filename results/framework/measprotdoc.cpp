#include "measprotdoc.h"

#include "hmp5.h"
#include "measprot.h"
#include "measprotview.h"
#include "mpentry.h"
#include "mpcsvname.h"
#include "mphost.h"

#include <cstring>
#include <vector>

// CSetDocument has no run-time class of its own: the host includes it too.
IMPLEMENT_DYNCREATE(CMeasProtDoc, CDocument)

namespace {

// Frame layout of the device link: kind at 16, u16 data length at 18, data
// from 20.
constexpr int kFrameKind = 16;
constexpr int kFrameLength = 18;
constexpr int kFrameData = 20;
constexpr BYTE kFrameFirst = 0xFD;
constexpr BYTE kFrameNext = 0xFE;

// Device ids name a tester by bytes 0, 1 and 3; byte 2 marks a mapped
// time slot.
bool SameDevice(DWORD a, DWORD b) {
    return ((a ^ b) & 0xFF00FFFFu) == 0;
}

bool IsOlderKind(int kind) {
    return kind >= 2 && kind <= 4;
}

// An older protocol file: four customer and four installer lines of 40
// bytes, then the image, whose first byte is its version.
constexpr size_t kOlderImageAt = 320;

const char kV6Name[] = "Tarvo GmbH Vorn.- Meas. Protocol V6";
const char kV5Name[] = "Tarvo GmbH Vorn.- Meas. Protocol V5";

// Whether the file image names this file type: '*' at byte 0 and the name,
// NUL-terminated, from byte 6 (within the image).
bool HasFileType(const BYTE* data, size_t size, const char* name) {
    const size_t n = std::strlen(name);
    if (size < 6 + n + 1 || data[0] != '*') return false;
    return std::memcmp(data + 6, name, n) == 0 && data[6 + n] == 0;
}

} // namespace

CMeasProtDoc::~CMeasProtDoc() {
    delete m_pProtocol;
    delete m_pContainer;
}

bool CMeasProtDoc::IsComplete() const {
    return m_pContainer && m_pContainer->GetState() == CHmp5::STATE_COMPLETE;
}

BOOL CMeasProtDoc::AcceptsBlock(DWORD devId, const BYTE*) {
    // One protocol of one tester: none once it is complete or its download
    // failed, none of another tester, none into a protocol read from a file.
    if (m_bTransferEnded || m_bReadFromFile || IsComplete()) return FALSE;
    return SameDevice(m_dwDeviceId, MP_NO_DEVICE) || SameDevice(devId, m_dwDeviceId);
}

void CMeasProtDoc::OnCloseDocument() {
    if (m_nCommands > 0) {
        m_bCloseWaits = true;
        return;
    }
    m_bCloseWaits = false;
    CSetDocument::OnCloseDocument();
}

BOOL CMeasProtDoc::EndTransfer(DWORD devId) {
    if (SameDevice(m_dwDeviceId, MP_NO_DEVICE) || !SameDevice(devId, m_dwDeviceId) || IsComplete())
        return FALSE;
    m_bTransferEnded = TRUE;
    return TRUE;
}

void CMeasProtDoc::StartTransfer(const BYTE* data, int length) {
    const BYTE subType = data[0];
    if (subType == 5 || subType == 6) {
        // The start frame holds four bytes before the first record; version
        // 5 also two trailing bytes that are no protocol data.
        const int body = length - (subType == 6 ? 4 : 6);
        if (body < 0) return;
        m_pContainer = new CHmp5;
        m_pContainer->WriteCustomerAddress(u"", u"", u"", u"");
        m_pContainer->WriteInstallerAddress(m_astrInstaller[0], m_astrInstaller[1], m_astrInstaller[2],
                                            m_astrInstaller[3]);
        m_pContainer->AddEmptyNotes();
        if (subType == 6)
            m_pContainer->AddReceivedV6(data + 4, body);
        else
            m_pContainer->AddReceivedV5(data + 4, body);
        m_nRecvKind = subType;
    } else if (IsOlderKind(subType)) {
        m_pProtocol = new CMeasureProtocol;
        m_pProtocol->SetInstallerAddress(m_astrInstaller[0], m_astrInstaller[1], m_astrInstaller[2],
                                         m_astrInstaller[3]);
        m_pProtocol->SetFirstBlock(data, length);
        m_nRecvKind = subType;
    } else {
        m_nRecvKind = 0;
    }
}

int CMeasProtDoc::TakeFrame(BYTE kind, const BYTE* data, int length) {
    if (kind != kFrameFirst && kind != kFrameNext) return 0;
    if (kind == kFrameFirst && !m_pContainer && !m_pProtocol) {
        // Refused start frames (too short, unknown sub-type) change nothing
        // but the kind.
        StartTransfer(data, length);
        return (m_pContainer || m_pProtocol) ? 1 : 0;
    }
    // Version-5 start frames end in two bytes that are not protocol data.
    const int trailer = (kind == kFrameFirst && m_nRecvKind == 5) ? 2 : 0;
    if (length < trailer) return 0;
    if ((m_nRecvKind == 5 || m_nRecvKind == 6) && m_pContainer) {
        if (m_nRecvKind == 6)
            m_pContainer->AddReceivedV6(data, length);
        else
            m_pContainer->AddReceivedV5(data, length - trailer);
        return 1;
    }
    if (IsOlderKind(m_nRecvKind) && m_pProtocol) {
        m_pProtocol->AddBlock(data, length);
        return 1;
    }
    return 0;
}

int CMeasProtDoc::ReceiveBlock(DWORD devId, const BYTE* frame, int mode) {
    if (!frame || m_bTransferEnded || IsComplete()) return 0;
    WORD length = 0;
    std::memcpy(&length, frame + kFrameLength, sizeof length);
    if (length == 0) return 0;
    if (SameDevice(m_dwDeviceId, MP_NO_DEVICE))
        m_dwDeviceId = devId;
    else if (!SameDevice(devId, m_dwDeviceId))
        return 0;

    if (TakeFrame(frame[kFrameKind], frame + kFrameData, length) == 0) return 0;

    if (IsOlderKind(m_nRecvKind) && m_pProtocol && m_pProtocol->GetState() == 5) {
        m_pContainer = new CHmp5(*m_pProtocol);
        m_nRecvKind = 5;
        delete m_pProtocol;
        m_pProtocol = nullptr;
    }
    if (!IsComplete()) return 1;

    m_pContainer->SetVersion(static_cast<BYTE>(m_nRecvKind));
    SetModifiedFlag(TRUE);
    // The sender may go on; saving and exporting take longer.
    ::ReplyMessage(1);
    switch (mode) {
    case 0:
    case 1:
        UpdateAllViews(nullptr, 1, nullptr);
        break;
    case 2:
        SaveDownloaded(false);
        break;
    case 3:
        UpdateAllViews(nullptr, 1, nullptr);
        SaveDownloaded(true);
        break;
    default:
        break;
    }
    return 2;
}

CString CMeasProtDoc::PlainProtocolName(const CString& text) {
    CString name;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text[i];
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':') continue;
        name += c;
    }
    while (name.Replace(u"..", u"")) {
    }
    name.TrimRight();
    name.TrimLeft();
    // A name of dots alone would still name a folder.
    if (name.IsEmpty() || name.SpanIncluding(u".") == name) return u"AutoSave";
    return name;
}

CString CMeasProtDoc::GetAutoSaveName(CString extension) {
    CString name = u"AutoSave";
    if (m_pContainer) {
        if (const BYTE* record = m_pContainer->FindRecord(153, 0)) {
            size_t length = 0;
            const BYTE* body = MpRecordBody(reinterpret_cast<const tagMpRecord*>(record),
                                            m_pContainer->GetVersion(), &length);
            char text[26] = {};
            std::memcpy(text, body, std::min<size_t>(25, length));
            CString raw(text);
            raw.TrimRight();
            name = PlainProtocolName(raw);
        }
    }
    return g_strProtocolDir + u"\\" + name + extension;
}

CString CMeasProtDoc::FreeAutoSaveName(bool withCsv) {
    const CString hmp = GetAutoSaveName(u".hmp");
    const CString stem = hmp.Left(hmp.GetLength() - 4);
    auto taken = [withCsv](const CString& name) {
        return ::GetFileAttributesW(name + u".hmp") != INVALID_FILE_ATTRIBUTES ||
               (withCsv && ::GetFileAttributesW(name + u".csv") != INVALID_FILE_ATTRIBUTES);
    };
    CString name = stem;
    for (int n = 1; taken(name); ++n)
        name.Format(u"%s(%d)", stem.GetString(), n);
    return name + u".hmp";
}

void CMeasProtDoc::SaveDownloaded(bool withCsv) {
    // A download never replaces a file: a name that is taken gets the next
    // free number. The document then carries the name it was saved under,
    // so the host can tell the user; a save that failed was told and leaves
    // the document modified.
    const CString path = FreeAutoSaveName(withCsv);
    if (OnSaveDocument(path))
        SetPathName(path, FALSE);
    else if (!withCsv)
        UpdateAllViews(nullptr, 1, nullptr); // kept open, it shows the protocol
    if (withCsv) ExportCsv(3, MpCsvPathOf(path));
}

CMeasProtView* CMeasProtDoc::FirstResultView() const {
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* view = dynamic_cast<CMeasProtView*>(GetNextView(pos))) return view;
    return nullptr;
}

BOOL CMeasProtDoc::PrintContainer(CHmp5* container) {
    m_pContainer = container;
    if (!container) return FALSE;
    if (CMeasProtView* view = FirstResultView()) view->PrintProtocol();
    m_pContainer = nullptr;
    return TRUE;
}

void CMeasProtDoc::ExportCsv(BYTE mode, CString path) {
    CMeasProtView* view = FirstResultView();
    if (!view) return;
    if (mode == 1) {
        path = GetAutoSaveName(u".csv");
    } else if (mode == 2) {
        path = MpCsvPathOf(GetPathName());
    }
    view->ExportMPinCSV(mode, path);
}

BOOL CMeasProtDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // A file that cannot be opened is told by the base; one that opens but
    // is no protocol is told here, with its path and what is wrong, and
    // refused, so that no window waits for a protocol that never comes.
    m_loadCheck = MpFileCheck{MpFileFault::Empty};
    if (!CSetDocument::OnOpenDocument(lpszPathName)) return FALSE;
    if (m_loadCheck.fault != MpFileFault::None) {
        delete m_pProtocol;
        m_pProtocol = nullptr;
        delete m_pContainer;
        m_pContainer = nullptr;
        AfxMessageBox(MpFileFaultText(lpszPathName, m_loadCheck), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    UpdateAllViews(nullptr, 1, nullptr);
    return TRUE;
}

void CMeasProtDoc::LoadImage(const BYTE* data, size_t size, const CString& path) {
    const bool v6 = HasFileType(data, size, kV6Name);
    if (v6 || HasFileType(data, size, kV5Name)) {
        m_pContainer = new CHmp5;
        const BOOL loaded = m_pContainer->LoadFromMemory(data, size);
        m_loadCheck = MpContainerImageFault(loaded, *m_pContainer);
        if (m_loadCheck.fault != MpFileFault::None) return;
        m_pContainer->SetPath(path.GetString());
        m_pContainer->SetVersion(v6 ? 6 : 5);
        // The view writes the customer address (on printing, saving) while its
        // pages point into the records: made now, that write replaces it in
        // place and never moves the records under the pages. A protocol
        // without records has no pages and stays empty.
        if (m_pContainer->NextRecord(nullptr) && !m_pContainer->FindRecord(MP_CUSTOMER_ADDRESS_TYPE, 0)) {
            m_pContainer->WriteCustomerAddress(u"", u"", u"", u"");
            m_pContainer->SetModified(FALSE);
        }
        return;
    }
    // Anything else than a whole older protocol (text, a cut or unknown
    // image) shows nothing: not a protocol. An image version the older
    // layouts do not have is told by the document alone, with the path.
    m_loadCheck = MpFileCheck{MpFileFault::NotAProtocol};
    if (size <= kOlderImageAt || !IsOlderKind(data[kOlderImageAt])) return;
    // Older layouts are parsed from the image; they become a container
    // when complete.
    m_pProtocol = new CMeasureProtocol;
    m_pProtocol->ParseFile(data, static_cast<int>(std::min<size_t>(size, 0x7FFFFFFF)));
    if (m_pProtocol->GetState() != 5) return;
    auto* container = new CHmp5(*m_pProtocol);
    container->SetVersion(5);
    if (container->GetState() == CHmp5::STATE_COMPLETE) {
        m_pContainer = container;
        delete m_pProtocol;
        m_pProtocol = nullptr;
        m_loadCheck = MpFileCheck{};
    } else {
        delete container;
        // The older layouts the view shows as they are.
        if (m_pProtocol->HasHeader()) m_loadCheck = MpFileCheck{};
    }
}

void CMeasProtDoc::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        m_bReadFromFile = true;
        CFile* file = ar.GetFile();
        if (!file) return;
        const ULONGLONG size = file->GetLength();
        if (size == 0) return;
        std::vector<BYTE> image(static_cast<size_t>(size));
        file->SeekToBegin();
        const UINT read = file->Read(image.data(), static_cast<UINT>(image.size()));
        image.resize(read);
        if (image.empty()) return;
        LoadImage(image.data(), image.size(), file->GetFilePath());
        return;
    }
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        if (frame && frame->GetActiveView() == view) view->SendMessage(WM_MP_COMMIT, 0, 0);
    }
    if (!m_pContainer) return;
    const std::vector<BYTE> image = m_pContainer->BuildFileImage();
    ar.Write(image.data(), static_cast<UINT>(image.size()));
    ar.Flush();
    m_pContainer->SetModified(FALSE);
}
