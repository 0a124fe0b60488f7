// The card line model: the driver's eight resources grouped into boards
// (one physical card each, or part of one), each with up to four lines of
// up to two resources, named and numbered for the host.
#pragma once

#include "driver.h"

#define CARD_MAX_BOARDS 8
#define CARD_MAX_LINES 4   // per board
#define CARD_MAX_ENTRIES 2 // per line
#define CARD_MAX_SAME 4    // resources of one card tagged together
#define CARD_NAME_SIZE 128
#define CARD_LINE_CAPS 0x10000001u // bit 0: tracing may be switched on
#define CARD_TAG_NONE (-1)

struct CARD_ENTRY {
    DWORD dwIndex; // resource index, 0 to 7
    CARD_RESOURCE res;
    int nTag; // 0 or 1 (a position up to 3 for other layouts); CARD_TAG_NONE while unassigned
};

struct CARD_LINE {
    WCHAR szName[4]; // "VL"
    DWORD dwTrace;   // 0 off, 1 on
    DWORD dwCaps;
    DWORD nEntries;
    CARD_ENTRY entries[CARD_MAX_ENTRIES];
};

struct CARD_BOARD {
    WCHAR szName[CARD_NAME_SIZE];
    DWORD dwFlags;
    DWORD dwWord; // 0x10000001
    DWORD nLines;
    CARD_LINE lines[CARD_MAX_LINES];
};

class CVirtualDevice : public CNIZodov {
public:
    CVirtualDevice();

    // Reads the resources into the answer; the number of non-empty ones
    // (0: none, or the driver is not registered or refused).
    int ReadResources();
    // Reads the resources and builds boards, lines, tags and names.
    BOOL BuildModel();
    // Reads the resources again into the existing model and renames the
    // boards; boards and lines stay.
    BOOL Refresh();
    // The name of a board from one of its resources; FALSE for a type
    // outside the card table (the field is then empty).
    static BOOL BuildBoardName(DWORD dwType, const CARD_RESOURCE& res, WCHAR (&szName)[CARD_NAME_SIZE]);
    // Switches tracing of a line; FALSE for a line that is not there, a
    // state the line cannot take, or the driver's refusal.
    BOOL SetLineTracing(int nBoard, int nLine, BOOL bOn);
    // Copies the resources of a line, 28 bytes each; len must be a multiple
    // of 28 with room for all of them.
    BOOL GetLineConfig(int nBoard, int nLine, void* pBuffer, DWORD dwLen) const;

    int GetResourceCount() const { return m_nResources; }
    int GetBoardCount() const { return m_nBoards; }
    const CARD_BOARD& GetBoard(int n) const { return m_boards[n]; }

protected:
    // Asks card services for the sockets and takes each resource's key from
    // the socket that holds it.
    void QueryCardServices();

    CARD_RESOURCE m_resources[CARD_MAX_RESOURCES];
    int m_nResources;
    int m_nBoards;
    CARD_BOARD m_boards[CARD_MAX_BOARDS];

private:
    void ClearBoards();
    void AssignTags();
    void MergeBoards();
    void MergeLines();
    void NameBoards();
};
