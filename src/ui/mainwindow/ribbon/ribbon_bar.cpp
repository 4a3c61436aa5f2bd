#include "ui/mainwindow/ribbon/ribbon_bar.h"

#include "ui/document/command_ids.h"
#include "ui/mainwindow/ribbon/key_tips.h"
#include "ui/mainwindow/ribbon/menu_button_accessible.h"
#include "ui/mainwindow/ribbon/ribbon_icons.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvellite::ui {

namespace {

// Removes every mnemonic ampersand and turns line breaks into spaces: "Paste\n&Special" becomes
// "Paste Special". Used wherever text is read or shown on one line, such as accessible names, menu
// entries and tool tips.
QString plainCaption(QString text) {
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

/// A long caption of a large button goes on two lines, split at the space nearest its middle.
QString twoLines(const QString &caption) {
    // Captions of ten characters or fewer stay on one line, even if they contain spaces.
    if (caption.size() <= 10)
        return caption;
    // "Find and Replace" has 16 characters and its middle is at 8; the spaces are at 4 and 8, so 8
    // wins and the result is "Find and\nReplace". Because the comparison is strict, the earlier
    // space wins a tie.
    int best = -1;
    for (int i = 0; i < caption.size(); ++i)
        if (caption.at(i) == QLatin1Char(' ') &&
            (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2)))
            best = i;
    // A long caption with no space stays on one line.
    if (best < 0)
        return caption;
    QString split = caption;
    split[best] = QLatin1Char('\n');
    return split;
}

// Shared by the panel layout's margins and by expandedWidth and collapsedWidth, so the widths the
// category folds by match the real layout.
constexpr int panelMargin = 3;

} // namespace

// ---------------------------------------------------------------------------------------------
// Buttons

RibbonButton::RibbonButton(QAction *action, RibbonElement::Kind kind, const QString &caption,
                           QWidget *parent)
    : QToolButton(parent), action_(action), kind_(kind), caption_(caption) {
    // Read once: dropDownOnly_ fixes the button's popup mode in follow(), and later changes to the
    // action's property are not seen.
    dropDownOnly_ = action->property("ribbonDropDownOnly").toBool();
    // Heard by assistive technology as a button that opens its menu.
    setProperty("opensMenuOnly", dropDownOnly_);
    // For example, an action named "save" gives "button-save"; an action without a name gives
    // "ribbon-button".
    setObjectName(action->objectName().isEmpty()
                      ? QStringLiteral("ribbon-button")
                      : QStringLiteral("button-") + action->objectName());
    setDefaultAction(action);
    setAutoRaise(true);
    // Tab reaches the button, but a mouse click does not take focus from the document.
    setFocusPolicy(Qt::TabFocus);
    // Large buttons show their text under a 32-pixel icon and stretch to the column's height.
    // Icon-only and all other kinds use 16-pixel icons.
    switch (kind) {
    case RibbonElement::Kind::Large:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        break;
    case RibbonElement::Kind::IconOnly:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(16, 16));
        break;
    default:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(16, 16));
        break;
    }
    // The button follows its action; a menu attached later makes it a split button.
    connect(action, &QAction::changed, this, &RibbonButton::follow);
    // A button toggled other than by a click or by its action (assistive technology's
    // "toggle") runs its command as a click does, once the toggle is over; the command's own
    // handling then settles the check.
    connect(this, &QAbstractButton::toggled, this, [this] {
        // Only checkable commands are run here. The run is deferred so the toggle finishes first,
        // and syncing_ skips toggles that come from the action itself.
        if (!syncing_ && action_ && action_->isCheckable())
            QTimer::singleShot(0, action_, &QAction::trigger);
    });
    // The toggled handler is connected after setDefaultAction, so copying the action's initial
    // check state cannot run the command.
    syncing_ = false;

    follow();
}

// The base handler updates the button from its actions, which can toggle it; syncing_ marks that
// span so the toggled handler does not run the command again.
void RibbonButton::actionEvent(QActionEvent *event) {
    syncing_ = true;
    QToolButton::actionEvent(event);
    syncing_ = false;
}

// True only for a button with a menu that is not drop-down-only, since follow() gives exactly
// those MenuButtonPopup.
bool RibbonButton::isSplit() const {
    return action_ && action_->menu() && popupMode() == QToolButton::MenuButtonPopup;
}

// Called from the constructor and whenever the action changes; it recomputes the popup mode, the
// shown text and the accessible text.
void RibbonButton::follow() {
    if (!action_)
        return;
    const bool hasMenu = action_->menu() != nullptr;
    // Drop-down-only opens the menu from the whole button; a menu without that flag gives a split
    // button with a separate arrow; no menu gives DelayedPopup.
    const ToolButtonPopupMode mode = dropDownOnly_ ? QToolButton::InstantPopup
                                     : hasMenu     ? QToolButton::MenuButtonPopup
                                                   : QToolButton::DelayedPopup;
    // The mode is changed and the button repolished only when the mode differs, so a plain text
    // change costs no restyle.
    if (mode != popupMode()) {
        setPopupMode(mode);
        // The style sheet makes room for the arrow by the mode: applied again.
        style()->unpolish(this);
        style()->polish(this);
        updateGeometry();
    }
    // A caption from the definition overrides the action's icon text. A Large "Find and Replace"
    // shows on two lines, while its accessible name stays on one.
    const QString caption = plainCaption(caption_.isEmpty() ? action_->iconText() : caption_);
    const QString shown = kind_ == RibbonElement::Kind::Large ? twoLines(caption) : caption;
    if (text() != shown)
        setText(shown);
    setAccessibleName(caption);
    setAccessibleDescription(action_->statusTip());
    // Without a caption, the tool tip stays as the default action set it.
    if (!caption_.isEmpty())
        setToolTip(caption);
}

// ---------------------------------------------------------------------------------------------
// Panels

RibbonPanel::RibbonPanel(const QString &title, const QString &keyTip, QWidget *parent)
    : QWidget(parent), title_(title), keyTip_(keyTip) {
    setObjectName(QStringLiteral("ribbon-panel"));
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleName(title);
    layout_ = new QVBoxLayout(this);
    // Left and right margins match the 2 * panelMargin that expandedWidth and collapsedWidth add.
    layout_->setContentsMargins(panelMargin, panelMargin, panelMargin, 1);
    layout_->setSpacing(0);
    content_ = new QWidget(this);
    content_->setAccessibleName(title);
    columns_ = new QHBoxLayout(content_);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(2);
    titleLabel_ = new QLabel(title, this);
    titleLabel_->setObjectName(QStringLiteral("panel-title"));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setAccessibleName(title);
    collapsedButton_ = new QToolButton(this);
    collapsedButton_->setObjectName(QStringLiteral("collapsed-panel"));
    collapsedButton_->setText(twoLines(title));
    collapsedButton_->setAccessibleName(title);
    collapsedButton_->setToolTip(title);
    collapsedButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    collapsedButton_->setIconSize(QSize(32, 32));
    collapsedButton_->setAutoRaise(true);
    collapsedButton_->setArrowType(Qt::NoArrow);
    collapsedButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Hidden until setCollapsed(true) shows it in place of the elements.
    collapsedButton_->hide();
    connect(collapsedButton_, &QToolButton::clicked, this, &RibbonPanel::showPopup);
    // Starts as a hidden child of the panel; adoptPopup moves it to the window once the panel
    // folds.
    popup_ = new QFrame(this);
    popup_->setObjectName(QStringLiteral("ribbon-popup"));
    popup_->setFrameShape(QFrame::StyledPanel);
    popup_->setAutoFillBackground(true);
    popup_->setAccessibleName(title);
    popup_->hide();
    // This layout receives content_ while the panel is folded.
    auto *popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(4, 4, 4, 4);
    layout_->addWidget(content_, 1);
    layout_->addWidget(collapsedButton_, 1);
    layout_->addWidget(titleLabel_);
}

void RibbonPanel::setCollapsed(bool collapsed) {
    // Setting the same state again does nothing, so fit() can call this for every panel on every
    // resize.
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    if (collapsed) {
        // The pop-up is handed to the window before content_ moves into it, so the elements never
        // sit in a frame inside the narrow panel.
        adoptPopup();
        layout_->removeWidget(content_);
        popup_->layout()->addWidget(content_);
        if (collapsedButton_->icon().isNull()) {
            // The first element's picture stands for the panel.
            for (auto *button : content_->findChildren<QToolButton *>())
                if (!button->icon().isNull()) {
                    collapsedButton_->setIcon(button->icon());
                    break;
                }
        }
        collapsedButton_->show();
        titleLabel_->hide();
    } else {
        hidePopup();
        popup_->layout()->removeWidget(content_);
        content_->setParent(this);
        layout_->insertWidget(0, content_, 1);
        collapsedButton_->hide();
        titleLabel_->show();
    }
    // Reparenting hides a widget, so content_ is shown again in both branches; when folded it
    // stays unseen inside the hidden pop-up.
    content_->show();
    updateGeometry();
}

// Whichever is wider, the elements or the title, plus margins on both sides; fit() compares this
// with collapsedWidth.
int RibbonPanel::expandedWidth() const {
    return std::max(content_->sizeHint().width(), titleLabel_->sizeHint().width()) +
           2 * panelMargin + 2;
}

int RibbonPanel::collapsedWidth() const {
    return collapsedButton_->sizeHint().width() + 2 * panelMargin + 2;
}

RibbonPanel::~RibbonPanel() {
    // The pop-up lives in the window while the panel is folded; it goes with the panel.
    if (popup_ && popup_->parentWidget() != this)
        delete popup_.data();
}

// Does nothing when the panel has no window of its own yet (window() is the panel itself) or when
// the window already owns the pop-up.
void RibbonPanel::adoptPopup() {
    QWidget *host = window();
    if (!popup_ || host == this || popup_->parentWidget() == host)
        return;
    // As a child of the window, the pop-up can show over the rest of the window, outside the
    // panel's bounds.
    popup_->setParent(host);
    popup_->hide();
    // Out of the ribbon, the pop-up keeps the ribbon's look, so that the elements measure the
    // same folded or not.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<RibbonBar *>(w)) {
            popup_->setStyleSheet(w->styleSheet());
            break;
        }
}

void RibbonPanel::showPopup() {
    // Only a folded panel has a pop-up to show.
    if (!collapsed_ || !popup_)
        return;
    adoptPopup();
    QWidget *host = popup_->parentWidget() ? popup_->parentWidget() : this;
    content_->show();
    popup_->adjustSize();
    QPoint at = collapsedButton_->mapTo(host, QPoint(0, collapsedButton_->height()));
    // Kept inside the window: a panel folded at the right edge opens leftwards.
    at.setX(std::max(0, std::min(at.x(), host->width() - popup_->width())));
    popup_->move(at);
    popup_->raise();
    popup_->show();
    // UniqueConnection keeps repeated openings from stacking connections; clicking any element
    // closes the pop-up.
    for (QAbstractButton *button : content_->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, &RibbonPanel::hidePopup,
                Qt::UniqueConnection);
    // An application-wide filter sees clicks outside the pop-up, Escape, and window resizes;
    // hidePopup removes it.
    qApp->installEventFilter(this);
    // The keyboard goes to the first element, so that Tab, the arrows and Enter work at once.
    for (QWidget *widget : content_->findChildren<QWidget *>())
        if (widget->isVisibleTo(popup_) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(Qt::PopupFocusReason);
            break;
        }
    // Assistive technology hears of the elements that show with the pop-up, not only of the
    // pop-up itself.
    for (QWidget *widget : content_->findChildren<QWidget *>()) {
        QAccessibleEvent shown(widget, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void RibbonPanel::hidePopup() {
    // The filter is removed even when the pop-up is already hidden, so a filter left behind does
    // not linger.
    qApp->removeEventFilter(this);
    if (!popup_ || !popup_->isVisible())
        return;
    // Read before hiding, since hiding moves focus away from the pop-up.
    const bool hadFocus = popup_->isAncestorOf(popup_->window()->focusWidget());
    popup_->hide();
    if (hadFocus && collapsedButton_->isVisible())
        collapsedButton_->setFocus(Qt::PopupFocusReason);
}

bool RibbonPanel::eventFilter(QObject *watched, QEvent *event) {
    // The filter removes itself if the pop-up has been hidden some other way.
    if (!popup_ || !popup_->isVisible()) {
        qApp->removeEventFilter(this);
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A click outside closes the elements; a menu opened from one of them is theirs.
        if (widget && widget != popup_ && !popup_->isAncestorOf(widget) &&
            widget != collapsedButton_ && !qobject_cast<QMenu *>(widget->window()))
            hidePopup();
        break;
    }
    case QEvent::KeyPress:
        // Escape is consumed only when pressed inside the pop-up; elsewhere it keeps its usual
        // meaning.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
            popup_->isAncestorOf(static_cast<QWidget *>(watched))) {
            hidePopup();
            return true;
        }
        break;
    case QEvent::Resize:
    case QEvent::WindowDeactivate:
        // A resize or deactivation of the host window closes the pop-up, since its position was
        // computed for the old geometry.
        if (watched == popup_->parentWidget())
            hidePopup();
        break;
    default: break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Categories

RibbonCategory::RibbonCategory(const QString &title, const QString &keyTip, QWidget *parent)
    : QWidget(parent), title_(title), keyTip_(keyTip) {
    setObjectName(QStringLiteral("category-") + title);
    setAccessibleName(title);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    // The trailing stretch keeps panels packed to the left; addPanel inserts each new panel just
    // before it.
    layout_->addStretch(1);
}

void RibbonCategory::addPanel(RibbonPanel *panel) {
    layout_->insertWidget(layout_->count() - 1, panel);
    panels_ << panel;
}

// Starts from the width with every panel expanded and folds panels from the last one leftwards
// until the total fits.
void RibbonCategory::fit(int width) {
    const QMargins m = layout_->contentsMargins();
    int total = m.left() + m.right() + layout_->spacing() * std::max(0, int(panels_.size()) - 1);
    for (RibbonPanel *panel : panels_)
        total += panel->expandedWidth();
    QList<bool> collapse(panels_.size(), false);
    // Margins 2 + 2 and two gaps of 2 give 8; with three panels of 200 expanded and 60 folded, the
    // total is 608. For width 500, folding the last panel gives 608 - 140 = 468, so only that
    // panel folds. If the total is still too wide, every panel folds.
    for (int i = int(panels_.size()) - 1; i >= 0 && total > width; --i) {
        total -= panels_[i]->expandedWidth() - panels_[i]->collapsedWidth();
        collapse[i] = true;
    }
    for (int i = 0; i < panels_.size(); ++i)
        panels_[i]->setCollapsed(collapse[i]);
}

// Width with every panel folded; height from the tallest panel. RibbonBar uses this so the window
// cannot shrink below a fully folded category.
QSize RibbonCategory::minimumSizeHint() const {
    const QMargins m = layout_->contentsMargins();
    int width = m.left() + m.right() + layout_->spacing() * std::max(0, int(panels_.size()) - 1);
    int height = 0;
    for (RibbonPanel *panel : panels_) {
        width += panel->collapsedWidth();
        height = std::max(height, panel->sizeHint().height());
    }
    return QSize(width, height + m.top() + m.bottom());
}

// Width with every panel expanded, and the same height as the minimum.
QSize RibbonCategory::sizeHint() const {
    const QMargins m = layout_->contentsMargins();
    int width = m.left() + m.right() + layout_->spacing() * std::max(0, int(panels_.size()) - 1);
    for (RibbonPanel *panel : panels_)
        width += panel->expandedWidth();
    return QSize(width, minimumSizeHint().height());
}

void RibbonCategory::resizeEvent(QResizeEvent *event) {
    // Folding is recomputed from the new width before the base handler lays the panels out.
    fit(event->size().width());
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The bar

RibbonBar::RibbonBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ribbon"));
    setAccessibleName(QStringLiteral("Ribbon"));
    setAttribute(Qt::WA_StyledBackground);
}

RibbonBar::~RibbonBar() = default;

RibbonBar *RibbonBar::create(const RibbonDefinition &definition, const RibbonCommands &commands,
                             QWidget *parent, QString *error) {
    // The factory is installed before any MenuToolButton of the ribbon is made.
    installMenuButtonAccessibility();
    // Fails before any widget exists, so nothing has to be cleaned up; *error is set only when a
    // pointer was given.
    auto fail = [error](const QString &why) -> RibbonBar * {
        if (error)
            *error = why;
        return nullptr;
    };
    // A required control must both appear in the definition and be produced by the control
    // callback.
    for (int id : definition.requiredControls)
        if (!definitionHasElement(definition, id) || !commands.control || !commands.control(id))
            return fail(QStringLiteral("The ribbon has no control %1.").arg(id));
    // When no action callback was given, every command lookup yields null, so any named command
    // fails the checks below.
    auto action = [&commands](int id) { return commands.action ? commands.action(id) : nullptr; };
    // Every command the ribbon names must exist before anything is built.
    for (int id : definition.quickAccess)
        if (!action(id))
            return fail(
                QStringLiteral("The ribbon names command %1, which does not exist.").arg(id));
    for (const RibbonCategoryDefinition &category : definition.categories)
        for (const RibbonPanelDefinition &panel : category.panels)
            for (const RibbonColumn &column : panel.columns)
                for (const RibbonRow &row : column.rows)
                    for (const RibbonElement &element : row) {
                        const bool control = element.kind == RibbonElement::Kind::Control;
                        // An id of 0 passes: such an element becomes a drop-down-only button with
                        // an action made here. Controls are checked against the control callback
                        // and other kinds against the action callback, and every menu item's
                        // command must exist.
                        if (element.id != 0 &&
                            !(control ? commands.control && commands.control(element.id)
                                      : action(element.id) != nullptr))
                            return fail(
                                QStringLiteral("The ribbon names command %1, which does not exist.")
                                    .arg(element.id));
                        for (const RibbonMenuItem &item : element.menu)
                            if (!action(item.id))
                                return fail(QStringLiteral("The ribbon names command %1, which "
                                                           "does not exist.")
                                                .arg(item.id));
                    }

    auto *bar = new RibbonBar(parent);
    auto *outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The tab row.
    auto *tabRow = new QWidget(bar);
    tabRow->setObjectName(QStringLiteral("ribbon-tabrow"));
    tabRow->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(tabRow);
    row->setContentsMargins(2, 2, 4, 0);
    row->setSpacing(2);
    // A MenuToolButton, so the factory's interface makes it usable through assistive technology.
    bar->applicationButton_ = new MenuToolButton(tabRow);
    QToolButton *app = bar->applicationButton_;
    app->setObjectName(QString::number(ID_MAINBTN));
    app->setAccessibleName(QStringLiteral("Main Menu Button"));
    app->setAccessibleDescription(
        QStringLiteral("Click here for Options, document related commands like - opening, "
                       "closing printing etc"));
    app->setToolTip(applicationButtonToolTip());
    app->setIcon(QIcon(applicationButtonPicture(64)));
    app->setIconSize(QSize(30, 30));
    app->setAutoRaise(true);
    // The menu indicator is hidden; the picture alone stands for the button.
    app->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"
                                      "QToolButton::menu-indicator { image: none; width: 0px; }"));
    app->setPopupMode(QToolButton::InstantPopup);
    if (commands.applicationMenu)
        app->setMenu(commands.applicationMenu);
    row->addWidget(app);

    // Quick-access buttons go into this layout, which sits between the application button and the
    // customise button.
    bar->quickLayout_ = new QHBoxLayout;
    bar->quickLayout_->setSpacing(0);
    row->addLayout(bar->quickLayout_);
    // quickOffered_ fixes the order of the customise menu and of the shown buttons.
    for (int id : definition.quickAccess)
        bar->quickOffered_ << id;
    for (int id : definition.quickAccessShown)
        bar->quickShown_ << id;
    bar->quickMenu_ = new QMenu(QStringLiteral("Customize Quick Access Toolbar"), bar);
    bar->quickMenu_->setObjectName(QStringLiteral("quick-access-menu"));
    for (int id : bar->quickOffered_) {
        QAction *command = action(id);
        auto *toggle = bar->quickMenu_->addAction(plainCaption(command->text()));
        toggle->setObjectName(QStringLiteral("quick-access-%1").arg(id));
        toggle->setCheckable(true);
        bar->quickActions_.insert(id, toggle);
        bar->quickCommands_.insert(id, command);
        // Rebuilds the shown list in offered order. With offered [1, 2, 3] and shown [3], turning
        // 1 on gives [1, 3].
        connect(toggle, &QAction::toggled, bar, [bar, id](bool on) {
            QList<int> shown;
            for (int offered : bar->quickOffered_)
                if (offered == id ? on : bar->quickShown_.contains(offered))
                    shown << offered;
            bar->setQuickAccessShown(shown);
        });
        // A null entry for each offered id lets rebuildQuickAccess walk every slot and clear it.
        bar->quickButtons_.insert(id, nullptr);
    }
    bar->quickCustomise_ = new MenuToolButton(tabRow);
    bar->quickCustomise_->setObjectName(QStringLiteral("quick-access-customise"));
    bar->quickCustomise_->setAccessibleName(QStringLiteral("Customize Quick Access Toolbar"));
    bar->quickCustomise_->setToolTip(QStringLiteral("Customize Quick Access Toolbar"));
    bar->quickCustomise_->setArrowType(Qt::DownArrow);
    bar->quickCustomise_->setAutoRaise(true);
    bar->quickCustomise_->setPopupMode(QToolButton::InstantPopup);
    bar->quickCustomise_->setMenu(bar->quickMenu_);
    bar->quickCustomise_->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    row->addWidget(bar->quickCustomise_);
    row->addSpacing(8);

    bar->tabs_ = new QTabBar(tabRow);
    bar->tabs_->setObjectName(QStringLiteral("ribbon-tabs"));
    bar->tabs_->setAccessibleName(QStringLiteral("Ribbon Tabs"));
    bar->tabs_->setDrawBase(false);
    bar->tabs_->setExpanding(false);
    // The tabs take no focus; key tips reach them instead.
    bar->tabs_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(bar->tabs_, 0, Qt::AlignBottom);
    row->addStretch(1);

    bar->styleButton_ = new MenuToolButton(tabRow);
    bar->styleButton_->setObjectName(QStringLiteral("ribbon-style"));
    bar->styleButton_->setText(QStringLiteral("Style"));
    bar->styleButton_->setAccessibleName(QStringLiteral("Style"));
    bar->styleButton_->setToolTip(QStringLiteral("Style"));
    bar->styleButton_->setAutoRaise(true);
    bar->styleButton_->setPopupMode(QToolButton::InstantPopup);
    if (commands.styleMenu)
        bar->styleButton_->setMenu(commands.styleMenu);
    row->addWidget(bar->styleButton_);
    bar->helpButton_ = new QToolButton(tabRow);
    bar->helpButton_->setObjectName(QStringLiteral("ribbon-help"));
    bar->helpButton_->setAutoRaise(true);
    if (commands.help) {
        bar->helpButton_->setDefaultAction(commands.help);
        bar->helpButton_->setAccessibleName(plainCaption(commands.help->text()));
    }
    bar->helpButton_->setIconSize(QSize(16, 16));
    row->addWidget(bar->helpButton_);
    outer->addWidget(tabRow);

    // The categories.
    bar->stack_ = new QStackedWidget(bar);
    bar->stack_->setObjectName(QStringLiteral("ribbon-categories"));
    outer->addWidget(bar->stack_);
    for (const RibbonCategoryDefinition &categoryDefinition : definition.categories) {
        auto *category =
            new RibbonCategory(categoryDefinition.title, categoryDefinition.keyTip, bar->stack_);
        // Explicit key tips go into fixed. Elements and panels without one are collected in order
        // in unnamed and unnamedCaptions, so one set of tips covers the whole category.
        QStringList fixed;
        QList<QWidget *> unnamed;
        QStringList unnamedCaptions;
        for (const RibbonPanelDefinition &panelDefinition : categoryDefinition.panels) {
            auto *panel = new RibbonPanel(panelDefinition.title, panelDefinition.keyTip, category);
            if (panelDefinition.keyTip.isEmpty()) {
                unnamed << panel;
                unnamedCaptions << panelDefinition.title;
            } else {
                fixed << panelDefinition.keyTip;
                bar->elementTips_.insert(panel, panelDefinition.keyTip);
            }
            for (const RibbonColumn &columnDefinition : panelDefinition.columns) {
                auto *column = new QVBoxLayout;
                column->setSpacing(1);
                for (const RibbonRow &rowDefinition : columnDefinition.rows) {
                    auto *rowLayout = new QHBoxLayout;
                    rowLayout->setSpacing(1);
                    for (const RibbonElement &element : rowDefinition) {
                        QWidget *widget = nullptr;
                        QString caption;
                        if (element.kind == RibbonElement::Kind::Control) {
                            // The caller's widget is taken over by the panel's content.
                            widget = commands.control(element.id);
                            widget->setParent(panel->content());
                            caption = widget->accessibleName();
                        } else {
                            QAction *command = element.id ? action(element.id) : nullptr;
                            // An element without a command gets an action owned by the bar, named
                            // "menu-" plus its lowercase caption and given a fixed icon. The
                            // property makes its button open the menu from anywhere on the button.
                            if (!command) {
                                command = new QAction(element.caption, bar);
                                command->setObjectName(QStringLiteral("menu-") +
                                                       element.caption.toLower());
                                command->setProperty("ribbonDropDownOnly", true);
                                command->setIcon(commandIcon(ID_WINDOW_MANAGER));
                            }
                            if (command->icon().isNull())
                                command->setIcon(commandIcon(element.id));
                            if (!element.menu.empty()) {
                                auto *menu = new QMenu(plainCaption(command->text()), bar);
                                menu->setObjectName(QStringLiteral("menu-") +
                                                    (element.id ? QString::number(element.id)
                                                                : element.caption.toLower()));
                                for (const RibbonMenuItem &item : element.menu) {
                                    QAction *target = action(item.id);
                                    // A plain item adds the shared action itself, so text, check
                                    // and enablement come from it. The button's own command, or
                                    // any captioned item, gets a separate entry that keeps its own
                                    // text.
                                    if (item.id != element.id && item.caption.isEmpty()) {
                                        menu->addAction(target);
                                        continue;
                                    }
                                    // The button's own command as an entry of its menu.
                                    auto *entry = menu->addAction(
                                        item.caption.isEmpty() ? target->text() : item.caption);
                                    entry->setObjectName(QStringLiteral("%1-entry").arg(item.id));
                                    connect(entry, &QAction::triggered, target, &QAction::trigger);
                                    auto follow = [entry, target] {
                                        entry->setEnabled(target->isEnabled());
                                    };
                                    // The entry mirrors the command's enabled state from the start
                                    // and on every change.
                                    connect(target, &QAction::changed, entry, follow);
                                    follow();
                                }
                                // The menu is set before the button is built, so the button's
                                // first follow() already makes it a split or drop-down button.
                                command->setMenu(menu);
                            }
                            auto *button =
                                new RibbonButton(command, element.kind, element.caption, nullptr);
                            button->setParent(panel->content());
                            widget = button;
                            caption = button->accessibleName();
                            // Only the first button for an id is recorded; elements without a
                            // command are not recorded.
                            if (!bar->buttons_.contains(element.id) && element.id)
                                bar->buttons_.insert(element.id, button);
                        }
                        if (element.keyTip.isEmpty()) {
                            unnamed << widget;
                            unnamedCaptions << caption;
                        } else {
                            fixed << element.keyTip;
                            bar->elementTips_.insert(widget, element.keyTip);
                        }
                        // A Large element is a column of its own height; the other kinds share
                        // rows.
                        if (element.kind == RibbonElement::Kind::Large) {
                            column->addWidget(widget);
                        } else {
                            rowLayout->addWidget(widget);
                        }
                    }
                    // Rows that received no widget are dropped instead of leaving empty layouts.
                    if (rowLayout->count() > 0) {
                        rowLayout->addStretch(1);
                        column->addLayout(rowLayout);
                    } else {
                        delete rowLayout;
                    }
                }
                // A stretch packs rows to the top. A column holding a single Large button gets
                // none, so the button fills the height.
                if (columnDefinition.rows.size() > 1 || column->count() == 0 ||
                    column->itemAt(0)->layout())
                    column->addStretch(1);
                panel->columns()->addLayout(column);
            }
            category->addPanel(panel);
        }
        // The assigned tips are read in step with unnamed, one per caption and in the same order.
        const QStringList tips = assignKeyTips(unnamedCaptions, fixed);
        for (int i = 0; i < unnamed.size(); ++i)
            bar->elementTips_.insert(unnamed[i], tips[i]);
        bar->categories_ << category;
        bar->stack_->addWidget(category);
        // Tabs and stack pages are appended together, so the tab index equals the page index that
        // currentChanged passes on.
        const int tab = bar->tabs_->addTab(categoryDefinition.title);
        bar->tabs_->setTabToolTip(tab, categoryDefinition.title);
    }
    connect(bar->tabs_, &QTabBar::currentChanged, bar->stack_, &QStackedWidget::setCurrentIndex);

    // Builds the first quick-access buttons and checks their toggles; it signals only if the
    // definition's list differs once filtered to offered ids in offered order.
    bar->setQuickAccessShown(bar->quickShown_);
    bar->keyTips_ = new KeyTips(bar, [bar](int level) { return ribbonKeyTips(*bar, level); });
    bar->setLook(ribbonLook(0));
    return bar;
}

RibbonCategory *RibbonBar::currentCategory() const {
    // With no tab selected the index is -1, and value() gives null.
    return categories_.value(tabs_->currentIndex());
}

RibbonPanel *RibbonBar::panelOf(const QWidget *widget) const {
    // Matches the content widget itself, any widget under it, or a direct child of it.
    for (RibbonCategory *category : categories_)
        for (RibbonPanel *panel : category->panels())
            if (panel->content() == widget || panel->content()->isAncestorOf(widget) ||
                widget->parentWidget() == panel->content())
                return panel;
    return nullptr;
}

void RibbonBar::setLook(const RibbonLook &look) {
    look_ = look;
    setStyleSheet(ribbonStyleSheet(look));
    // Folded panels' elements lie outside the ribbon while folded: they follow too.
    for (RibbonCategory *category : categories_)
        for (RibbonPanel *panel : category->panels())
            if (panel->popup() && !isAncestorOf(panel->popup()))
                panel->popup()->setStyleSheet(styleSheet());
    applicationButton_->setIcon(QIcon(applicationButtonPicture(64)));
}

void RibbonBar::setQuickAccessShown(const QList<int> &ids) {
    // Keeps only offered ids, in offered order and without duplicates: with offered [5, 7, 9], the
    // list [9, 5, 5, 42] becomes [5, 9].
    QList<int> shown;
    for (int id : quickOffered_)
        if (ids.contains(id))
            shown << id;
    const bool changed = shown != quickShown_;
    quickShown_ = shown;
    // The buttons are rebuilt on every call, but quickAccessChanged is emitted only when the list
    // changed.
    rebuildQuickAccess();
    if (changed)
        emit quickAccessChanged();
}

void RibbonBar::rebuildQuickAccess() {
    // Every old button is deleted and its slot cleared before new ones are made.
    for (QToolButton *&button : quickButtons_) {
        delete button;
        button = nullptr;
    }
    for (int id : quickOffered_) {
        QAction *toggle = quickActions_.value(id);
        // Signals are blocked so that setting the check does not run the toggle handler, which
        // would call setQuickAccessShown again.
        toggle->blockSignals(true);
        toggle->setChecked(quickShown_.contains(id));
        toggle->blockSignals(false);
    }
    int at = 0;
    for (int id : quickShown_) {
        // The quick-access buttons show the same actions as the panels and the menu.
        QAction *command = quickCommands_.value(id);
        if (!command)
            continue;
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("qat-%1").arg(id));
        button->setDefaultAction(command);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // No focus; these buttons are reached by their numbered key tips.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(plainCaption(command->text()));
        // Inserted at increasing indexes, so the buttons appear in quickShown_ order.
        quickLayout_->insertWidget(at++, button);
        quickButtons_[id] = button;
    }
}

QSize RibbonBar::minimumSizeHint() const {
    QSize size = QWidget::minimumSizeHint();
    for (RibbonCategory *category : categories_)
        size.setWidth(std::max(size.width(), category->minimumSizeHint().width()));
    return size;
}

// The picture is written as PNG into memory and embedded in the rich-text tool tip as base64 data,
// so the tip shows the picture beside its text.
QString applicationButtonToolTip() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    applicationButtonPicture(48).save(&buffer, "PNG");
    return QStringLiteral("<table><tr><td><img src=\"data:image/png;base64,%1\" width=\"48\" "
                          "height=\"48\"></td><td style=\"padding-left: 6px\"><b>Main Menu "
                          "Button</b><br>Click here for Options, document related commands "
                          "like - opening, closing printing etc</td></tr></table>")
        .arg(QString::fromLatin1(png.toBase64()));
}

// The callbacks capture the bar by reference, so they hold only while the bar lives.
QList<KeyTip> ribbonKeyTips(RibbonBar &bar, int level) {
    QList<KeyTip> tips;
    if (level == 0) {
        // Level 0 lists F for the application menu, each category's tip on the tab bar, S for
        // Style, A for help, then 1, 2 and onwards for the shown quick-access buttons.
        tips << KeyTip{QStringLiteral("F"), bar.applicationButton_,
                       [&bar] { bar.applicationButton_->showMenu(); }};
        for (int i = 0; i < bar.categories_.size(); ++i) {
            RibbonCategory *category = bar.categories_[i];
            // The tab has no widget of its own: the badge sits on the tab bar.
            tips << KeyTip{category->keyTip(), bar.tabs_, [&bar, i] {
                               bar.tabs_->setCurrentIndex(i);
                               // Choosing a tab goes straight on to that category's level-1 tips.
                               bar.keyTips_->show(1);
                           }};
        }
        tips << KeyTip{QStringLiteral("S"), bar.styleButton_,
                       [&bar] { bar.styleButton_->showMenu(); }};
        tips << KeyTip{QStringLiteral("A"), bar.helpButton_, [&bar] { bar.helpButton_->click(); }};
        int n = 1;
        for (int id : bar.quickShown_)
            if (QToolButton *button = bar.quickButtons_.value(id))
                tips << KeyTip{QString::number(n++), button, [button] { button->click(); }};
        return tips;
    }
    // Higher levels list only the current category.
    RibbonCategory *category = bar.currentCategory();
    if (!category)
        return tips;
    for (RibbonPanel *panel : category->panels()) {
        if (panel->isCollapsed()) {
            // A folded panel offers one tip, which opens its pop-up; its elements are not listed.
            tips << KeyTip{bar.elementTips_.value(panel), panel->collapsedButton(),
                           [panel] { panel->showPopup(); }};
            continue;
        }
        // findChildren searches all descendants, so elements inside nested widgets are found too;
        // widgets without a tip are skipped.
        for (QWidget *widget : panel->content()->findChildren<QWidget *>()) {
            const QString keys = bar.elementTips_.value(widget);
            if (keys.isEmpty())
                continue;
            // Guarded, since the widget may be destroyed before the tip is used.
            QPointer<QWidget> target = widget;
            tips << KeyTip{keys, widget, [target] {
                               if (!target)
                                   return;
                               if (auto *box = qobject_cast<QComboBox *>(target)) {
                                   box->setFocus();
                                   box->showPopup();
                               } else if (auto *button = qobject_cast<QToolButton *>(target)) {
                                   // A button that only opens a menu shows it; any other tool
                                   // button, split ones included, is clicked and runs its command.
                                   if (button->popupMode() == QToolButton::InstantPopup)
                                       button->showMenu();
                                   else
                                       button->click();
                               }
                           }};
        }
    }
    return tips;
}

} // namespace tarvellite::ui
