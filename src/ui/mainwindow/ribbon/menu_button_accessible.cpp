/*
 * Supplies an accessibility interface for tool buttons that open a menu, and a factory that hands
 * it out. The factory gives the interface to a MenuToolButton, or to any QToolButton whose
 * "opensMenuOnly" property is true. For any other object it returns null, so Qt's own interface
 * applies. The interface reports the attached menu as its only child and offers a press action and
 * a show-menu action. It opens the menu from a zero-delay timer, so the request is answered before
 * the menu's own loop starts. installMenuButtonAccessibility registers the factory once, guarded
 * by a static flag.
 */
#include "ui/mainwindow/ribbon/menu_button_accessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace tarvellite::ui {

namespace {

class MenuButtonAccessible : public QAccessibleWidget {
  public:
    explicit MenuButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QToolButton *button() const { return static_cast<QToolButton *>(widget()); }
    /// Asked at every call: the menu and the mode may come after the interface was made.
    bool opensMenu() const {
        return button()->menu() && button()->popupMode() == QToolButton::InstantPopup;
    }

    QAccessible::Role role() const override {
        // A button whose menu has been taken away is reported as a plain push button.
        return button()->menu() ? QAccessible::ButtonMenu : QAccessible::PushButton;
    }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        // Only an empty Name falls back to the visible text, with the mnemonic ampersands removed:
        // "&File" is read as "File".
        if (s.isEmpty() && t == QAccessible::Name)
            s = button()->text().remove(QLatin1Char('&'));
        return s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = button()->menu() != nullptr;
        s.pressed = button()->isDown();
        return s;
    }

    // The menu is the only child, at index 0, so child() and indexOfChild() agree with this count.
    int childCount() const override { return button()->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 && button()->menu()
                   ? QAccessible::queryAccessibleInterface(button()->menu())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && button()->menu() && child->object() == button()->menu() ? 0 : -1;
    }

    QStringList actionNames() const override {
        if (!button()->isEnabled())
            return {};
        if (button()->menu())
            return {pressAction(), showMenuAction()};
        return {pressAction()};
    }
    void doAction(const QString &actionName) override {
        if (!button()->isEnabled())
            return;
        // A press on a button that opens its menu at once does not click, because a click would
        // not open the menu; it falls through to the deferred showMenu below.
        if (actionName == pressAction() && !opensMenu()) {
            button()->click();
            return;
        }
        if (actionName != pressAction() && actionName != showMenuAction())
            return;
        // The menu runs a loop of its own: opened after the request has been answered.
        QPointer<QToolButton> target = button();
        QTimer::singleShot(0, target, [target] {
            // Checked again when the timer fires, because the button may be gone, its menu
            // removed, or the menu already shown by then.
            if (target && target->menu() && !target->menu()->isVisible())
                target->showMenu();
        });
    }
};

QAccessibleInterface *menuButtonFactory(const QString &, QObject *object) {
    auto *button = qobject_cast<QToolButton *>(object);
    // A plain QToolButton qualifies only through the property, so the property must be set before
    // assistive technology first asks for the button's interface.
    if (button &&
        (qobject_cast<MenuToolButton *>(object) || object->property("opensMenuOnly").toBool()))
        return new MenuButtonAccessible(button);
    return nullptr;
}

} // namespace

void installMenuButtonAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(menuButtonFactory);
}

} // namespace tarvellite::ui
