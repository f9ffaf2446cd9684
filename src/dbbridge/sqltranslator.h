// The one place where the system's SQL texts, written in the dialect of the
// original data engine, become statements of this engine. It works on tokens,
// so an operator inside a string literal, a bracketed name or a comment is
// never touched; statements without dialect constructs come back unchanged.
#pragma once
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

}  // namespace mirelo::bridge
