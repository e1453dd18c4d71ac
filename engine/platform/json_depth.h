#pragma once
// A guard for every JSON document the game reads from outside (saves, settings, levels, the
// remote document, push messages). The JSON library copies, prints and compares documents
// recursively, so one nested a hundred thousand levels deep would exhaust the stack; the
// game's own documents nest six levels at most.

#include <string>
#include <string_view>

namespace eng {

// Deepest nesting of arrays and objects a document may have.
inline constexpr int kMaxJsonDepth = 64;

// True when `text` nests arrays and objects deeper than `maxDepth`. Brackets inside strings do
// not count; the text need not be valid JSON (the parser judges that). Linear and allocation
// free, so it runs before the parse.
bool JsonNestedTooDeep(std::string_view text, int maxDepth = kMaxJsonDepth);

// What the readers say after a file's name when they refuse it: "is nested deeper than 64
// levels".
std::string JsonTooDeepMessage();

}  // namespace eng
