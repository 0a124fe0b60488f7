// The collecting filters of the factory table: besides taking their record
// out of the work list they gather related records into the container's
// slots (CHmp5::m_apStatistic, m_apStatistic02, m_apTrHops, m_pCfIField,
// m_pCfExtra). A record beyond the room of its slots is taken all the same
// but not stored. Families name them in their registration line:
//
//   MP_PAGE_CLASS(CStatistics, MpCreatePage<CStatistics>, FilterStatistics, ExportStatisticsCsv);
#pragma once

#include "mptypes.h"

#pragma GCC visibility push(default)

// Types 51 and 62: every record of either type in the whole list goes to
// slot k (k counting both types), 51 into m_apStatistic, 62 into
// m_apStatistic02.
void FilterStatistics(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container, size_t index);
// Types 44, 45, 258: the record at index when it is 44 or 258, then each
// following type-45 record into the next hop slot, from the first.
void FilterTraceRoute(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container, size_t index);
// Type 11: the record at index, then every type-14 record into m_pCfIField
// and every type-193 record into m_pCfExtra (the last one of each stays).
void FilterCfState(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container, size_t index);

#pragma GCC visibility pop
