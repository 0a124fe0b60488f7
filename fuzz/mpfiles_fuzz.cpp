// Arbitrary bytes as a block file, a .hmp file, received record streams of
// both versions and an old protocol file.
#include "hmp5.h"
#include "measprot.h"
#include "mprecord.h"
#include "structfile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every type is converted by swapping all its words, so that conversions run
// over every record that arrives with bit 15 set.
void SwapAllWords(CMpByteSwapper& body) {
    body.Words(0, body.GetSize() / 2 + 1);
}

const bool g_registered = [] {
    for (WORD type = 0; type < 0x8000; ++type)
        MpRegisterByteOrder(type, type % 3 ? SwapAllWords : nullptr);
    return true;
}();

// Reads every field of every record the container lets a page see.
unsigned WalkContainer(const CHmp5& h) {
    unsigned sum = 0;
    const BYTE* r = nullptr;
    for (int i = 0; i < h.GetRecordCount(); ++i) {
        r = h.NextRecord(r);
        if (!r) break;
        CMpRecordReader reader(r, h.GetVersion());
        for (size_t off = 0; off < reader.GetBodySize() + 4; ++off)
            sum += reader.GetByte(off) + reader.GetWord(off) + reader.GetDword(off);
        sum += unsigned(reader.GetText(0, 64).GetLength());
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)g_registered;
    {
        CStructFile f;
        f.LoadImage(data, size);
        CStringA text;
        f.GetText(text);
        int dataLength = 0;
        f.GetData(&dataLength);
        f.FindRecord(1, 2);
        const BYTE rec[] = {6, 0, 9, 0, 1, 7};
        f.AddRecords(rec, 1);
        f.SetText("fuzz");
        f.SetData(rec, sizeof rec);
        f.BuildFileImage();
    }
    {
        CStructFile v1;
        v1.SetBodyVersion1(data, size);
    }
    {
        CHmp5 h;
        h.LoadFromMemory(data, size);
        WalkContainer(h);
        h.WriteCustomerAddress(u"a", u"b", u"c", u"d");
        h.AddEmptyNotes();
        h.BuildFileImage();
    }
    {
        // Streams get their own exact copy; the length is an int as the
        // callers pass it.
        std::vector<BYTE> copy(data, data + size);
        int length = size > 0x7FFFFFFF ? 0x7FFFFFFF : int(size);
        CHmp5 v5;
        v5.AddReceivedV5(copy.data(), length);
        v5.AddReceivedV5(copy.data(), length);
        WalkContainer(v5);
        CHmp5 v6;
        v6.AddReceivedV6(copy.data(), length);
        WalkContainer(v6);
    }
    {
        CMeasureProtocol p;
        p.ParseFile(data, int(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
        CHmp5 converted(p);
        WalkContainer(converted);
    }
    qx::TakeRecordedBeeps(); // keep the beep record from growing
    return 0;
}
