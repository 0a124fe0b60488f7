// Reads arbitrary bytes as the card set-up file (QX_CARD_SIM): whole, as
// the first open reads it, and in pieces, as the feed reads lines added
// while it runs; every traffic line is checked and decoded. Both readings
// give the same lines and set-up; line numbers rise, no kept line is longer
// than the longest read, and a good traffic line fits one driver record.
#include "win/card_sim_parse.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qx::card {
namespace {

bool Same(const Setup& a, const Setup& b) {
    if (a.wdmVersion != b.wdmVersion || a.vxdVersion != b.vxdVersion || a.date != b.date ||
        memcmp(a.resources, b.resources, sizeof a.resources) != 0 ||
        memcmp(a.refuseTrace, b.refuseTrace, sizeof a.refuseTrace) != 0 || a.sockets.size() != b.sockets.size())
        return false;
    for (size_t i = 0; i < a.sockets.size(); ++i)
        if (memcmp(&a.sockets[i], &b.sockets[i], sizeof(Socket)) != 0) return false;
    return true;
}

bool SameLines(const std::vector<SimLine>& a, const std::vector<SimLine>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].number != b[i].number || a[i].kind != b[i].kind || a[i].text != b[i].text) return false;
    return true;
}

} // namespace
} // namespace qx::card

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qx::card;
    if (size == 0) return 0;
    // The first byte is the size of the pieces the file comes in.
    const size_t piece = size_t(data[0]) + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    Setup whole, pieces;
    std::vector<SimLine> wholeLines, pieceLines;
    SimLineReader first(&whole);
    first.Take(text, &wholeLines);
    first.Finish(&wholeLines);
    SimLineReader later(&pieces);
    for (size_t at = 0; at < text.size(); at += piece)
        later.Take(text.substr(at, piece), &pieceLines);
    later.Finish(&pieceLines);
    if (!Same(whole, pieces) || !SameLines(wholeLines, pieceLines)) abort();

    int number = 0;
    for (const SimLine& line : wholeLines) {
        if (line.number <= number || line.number > first.Lines()) abort();
        number = line.number;
        if (line.text.size() > kLongestSimLine) abort();
        if (line.kind == SimLine::Kind::NotTraffic) abort(); // set-up lines are read until EndSetup
        if (line.kind != SimLine::Kind::Traffic) continue;
        SimTraffic traffic;
        if (ParseSimTraffic(line.text, &traffic) != SimTrafficCheck::Good) continue;
        if (traffic.data.size() > kDataMax) abort();
        if (traffic.op != SimTraffic::Op::Wait && traffic.id > 255) abort();
    }
    for (const Resource& r : whole.resources)
        if (r.type && r.id > 255) abort();
    return 0;
}
