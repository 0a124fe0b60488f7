// Arbitrary bytes through the configuration transfer: as code-140 packet
// sequences into the receiver, as a configuration image into the packer,
// as acknowledgement records of any length into the transfer link, as a
// configuration and a selection map into the selection tree, as block
// records into the block names, and as both reports of blocks not taken.
// Records and reports lie in buffers of their exact size, so that a read
// past one is caught.
#include "blocknames.h"
#include "configreceiver.h"
#include "confloadselection.h"
#include "confnotok.h"
#include "page_pane.h"
#include "selectiontree.h"
#include "zodovcommxfer.h"
#include "zodovloadconf.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0] % 6;
    ++data;
    --size;
    switch (mode) {
    case 0: { // packets of 275 bytes; the final one is the last
        CConfigReceiver receiver;
        CHxcfgConfigWrap image;
        const BYTE info[76] = {3};
        for (size_t at = 0; at < size; at += CONFIG_PACKET_SIZE) {
            BYTE packet[CONFIG_PACKET_SIZE] = {};
            const size_t n = size - at < CONFIG_PACKET_SIZE ? size - at : CONFIG_PACKET_SIZE;
            memcpy(packet, data + at, n);
            packet[1] = CFG_OP_UPLOAD_CURRENT + (packet[1] % 3 == 1 ? 2 : packet[1] % 3 == 2 ? 7 : 0);
            packet[2] = at + CONFIG_PACKET_SIZE >= size ? 1 : 0;
            receiver.OnPacket(packet, n, image, info, sizeof info);
        }
        break;
    }
    case 1: { // a configuration image (u32 length word, body)
        std::vector<BYTE> body(4 + size);
        const DWORD n = DWORD(size);
        memcpy(body.data(), &n, 4);
        memcpy(body.data() + 4, data, size);
        CHxcfgConfigWrap config;
        if (!config.SetImage(body.data(), body.size()).GetBody() || config.GetRecordCount() == 0) break;
        CZodovLoadConf packer;
        CConfigPacketQueue queue;
        packer.BuildPackets(nullptr, config, nullptr, queue, 1, CFG_OP_DOWNLOAD);
        CZodovLoadConf::CountUnlistedBlocks(config);
        break;
    }
    case 3: { // a configuration and a map into the tree; two bytes give the split
        if (size < 2) break;
        data += 2;
        size -= 2;
        const size_t split = size ? size_t(data[-2] | data[-1] << 8) % (size + 1) : 0;
        auto image = [](const uint8_t* bytes, size_t n) {
            std::vector<BYTE> body(4 + n);
            const DWORD length = DWORD(n);
            memcpy(body.data(), &length, 4);
            if (n) memcpy(body.data() + 4, bytes, n);
            return body;
        };
        CHxcfgConfigWrap config;
        config.SetImage(image(data, split).data(), 4 + split);
        CHxcfgSelection map;
        const std::vector<BYTE> mapBody = image(data + split, size - split);
        map.SetBody(mapBody.data(), mapBody.size());
        // The tree lives for this input only, in the parent window of the
        // run (made once: a window and its surface per input took a third
        // of the time).
        CWnd* parent = PagePane();
        if (!parent) break;
        CTreeCtrl tree;
        tree.Create(WS_CHILD | TVS_CHECKBOXES | TVS_HASBUTTONS, CRect(0, 0, 300, 300), parent, 1);
        CSelectionTree builder(tree);
        builder.Build(config, map);
        builder.MarkFromMap(config, map);
        builder.SetAllLeaves(2);
        CHxcfgSelection written;
        builder.WriteMap(config, written);
        tree.DestroyWindow();
        break;
    }
    case 4: { // one block record, in a buffer of its own size
        const std::vector<BYTE> record(data, data + size);
        BlockDisplayName(record.data(), record.size());
        CConfLoadSelection::MapRecordText(record.data(), record.size());
        StoredBlockName(record.data(), record.size(), size ? data[0] : 0, 26);
        MapRecordMatches(record.data(), record.size(), record.data(), record.size());
        MapRecordOf(record.data(), record.size());
        break;
    }
    case 5: { // a refusal report (108 bytes) and a conversion report
        std::vector<BYTE> refusal(CONFIG_REFUSAL_REPORT);
        memcpy(refusal.data(), data, size < refusal.size() ? size : refusal.size());
        RefusalReportLines(refusal.data());
        const std::vector<BYTE> conversion(data, data + size / 8 * 8);
        ConversionReportLines(conversion.data(), conversion.size() / 8);
        break;
    }
    default: { // answer records of the tester
        CZodovCommXfer link(0x01000111, 1);
        link.SetRemoteState(TRUE, 1);
        _STRACE rec{};
        rec.dwDevId = 0x01000111;
        rec.bType = STRACE_REMOTE;
        rec.wLen = WORD(size < STRACE_MAX_DATA ? size : STRACE_MAX_DATA);
        memcpy(rec.abData, data, rec.wLen);
        link.OnTraceRecord(rec.dwDevId, &rec);
        break;
    }
    }
    return 0;
}
