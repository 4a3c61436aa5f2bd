/*
 * Builds the main window's dock panes on a common base that starts with a disabled, centred
 * placeholder label and swaps in real content later. The keyboard pane holds the on-screen
 * keyboard, passes dictionary requests on to it, and hides or shows its own title bar when the
 * keyboard's button asks, resizing the dock so the keyboard keeps its height. The folder, find and
 * spell panes set their pages as content, and the spell pane also reloads the look-ahead's
 * dictionary when the user dictionary it uses changes.
 */
#include "ui/mainwindow/dock_panes.h"

#include "ui/app/app_context.h"
#include "ui/app/frame_services.h"
#include "ui/document/command_ids.h"
#include "ui/explorer/flat_frame.h"
#include "ui/input/kbd_dialog.h"
#include "ui/search/search_page.h"
#include "ui/spelling/spell_check_dialog.h"
#include "ui/spelling/user_words.h"

#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QStyle>

namespace tarvellite::ui {

CDockPane::CDockPane(int paneId, const QString &caption, const QString &holds, QWidget *parent)
    : QDockWidget(caption, parent), paneId_(paneId) {
    setObjectName(QString::number(paneId));
    setAccessibleName(caption);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    // The label stays until setContent replaces it, and setContent then deletes it.
    auto *label = new QLabel(holds, this);
    label->setObjectName(QStringLiteral("placeholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(8);
    label->setEnabled(false);
    setWidget(label);
}

void CDockPane::setContent(QWidget *content, bool scrolling) {
    // The previous widget, the placeholder at first, is taken before the replacement and deleted
    // after it, so the pane holds one content at a time.
    QWidget *old = widget();
    if (scrolling) {
        // The pane's minimum size is the scroll area's, not the content's: a dock area that
        // must fit a content's minimum height would make the main window taller.
        auto *area = new QScrollArea(this);
        area->setObjectName(QStringLiteral("pane-scroll"));
        area->setFrameShape(QFrame::NoFrame);
        // Resizable content fills the area and scrolls only when the area is smaller than the
        // content's minimum.
        area->setWidgetResizable(true);
        // As little as a line of text: a small window lets its panes shrink and scroll.
        area->setMinimumSize(60, area->fontMetrics().height());
        area->setWidget(content);
        setWidget(area);
    } else {
        setWidget(content);
    }
    delete old;
}

CKbdToolBar::CKbdToolBar(AppContext &context, FrameServices &frame, QWidget *parent)
    : CDockPane(PANE_ID_KEYBOARD, QStringLiteral("Keyboard"),
                QStringLiteral("The on-screen keyboard will be shown here."), parent) {
    setMinimumSize(470, 190);
    dialog_ = new CKbdDialog(context, frame, this);
    dialog_->setTitleBarToggle([this] { return ToggleTitleBar(); });
    // The keyboard goes in unscrolled, so the pane's 470×190 minimum is what holds all its keys.
    setContent(dialog_, false);
    dialog_->FillLanguageList();
    // Floating or docking refreshes the keyboard's title-bar button; a floating pane always counts
    // as showing its title bar.
    connect(this, &QDockWidget::topLevelChanged, this,
            [this] { dialog_->showTitleBarState(isFloating() || titleBarShown_); });
}

CKbdToolBar::~CKbdToolBar() = default;

void CKbdToolBar::refreshDictionaryStatus(bool always) {
    if (dialog_)
        dialog_->refreshDictionaryStatus(always);
}

LookupDictionary *CKbdToolBar::lookupDictionary() {
    return dialog_ ? &dialog_->lookupDictionary() : nullptr;
}

bool CKbdToolBar::ToggleTitleBar() {
    // A floating pane keeps its title bar.
    if (isFloating())
        return true;
    // The shown bar's height is the pane's height less its content's height; a hidden bar counts
    // as 0.
    const int before = titleBarShown_ ? height() - widget()->height() : 0;
    titleBarShown_ = !titleBarShown_;
    if (titleBarShown_) {
        // Removing the empty title widget brings back the default title bar, and installing an
        // empty widget in its place hides it.
        QWidget *empty = titleBarWidget();
        setTitleBarWidget(nullptr);
        delete empty;
    } else {
        setTitleBarWidget(new QWidget(this));
    }
    const int caption = titleBarShown_ ? style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    // Only the bar's height changes: a 228-pixel pane whose style gives a 22-pixel title bar asks
    // for 250 when the bar is shown and 228 again when it is hidden, and never less than 190.
    const int target = std::max(190, height() - before + caption);
    // Outside a QMainWindow the pane's height is left as it is.
    if (auto *window = qobject_cast<QMainWindow *>(parentWidget()))
        window->resizeDocks({this}, {target}, Qt::Vertical);
    return titleBarShown_;
}

void CKbdToolBar::resizeEvent(QResizeEvent *event) {
    // The button's state is also refreshed on every resize.
    CDockPane::resizeEvent(event);
    if (dialog_)
        dialog_->showTitleBarState(isFloating() || titleBarShown_);
}

CDirClass::CDirClass(AppContext &context, FrameServices &frame, QWidget *parent)
    : CDockPane(PANE_ID_FOLDER, QStringLiteral("Folder"), QString(), parent),
      explorer_(new CFlatFrame(context, frame)) {
    setContent(explorer_);
}

CSearchDock::CSearchDock(AppContext &context, FrameServices &frame, QWidget *parent)
    : CDockPane(PANE_ID_FIND, QStringLiteral("Find / Replace"),
                QStringLiteral("Find and replace will be shown here."), parent) {
    page_ = new CSearchPage(context, frame, this);
    setContent(page_);
}

CSpellDock::CSpellDock(AppContext &context, FrameServices &frame, QWidget *parent)
    : CDockPane(PANE_ID_SPELL, QStringLiteral("Spell Checker"),
                QStringLiteral("The spell checker will be shown here."), parent) {
    setContent(new CSpellCheckDialog(context, frame, this));
    // Words added to a user dictionary count for the look-ahead at once.
    connect(&UserWordsHub::of(context), &UserWordsHub::userWordsChanged, this,
            [&context](const QString &path) {
                auto *lookup = dynamic_cast<LookupDictionary *>(context.lookAheadSource());
                // Other look-ahead sources, and changes to any other user dictionary file, are
                // ignored.
                if (!lookup || QString::fromStdString(lookup->dictionary().userDictPath()) != path)
                    return;
                Settings &settings = context.mutableSettings();
                lookup->reload(context.dictionaries(), settings.defaultDictionaries,
                               settings.userDictionaryPath);
            });
}

} // namespace tarvellite::ui
