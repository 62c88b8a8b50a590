// The program's one accessibility factory: each part keeps the descriptions
// of its own controls, and this one place asks them in turn.
#pragma once

namespace zorvik::ui {

// Once, at start, after the application object is made: Qt asks the factory
// installed last first, and the application installs Qt's own descriptions.
void installAccessibilityFactory();

} // namespace zorvik::ui
