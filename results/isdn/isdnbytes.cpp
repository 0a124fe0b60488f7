/*
 * Gives bounded views of record bytes, and turns a null or invalid source into an empty view
 * instead of an error.
 */
#include "isdnbytes.h"

#include "measprot.h"

IsdnBytes IsdnBytes::Sub(size_t offset, size_t length) const {
    // Once the offset is known to be inside, the subtraction cannot wrap; Sub(15, 10) on 20 bytes
    // gives the last 5.
    if (!Has(offset, 0)) return {};
    const size_t room = size - offset;
    return {data + offset, length < room ? length : room};
}

IsdnBytes IsdnRecordBody(const tagMpRecord* record, BYTE version) {
    if (!record) return {};
    CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    if (!reader.IsValid()) return {};
    return {reader.GetBody(), reader.GetBodySize()};
}

WORD IsdnWholeType(const tagMpRecord* record) {
    return record ? MpGetWord(reinterpret_cast<const BYTE*>(record) + 2) : 0;
}

IsdnBytes IsdnOldTypeData(const CMeasureProtocol* protocol, int type) {
    if (!protocol) return {};
    const BYTE* block = protocol->GetBlock(type);
    if (!block) return {};
    // m_aTypes is indexed only after GetBlock has found the type.
    return {block, protocol->m_aTypes[type].wSize};
}

bool IsdnOldFixedHeader(const CMeasureProtocol* protocol) {
    return protocol && protocol->m_pHeader && protocol->m_nHeaderLength > 0 &&
           (protocol->m_pHeader[0] == 2 || protocol->m_pHeader[0] == 3);
}

IsdnBytes IsdnOldPart(const BYTE* part, size_t width) {
    return part ? IsdnBytes{part, width} : IsdnBytes{};
}
