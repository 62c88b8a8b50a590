// Shared by the window tests: the program's style, and finding what a window
// opened.
#pragma once

#include "ui/Tag_w.h"

#include <QApplication>
#include <QClipboard>
#include <QStyleFactory>
#include <QTest>

namespace zorvik::test {

// The program runs in the Fusion style; so do the tests.
inline void Use_Program_Style() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

inline QString Clipboard_Text() { return QGuiApplication::clipboard()->text(); }

// Deletes dialogs discarded by their close box, as the event loop would.
inline void Flush_Deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline QString Utf8(const char *text) { return QString::fromUtf8(text); }

} // namespace zorvik::test
