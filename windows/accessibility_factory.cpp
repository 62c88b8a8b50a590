#include "windows/accessibility_factory.h"

#include "textbox/body_edit_accessible.h"
#include "windows/accessibility.h"
#include "windows/picture_box.h"
#include "windows/typed_combo_box.h"

#include <QAccessible>

namespace zorvik::ui {
namespace {

// A control's own class answers before the windows' roles and cut-off
// states: a picture box the colour dialog may cut off reports that itself.
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    for (const auto describe :
         {accessibleBodyEdit, accessiblePictureBox, accessibleTypedComboBox, accessibleWithRoleOrCutOff}) {
        if (QAccessibleInterface *found = describe(className, object))
            return found;
    }
    return nullptr;
}

} // namespace

void installAccessibilityFactory()
{
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

} // namespace zorvik::ui
