/*
 * Sets the widget style and the default font for the whole application through QApplication.
 */
#include "desktop/program_look.h"

#include "desktop/fonts.h"

#include <QApplication>
#include <QStyleFactory>

namespace zorvik::ui {

void useProgramLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(interfaceFont());
}

} // namespace zorvik::ui
