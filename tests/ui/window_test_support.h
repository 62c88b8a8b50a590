// Shared by the window tests: the program's style, controls found by name,
// and the clipboard.
#pragma once

#include "ui/fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace zorvik::test {

// The tests run with the program's style and font.
inline void useProgramStyle() { ui::useProgramLook(); }

inline QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// Deletes dialogs discarded by their close box, as the event loop would.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline QString utf8(const char *text) { return QString::fromUtf8(text); }

// A window's control by its object name. A missing or mistyped control ends
// the test program at once, naming it.
template <class T>
T *child(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) {
        qCritical("%s has no %s named %s", window->metaObject()->className(), T::staticMetaObject.className(), name);
        std::abort();
    }
    return found;
}

} // namespace zorvik::test
