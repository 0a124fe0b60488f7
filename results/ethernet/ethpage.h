// What the Ethernet page classes share beside their decoders: the factory's
// CSV function around a decoder's exporter, the version of the page's
// container and the set-up of a grid with its header row.
#pragma once

#include "hmp5.h"
#include "mptypes.h"
#include "spreadsheet.h"

#include <initializer_list>

// An exporter that writes one record to a file, by the container version.
typedef BOOL (*EthCsvWriter)(HANDLE file, const tagMpRecord* record, BYTE version);

// The factory's CSV function of an exporter (version 5 without container).
template <EthCsvWriter Writer>
BOOL EthCsvExport(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return Writer(target.file, record, container ? container->GetVersion() : 5);
}

// List mode, one fixed row, the columns and their header texts.
void SetUpEthGrid(CSpreadSheet& grid, std::initializer_list<LPCWSTR> header);
