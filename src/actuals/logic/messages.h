// The messages of the actual-results screen as lines with their colours,
// built without widgets; the form hands them to the message client. The
// lines that every data screen shares come from model/messagelines.h.
#pragma once
#include <string>

#include "core/replacestrings.h"
#include "model/messagelines.h"

namespace mirelo::actuals {

using mirelo::FieldMessage;
using mirelo::QueryErrorMessage;
using mirelo::RollUpErrorMessage;
using mirelo::TMessage;
using mirelo::TMessageLine;

// The period's start lies after its end.
TMessage PeriodSwappedMessage(const TReplaceStrings& replace);
// No resource is chosen for the work list.
TMessage NoResourceMessage(const TReplaceStrings& replace);

}  // namespace mirelo::actuals
