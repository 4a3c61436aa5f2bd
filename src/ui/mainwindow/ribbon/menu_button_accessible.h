#pragma once

#include <QToolButton>

namespace tarvellite::ui {

/// A tool button that opens its menu: a class of its own, so that the interface below is
/// chosen for it before Qt's own for QToolButton. Another tool button gets it by carrying the
/// property "opensMenuOnly" from its construction on.
class MenuToolButton : public QToolButton {
    Q_OBJECT
  public:
    using QToolButton::QToolButton;
};

/// Makes every tool button that only opens a menu (the application button, "Style", the
/// drop-down-only ribbon buttons) usable through assistive technology: its menu is its child
/// in the accessibility tree, so that the menu's commands can be found by name, and pressing
/// the button opens the menu. Qt's own interface for such a button offers only an action that
/// does nothing and hides the menu. Installed once; later calls do nothing.
void installMenuButtonAccessibility();

} // namespace tarvellite::ui
