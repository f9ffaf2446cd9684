#include "core/systemerror.h"

#include <cerrno>
#include <cstring>

namespace mirelo {

namespace {

const char* SentenceOf(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // a file size limit stops a write as a full disk would
      return "ディスクの空きが足りません。空き容量を確かめてください。";
    case EROFS:
      return "読み取り専用のファイルシステムのため、書き込めません。";
    case EACCES:
    case EPERM:
      return "アクセスの権限がありません。ファイルとフォルダの権限を確かめてください。";
    case ENOENT:
    case ENOTDIR:
      return "ファイルまたはフォルダが見つかりません。場所を確かめてください。";
    default:
      return "システムでエラーが発生しました。";
  }
}

}  // namespace

std::string SystemErrorText(int err) { return std::string(SentenceOf(err)) + "(" + std::strerror(err) + ")"; }

}  // namespace mirelo
