// The ISDN result pages' decoders and CSV exporters on arbitrary records:
// a body of any length under a chosen ISDN type, flagged or not, in a
// container of version 5 or 6; and the older protocol's fixed header parts
// and typed blocks of any length.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body, and also the older protocol image.
#include "page_record_types.h"
#include "access_data.h"
#include "bchannel_data.h"
#include "bert01_data.h"
#include "bertblocks.h"
#include "diversions_data.h"
#include "features_data.h"
#include "hmp5.h"
#include "l1status_data.h"
#include "measprot.h"
#include "msn_data.h"
#include "null_output.h"
#include "oldbert_data.h"
#include "record_choice.h"
#include "services_data.h"
#include "voltage_data.h"
#include "x31_data.h"
#include "x31enl_data.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const auto& kTypes = kIsdnPageTypes;

// Appends a word low byte first whatever the host's order: 0x80C1 becomes C1 80.
void PutW(std::vector<BYTE>& b, WORD v) {
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}

// A container file holding the body under the type, beside a type-14 and a
// type-193 record made of the same bytes.
std::vector<BYTE> HmpImage(int version, WORD type, const uint8_t* body, size_t size) {
    // The record's length word counts its header too, so the body is cut to what 16 bits leave:
    // 65531 bytes in version 5, 65529 in version 6.
    const size_t head = version == 6 ? 6 : 4;
    const size_t room = 0xFFFF - head;
    size = size > room ? room : size;
    std::vector<BYTE> records;
    WORD count = 0;
    // The chosen type comes first. Exporters that are handed the whole container can find the
    // other two records beside it.
    for (WORD t : {type, WORD(14), WORD(0x8000 | 193)}) {
        PutW(records, WORD(head + size));
        PutW(records, t);
        // The version 6 header is one word longer; head above already counts it.
        if (version == 6) PutW(records, 0);
        records.insert(records.end(), body, body + size);
        ++count;
    }
    const char* name = version == 6 ? MP_FILE_TYPE_V6 : MP_FILE_TYPE_V5;
    std::vector<BYTE> file;
    // The value matches the bytes in front of the body length: 2 for this word, 4 fixed bytes and
    // 36 for the type name.
    PutW(file, 42);
    for (BYTE b : {0, 0, 3, 0})
        file.push_back(b);
    // At most 35 characters are copied into the zeroed field, so the name always ends in a zero.
    std::vector<BYTE> typeName(36, 0);
    for (size_t i = 0; name[i] && i < 35; ++i)
        typeName[i] = BYTE(name[i]);
    file.insert(file.end(), typeName.begin(), typeName.end());
    // The body head is 25 bytes, and byte 9 holds the offset of the record list right behind it.
    // The list starts with the count word, so the first record is at offset 27.
    std::vector<BYTE> fileBody(25, 0);
    fileBody[9] = 25;
    PutW(fileBody, count);
    fileBody.insert(fileBody.end(), records.begin(), records.end());
    // Counts the body only, without these four bytes. An empty input body in version 5 gives 25 +
    // 2 + 3 * 4 = 39.
    const DWORD length = DWORD(fileBody.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(BYTE(length >> (8 * i)));
    file.insert(file.end(), fileBody.begin(), fileBody.end());
    return file;
}

void DecodeEverything(IsdnBytes body, int type) {
    AccessTexts texts;
    AccessFillAccess(texts, body);
    AccessFillNumbers(texts, body);
    AccessFillDate(texts, body);
    AccessFillSelection(texts, body, type);
    AccessRows rows;
    Access02AddAccessRows(rows, body);
    Access02AddNumberRows(rows, body);
    Access02AddSelectionRows(rows, body);
    Access02AddDateRow(rows, body);
    BChannelS2mGrid(body, 1, 15);
    BChannelS2mGrid(body, 16, 30);
    DecodeL1Status(body, true);
    DecodeMsn(body);
    ServiceGrid(body, type);
    FeatureGrid(body, FeatureLayoutIndex(type), FeatureNames::DSS1);
    // The same body is paired with each of the two list readings, since no type is checked here.
    DecodeDiversions(CfSources{body, CfTenEntryList(body)});
    DecodeDiversions(CfSources{body, CfLongList(body)});
    DecodeVoltages(body);
    X31StatusText(body);
    X31NumberText(body);
    X31TeiGrid(body, false);
    DecodeBert01(body);
    DecodeBert4(body);
    DecodeBertG826(body);
    DecodeBertG821(body);
    // These types are tried on every body, independent of the chosen type.
    for (WORD enlarged : {52, 54, 61, 197})
        DecodeX31Enl(body, enlarged);
    // The converters, on a copy, and the block converters at offsets the
    // input chooses.
    std::vector<BYTE> copy(body.data, body.data + body.size);
    // The swapper changes bytes in place while the body is read-only, hence the copy. The
    // converters share it, so a later one works on what the earlier ones left.
    CMpByteSwapper swapper(copy.data(), copy.size());
    for (auto convert : {SwapL1StatusRecord, SwapX31Record, SwapBert01Record, SwapBertG826Record,
                         SwapBertG821Record, SwapX31EnlRecord})
        convert(swapper);
    // Ranges from 0 to 255; an empty body has no first byte to read and gives 0.
    const size_t offset = body.size ? body.data[0] : 0;
    for (auto convert : {SwapBertCounters, SwapG821Stats32, SwapG821Stats32Old, SwapG821Stats16,
                         SwapG826Stats, SwapG826Ratios, SwapWordAt2}) {
        convert(swapper, offset);
        // An offset just below the top of size_t: with offset 3, adding 4 wraps to 0. This shows
        // whether a converter's range check survives the overflow.
        convert(swapper, size_t(-1) - offset);
    }
}

// Opens an output of its own for each record. If that fails, the function returns early and the
// container readers at its end are skipped too.
void ExportEverything(const tagMpRecord* record, CHmp5& container) {
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file == INVALID_HANDLE_VALUE) return;
    const BYTE version = container.GetVersion();
    ExportAccess02Csv(file, record, version);
    ExportBChannelCsv(file, record, version);
    ExportL1StatusCsv(file, record, version);
    ExportMsnCsv(file, record, version);
    ExportServicesCsv(file, record, version);
    ExportFeaturesCsv(file, record, version);
    ExportDiversionsCsv(file, record, &container);
    ExportVoltagesCsv(file, record, version);
    ExportX31Csv(file, record, version);
    ExportBert01Csv(file, record, version);
    ExportX31EnlCsv(file, record, version);
    // Must come before CloseHandle, because the buffer object lives on to the end of the function.
    buffered.Flush();
    CloseHandle(file);
    AccessTexts texts;
    AccessFillFromContainer(texts, record, container);
    Access02RowsFromContainer(record, container);
}

// Reads the whole input as an older protocol image. Byte 0 is overwritten with the format, so one
// input can be run under several formats.
void OlderProtocol(const uint8_t* data, size_t size, BYTE format) {
    if (size == 0) return;
    std::vector<BYTE> image(data, data + size);
    image[0] = format;
    CMeasureProtocol protocol;
    protocol.SetFirstBlock(image.data(), int(image.size()));
    // The second block is the first half of the same bytes; a one-byte image gives it length 0.
    protocol.AddSecondBlock(image.data(), int(image.size() / 2));
    AccessTexts texts;
    if (format == 4)
        AccessFillFromProtocol(texts, protocol);
    else
        AccessFillFromOldHeader(texts, protocol);
    // Room in which the calls below build their bodies. It is declared at function level so that a
    // view into it stays valid while it is decoded.
    BYTE services[22], features[kFeatureRecordRoom], own[3], list[kCfListRecordSize];
    BYTE level[kLevelBodySize], x31[kX31BodySize];
    DecodeVoltages(VoltageBodyFromProtocol(protocol, level));
    bool oldHeader = false;
    X31TeiGrid(X31BodyFromProtocol(protocol, x31, oldHeader), oldHeader);
    // The part can be absent, and the body is built from this pointer, so it is tested first.
    if (protocol.m_pBertTest) {
        BYTE bert[kBertBodySize];
        Bert4BodyFromHeaderPart(protocol.m_pBertTest, bert);
        DecodeBert4({bert, sizeof bert});
    }
    int layout = 0;
    ServiceGrid(ServiceBodyFromProtocol(protocol, services, layout), layout);
    const IsdnBytes record = FeatureRecordFromProtocol(protocol, features, layout);
    FeatureGrid(record, layout, FeatureNamesOfProtocol(protocol));
    DecodeDiversions(CfSourcesFromProtocol(protocol, own, list));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto [version, flagged, typeIndex, body, bodySize] =
        ChooseFuzzRecord(data, size, sizeof kTypes / sizeof kTypes[0]);
    const WORD type = kTypes[typeIndex];
    DecodeEverything({body, bodySize}, type);

    // Only the stored record carries the flag bit; the decoders above got the plain type.
    const std::vector<BYTE> image = HmpImage(version, WORD(flagged ? 0x8000 | type : type), body, bodySize);
    CHmp5 container;
    // No version is set by hand as the type name in the image differs between versions 5 and 6.
    container.LoadFromMemory(image.data(), image.size());
    BYTE* record = nullptr;
    // Starting from null gives the first record. The null test ends the walk if the records run
    // out before the count does.
    for (int i = 0, n = container.GetRecordCount(); i < n; ++i) {
        record = container.NextRecord(record);
        if (!record) break;
        // The decoders ran on the body above, in a buffer of its own size;
        // the records hold the same bytes.
        ExportEverything(reinterpret_cast<const tagMpRecord*>(record), container);
    }
    // The whole input is used here, including the byte that chose version, flag and type above.
    for (BYTE format : {BYTE(2), BYTE(3), BYTE(4)})
        OlderProtocol(data, size, format);
    return 0;
}
