// Comma texts as the system writes them: items joined by commas, an item
// quoted when it holds a comma, a blank, a control character (NUL among
// them: a text carries it like any other character) or a double quote. Used
// for REPLACE_STRINGS, USER_OPERATION, InternalName, job keys and the lines
// of text files the system keeps.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// Joins items; a lone empty item gives "\"\"" so that it reads back as one item.
std::string ToCommaText(const std::vector<std::string>& items);
// Appends one item as ToCommaText writes it (the caller puts the commas):
// for texts built item by item without a list of copies.
void AppendCommaItem(std::string& out, std::string_view item);

// Splits a comma text. Blanks and control characters around items are
// skipped; an unquoted blank also ends an item; "" inside quotes is one
// quote; a comma at the very end adds an empty item.
std::vector<std::string> FromCommaText(std::string_view text);

// Quotes a text with double quotes, doubling the quotes inside.
std::string QuotedText(std::string_view text, char quote = '"');

}  // namespace mirelo
