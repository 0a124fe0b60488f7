// Measurement-protocol container files made by code (.hmp, version 5 or 6)
// and read back as their record lists.
#pragma once

#include "simprotocols.h"

#include <afxwin.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace protocol_files {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

inline Bytes Record(int version, uint16_t type, const Bytes& body) {
    return testersim::MakeMpRecord(version, type, body);
}

// The container file of these records.
inline Bytes Image(int version, const std::vector<Bytes>& records) {
    Bytes list;
    Put16(list, uint16_t(records.size()));
    for (const Bytes& r : records)
        list.insert(list.end(), r.begin(), r.end());
    Bytes f;
    Put16(f, 42);
    Put32(f, 0x00030000);
    std::string type =
        version == 6 ? "Tarvo GmbH Vorn.- Meas. Protocol V6" : "Tarvo GmbH Vorn.- Meas. Protocol V5";
    type.resize(36, '\0');
    f.insert(f.end(), type.begin(), type.end());
    Put32(f, uint32_t(25 + list.size()));
    f.push_back(0);
    Put32(f, 0);
    Put32(f, 0);
    Put32(f, 25);
    f.insert(f.end(), 12, 0);
    f.insert(f.end(), list.begin(), list.end());
    return f;
}

// A protocol as a tester holds it, with the records the PC adds on
// receiving (customer and installer address, notes) in front: its name
// record (type 153) and a record long enough to travel in fragments.
inline Bytes Protocol(int version, const std::string& title, size_t longRecord = 2000) {
    Bytes name(25, ' ');
    std::copy(title.begin(), title.begin() + long(std::min<size_t>(title.size(), 25)), name.begin());
    Bytes big(longRecord);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 13 + title.size());
    return Image(version, {Record(6, 265, Bytes(256, 0)), Record(6, 266, Bytes(256, 0)),
                           Record(6, 264, Bytes(5120, 0)), Record(version, 153, name),
                           Record(version, 777, big), Record(version, 778, {1, 2, 3})});
}

inline Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void WriteFile(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// How many documents of a template are open.
inline size_t OpenDocuments(CDocTemplate* t) {
    size_t n = 0;
    for (POSITION pos = t ? t->GetFirstDocPosition() : nullptr; pos; ++n)
        t->GetNextDoc(pos);
    return n;
}

// The records of a container file, without those the PC writes itself.
inline std::vector<Bytes> TesterRecords(const Bytes& image) {
    std::vector<Bytes> all, out;
    int version = 0;
    if (!testersim::ReadHmpRecords(image, &all, &version)) return out;
    for (const Bytes& r : all) {
        const uint16_t type = uint16_t(r[2] | r[3] << 8);
        if (type != 264 && type != 265 && type != 266) out.push_back(r);
    }
    return out;
}

} // namespace protocol_files
