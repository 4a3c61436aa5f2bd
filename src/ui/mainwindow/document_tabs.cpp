/*
 * Keeps the tab strip of a QMdiArea in tabbed view usable when many documents are open. attach
 * finds the area's own QTabBar, makes it scroll instead of eliding titles, and shows close buttons
 * only on the current tab. A drop-down button at the area's right edge lists every document window
 * and activates the one chosen. The area and the tab bar are both watched, and geometry events
 * queue the close-button and placement pass for later. attach has to run again whenever the view
 * mode changes, since only attach picks up or drops the tab bar.
 */
#include "ui/mainwindow/document_tabs.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace tarvellite::ui {

// Parented to the area, so this object and its button live as long as the area does; the button
// stays hidden until attach finds a tab bar.
DocumentTabs::DocumentTabs(QMdiArea *area)
    : QObject(area), area_(area), menuButton_(new QToolButton(area)) {
    menuButton_->setObjectName(QStringLiteral("document-menu"));
    menuButton_->setAccessibleName(QStringLiteral("Documents"));
    menuButton_->setToolTip(QStringLiteral("Documents"));
    menuButton_->setArrowType(Qt::DownArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton_);
    menu->setObjectName(QStringLiteral("document-menu-list"));
    // The list is rebuilt each time the menu opens, so it shows the windows as they are then.
    connect(menu, &QMenu::aboutToShow, this, &DocumentTabs::fillMenu);
    menuButton_->setMenu(menu);
    menuButton_->hide();
    area_->installEventFilter(this);
}

void DocumentTabs::attach() {
    const bool tabbed = area_->viewMode() == QMdiArea::TabbedView;
    // Direct children only, so a tab bar inside a document window is never taken for the area's
    // own.
    QTabBar *tabs =
        tabbed ? area_->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Only a newly found bar is set up; the old one stops being watched, so it no longer queues
    // passes.
    if (tabs != tabs_) {
        if (tabs_)
            tabs_->removeEventFilter(this);
        tabs_ = tabs;
        if (tabs_) {
            tabs_->setExpanding(false);
            // Titles are never cut down: with many documents the strip scrolls instead (an
            // eliding bar shrinks every title to two letters before it offers its arrows).
            tabs_->setElideMode(Qt::ElideNone);
            tabs_->setUsesScrollButtons(true);
            tabs_->setAccessibleName(QStringLiteral("Document tabs"));
            tabs_->installEventFilter(this);
            connect(tabs_, &QTabBar::currentChanged, this, &DocumentTabs::showCloseButtons);
        }
    }
    menuButton_->setVisible(tabs_ != nullptr);
    showCloseButtons();
    placeMenuButton();
}

bool DocumentTabs::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        // The zero-delay timer runs once the event has been handled, so both passes see the
        // geometry that event produced; the event itself is never consumed.
        QTimer::singleShot(0, this, [this] {
            showCloseButtons();
            placeMenuButton();
        });
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void DocumentTabs::showCloseButtons() {
    if (!tabs_)
        return;
    // Both sides are checked because the style decides where a close button sits; with three tabs
    // and the second current, only the second tab's buttons show.
    for (int i = 0; i < tabs_->count(); ++i) {
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget *button = tabs_->tabButton(i, side))
                button->setVisible(i == tabs_->currentIndex());
        }
    }
}

void DocumentTabs::placeMenuButton() {
    if (!tabs_ || !menuButton_->isVisibleTo(area_))
        return;
    // A square as tall as the tab bar, at least 20 px: with a 26 px bar in an 800 px area it sits
    // at x 772, 26 by 26, raised over the bar.
    const int height = std::max(tabs_->height(), 20);
    menuButton_->setGeometry(area_->width() - height - 2, tabs_->y(), height, height);
    menuButton_->raise();
}

void DocumentTabs::fillMenu() {
    QMenu *menu = menuButton_->menu();
    menu->clear();
    for (QMdiSubWindow *window : area_->subWindowList()) {
        QString title = window->windowTitle();
        // A lone '&' would become a mnemonic marker in the menu, so it is doubled to show as
        // written.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = menu->addAction(title);
        item->setCheckable(true);
        item->setChecked(window == area_->activeSubWindow());
        // Each entry keeps its own window pointer and is tied to the area, so the connection ends
        // with the area.
        connect(item, &QAction::triggered, area_,
                [this, window] { area_->setActiveSubWindow(window); });
    }
}

} // namespace tarvellite::ui
