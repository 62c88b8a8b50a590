// Where a browser breaks a line between two ASCII characters, which is far
// less often than Unicode allows: the HTML pane breaks the tag's text so.
#pragma once

namespace zorvik {

// Whether a browser may break a line of text between two printable ASCII
// characters (neither a blank): only after '-' or '?', and before an opening
// bracket after most punctuation ("</FONT><BR>" breaks before "<BR>", never
// inside "</FONT>").
bool browser_breaks_between(char before, char after);

} // namespace zorvik
