/*
 * Builds the bytes the tests feed to pages and exporters, and turns what comes out into text. A
 * test takes a zero body of its type's length and patches fields at body offsets; RecordBytes adds
 * the record head where an exporter is called directly. The setters write through at(), so an
 * offset past the body throws instead of spoiling other memory.
 */
#include "eth_records.h"

#include "mprecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace ethtest {

size_t BodyLength(WORD type) {
    static const struct {
        WORD type;
        size_t length;
    } kLengths[] = {
        {334, 81},    {356, 93},    {350, 114},   {361, 338}, {373, 358},   {401, 384},   {524, 385},
        {446, 449},   {461, 450},   {475, 483},   {503, 291}, {623, 407},   {357, 12},    {360, 37},
        {504, 267},   {625, 312},   {523, 223},   {441, 288}, {460, 289},   {474, 322},   {624, 323},
        {447, 13},    {448, 1},     {335, 188},   {351, 197}, {362, 371},   {402, 396},   {527, 400},
        {499, 401},   {505, 389},   {510, 422},   {618, 520}, {336, 142},   {352, 151},   {363, 261},
        {403, 286},   {483, 288},   {506, 273},   {619, 321}, {337, 11241}, {353, 11242}, {364, 12044},
        {404, 14510}, {507, 14433}, {620, 22434},
    };
    for (const auto& l : kLengths)
        if (l.type == type) return l.length;
    // An unlisted type fails the test but does not stop it: ZeroBody then returns an empty vector,
    // and the next setter throws.
    ADD_FAILURE() << "no length for type " << type;
    return 0;
}

Bytes ZeroBody(WORD type) {
    return Bytes(BodyLength(type), 0);
}

void SetW(Bytes& b, size_t at, WORD v) {
    // Low byte first: 1518 is 0x05EE and is stored as EE 05.
    b.at(at) = BYTE(v);
    b.at(at + 1) = BYTE(v >> 8);
}

void SetD(Bytes& b, size_t at, DWORD v) {
    for (int k = 0; k < 4; ++k)
        b.at(at + k) = BYTE(v >> (8 * k));
}

void SetBytes(Bytes& b, size_t at, const Bytes& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k)
        b.at(at + k) = bytes[k];
}

void SetText(Bytes& b, size_t at, const char* text) {
    for (size_t k = 0; text[k]; ++k)
        b.at(at + k) = BYTE(text[k]);
}

Bytes RecordBytes(int version, WORD type, const Bytes& body) {
    const size_t head = MpBodyOffset(BYTE(version));
    Bytes r(head, 0);
    // The length word counts the head as well as the body. It holds at most 65535, which the
    // longest listed body, 22434 bytes, stays well below.
    SetW(r, 0, WORD(head + body.size()));
    SetW(r, 2, type);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

std::u16string CsvOf(const std::function<BOOL(HANDLE)>& write, BOOL* ok) {
    char name[] = "/tmp/eth-csv-XXXXXX";
    const int fd = mkstemp(name);
    // mkstemp has already created the file to reserve its name. Its descriptor is not needed,
    // since the writer gets a handle opened by name.
    if (fd >= 0) close(fd);
    HANDLE file =
        CreateFileW(CString(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    const BOOL result = write(file);
    if (ok) *ok = result;
    CloseHandle(file);
    std::ifstream in(name, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(name);
    std::u16string text;
    // Two bytes make one UTF-16 unit, low byte first; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(BYTE(bytes[i]) | (BYTE(bytes[i + 1]) << 8));
    return text;
}

TestGrid::TestGrid(std::initializer_list<const char16_t*> header) {
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(int(header.size()));
    int column = 0;
    for (const char16_t* text : header)
        grid.SetItemText(0, column++, text);
}

std::vector<std::vector<std::u16string>> TestGrid::Texts() const {
    std::vector<std::vector<std::u16string>> rows;
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            row.push_back(std::u16string(grid.GetItemText(r, c).GetString()));
    }
    return rows;
}

} // namespace ethtest
