// The one place where the system's SQL texts, written in the dialect of the
// original data engine, become statements of this engine. It works on tokens,
// so an operator inside a string literal, a bracketed name or a comment is
// never touched; statements without dialect constructs come back unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo::bridge {

enum class TokenKind { Space, Comment, String, Quoted, Bracketed, Word, Number, Symbol };

struct Token {
  TokenKind kind;
  std::string_view text;
};

// Splits a text into tokens; together they are the whole text. An
// unterminated literal, name or comment runs to the end of the text.
std::vector<Token> Tokenize(std::string_view sql);

// The statement for this engine (see the rewrite table in the source).
std::string TranslateSql(std::string_view sql);

// A value of a change statement's literal, bound in its place.
struct TBoundValue {
  bool isText = true;
  std::string text;  // the literal's text, its doubled quotes made single
  int64_t number = 0;
};

// A change statement with its literals as parameters: the translated text
// with "?" for every text literal and every plain decimal whole number, and
// those values in order. Statements of one shape differ only in their
// values, so one prepared statement serves them all.
struct TStatementShape {
  std::string text;
  std::vector<TBoundValue> values;
};

// The shape of `sql`, translated. False for a statement that is not an
// INSERT, UPDATE, DELETE or REPLACE, and for one whose literals may not
// become parameters: where a number names a column (ORDER BY, GROUP BY), a
// LIMIT, a blob literal, or an unterminated literal. Such a statement runs
// as it is.
bool MakeShape(std::string_view sql, TStatementShape& shape);

}  // namespace mirelo::bridge
