/*
 * Builds the explorer pane: a file list that shows one folder in a details view or a shared icon
 * and list view, a lazily read folder tree, and the frame that stacks them under a tool bar. The
 * list and the tree each own a separate QFileSystemModel. The frame couples them: a folder
 * selected in the tree is listed, and a folder the list changes to is selected in the tree, and
 * each side stops when its folder is already current. Double-clicks in the list open folders in
 * place or hand files to the frame services. The sort order, arrangement and list height are read
 * from the settings in the frame's constructor and written back on user sorting and in storeState.
 */
#include "ui/explorer/flat_frame.h"

#include "ui/app/app_context.h"
#include "ui/app/frame_services.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvellite::ui {

namespace {

// Tool bar command ids; each becomes its action's object name, which is how command() finds the
// action again.
enum ExplorerCommand : int {
    ID_MOVE_UP = 32863,
    ID_DETAILS_VIEW = 32859,
    ID_LIST_VIEW = 32860,
    ID_SMALL_ICONS = 32862,
    ID_LARGE_ICONS = 32861,
};

// A vertical layout with no margins or spacing, installed on owner, so its children fill the
// widget edge to edge.
QVBoxLayout *bareColumn(QWidget *owner) {
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CDirList

CDirList::CDirList(QWidget *parent)
    : QWidget(parent), model_(new QFileSystemModel(this)), stack_(new QStackedWidget(this)),
      details_(new QTreeView(stack_)), icons_(new QListView(stack_)) {
    setObjectName(QStringLiteral("157"));
    // Lists files and folders without the . and .. entries; read-only, so the views cannot rename
    // or delete anything through the model.
    model_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    model_->setReadOnly(true);
    // The model starts with no folder of its own; showFolder later sets the watched root and the
    // views' root index.
    model_->setRootPath(QString());

    details_->setObjectName(QStringLiteral("file-details"));
    details_->setAccessibleName(QStringLiteral("Files"));
    details_->setModel(model_);
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setSortingEnabled(true);
    details_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    details_->setDragEnabled(true);
    details_->setDragDropMode(QAbstractItemView::DragOnly);
    details_->header()->setStretchLastSection(false);
    details_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    details_->header()->setSortIndicatorShown(true);

    icons_->setObjectName(QStringLiteral("file-icons"));
    icons_->setAccessibleName(QStringLiteral("Files"));
    icons_->setModel(model_);
    // Both views share one selection model, so switching between the details view and the icon
    // view keeps the selected items.
    icons_->setSelectionModel(details_->selectionModel());
    icons_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    icons_->setDragEnabled(true);
    icons_->setDragDropMode(QAbstractItemView::DragOnly);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setUniformItemSizes(true);

    stack_->addWidget(details_);
    stack_->addWidget(icons_);
    bareColumn(this)->addWidget(stack_);

    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(details_), static_cast<QAbstractItemView *>(icons_)}) {
        // The item under the pointer; a double-click on empty space gives no index.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            const QString path = pathAt(index);
            if (!path.isEmpty())
                emit itemActivated(path);
        });
    }
    // Only header clicks report a user sort; sortBy called from code changes the indicator without
    // this signal, so the settings are written only for the user's own choices.
    connect(details_->header(), &QHeaderView::sectionClicked, this,
            [this] { emit sortedByUser(sortColumn(), sortAscending()); });
    // Starts sorted by name, ascending, in the details view; the frame then applies the stored
    // sort and arrangement over these.
    sortBy(0, true);
    setArrangement(Details);
}

// Relative paths are resolved against the working directory and cleaned, so "a/./b" and "a/b/"
// compare equal to the stored folder. A repeat returns true without re-rooting or emitting
// folderChanged, and that is what ends the round trip between list and tree.
bool CDirList::showFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (path == folder_)
        return true;
    folder_ = path;
    // setRootPath both starts watching the folder and returns its index, which becomes the root of
    // both views so they always show the same folder.
    const QModelIndex root = model_->setRootPath(path);
    details_->setRootIndex(root);
    icons_->setRootIndex(root);
    emit folderChanged(folder_);
    return true;
}

void CDirList::setArrangement(int arrangement) {
    // Only the low two bits are kept, so any stored value maps to one of the four arrangements;
    // e.g. 5 & 3 = 1 is Details, and -1 & 3 = 3 is List.
    arrangement_ = arrangement & 3;
    // Details only brings the tree view forward; the icon view keeps whatever settings an earlier
    // arrangement gave it.
    if (arrangement_ == Details) {
        stack_->setCurrentWidget(details_);
        return;
    }
    if (arrangement_ == LargeIcons) {
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(32, 32));
        icons_->setGridSize(QSize(88, 64));
        icons_->setWordWrap(true);
    } else if (arrangement_ == SmallIcons) {
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize(140, 22));
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWordWrap(false);
    } else {
        icons_->setViewMode(QListView::ListMode);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize());
        icons_->setFlow(QListView::TopToBottom);
        icons_->setWrapping(true);
    }
    // Switching to icon mode makes items freely movable inside the view, so Static is set after
    // the mode to keep them in place; drags still carry files out.
    icons_->setMovement(QListView::Static);
    // The icon view is given the details view's root, so both views stay on the same folder.
    icons_->setRootIndex(details_->rootIndex());
    stack_->setCurrentWidget(icons_);
}

void CDirList::sortBy(int column, bool ascending) {
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Columns outside 0 … 3 are clamped; e.g. a stored 7 sorts by column 3. The header indicator
    // and the model get the same column, so sortColumn reads back what is really sorted.
    details_->header()->setSortIndicator(std::clamp(column, 0, 3), order);
    model_->sort(std::clamp(column, 0, 3), order);
}

int CDirList::sortColumn() const {
    return details_->header()->sortIndicatorSection();
}

bool CDirList::sortAscending() const {
    return details_->header()->sortIndicatorOrder() == Qt::AscendingOrder;
}

QString CDirList::pathAt(const QModelIndex &index) const {
    return index.isValid() ? model_->filePath(index) : QString();
}

QWidget *CDirList::shownView() const {
    return stack_->currentWidget();
}

// ---------------------------------------------------------------------------------------------
// CShellTree

CShellTree::CShellTree(QWidget *parent)
    : QWidget(parent), model_(new QFileSystemModel(this)), view_(new QTreeView(this)) {
    setObjectName(QStringLiteral("158"));
    // Folders only, plus drives where the platform has them; files never appear in the tree.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    // Watching the root makes the model start reading from the top of the tree.
    model_->setRootPath(QStringLiteral("/"));
    view_->setObjectName(QStringLiteral("folder-tree"));
    view_->setAccessibleName(QStringLiteral("Folders"));
    view_->setModel(model_);
    // Only the name column stays; every other column of the model is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        view_->hideColumn(column);
    view_->setHeaderHidden(true);
    view_->setRootIsDecorated(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    bareColumn(this)->addWidget(view_);
    // Folders are read lazily: a folder just selected is brought into view again as each of
    // its parents is read, and only then. Any other folder read later (one the user opens, or
    // one that changed on the disk) leaves the scrolling alone, and so does the reveal once
    // the user scrolls.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        // removeAll returns how many entries matched, so only a folder on the pending reveal path
        // re-centres the current row; each such folder scrolls once and is then dropped from the
        // list.
        if (revealing_.removeAll(QDir::cleanPath(path)) > 0 && view_->currentIndex().isValid())
            view_->scrollTo(view_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    // Scroll-bar actions come from the user, not from scrollTo, so only the user's own scrolling
    // cancels the pending reveal.
    connect(view_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { revealing_.clear(); });
    // Wheel scrolling does not go through the scroll bar's actions, so wheel events on the
    // viewport are watched as well.
    view_->viewport()->installEventFilter(this);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                const QString path = current.isValid() ? model_->filePath(current) : QString();
                if (!path.isEmpty())
                    emit folderSelected(path);
            });
}

// Returns the base result, so the wheel event still scrolls; the filter only clears the pending
// reveal.
bool CShellTree::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view_->viewport() && event->type() == QEvent::Wheel)
        revealing_.clear();
    return QWidget::eventFilter(watched, event);
}

bool CShellTree::selectFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // Watching the folder makes the model read the way down to it, so that a folder the tree
    // has not read yet (one opened from the list) has its line at once.
    model_->setRootPath(path);
    const QModelIndex index = model_->index(path);
    if (!index.isValid()) {
        // A folder the tree does not show (a hidden one): no other folder stays highlighted.
        const QSignalBlocker quiet(view_->selectionModel());
        view_->selectionModel()->clear();
        view_->viewport()->update();
        return false;
    }
    if (view_->currentIndex() == index) {
        // Picked in the tree itself: it stays where the user sees it. A click gets here while
        // the press is handled, before the view selects the row under the pointer, so
        // scrolling now would select another row than the one listed.
        view_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
        view_->expand(index);
        return true;
    }
    // Every ancestor is expanded first, so the row exists on screen before it becomes current and
    // is scrolled to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        view_->expand(parent);
    // Setting the current index emits currentChanged and so folderSelected; when the list started
    // the change, showFolder finds its own folder and stops there.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    view_->expand(index);
    view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Any reveal left from an earlier selection is dropped before the new path is recorded.
    revealing_.clear();
    // Records the folder and each parent up to the root; e.g. /a/b gives /a/b, then /a, then / (a
    // root, so the loop ends). The loop also ends when path() returns the same folder again.
    for (QString folder = path;; folder = QFileInfo(folder).path()) {
        revealing_ << folder;
        if (QDir(folder).isRoot() || folder == QFileInfo(folder).path())
            break;
    }
    return true;
}

QString CShellTree::selectedFolder() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

// ---------------------------------------------------------------------------------------------
// CFlatFrame

CFlatFrame::CFlatFrame(AppContext &context, FrameServices &frame, QWidget *parent)
    : QWidget(parent), context_(context), frame_(frame), toolBar_(new QToolBar(this)),
      arrangements_(new QActionGroup(this)), splitter_(new QSplitter(Qt::Vertical, this)),
      list_(new CDirList(splitter_)), tree_(new CShellTree(splitter_)) {
    setObjectName(QStringLiteral("explorer"));
    toolBar_->setObjectName(QStringLiteral("273"));
    toolBar_->setAccessibleName(QStringLiteral("Explorer"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(false);

    // The stored list settings are read once here; user sorting and storeState write them back
    // through changeSettings.
    const ShellSortInfo &stored = context_.settings().shellSortInfo;
    // Each action gets its id number as object name and the same text as label and tooltip.
    auto add = [this](int id, const char *tip, QStyle::StandardPixmap icon) {
        QAction *a = toolBar_->addAction(style()->standardIcon(icon), QString::fromUtf8(tip));
        a->setObjectName(QString::number(id));
        a->setToolTip(QString::fromUtf8(tip));
        return a;
    };
    QAction *up = add(ID_MOVE_UP, "Move One level up", QStyle::SP_FileDialogToParent);
    connect(up, &QAction::triggered, this, [this] {
        // Goes up from the listed folder; cdUp fails at a root, which leaves the selection as it
        // is.
        QDir folder(list_->currentFolder());
        if (folder.cdUp())
            selectFolder(folder.absolutePath());
    });
    toolBar_->addSeparator();
    const struct {
        int id;
        const char *tip;
        int arrangement;
        QStyle::StandardPixmap icon;
    } arrangements[] = {
        {ID_DETAILS_VIEW, "Details View", CDirList::Details, QStyle::SP_FileDialogDetailedView},
        {ID_LIST_VIEW, "List View", CDirList::SmallIcons, QStyle::SP_FileDialogListView},
        {ID_SMALL_ICONS, "Small Icons", CDirList::List, QStyle::SP_FileDialogContentsView},
        {ID_LARGE_ICONS, "Large Icons", CDirList::LargeIcons, QStyle::SP_FileDialogInfoView},
    };
    // The four actions join one QActionGroup, and each carries its arrangement as data;
    // updateButtons compares that data with the list's arrangement to check the matching button.
    for (const auto &entry : arrangements) {
        QAction *a = add(entry.id, entry.tip, entry.icon);
        a->setCheckable(true);
        a->setData(entry.arrangement);
        arrangements_->addAction(a);
        connect(a, &QAction::triggered, this, [this, arrangement = entry.arrangement] {
            list_->setArrangement(arrangement);
            updateButtons();
        });
        // Separators go between the arrangement buttons but not after the last one.
        if (entry.id != ID_LARGE_ICONS)
            toolBar_->addSeparator();
    }

    splitter_->setObjectName(QStringLiteral("explorer-splitter"));
    // Neither pane can be dragged down to nothing with the splitter handle.
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(list_);
    splitter_->addWidget(tree_);
    // The list's row keeps its height; the tree takes what the pane gains or loses.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // The list gets its stored height but at least 40 pixels, e.g. a stored 0 gives 40; the tree's
    // 100 is only a starting share, and the stretch factors decide the rest.
    splitter_->setSizes({std::max(40, int(stored.listHeight)), 100});
    auto *column = bareColumn(this);
    column->addWidget(toolBar_);
    column->addWidget(splitter_, 1);

    // sortBy called from code does not emit sortedByUser, so applying the stored sort here writes
    // nothing back to the settings.
    list_->setArrangement(stored.listViewStyle);
    list_->sortBy(stored.sortColumn, stored.sortAscending != 0);

    // The tree and the list follow each other; selecting what is selected already stops there.
    connect(tree_, &CShellTree::folderSelected, this, [this](const QString &folder) {
        list_->showFolder(folder);
        // Calling updateButtons after each change keeps the check marks and the Move Up button in
        // step with the listed folder.
        updateButtons();
    });
    connect(list_, &CDirList::folderChanged, this, [this](const QString &folder) {
        // When the tree cannot show the folder, the list still lists it and the tree clears its
        // highlight.
        tree_->selectFolder(folder);
        updateButtons();
    });
    connect(list_, &CDirList::itemActivated, this, &CFlatFrame::activate);
    connect(list_, &CDirList::sortedByUser, this, [this](int column, bool ascending) {
        // Only header clicks reach here; the sort direction is stored as 1 for ascending and 0 for
        // descending.
        context_.changeSettings(0, [column, ascending](Settings &s) {
            s.shellSortInfo.sortColumn = column;
            s.shellSortInfo.sortAscending = ascending ? 1 : 0;
        });
    });
    updateButtons();
}

QAction *CFlatFrame::command(int id) const {
    return toolBar_->findChild<QAction *>(QString::number(id));
}

// A folder the tree can select gets listed through folderSelected. One the tree cannot show is
// tried directly on the list, which itself refuses anything that is not a folder.
void CFlatFrame::selectFolder(const QString &folder) {
    if (!tree_->selectFolder(folder))
        list_->showFolder(folder);
}

void CFlatFrame::storeState() {
    const QList<int> sizes = splitter_->sizes();
    // Stays 0 when the splitter reports no sizes or a collapsed list; the stored height is then
    // kept as it was.
    const int height = sizes.isEmpty() ? 0 : sizes.first();
    const int minimum = list_->minimumSizeHint().height();
    const int arrangement = list_->arrangement();
    // The values are read from the widgets first and copied into the lambda, so the settings
    // change does not reach back into the widgets.
    context_.changeSettings(0, [=](Settings &s) {
        if (height > 0)
            s.shellSortInfo.listHeight = height;
        s.shellSortInfo.listMinHeight = minimum;
        s.shellSortInfo.listViewStyle = arrangement;
    });
}

void CFlatFrame::updateButtons() {
    const QString folder = list_->currentFolder();
    // Move Up is enabled only when a folder is listed and that folder is not a root.
    command(ID_MOVE_UP)->setEnabled(!folder.isEmpty() && !QDir(folder).isRoot());
    for (QAction *a : arrangements_->actions())
        a->setChecked(a->data().toInt() == list_->arrangement());
}

void CFlatFrame::activate(const QString &path) {
    // Folders are opened inside the explorer; anything else, including a path that no longer
    // exists, goes to the frame's opening of files.
    const QFileInfo info(path);
    if (info.isDir())
        selectFolder(info.absoluteFilePath());
    else
        frame_.OpenOrInsertFile(path);
}

} // namespace tarvellite::ui
