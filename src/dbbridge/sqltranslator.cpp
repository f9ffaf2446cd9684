#include "sqltranslator.h"

#include "core/asciicase.h"

namespace mirelo::bridge {

namespace {

// The rewrite table. Everything else of the original dialect that the
// system's texts use is valid here as it stands; what differs is solved in
// the engine instead of the text:
//   - LIKE with "%", "_" and "[...]" classes, letter case ignored: the
//     engine's like() is replaced by ours (sqlfunctions.cpp);
//   - text comparison ignoring letter case: COLLATE NOCASE in the schema.
//
//   token          becomes                     why
//   &              || '' COLLATE NOCASE ||     text concatenation (the system
//                                              joins key columns only, never
//                                              NULLs); the empty text gives the
//                                              whole join the key columns'
//                                              NOCASE comparison, as a joined
//                                              key compares without case in the
//                                              original ("a,b" IN (... "A,B"))
//   ISNULL(        MRL_ISNULL(        ISNULL is a postfix operator here
//   IIF(           MRL_IIF(           not a function of this engine
//   CDATE(         MRL_CDATE(         dates are "yyyy/mm/dd hh:nn:ss" texts
//   FORMAT(        MRL_FORMAT(        later engines have a FORMAT of their own
// A name is renamed only as a function call (followed by "("), so a column
// of that name stays as it is.
struct Rename {
  const char* from;
  const char* to;
};
constexpr Rename kRenames[] = {
    {"ISNULL", "MRL_ISNULL"},
    {"IIF", "MRL_IIF"},
    {"CDATE", "MRL_CDATE"},
    {"FORMAT", "MRL_FORMAT"},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c) || c == '$'; }

// End of a literal opened by `quote` at `start`; a doubled quote stays inside.
size_t QuotedEnd(std::string_view s, size_t start, char quote) {
  size_t i = start + 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return s.size();
}

size_t NumberEnd(std::string_view s, size_t i) {
  while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) ++i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t k = i + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && IsDigit(s[k])) {
      i = k;
      while (i < s.size() && IsDigit(s[i])) ++i;
    }
  }
  return i;
}

size_t SymbolEnd(std::string_view s, size_t i) {
  static const char* const kTwo[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
  // Every symbol of two starts so: the others ("(", ",", "=" before a
  // value...) end at once.
  if (std::string_view("<>!=|").find(s[i]) == std::string_view::npos) return i + 1;
  for (const char* op : kTwo)
    if (s.substr(i, 2) == op) return i + 2;
  return i + 1;
}

bool IsBlank(const Token& t) { return t.kind == TokenKind::Space || t.kind == TokenKind::Comment; }

bool IsSymbol(const Token* t, char c) {
  return t != nullptr && t->kind == TokenKind::Symbol && t->text.size() == 1 && t->text[0] == c;
}

const Token* NextSolid(const std::vector<Token>& tokens, size_t i) {
  for (size_t k = i + 1; k < tokens.size(); ++k)
    if (!IsBlank(tokens[k])) return &tokens[k];
  return nullptr;
}

const char* Replacement(const std::vector<Token>& tokens, size_t i) {
  const Token& t = tokens[i];
  if (t.kind == TokenKind::Symbol && t.text == "&") return "|| '' COLLATE NOCASE ||";
  // The renamed names have three to six letters; most words have others.
  if (t.kind != TokenKind::Word || t.text.size() < 3 || t.text.size() > 6) return nullptr;
  for (const Rename& r : kRenames) {
    if (!EqualsIgnoringCase(t.text, r.from)) continue;
    return IsSymbol(NextSolid(tokens, i), '(') ? r.to : nullptr;
  }
  return nullptr;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  tokens.reserve(s.size() / 3 + 4);  // a token is some three characters on average
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    TokenKind kind;
    size_t end;
    if (IsSpace(c)) {
      kind = TokenKind::Space;
      end = i;
      while (end < s.size() && IsSpace(s[end])) ++end;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      kind = TokenKind::Comment;
      end = s.find('\n', i);
      end = end == std::string_view::npos ? s.size() : end + 1;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      kind = TokenKind::Comment;
      end = s.find("*/", i + 2);
      end = end == std::string_view::npos ? s.size() : end + 2;
    } else if (c == '\'') {
      kind = TokenKind::String;
      end = QuotedEnd(s, i, '\'');
    } else if (c == '"' || c == '`') {
      kind = TokenKind::Quoted;
      end = QuotedEnd(s, i, c);
    } else if (c == '[') {
      kind = TokenKind::Bracketed;
      end = s.find(']', i + 1);
      end = end == std::string_view::npos ? s.size() : end + 1;
    } else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
      kind = TokenKind::Number;
      end = NumberEnd(s, i);
    } else if (IsWordStart(c)) {
      kind = TokenKind::Word;
      end = i + 1;
      while (end < s.size() && IsWordChar(s[end])) ++end;
    } else {
      kind = TokenKind::Symbol;
      end = SymbolEnd(s, i);
    }
    tokens.push_back({kind, s.substr(i, end - i)});
    i = end;
  }
  return tokens;
}

std::string TranslateSql(std::string_view sql) {
  std::vector<Token> tokens = Tokenize(sql);
  std::string out;
  out.reserve(sql.size() + 16);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const char* to = Replacement(tokens, i);
    if (to != nullptr)
      out += to;
    else
      out += tokens[i].text;
  }
  return out;
}

namespace {

bool IsChange(const Token* t) {
  if (t == nullptr || t->kind != TokenKind::Word) return false;
  for (const char* verb : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
    if (EqualsIgnoringCase(t->text, verb)) return true;
  return false;
}

// Words after which a literal is no value: a number names a column or
// counts rows there.
bool RefusesParameters(const Token& t) {
  if (t.kind != TokenKind::Word || t.text.size() < 5 || t.text.size() > 6) return false;
  for (const char* word : {"ORDER", "GROUP", "LIMIT", "OFFSET"})
    if (EqualsIgnoringCase(t.text, word)) return true;
  return false;
}

bool PlainWholeNumber(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The text between the quotes, doubled quotes made single; false when the
// literal has no closing quote.
bool LiteralText(std::string_view literal, std::string& text) {
  if (literal.size() < 2 || literal.back() != '\'') return false;
  text.clear();
  for (size_t i = 1; i + 1 < literal.size(); ++i) {
    text += literal[i];
    if (literal[i] == '\'') ++i;
  }
  return true;
}

}  // namespace

bool MakeShape(std::string_view sql, TStatementShape& shape) {
  const std::vector<Token> tokens = Tokenize(sql);
  shape.text.clear();
  shape.values.clear();
  shape.text.reserve(sql.size() + 16);
  size_t first = 0;
  while (first < tokens.size() && IsBlank(tokens[first])) ++first;
  if (first == tokens.size() || !IsChange(&tokens[first])) return false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (RefusesParameters(t)) return false;
    if (const char* to = Replacement(tokens, i)) {
      shape.text += to;
      continue;
    }
    TBoundValue value;
    if (t.kind == TokenKind::String) {
      // X'..' is a blob, whose literal stays.
      const bool blob = i > 0 && tokens[i - 1].kind == TokenKind::Word && tokens[i - 1].text.size() == 1 &&
                        (tokens[i - 1].text[0] == 'x' || tokens[i - 1].text[0] == 'X');
      if (blob || !LiteralText(t.text, value.text)) return false;
      shape.text += '?';
      shape.values.push_back(std::move(value));
    } else if (t.kind == TokenKind::Number && PlainWholeNumber(t.text, value.number)) {
      value.isText = false;
      shape.text += '?';
      shape.values.push_back(std::move(value));
    } else {
      shape.text += t.text;
    }
  }
  return true;
}

}  // namespace mirelo::bridge
