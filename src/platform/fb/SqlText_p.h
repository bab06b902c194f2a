#pragma once
// Reading SQL text the way the engine does: what stands in quotes or in a comment is not code.
#include <QString>

namespace fb::detail {

// When a quoted string ('...', with '' inside), a quoted name ("...") or a comment (-- to the end
// of the line, /* ... */) starts at pos, the position just after it; otherwise pos itself.
// An unclosed one runs to the end of the text.
qsizetype skipQuotedOrComment(const QString &sql, qsizetype pos);

} // namespace fb::detail
