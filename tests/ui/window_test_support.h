// Shared by the window tests: the program's style, and finding what a window
// opened.
#pragma once

#include "ui/Tag_w.h"
#include "ui/platform.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace zorvik::test {

// The tests run with the program's style and font.
inline void Use_Program_Style() { ui::Use_Program_Look(); }

inline QString Clipboard_Text() { return QGuiApplication::clipboard()->text(); }

// Deletes dialogs discarded by their close box, as the event loop would.
inline void Flush_Deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline QString Utf8(const char *text) { return QString::fromUtf8(text); }

} // namespace zorvik::test
