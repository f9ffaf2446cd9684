/*
 * Both functions build the same box: the shared note box is cleared, filled with the coloured
 * lines QueryErrorMessage makes from the error text, and shown as a warning over owner with the
 * text it collected.
 */
#include "widgets/dberrorbox.h"

#include "core/noteboxcall.h"
#include "core/query.h"
#include "model/messagelines.h"

namespace mirelo {

void ShowDbError(QWidget* owner, const TQuery& query, const TReplaceStrings& replace, const std::string& subject) {
  ShowDbErrorText(owner, query.GetLastError(), replace, subject);
}

void ShowDbErrorText(QWidget* owner, const std::string& error, const TReplaceStrings& replace,
                     const std::string& subject) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : QueryErrorMessage(replace, error, subject)) box.AddLine(line.Text, line.Color);
  box.WarnMessage(owner, box.GetText());
}

}  // namespace mirelo
