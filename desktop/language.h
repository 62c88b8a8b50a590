// Qt's own texts (the text boxes' context menus, for one) in Japanese, like
// the rest of the interface.
#pragma once

namespace zorvik::ui {

// Where Qt's Japanese translations are installed; without them Qt's texts
// stay in English. Returns whether they were found.
bool useJapaneseForQtTexts();

} // namespace zorvik::ui
