/*
 * Takes in measurement protocols of the older layouts, versions 2 to 4, from separate blocks or
 * from a file, and writes them back out. SetFirstBlock must come first; AddBlock and
 * AddSecondBlock then add to it as long as m_nState permits. Keep copies the incoming bytes into
 * m_aBuffers, and the header, field and block pointers point into those copies, so they hold until
 * Reset or destruction. Versions 2 and 3 are read at fixed offsets by SetFixedFields, version 4 as
 * a chain of typed blocks by ParseBlocks, whose results GetNextBlock hands out one at a time.
 */
#include "measprot.h"

#include "mphost.h"

#include <cstring>
#include <new>

namespace {

// One row per block type, the row's index being the type id. The size counts the type byte itself,
// because ParseBlocks steps from one type byte to the next by it.
struct OldTypeRow {
    WORD size;
    BOOL replace;
    // False leaves the type without a slot, and ParseBlocks then treats it like an unknown type:
    // it stops there and keeps the rest unparsed.
    bool slot;
    const char* name;
};

// Block types 0 to 75 of the version-4 layout; ids 76 to 254 are empty.
const OldTypeRow kOldTypes[] = {
    {1, FALSE, false, "End of block'ID==0'"},                  // 0
    {6, FALSE, true, "MP_ID_DATE_TYPE"},                       // 1
    {53, FALSE, true, "MP_NUMBER_TYPE"},                       // 2
    {5, FALSE, true, "MP_ACCESS_TYPE"},                        // 3
    {32, FALSE, true, "MP_BCHANNEL_S2M_TYPE"},                 // 4
    {13, FALSE, true, "MP_LEVEL_TYPE"},                        // 5
    {22, FALSE, true, "MP_SERVICE_TEST_TYPE"},                 // 6
    {38, FALSE, true, "MP_SUPPL_SERV_TEST_TYPE"},              // 7
    {31, FALSE, true, "MP_BERT_TYPE"},                         // 8
    {1, FALSE, false, "reserved 0x9"},                         // 9
    {49, FALSE, true, "MP_X_31_TEST_TYPE"},                    // 10
    {3, FALSE, true, "MP_CF_TEST_TYPE"},                       // 11
    {29, FALSE, true, "MP_L1_S2M_STATUS_TYPE"},                // 12
    {2, FALSE, true, "MP_BCHANNEL_S0_TYPE"},                   // 13
    {252, FALSE, true, "CF_I_FILD_TYPE"},                      // 14
    {4, TRUE, true, "MP_BLOCK_IDENTITY_TYPE"},                 // 15
    {48, FALSE, true, "MP_SUPPL_SERV_TEST_01_TYPE"},           // 16
    {6, FALSE, true, "MP_SYSTEM_DATE_TYPE"},                   // 17
    {55, FALSE, true, "MP_CONFIG_TYPE"},                       // 18
    {59, FALSE, true, "MP_BERT_G821_TYPE"},                    // 19
    {26, FALSE, true, "MP_SERVICE_12_TEST_TYPE"},              // 20
    {55, TRUE, true, "MP_CONFIG_TYPE(S12)"},                   // 21
    {94, FALSE, true, "MP_BERT_G821_G826_TYPE"},               // 22
    {197, FALSE, true, "MP_ADSL_TYPE"},                        // 23
    {54, FALSE, true, "MP_SUPPL_SERV_TEST_02_TYPE"},           // 24
    {198, FALSE, true, "MP_ADSL_01_TYPE"},                     // 25
    {32, FALSE, true, "MP_SERVICE_15_TEST_TYPE"},              // 26
    {68, FALSE, true, "MP_SUPPL_SERV_TEST_03_TYPE"},           // 27
    {55, TRUE, true, "MP_CONFIG_TYPE(S15)"},                   // 28
    {234, FALSE, true, "MP_ADSL_02_TYPE"},                     // 29
    {164, FALSE, true, "MP_MSN_INTERROGATION_TYPE"},           // 30
    {13, FALSE, true, "MP_SW_VERSION_TYPE"},                   // 31
    {40, FALSE, true, "MP_SERVICE_19_TEST_TYPE"},              // 32
    {55, TRUE, true, "MP_CONFIG_TYPE(S19)"},                   // 33
    {72, FALSE, true, "MP_SUPPL_SERV_TEST_04_TYPE"},           // 34
    {296, FALSE, true, "MP_ADSL_03_TYPE"},                     // 35
    {256, FALSE, true, "MP_ADSL_TRACE_TYPE"},                  // 36
    {104, FALSE, true, "MP_BERT_G821_G826_01_TYPE"},           // 37
    {199, FALSE, true, "MP_PING_DATA_TYPE"},                   // 38
    {451, FALSE, true, "MP_SHDSL_TYPE"},                       // 39
    {1, FALSE, true, "MP_SHDSL_TRACE_TYPE"},                   // 40
    {298, FALSE, true, "MP_ADSL_04_TYPE"},                     // 41
    {130, FALSE, true, "MP_ADSL_CONFIG_TYPE"},                 // 42
    {94, FALSE, true, "MP_PING_02_DATA_TYPE"},                 // 43
    {68, FALSE, true, "MP_TRACE_ROUTE_DATA_TYPE"},             // 44
    {79, TRUE, true, "MP_TR_HOPS_DATA_TYPE"},                  // 45
    {188, FALSE, true, "MP_DOWNLOAD_DATA_TYPE"},               // 46
    {13, FALSE, true, "MP_NAME_TYPE"},                         // 47
    {452, FALSE, true, "MP_SHDSL_02_TYPE"},                    // 48
    {1518, FALSE, true, "MP_VPI_VCI_SCAN_TYPE"},               // 49
    {42, FALSE, true, "MP_ATM_PING_TEST_TYPE"},                // 50
    {54, TRUE, true, "MP_ATM_ETH_IP_PPP_STATISTIC_TYPE"},      // 51
    {203, FALSE, true, "MP_ENLARGED_X31_TEST_TYPE"},           // 52
    {131, FALSE, true, "MP_ADSL_02_CONFIG_TYPE"},              // 53
    {255, FALSE, true, "MP_ENLARGED_X31_TEST_02_TYPE"},        // 54
    {74, FALSE, true, "MP_PPP_AND_DHCPC_INFO_TYPE"},           // 55
    {210, FALSE, true, "MP_ADSL_03_CONFIG_TYPE"},              // 56
    {454, FALSE, true, "MP_SHDSL_03_TYPE"},                    // 57
    {455, FALSE, true, "MP_SHDSL_04_TYPE"},                    // 58
    {261, FALSE, true, "MP_UPLOAD_DATA_TYPE"},                 // 59
    {116, FALSE, true, "MP_ATM_BERT_DATA_TYPE"},               // 60
    {263, FALSE, true, "MP_ENLARGED_X31_TEST_03_TYPE"},        // 61
    {54, TRUE, true, "MP_ATM_ETH_IP_PPP_STATISTIC_02_TYPE"},   // 62
    {426, FALSE, true, "MP_ADSL_05_TYPE"},                     // 63
    {257, FALSE, false, "MP_CUSTOMER_TYPE"},                   // 64
    {257, FALSE, false, "MP_INSTALLER_TYPE"},                  // 65
    {415, FALSE, true, "MP_DOWNLOAD_DATA_02_TYPE"},            // 66
    {144, FALSE, true, "MP_ADSL2_01_TYPE"},                    // 67
    {293, FALSE, true, "MP_IP_TV_01_INFO_TYPE"},               // 68
    {222, FALSE, true, "MP_IP_TV_UDP_01_INFO_TYPE"},           // 69
    {199, FALSE, true, "MP_IP_TV_STREAM_01_INFO_TYPE"},        // 70
    {19, FALSE, true, "MP_IP_TV_RTP_UDP_PACKET_01_INFO_TYPE"}, // 71
    {464, FALSE, true, "MP_SHDSL_05_TYPE"},                    // 72
    {223, FALSE, true, "MP_SHDSL_CAP_LIST_01_TYPE"},           // 73
    {496, FALSE, true, "MP_XDSL_TRACE_02_TYPE"},               // 74
    {245, FALSE, true, "MP_ADSL_04_CONFIG_TYPE"},              // 75
};
// The constructor's loop relies on exactly 76 rows. A row put in the middle would shift the id of
// every type behind it.
static_assert(sizeof(kOldTypes) / sizeof(kOldTypes[0]) == 76);

// Types 45, 51 and 62 can occur several times and go into lists of their own. Their table slot
// only marks them as known; ParseBlocks leaves their m_apBlocks entry unfilled.
constexpr int kHopType = 45;
constexpr int kStatisticType = 51;
constexpr int kStatistic02Type = 62;
constexpr int kIdentityType = 15;
// At this length the fields up to offset 77 and the services count byte lie inside the block. The
// counted entries behind them may still run out, so SetFixedFields checks those itself.
constexpr int kMinFixedHeader = 87;

// Reads up to the first zero byte, or the whole field when there is none. The caller must make
// sure that room bytes exist at offset.
CString LineAt(const BYTE* data, int offset, int room) {
    int n = 0;
    while (n < room && data[offset + n])
        ++n;
    return CString(reinterpret_cast<const char*>(data + offset), n);
}

} // namespace

CMeasureProtocol::CMeasureProtocol() {
    // Ids without a table row keep a null slot and size 0. ParseBlocks must stop at the null slot,
    // since a size of 0 would never move it forward.
    memset(m_aTypes, 0, sizeof m_aTypes);
    for (int t = 0; t < 76; ++t) {
        m_aTypes[t].ppSlot = kOldTypes[t].slot ? &m_apBlocks[t] : nullptr;
        m_aTypes[t].wSize = kOldTypes[t].size;
        m_aTypes[t].bReplace = kOldTypes[t].replace;
        // The byte left over stays zero from the memset above, so a name that is too long is cut
        // but still terminated.
        strncpy(m_aTypes[t].szName, kOldTypes[t].name, sizeof(m_aTypes[t].szName) - 1);
    }
    Reset();
}

CMeasureProtocol::~CMeasureProtocol() {
    FreeBuffers();
}

// Every block pointer dangles after this; Reset therefore clears them all right behind the call.
void CMeasureProtocol::FreeBuffers() {
    for (tagBufferArray& b : m_aBuffers)
        delete[] b.pData;
    m_aBuffers.clear();
}

// Expects a non-null block and a positive length. Growing m_aBuffers moves only its entries, not
// the bytes they point to, so pointers into earlier copies stay valid. The order of the calls is
// the order in which BuildFileImage writes the buffers.
BYTE* CMeasureProtocol::Keep(const BYTE* block, int length) {
    BYTE* copy = new (std::nothrow) BYTE[size_t(length)];
    if (!copy) return nullptr;
    memcpy(copy, block, size_t(length));
    m_aBuffers.push_back({copy, length});
    return copy;
}

// Returns the object to its state after construction, except that the type table is left alone.
// Installer lines set through SetInstallerAddress are replaced by those of the profile, and
// customer lines become empty.
void CMeasureProtocol::Reset() {
    FreeBuffers();
    m_pHeader = nullptr;
    m_nHeaderLength = 0;
    m_pDate = m_pNumber = m_pAccess = m_pLevel = m_pServices = m_pFeatures = m_pBertTest = m_pX31Test =
        m_pCfStates = nullptr;
    m_nCfStatesLength = 0;
    m_pSecondBlock = nullptr;
    m_nSecondBlockLength = 0;
    memset(m_apBlocks, 0, sizeof m_apBlocks);
    memset(m_apTrHops, 0, sizeof m_apTrHops);
    memset(m_apStatistic, 0, sizeof m_apStatistic);
    memset(m_apStatistic02, 0, sizeof m_apStatistic02);
    m_nHops = 0;
    m_nStatistics = 0;
    m_pRest = nullptr;
    m_nRestLength = 0;
    m_nState = STATE_RESET;
    m_nEnumType = 1;
    m_nEnumIndex = 0;
    m_bEnumRestDone = false;
    static const char16_t* const kEntries[4] = {u"Line1", u"Line2", u"Line3", u"Line4"};
    for (int i = 0; i < 4; ++i) {
        m_strCustomer[i].Empty();
        m_strInstaller[i] = MpProfileString(u"Installer", kEntries[i]);
    }
}

BOOL CMeasureProtocol::SetInstallerAddress(const CString& l1, const CString& l2, const CString& l3,
                                           const CString& l4) {
    m_strInstaller[0] = l1;
    m_strInstaller[1] = l2;
    m_strInstaller[2] = l3;
    m_strInstaller[3] = l4;
    return TRUE;
}

// A header whose bytes 1 to 3 are all zero counts as no header.
BOOL CMeasureProtocol::HasHeader() const {
    return m_pHeader && m_nHeaderLength >= 4 && (m_pHeader[1] || m_pHeader[2] || m_pHeader[3]);
}

int CMeasureProtocol::GetDataLength() const {
    int total = 0;
    for (const tagBufferArray& b : m_aBuffers)
        total += b.nSize;
    return total;
}

// Writes eight address fields, customer before installer, then the kept buffers in order of
// arrival. The size must match exactly, 8 * kLineField plus GetDataLength(), or the result is
// FALSE; the buffer may be partly filled by then.
BOOL CMeasureProtocol::BuildFileImage(BYTE* buffer, int size) const {
    if (!buffer || size < 0) return FALSE;
    memset(buffer, 0, size_t(size));
    if (size < 8 * kLineField) return FALSE;
    const CString* lines[8] = {&m_strCustomer[0],  &m_strCustomer[1],  &m_strCustomer[2],
                               &m_strCustomer[3],  &m_strInstaller[0], &m_strInstaller[1],
                               &m_strInstaller[2], &m_strInstaller[3]};
    for (int i = 0; i < 8; ++i) {
        // The whole line is converted, then cut to the field.
        const int n = WideCharToMultiByte(CP_THREAD_ACP, 0, *lines[i], lines[i]->GetLength(), nullptr, 0,
                                          nullptr, nullptr);
        // An empty line converts to 0 bytes, and its field stays zero from the memset.
        if (n <= 0) continue;
        std::vector<char> text(static_cast<size_t>(n));
        WideCharToMultiByte(CP_THREAD_ACP, 0, *lines[i], lines[i]->GetLength(), text.data(), n, nullptr,
                            nullptr);
        // At most kLineField - 1 bytes are copied, so each field ends in at least one zero.
        memcpy(buffer + i * kLineField, text.data(), size_t(n < kLineField - 1 ? n : kLineField - 1));
    }
    int at = 8 * kLineField;
    for (const tagBufferArray& b : m_aBuffers) {
        // Comparing with the room left, instead of adding nSize to at, keeps the test free of
        // integer overflow.
        if (b.nSize < 0 || b.nSize > size - at) return FALSE;
        memcpy(buffer + at, b.pData, size_t(b.nSize));
        at += b.nSize;
    }
    return at == size;
}

BOOL CMeasureProtocol::SaveAs(const CString& path) const {
    const int size = 8 * kLineField + GetDataLength();
    std::vector<BYTE> image;
    try {
        image.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The image is complete in memory before CREATE_ALWAYS empties an existing file, so a failure
    // up to here leaves that file untouched.
    if (!BuildFileImage(image.data(), size)) return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(file, image.data(), DWORD(size), &written, nullptr) && written == DWORD(size) &&
              FlushFileBuffers(file);
    // The handle must be closed before DeleteFileW: the file was opened without FILE_SHARE_DELETE,
    // so deleting it while open would fail.
    CloseHandle(file);
    if (!ok) DeleteFileW(path);
    return ok;
}

// Takes as much as the length covers: nothing below 160 bytes, the customer lines from 160, the
// installer lines from 320, and an image only beyond that. Nothing is reset here, so buffers kept
// earlier stay.
void CMeasureProtocol::ParseFile(const BYTE* data, int length) {
    if (!data || length < 160) return;
    for (int i = 0; i < 4; ++i)
        m_strCustomer[i] = LineAt(data, i * kLineField, kLineField);
    if (length < 320) return;
    for (int i = 0; i < 4; ++i)
        m_strInstaller[i] = LineAt(data, 160 + i * kLineField, kLineField);
    if (length == 320) return; // no image behind the address lines
    const BYTE* image = data + 320;
    int imageLength = length - 320;
    int version = image[0];
    // Only the local number changes: the stored header still says 2. The effect is that a long
    // image is no longer cut into the 162 and 251 byte pieces.
    if (version == 2 && length > 2000) version = 3;
    if (version == 2) {
        // Counting the 320 address bytes, a file needs 482 bytes for the first piece and 733 for
        // both; a shorter image stores nothing.
        if (imageLength >= 162) SetFirstBlock(image, 162);
        if (imageLength >= 162 + 251) AddSecondBlock(image + 162, 251);
    } else if (version == 3 || version == 4) {
        if (length == 2368) {
            SetFirstBlock(image, 2048);
            AddSecondBlock(image + 1024, 1024);
        } else {
            SetFirstBlock(image, imageLength);
            m_nState = STATE_COMPLETE;
        }
    } else {
        MpShowMessage(u"This protocol type is not supported!");
    }
}

// Offsets up to 77 are fixed; behind them come two lists, each a count byte followed by two-byte
// entries. With 3 services and 2 features, the features start at 77 + 1 + 6 = 84, the BERT part at
// 84 + 1 + 4 = 89, the X.31 part at 124 and the CF states at 130.
void CMeasureProtocol::SetFixedFields() {
    BYTE* h = m_pHeader;
    int n = m_nHeaderLength;
    auto field = [&](int offset, int size) -> BYTE* {
        return offset >= 0 && offset + size <= n ? h + offset : nullptr;
    };
    m_pDate = field(4, 5);
    m_pNumber = field(9, 52);
    m_pAccess = field(61, 4);
    m_pLevel = field(65, 12);
    int next = 77;
    m_pServices = field(next, 1);
    if (!m_pServices) return;
    next += 1 + 2 * m_pServices[0];
    // With 87 bytes and 5 services, next is 77 + 11 = 88, past the end. The features lookup below
    // then fails too and ends the method.
    if (next > n) m_pServices = nullptr; // the entries are not all there
    m_pFeatures = field(next, 1);
    if (!m_pFeatures) return;
    next += 1 + 2 * m_pFeatures[0];
    if (next > n) {
        m_pFeatures = nullptr;
        return;
    }
    m_pBertTest = field(next, 35);
    m_pX31Test = field(next + 35, 6);
    // Size 0 accepts an offset equal to n, giving a non-null pointer with length 0, so read
    // m_nCfStatesLength before using it.
    m_pCfStates = field(next + 41, 0);
    m_nCfStatesLength = m_pCfStates ? n - (next + 41) : 0;
}

// Starts a protocol and picks the reader by the version in byte 0. A failure leaves different
// states behind: complete for missing or short input, reset for a short fixed header, nothing
// stored for version 4 without a usable block, and unsupported for other versions.
BOOL CMeasureProtocol::SetFirstBlock(const BYTE* block, int length) {
    if (!block || length < 4) {
        m_nState = STATE_COMPLETE;
        return FALSE;
    }
    BYTE* copy = Keep(block, length);
    if (!copy) return FALSE;
    m_pHeader = copy;
    m_nHeaderLength = length;
    // Has to be set before ParseBlocks, which may move the state on when it meets an identity
    // block.
    m_nState = STATE_FIRST_BLOCK;
    int version = copy[0];
    if (version == 2 || version == 3) {
        if (length < kMinFixedHeader) {
            // Reset frees the copy just made, so neither copy nor m_pHeader may be used
            // afterwards.
            Reset();
            return FALSE;
        }
        SetFixedFields();
        return TRUE;
    }
    if (version == 4) {
        if (!ParseBlocks(copy + 4, length - 4)) {
            m_nState = STATE_NOTHING_STORED;
            return FALSE;
        }
        return TRUE;
    }
    CString text;
    text.Format(
        u"Unsupported protocol version %d!\nPlease download the newest program version from the Tarvo GmbH "
        u"Vornel web site.",
        version);
    MpShowMessage(text);
    m_nState = STATE_UNSUPPORTED;
    return FALSE;
}

// TRUE means that the bytes were kept, not that a block was stored. If ParseBlocks refuses them,
// the protocol is closed as complete, and the bytes still count in GetDataLength.
BOOL CMeasureProtocol::AddBlock(const BYTE* block, int length) {
    // The range test depends on the numeric order of the states; a new state placed between these
    // two would be let in as well.
    if (m_nState < STATE_NOTHING_STORED || m_nState > STATE_MORE_BLOCKS || !m_pHeader) return FALSE;
    if (!block || length <= 0) {
        MpBeep();
        return FALSE;
    }
    BYTE* copy = Keep(block, length);
    if (!copy) return FALSE;
    if (!ParseBlocks(copy, length)) m_nState = STATE_COMPLETE;
    return TRUE;
}

BOOL CMeasureProtocol::AddSecondBlock(const BYTE* block, int length) {
    if (m_nState < STATE_NOTHING_STORED || m_nState > STATE_MORE_BLOCKS || !m_pHeader) return FALSE;
    if (!block) {
        MpBeep();
        return FALSE;
    }
    if (length < 1 || length > 1024) return FALSE;
    m_nState = STATE_MORE_BLOCKS;
    BYTE* copy = Keep(block, length);
    if (!copy) return FALSE;
    if (m_pHeader[0] == 4) {
        ParseBlocks(copy, length); // storing nothing completes the protocol as well
    } else {
        // The fixed layouts have no typed blocks, so their second block is kept whole and
        // unparsed.
        m_pSecondBlock = copy;
        m_nSecondBlockLength = length;
    }
    m_nState = STATE_COMPLETE;
    return TRUE;
}

// Expects bytes inside a kept buffer, because the slots store pointers into it. Walks from type
// byte to type byte until a 0, the end, or a block it cannot pass. FALSE means that nothing was
// stored or that an identity block did not fit; slots filled before that stay filled.
BOOL CMeasureProtocol::ParseBlocks(const BYTE* bytes, int length) {
    if (!bytes || length <= 0) return FALSE;
    int offset = 0, stored = 0;
    while (offset < length) {
        int t = bytes[offset];
        if (t == 0) break;
        const tagMpOldType& type = m_aTypes[t];
        // The length of an unknown block is not known either, so the walk cannot skip it. 255 is
        // tested first because the table's ids end at 254.
        if (t == 255 || !type.ppSlot) {
            // Unknown from here on: keep the rest unparsed.
            m_pRest = const_cast<BYTE*>(bytes + offset);
            m_nRestLength = length - offset;
            MpBeep();
            m_nState = STATE_COMPLETE;
            break;
        }
        // A stored block thus has all its wSize bytes inside the buffer. A type 45 block needs 79
        // bytes, so with 60 left it is dropped and the walk ends.
        if (type.wSize > length - offset) {
            MpBeep();
            m_nState = STATE_COMPLETE;
            break;
        }
        BYTE* block = const_cast<BYTE*>(bytes + offset);
        if (t == kIdentityType) {
            ++stored;
            const BYTE* last = m_apBlocks[kIdentityType];
            // Byte 1 must stay the same and byte 2 must rise by one: after 7, 1 comes 7, 2, while
            // 7, 3 or 8, 2 is refused. The sum is an int, so 255 is not followed by 0. The first
            // identity block has nothing to match.
            if (last && (block[1] != last[1] || int(block[2]) != int(last[2]) + 1)) {
                MpBeep();
                return FALSE;
            }
            switch (block[3]) {
            case 0:
                m_nState = STATE_COMPLETE;
                break;
            case 1:
                m_nState = STATE_MORE_BLOCKS;
                break;
            case 2:
                m_nState = block[2] == 2 ? STATE_COMPLETE : STATE_MORE_BLOCKS;
                break;
            default:
                MpBeep();
                return FALSE;
            }
            // Set only after all checks, so a refused identity block does not become the one that
            // the next is compared with.
            m_apBlocks[kIdentityType] = block;
        } else if (t == kHopType) {
            // Hops beyond kMaxHops are passed over without ending the walk.
            if (m_nHops < kMaxHops) {
                m_apTrHops[m_nHops++] = block;
                ++stored;
            }
        } else if (t == kStatisticType || t == kStatistic02Type) {
            // Both statistic types share one counter, so four blocks fit in total and each index
            // is the place of arrival across both. The sequence 51, 62, 51 fills m_apStatistic[0],
            // m_apStatistic02[1] and m_apStatistic[2], leaving gaps in both lists.
            if (m_nStatistics < 4) {
                (t == kStatisticType ? m_apStatistic : m_apStatistic02)[m_nStatistics++] = block;
                ++stored;
            }
        } else if (!*type.ppSlot || type.bReplace) {
            *type.ppSlot = block;
            // Without the replace flag the first block stays, and a repeat does not count as
            // stored.
            ++stored;
        }
        offset += type.wSize;
    }
    return stored > 0;
}

// Start with type 0 or less, then pass the returned type back in. Blocks come in order of type id,
// not of arrival, and identity blocks are left out. The position lives in the object, so two
// enumerations cannot run side by side. At the end the result is FALSE and the outputs keep their
// values.
BOOL CMeasureProtocol::GetNextBlock(int& type, int& size, const BYTE*& block) {
    if (type <= 0) {
        m_nEnumType = 1;
        m_nEnumIndex = 0;
        m_bEnumRestDone = false;
    }
    // Returning from inside the loop skips its increment, so the next call goes on in the same
    // list.
    for (; m_nEnumType < kTypeCount; ++m_nEnumType, m_nEnumIndex = 0) {
        int t = m_nEnumType;
        if (t == kIdentityType || !m_aTypes[t].ppSlot) continue;
        BYTE* const* list = nullptr;
        int count = 0;
        if (t == kHopType) {
            list = m_apTrHops;
            count = m_nHops;
        } else if (t == kStatisticType) {
            list = m_apStatistic;
            // All four places are visited, not m_nStatistics of them, since the shared counter
            // leaves null gaps, which the loop below skips.
            count = 4;
        } else if (t == kStatistic02Type) {
            list = m_apStatistic02;
            count = 4;
        } else {
            list = &m_apBlocks[t];
            count = 1;
        }
        while (m_nEnumIndex < count) {
            BYTE* b = list[m_nEnumIndex++];
            if (!b) continue;
            type = t;
            size = m_aTypes[t].wSize;
            block = b;
            return TRUE;
        }
    }
    if (!m_bEnumRestDone && m_pRest && m_nRestLength > 0) {
        m_bEnumRestDone = true;
        // The unparsed rest comes last, as one piece under its first type id. That id is not 0,
        // because ParseBlocks ends at a 0 before it, so passing it back does not restart the
        // enumeration.
        type = m_pRest[0];
        size = m_nRestLength;
        block = m_pRest;
        return TRUE;
    }
    return FALSE;
}
