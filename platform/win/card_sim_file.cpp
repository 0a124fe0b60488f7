// The card set-up file (QX_CARD_SIM): its set-up installed, and the thread
// that feeds its traffic to the simulated driver and tells its bad lines.
// The format is in card_driver.h.
#include "win/card_driver.h"
#include "win/card_sim_parse.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace qx::card {

namespace {

constexpr int kPollMs = 20;      // how often waits look at the driver again
constexpr int kFilePollMs = 100; // how often the file is looked at for new lines
bool Current(uint64_t generation) {
    return Generation() == generation;
}

void Sleep(uint32_t ms, uint64_t generation) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (Current(generation) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

// Runs one good traffic line.
void RunTraffic(const SimTraffic& t, const Setup& setup, uint64_t generation) {
    const uint8_t key = uint8_t(t.id);
    switch (t.op) {
    case SimTraffic::Op::Wait:
        Sleep(t.id, generation);
        break;
    case SimTraffic::Op::WaitTrace: {
        int index = -1;
        for (int i = 0; i < kResources; ++i)
            if (setup.resources[i].type && setup.resources[i].id == t.id) index = i;
        while (index >= 0 && Current(generation) && !IsTracing(index))
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        break;
    }
    case SimTraffic::Op::Frame:
        PushFrame(key, t.on, t.data.data(), t.data.size(), t.crc);
        break;
    case SimTraffic::Op::Layer1:
        PushLayer1(key, t.on);
        break;
    case SimTraffic::Op::TraceSwitch:
        PushTraceSwitch(key, t.on);
        break;
    case SimTraffic::Op::Record:
        PushRecord(key, t.type, t.data.data(), t.data.size(), t.flag);
        break;
    }
}

// Runs a line of the feed, or tells on the standard error why it is skipped.
void FeedLine(const std::string& path, const SimLine& line, const Setup& setup, uint64_t generation) {
    const char* file = path.c_str();
    const char* text = line.text.c_str();
    switch (line.kind) {
    case SimLine::Kind::TooLong:
        fprintf(stderr, "card simulation: %s line %d: line longer than %zu characters skipped\n", file,
                line.number, kLongestSimLine);
        return;
    case SimLine::Kind::NotTraffic:
        fprintf(stderr, "card simulation: %s line %d: not a traffic line, skipped: \"%s\"\n", file,
                line.number, text);
        return;
    case SimLine::Kind::BadSetup:
        fprintf(stderr, "card simulation: %s line %d: bad set-up line skipped: \"%s\"\n", file, line.number,
                text);
        return;
    case SimLine::Kind::Traffic:
        break;
    }
    SimTraffic traffic;
    switch (ParseSimTraffic(line.text, &traffic)) {
    case SimTrafficCheck::Good:
        RunTraffic(traffic, setup, generation);
        break;
    case SimTrafficCheck::Bad:
        fprintf(stderr, "card simulation: %s line %d: bad traffic line skipped: \"%s\"\n", file, line.number,
                text);
        break;
    case SimTrafficCheck::TooMuchData:
        fprintf(stderr,
                "card simulation: %s line %d: more data than one record of the driver carries (at most %zu "
                "bytes), skipped: \"%s\"\n",
                file, line.number, kDataMax, text);
        break;
    }
}

// Feeds and tells the lines read at start-up, then those that are added to
// the file, until the driver is set up anew. Every line is run or told in
// the file's order, a bad one told and skipped.
void Feed(std::string path, std::streamoff offset, std::vector<SimLine> lines, SimLineReader reader, Setup setup,
          uint64_t generation) {
    size_t next = 0;
    reader.EndSetup();
    while (Current(generation)) {
        if (next < lines.size()) {
            FeedLine(path, lines[next++], setup, generation);
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        in.seekg(0, std::ios::end);
        std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
        if (in && size > offset) {
            in.seekg(offset);
            std::string chunk(size_t(size - offset), '\0');
            in.read(chunk.data(), std::streamsize(chunk.size()));
            chunk.resize(size_t(in.gcount()));
            offset += std::streamoff(chunk.size());
            lines.clear();
            next = 0;
            reader.Take(chunk, &lines);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kFilePollMs));
    }
}

} // namespace

bool LoadSimFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Setup setup;
    SimLineReader reader(&setup);
    std::vector<SimLine> lines;
    reader.Take(text, &lines);
    reader.Finish(&lines);
    Install(setup);
    const uint64_t generation = Generation();
    try {
        std::thread(Feed, path, std::streamoff(text.size()), std::move(lines), std::move(reader), setup,
                    generation)
            .detach();
    } catch (const std::exception&) {
        if (error) *error = "cannot start the feed";
        return false;
    }
    return true;
}

} // namespace qx::card
