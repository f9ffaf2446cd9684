#include "components/bytelimit.h"

#include <string>

#include "core/cp932.h"

namespace mirelo {

namespace {

size_t Bytes(const QString& text) { return Cp932Length(text.toStdString()); }

}  // namespace

std::optional<TLimitedText> FitToByteLimit(const QString& before, const QString& after, int cursor, int maxBytes) {
  const size_t bytes = Bytes(after);
  if (maxBytes <= 0 || bytes <= static_cast<size_t>(maxBytes) || bytes <= Bytes(before))
    return TLimitedText{after, cursor};
  // after = head + inserted + tail, where tail (behind the cursor) is the
  // end of `before` and head its longest common beginning with `after`.
  const QString tail = after.mid(cursor);
  if (cursor < 0 || cursor > after.size() || !before.endsWith(tail)) return std::nullopt;
  const qsizetype headLimit = std::min<qsizetype>(cursor, before.size() - tail.size());
  qsizetype head = 0;
  while (head < headLimit && before[head] == after[head]) ++head;
  if (head > 0 && after[head - 1].isHighSurrogate()) --head;
  const size_t kept = Bytes(after.left(head) + tail);
  if (kept >= static_cast<size_t>(maxBytes)) return std::nullopt;
  const std::string inserted = after.mid(head, cursor - head).toStdString();
  const QString fitted = QString::fromStdString(Cp932Cut(inserted, static_cast<size_t>(maxBytes) - kept));
  if (fitted.isEmpty()) return std::nullopt;
  return TLimitedText{after.left(head) + fitted + tail, static_cast<int>(head + fitted.size())};
}

TByteLimitValidator::TByteLimitValidator(QLineEdit* edit, int maxBytes)
    : QValidator(edit), edit_(edit), maxBytes_(maxBytes), before_(edit->text()) {
  // The edit's text, not the signal's: a text the program sets from a
  // handler of textEdited is announced before the typed one.
  connect(edit, &QLineEdit::textChanged, this, [this] { before_ = edit_->text(); });
}

QValidator::State TByteLimitValidator::validate(QString& input, int& pos) const {
  if (!edit_->isModified()) return Acceptable;
  const std::optional<TLimitedText> fitted = FitToByteLimit(before_, input, pos, maxBytes_);
  if (!fitted) return Invalid;
  input = fitted->text;
  pos = fitted->cursor;
  return Acceptable;
}

void SetComboMaxBytes(QComboBox& box, int maxBytes) {
  const QString text = box.currentText();
  auto* field = new QLineEdit(&box);
  field->setValidator(new TByteLimitValidator(field, maxBytes));
  box.setLineEdit(field);
  box.setEditText(text);
}

}  // namespace mirelo
