// Arbitrary bytes through the configuration transfer: as code-140 packet
// sequences into the receiver, as a configuration image into the packer,
// and as acknowledgement records of any length into the transfer link.
#include "configreceiver.h"
#include "zodovcommxfer.h"
#include "zodovloadconf.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0] % 3;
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
