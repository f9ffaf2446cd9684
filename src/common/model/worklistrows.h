// What the work list's records and its manager share: reading the columns of
// an actual-sums row into a work, and the planned resource's colour and name.
#pragma once
#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TQuery;
struct TSpcData;

// A column as a whole number (0 when empty or not a number) / as an instant.
int ColumnInt(const TQuery& q, const char* column);
TDateTimeEx ColumnTime(const TQuery& q, const char* column);

// ActStart, ActEnd, ActMinutes, ActCount and ActLast from a row of one of the
// actual-sums queries (columns ST_TM, ED_TM, MNF_SM, DATA_CNT and the newest
// actual's L_STS_FG, L_ST_TM, L_ED_TM, L_MNF_SM).
void ApplyActualSums(TSpcData& work, const TQuery& q);

// ResColor and ResName of the work's planned resource in the data model.
void SetResource(TSpcData& work, const TDatabaseData& data);

}  // namespace mirelo
