// The folder explorer through its real widgets: listing a chosen folder, the arrangements and
// their buttons, sorting kept in the settings, double-click on the item under the pointer, and
// files from the list reaching the right document window.

#include "core/app/messages.h"
#include "core/app/settings_store.h"
#include "ui/app/app_context.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/explorer/flat_frame.h"
#include "ui/mainwindow/child_frame.h"
#include "ui/mainwindow/dock_panes.h"
#include "ui/mainwindow/main_frame.h"

#include <QAction>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QMdiArea>
#include <QMimeData>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>
#include <QUrl>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

/// What the explorer asks of its main window, recorded.
struct RecordingFrame : FrameServices {
    // Every override here but OpenOrInsertFile is a no-op or returns a fixed value, so the tests
    // observe only which paths the explorer asked its main window to open.
    bool SetDictionaryStatus(const QString &) override { return true; }
    void BuildKeyboardMenu() override {}
    int MarkLoadedDictionary(int index) override { return index; }
    QWidget *GetFloatingKeyboardFrame() const override { return nullptr; }
    QTextEdit *activeDocumentEdit() const override { return nullptr; }
    // Appends each path in call order, so a test can check both which file was opened and how many
    // opens there were.
    void OpenOrInsertFile(const QString &path) override { opened << path; }
    QFont statusFont() const override { return {}; }
    QStringList opened;
};

// Looks only at the direct children of the view's root, in column 0, and needs an exact match with
// the displayed text. It returns an invalid index when no row matches, which lets the QTRY_VERIFY
// callers wait until the file model has listed the folder.
QModelIndex indexOf(QAbstractItemView *view, const QString &name) {
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

// Climbs the parent chain until it reaches a QMdiSubWindow. A widget outside any subwindow gives
// null, because the loop ends on a null parent and the cast of null is null.
QMdiSubWindow *windowOf(QWidget *view) {
    QWidget *w = view;
    while (w && !qobject_cast<QMdiSubWindow *>(w))
        w = w->parentWidget();
    return qobject_cast<QMdiSubWindow *>(w);
}

// Scrolls first so the item's rectangle is inside the viewport, then aims at its centre. A click
// comes before the double-click, as it does with a real mouse, so the view receives the whole
// press sequence.
void doubleClick(QAbstractItemView *view, const QModelIndex &index) {
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class ExplorerTest : public QObject {
    Q_OBJECT
  private slots:
    // Points the XDG config location at a temporary directory so settings the explorer writes stay
    // out of the user's own. It then builds the shared fixture: sub/deeper, a short text file, a
    // 5000-byte file and an 8x8 PNG.
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sub/deeper")));
        write(QStringLiteral("b-note.txt"), "two words\n");
        write(QStringLiteral("a-big.txt"), QByteArray(5000, 'x'));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir_.filePath(QStringLiteral("c-picture.png"))));
    }

    void choosingAFolderListsIt() {
        AppContext context;
        RecordingFrame frame;
        CFlatFrame explorer(context, frame);
        explorer.resize(300, 500);
        explorer.show();
        explorer.selectFolder(dir_.path());
        QTreeView *files = explorer.list()->detailsView();
        // The file model fills its rows asynchronously, so this polls until the entry appears.
        QTRY_VERIFY(indexOf(files, QStringLiteral("b-note.txt")).isValid());
        QVERIFY(indexOf(files, QStringLiteral("sub")).isValid());
        // Choosing a folder for the list also selects the same folder in the tree.
        QCOMPARE(explorer.tree()->selectedFolder(), dir_.path());
        // Up one level lists the parent, and the tree follows.
        explorer.command(32863)->trigger();
        QCOMPARE(explorer.list()->currentFolder(), QFileInfo(dir_.path()).absolutePath());
        QCOMPARE(explorer.tree()->selectedFolder(), QFileInfo(dir_.path()).absolutePath());
        // The filesystem root has no level above it, so the next check expects command 32863 to be
        // disabled there.
        explorer.selectFolder(QStringLiteral("/"));
        QVERIFY(!explorer.command(32863)->isEnabled());
    }

    // The folder tree keeps the user's scrolling when folders are read later, and its
    // highlight always names the folder the list shows, at once: a folder the tree has not
    // read yet, and a hidden one opened by its path, too.
    void treeScrollingStaysAndTheHighlightFollowsTheList() {
        // Sixty folders, f000 to f059 (arg pads 7 to "007"), give the tree more rows than a
        // 400-pixel window can show, so it has something to scroll.
        QTemporaryDir root;
        for (int i = 0; i < 60; ++i)
            QVERIFY(
                QDir(root.path()).mkpath(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'))));
        // The deep paths under f030 and f010 are folders the tree has not loaded when they are
        // chosen, and .hidden is reachable only by its path.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("f030/files/inner/deep")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("f010/below")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral(".hidden")));
        AppContext context;
        RecordingFrame frame;
        CFlatFrame explorer(context, frame);
        explorer.resize(300, 400);
        explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&explorer));
        QTreeView *tree = explorer.tree()->view();
        // Gives the path of the single selected row, or an empty string when no row or several
        // rows are selected, so a stale extra highlight also fails the comparisons.
        const auto highlighted = [tree] {
            const QModelIndexList rows = tree->selectionModel()->selectedRows();
            return rows.size() == 1
                       ? static_cast<QFileSystemModel *>(tree->model())->filePath(rows.first())
                       : QString();
        };

        // inTree is true in every row, so every case expects the highlight and selectedFolder to
        // equal the chosen folder. A false entry would expect both to be empty.
        const struct {
            const char *folder;
            bool inTree;
        } cases[] = {
            {"f030", true},       {"f030/files/inner/deep", true}, // not read by the tree yet
            {".hidden", true},    {"f001", true},
            {"f030/files", true},
        };
        // There is no wait between selectFolder and the checks, so the list, the highlight and
        // selectedFolder must already agree, even for f030/files/inner/deep.
        for (const auto &c : cases) {
            const QString folder = root.filePath(QString::fromLatin1(c.folder));
            explorer.selectFolder(folder);
            QCOMPARE(explorer.list()->currentFolder(), folder);
            QCOMPARE(highlighted(), c.inTree ? folder : QString());
            QCOMPARE(explorer.tree()->selectedFolder(), c.inTree ? folder : QString());
        }

        // Scrolled away by the user, the tree stays there while folders are read: one the user
        // opens, one that changes on the disk.
        QTest::qWait(300);
        // The pause before this line lets pending directory reads settle, so the scroll position
        // recorded next is not moved by them.
        QScrollBar *bar = tree->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        auto *model = static_cast<QFileSystemModel *>(tree->model());
        // Scrolls f001 to the top and then one step up, so the bar value is one that scrollTo
        // would not choose on its own. That value is what must survive the later reads.
        tree->scrollTo(model->index(root.filePath(QStringLiteral("f001"))),
                       QAbstractItemView::PositionAtTop);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub); // the user scrolls
        const int scrolled = bar->value();
        // Expanding f010 and creating f030/files/added both make the model insert rows later. The
        // 1.5-second wait lets those loads arrive before the scroll value and the f030/files
        // highlight are compared.
        tree->expand(model->index(root.filePath(QStringLiteral("f010"))));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("f030/files/added")));
        QTest::qWait(1500);
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(highlighted(), root.filePath(QStringLiteral("f030/files")));

        // A click on a folder low in the view lists that folder and highlights it, where it is.
        QModelIndex low;
        // Keeps the last top-level folder whose row ends inside the viewport, which is the lowest
        // fully visible one.
        for (int i = 0; i < 60; ++i) {
            const QModelIndex index =
                model->index(root.filePath(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'))));
            if (tree->visualRect(index).bottom() < tree->viewport()->height())
                low = index;
        }
        QVERIFY(low.isValid());
        // Requiring the row to lie in the lower half means any scroll-to-selection on the click
        // would change the bar value, and the check at the end would catch it.
        QVERIFY(tree->visualRect(low).top() > tree->viewport()->height() / 2);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(low).center());
        QCOMPARE(explorer.list()->currentFolder(), model->filePath(low));
        QCOMPARE(highlighted(), model->filePath(low));
        QCOMPARE(bar->value(), scrolled);
    }

    void arrangementButtons() {
        AppContext context;
        RecordingFrame frame;
        CFlatFrame explorer(context, frame);
        // Each pair holds a command id and the arrangement it must set. The captions do not match
        // the arrangements: 32862 selects List, while 32860, whose tooltip reads "List View",
        // selects SmallIcons.
        const std::pair<int, int> buttons[] = {
            {32862, CDirList::List}, // "Small Icons" gives the list arrangement
            {32860, CDirList::SmallIcons},
            {32861, CDirList::LargeIcons},
            {32859, CDirList::Details}};
        for (const auto &[id, arrangement] : buttons) {
            explorer.command(id)->trigger();
            QCOMPARE(explorer.list()->arrangement(), arrangement);
            QVERIFY(explorer.command(id)->isChecked());
        }
        QCOMPARE(explorer.command(32860)->toolTip(), QStringLiteral("List View"));
    }

    // Persistence runs through the shared AppContext. The inner scope destroys the first explorer,
    // and the second explorer, built on the same context, must restore the sort, the arrangement
    // and the splitter height.
    void sortingAndArrangementComeBack() {
        AppContext context;
        RecordingFrame frame;
        int height = 0;
        {
            CFlatFrame explorer(context, frame);
            explorer.resize(300, 500);
            explorer.show();
            explorer.selectFolder(dir_.path());
            QHeaderView *header = explorer.list()->detailsView()->header();
            // Size is not sorted yet: ascending first, then descending.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, 5));
            // sortAscending is stored as an int: 1 after the first click on the header and 0 after
            // the second.
            QCOMPARE(context.settings().shellSortInfo.sortColumn, 1);
            QCOMPARE(context.settings().shellSortInfo.sortAscending, 1);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, 5));
            QCOMPARE(context.settings().shellSortInfo.sortAscending, 0);
            explorer.command(32861)->trigger();
            explorer.splitter()->setSizes({150, 300});
            // Reads back the height the splitter actually applied, which may differ from 150, so
            // the comparisons after the restore are exact.
            height = explorer.splitter()->sizes().first();
            // Writes the arrangement and splitter height into the settings. The sort was already
            // written by the header clicks, as the checks above show.
            explorer.storeState();
        }
        // Read after the first explorer is gone, so these values can come only from what was
        // stored.
        const ShellSortInfo &stored = context.settings().shellSortInfo;
        QCOMPARE(stored.listViewStyle, int(CDirList::LargeIcons));
        QCOMPARE(stored.listHeight, height);
        CFlatFrame again(context, frame);
        again.resize(300, 500);
        again.show();
        // The new explorer takes its splitter height, sort column, sort direction and checked
        // arrangement button from the settings alone.
        QCOMPARE(again.splitter()->sizes().first(), height);
        QCOMPARE(again.list()->sortColumn(), 1);
        QVERIFY(!again.list()->sortAscending());
        QCOMPARE(again.list()->arrangement(), int(CDirList::LargeIcons));
        QVERIFY(again.command(32861)->isChecked());
    }

    void doubleClickActsOnTheItemUnderThePointer() {
        AppContext context;
        RecordingFrame frame;
        CFlatFrame explorer(context, frame);
        explorer.resize(400, 600);
        explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&explorer));
        explorer.selectFolder(dir_.path());
        QTreeView *files = explorer.list()->detailsView();
        QTRY_VERIFY(indexOf(files, QStringLiteral("b-note.txt")).isValid());
        // An earlier selection does not matter: the item double-clicked is the one opened.
        files->setCurrentIndex(indexOf(files, QStringLiteral("a-big.txt")));
        // a-big.txt is current, but b-note.txt is the one double-clicked, so the check below shows
        // that the item under the pointer wins over the current index.
        doubleClick(files, indexOf(files, QStringLiteral("b-note.txt")));
        QCOMPARE(frame.opened, QStringList{dir_.filePath(QStringLiteral("b-note.txt"))});
        // Empty space below the items does nothing.
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {},
                           QPoint(10, files->viewport()->height() - 3));
        // Still a single open: a double-click on empty space does not fall back to the current
        // index.
        QCOMPARE(frame.opened.size(), 1);
        // A folder is listed, not opened.
        doubleClick(files, indexOf(files, QStringLiteral("sub")));
        // A double-click on a folder changes the listed folder and leaves frame.opened unchanged.
        QCOMPARE(explorer.list()->currentFolder(), dir_.filePath(QStringLiteral("sub")));
        QCOMPARE(frame.opened.size(), 1);
    }

    void filesReachTheRightDocumentWindow() {
        // Answers every message with its default answer, so no modal prompt can block the test.
        ScopedMessagePresenter answers([](const Message &m) { return m.defaultAnswer; });
        AppContext context;
        CMainFrame frame(context);
        frame.resize(1000, 700);
        frame.show();
        // This test uses the real main frame, so opens go through CMainFrame's document handling
        // instead of a recording stub.
        CFlatFrame *explorer = frame.folderPane()->explorer();
        explorer->selectFolder(dir_.path());
        QTreeView *files = explorer->list()->detailsView();
        QTRY_VERIFY(indexOf(files, QStringLiteral("c-picture.png")).isValid());

        // Double-click on a text file opens it; on a picture inserts it into the active document.
        CTarvelLiteView *first = frame.newDocument();
        first->insertPlainText(QStringLiteral("keep me "));
        doubleClick(files, indexOf(files, QStringLiteral("b-note.txt")));
        // Opening the text file creates a new document window that becomes active. QTRY waits
        // until the title shows the file name.
        QTRY_COMPARE(frame.activeChild()->getDocument()->title(), QStringLiteral("b-note.txt"));
        // Makes the first document active again, so the picture is inserted there and not into the
        // newly opened b-note.txt window.
        frame.documentArea()->setActiveSubWindow(windowOf(first));
        QTRY_COMPARE(frame.activeView(), first);
        doubleClick(files, indexOf(files, QStringLiteral("c-picture.png")));
        QVERIFY(first->toHtml().contains(QStringLiteral("<img")));

        // A drag from the list carries the file's path; dropped on a window that is not the
        // active one (the view reports the drop), it goes to that window.
        QMimeData *data =
            files->model()->mimeData({indexOf(files, QStringLiteral("c-picture.png"))});
        QCOMPARE(data->urls().value(0).toLocalFile(),
                 dir_.filePath(QStringLiteral("c-picture.png")));
        CTarvelLiteView *second = frame.newDocument();
        frame.documentArea()->setActiveSubWindow(windowOf(first));
        QTRY_COMPARE(frame.activeView(), first);
        // Emitting the view's fileDropped signal directly, while first is active, checks that the
        // frame sends the file to the emitting view and activates that view.
        emit second->fileDropped(data->urls().value(0).toLocalFile());
        QCOMPARE(frame.activeView(), second);
        QVERIFY(second->toHtml().contains(QStringLiteral("<img")));
        // first still holds exactly one image, so the drop did not also go to the window that was
        // active.
        QCOMPARE(first->toHtml().count(QStringLiteral("<img")), 1);
        delete data;
        for (QMdiSubWindow *w : frame.documentArea()->subWindowList())
            w->close();
    }

  private:
    // A failing QVERIFY here returns only from this helper, not from initTestCase, so setup
    // carries on after a failed open.
    void write(const QString &name, const QByteArray &bytes) {
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // config_ is the settings location that initTestCase exports, and dir_ is the fixture folder
    // that every test lists. Both are removed when the test object is destroyed.
    QTemporaryDir config_;
    QTemporaryDir dir_;
};

QTEST_MAIN(ExplorerTest)
#include "explorer_test.moc"
