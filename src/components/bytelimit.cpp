#include "components/bytelimit.h"

#include <QEvent>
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

bool IsUserInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

TByteLimitValidator::TByteLimitValidator(QLineEdit* edit, int maxBytes, std::function<bool()> userInput)
    : QValidator(edit), maxBytes_(maxBytes), userInput_(std::move(userInput)), before_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State TByteLimitValidator::validate(QString& input, int& pos) const {
  if (!userInput_()) return Acceptable;
  const std::optional<TLimitedText> fitted = FitToByteLimit(before_, input, pos, maxBytes_);
  if (!fitted) return Invalid;
  input = fitted->text;
  pos = fitted->cursor;
  return Acceptable;
}

TByteLimitedLineEdit::TByteLimitedLineEdit(QWidget* parent, int maxBytes) : QLineEdit(parent) {
  setValidator(new TByteLimitValidator(this, maxBytes, [this] { return userInput_ > 0; }));
}

bool TByteLimitedLineEdit::event(QEvent* event) {
  TUserInputScope scope(userInput_, IsUserInputEvent(event->type()));
  return QLineEdit::event(event);
}

}  // namespace mirelo
