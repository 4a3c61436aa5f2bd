// The ribbon of the main window: its category and panels, every command it shows reaching its
// handler with the enabled and checked states that follow the document, split buttons, the
// application menu and its tooltip, the quick-access bar, the window looks and their
// persistence, narrow windows, key tips, and shortcuts that are never used twice.

#include "core/app/messages.h"
#include "core/app/settings.h"
#include "core/app/settings_store.h"
#include "ui/app/app_context.h"
#include "ui/document/command_ids.h"
#include "ui/document/document_io.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/mainwindow/dock_panes.h"
#include "ui/mainwindow/main_frame.h"
#include "ui/mainwindow/ribbon/key_tips.h"
#include "ui/mainwindow/ribbon/ribbon_bar.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>
#include <QToolBar>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

/// Closes the first modal dialog that opens and notes its class.
void closeNextModal(QString *seen) {
    // The timer fires only once the event loop runs, which is inside the modal's own exec loop
    // started by the trigger that follows, so this must be armed before that trigger. The lambda
    // waits for the modal, records its class name and rejects or closes it so the blocked trigger
    // call can return.
    QTimer::singleShot(0, [seen] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        // A dialog is rejected so its exec returns; any other modal widget is simply closed.
        QWidget *modal = QApplication::activeModalWidget();
        *seen = QString::fromLatin1(modal->metaObject()->className());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
}

// Titles come back in the order the category lists its panels, which the ordering checks rely on.
QStringList panelTitles(RibbonCategory *category) {
    QStringList titles;
    for (RibbonPanel *panel : category->panels())
        titles << panel->title();
    return titles;
}

} // namespace

// Each test runs on a fresh frame built in init() and torn down in cleanup(), so state such as the
// settings store, looks and quick-access choices never leaks from one test into the next.
class RibbonTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path())); }
    void init();
    void cleanup();

    void homeHasItsPanelsInOrder();
    void everyElementShowsItsCommand();
    void commandStatesFollowTheDocument();
    void commandsReachTheirHandlers();
    void commandsWithDialogsAndMessages();
    void alignmentIsOneChoice();
    void menuAttachedLaterMakesASplitButton();
    void applicationMenuAndTooltip();
    void quickAccessBarIsCustomisedAndKept();
    void looksApplyAndComeBack();
    void narrowWindowCollapsesPanelsWithoutOverlap();
    void everyCommandIsInTheAccessibilityTree();
    void keyTipsShowAndActivate();
    void noShortcutIsUsedTwice();
    void ribbonWithoutABoxIsNotBuilt();

  private:
    // Opens a new document, gives it the focus and inserts text, then refreshes the command states
    // so the enabled and checked flags match the new view before a test reads them. Returns null
    // if no document could be made.
    CTarvelLiteView *documentWithText(const QString &text);
    QTemporaryDir config_;
    // Settings live in memory for each test; the restart tests hand the same store to a new
    // context so what was written can be read back.
    MemorySettingsStore store_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<CMainFrame> frame_;
    QStringList messages_;
    // Every message the code under test shows is recorded in messages_ and answered with its
    // default, so no test ever stops at a box.
    std::unique_ptr<ScopedMessagePresenter> presenter_;
};

// Order matters: the presenter is installed before anything can show a message, and the store is
// reset and attached to the new context before the frame, which is built on that context.
void RibbonTest::init() {
    messages_.clear();
    presenter_ = std::make_unique<ScopedMessagePresenter>([this](const Message &m) {
        messages_ << QString::fromStdString(m.text);
        return m.defaultAnswer;
    });
    store_ = MemorySettingsStore();
    context_ = std::make_unique<AppContext>();
    context_->setStore(&store_);
    frame_ = std::make_unique<CMainFrame>(*context_);
    // Wide enough that no Home panel folds; the narrow-window tests shrink it themselves.
    frame_->resize(1600, 900);
    frame_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
}

// Every document, the active one and each child window, is marked unmodified first, so closing the
// frame meets no unsaved changes.
void RibbonTest::cleanup() {
    if (CTarvelLiteView *view = frame_->activeView())
        view->document()->setModified(false);
    for (QMdiSubWindow *w : frame_->documentArea()->subWindowList())
        if (auto *child = qobject_cast<CChildFrame *>(w))
            child->getDocument()->setModified(false);
    frame_->close();
    // The frame goes before the context it was built on, and the presenter only after both are
    // gone.
    frame_.reset();
    context_.reset();
    presenter_.reset();
    // Some tests install a prompter whose lambda captures a local of theirs; resetting it here
    // keeps a later test from calling into a dead frame.
    setFileNamePrompter({});
}

CTarvelLiteView *RibbonTest::documentWithText(const QString &text) {
    // newDocument can fail and return null; callers check the result with QVERIFY.
    CTarvelLiteView *view = frame_->newDocument();
    if (!view)
        return nullptr;
    view->setFocus();
    view->insertPlainText(text);
    // Without this refresh the enabled states would still reflect the state before the document
    // existed.
    frame_->updateCommandStates();
    return view;
}

// Checks the single Home tab, its panels and their order, where the font and size boxes sit, and
// that the ribbon replaces any menu bar and tool bar.
void RibbonTest::homeHasItsPanelsInOrder() {
    RibbonBar *ribbon = frame_->ribbon();
    QVERIFY(ribbon);
    QCOMPARE(frame_->menuWidget(), ribbon);
    // One tab only: the ribbon has just the Home category.
    QCOMPARE(ribbon->tabBar()->count(), 1);
    QCOMPARE(ribbon->tabBar()->tabText(0), QStringLiteral("Home"));
    QCOMPARE(panelTitles(ribbon->currentCategory()),
             (QStringList{"Clipboard", "Font Attributes", "Paragraph", "Insert", "Language", "View",
                          "Preference", "Utility"}));
    // Wide enough, nothing is folded; panels stand left to right in that order.
    int right = -1;
    // right starts at -1 so the first panel passes with any left edge of 0 or more; each later
    // panel must start strictly after the previous one ends, which proves both order and no
    // overlap.
    for (RibbonPanel *panel : ribbon->currentCategory()->panels()) {
        QVERIFY2(!panel->isCollapsed(), qPrintable(panel->title()));
        QVERIFY(panel->geometry().left() > right);
        right = panel->geometry().right();
    }
    // The font and size boxes sit in "Font Attributes".
    auto *fontBox = frame_->findChild<QComboBox *>(QStringLiteral("32782"));
    // The boxes are found by object name, the same numbers ribbonWithoutABoxIsNotBuilt expects in
    // its errors when a box is missing.
    auto *sizeBox = frame_->findChild<QComboBox *>(QStringLiteral("32783"));
    QVERIFY(fontBox && sizeBox);
    QCOMPARE(ribbon->panelOf(fontBox)->title(), QStringLiteral("Font Attributes"));
    QCOMPARE(fontBox->width(), 105);
    // The size list has 22 entries running from 6 to 82.
    QCOMPARE(sizeBox->count(), 22);
    QCOMPARE(sizeBox->itemText(0), QStringLiteral("6"));
    QCOMPARE(sizeBox->itemText(21), QStringLiteral("82"));
    // There is no menu bar or tool bar any more.
    QVERIFY(frame_->findChildren<QMenuBar *>().isEmpty());
    // Only direct children are checked for tool bars, so tool bars nested deeper inside other
    // widgets are not counted here.
    QVERIFY(frame_->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly).isEmpty());
}

// Each row of the table ties a command id to the caption its ribbon button must report and the
// panel it must sit in.
void RibbonTest::everyElementShowsItsCommand() {
    RibbonBar *ribbon = frame_->ribbon();
    // id, caption, panel.
    const struct {
        int id;
        const char *caption;
        const char *panel;
    } elements[] = {
        {ID_EDIT_PASTE, "Paste", "Clipboard"},
        {ID_EDIT_CUT, "Cut", "Clipboard"},
        {ID_EDIT_COPY, "Copy", "Clipboard"},
        {ID_EDIT_SELECT_ALL, "Select All", "Clipboard"},
        {ID_EDIT_UNDO, "Undo", "Clipboard"},
        {ID_EDIT_REDO, "Redo", "Clipboard"},
        {ID_EDIT_CLEAR, "Clear", "Clipboard"},
        {ID_FONTBOLD, "Font Bold", "Font Attributes"},
        {ID_FONTITALIC, "Font Italic", "Font Attributes"},
        {ID_FONTUNDERLINE, "Font Underline", "Font Attributes"},
        {ID_FONTSTRIKEOUT, "Font Strikeout", "Font Attributes"},
        {ID_FORE, "Foreground Colour", "Font Attributes"},
        {ID_BACK, "Background Colour", "Font Attributes"},
        {ID_PARA_BULLET, "Bullets", "Paragraph"},
        {ID_PARA_NUMBERING, "Numbering", "Paragraph"},
        {ID_PARALEFTINDENT, "Left Indent", "Paragraph"},
        {ID_PARARIGHTINDENT, "Right Indent", "Paragraph"},
        {ID_PARALEFT, "Left Paragraph", "Paragraph"},
        {ID_PARACENTRE, "Centre Paragraph", "Paragraph"},
        {ID_PARARIGHT, "Right Paragraph", "Paragraph"},
        {ID_PARAJUST, "Justified Paragraph", "Paragraph"},
        {ID_INSERT_PICTURE, "Picture", "Insert"},
        {ID_DICTIONARY, "Dictionary", "Language"},
        {ID_BTNUSRDICT, "User Dictionary", "Language"},
        {ID_CHKSTBAR, "Status bar", "View"},
        {ID_VIEW_RULER, "Ruler", "View"},
        {ID_CHKKBD, "Keyboard", "View"},
        {ID_CHKFE, "Explorer", "View"},
        {ID_CHKFR, "Find", "View"},
        {ID_ABOUT, "About", "View"},
        {IDC_STWLOOK, "Window Look", "Preference"},
        {ID_SETTINGS, "Settings", "Preference"},
        {ID_BTNCONV, "TAM / Tab Conversion", "Utility"},
        {ID_FILE_PRINT_PREVIEW, "Print Preview", "Utility"},
        {ID_FILE_PRINT_SETUP, "Print...", "Utility"},
        {ID_CHKUPDATE, "Check Update", "Utility"},
    };
    // The action is found by an object name equal to the id in decimal and must be the very object
    // command() returns; the button must drive that same action, carry the caption as its
    // accessible name and have an icon.
    for (const auto &element : elements) {
        const QString id = QString::number(element.id);
        QAction *action = frame_->findChild<QAction *>(id);
        QVERIFY2(action && action == frame_->command(element.id), qPrintable(id));
        RibbonButton *button = ribbon->button(element.id);
        QVERIFY2(button, qPrintable(id));
        QCOMPARE(button->action(), action);
        QCOMPARE(button->accessibleName(), QString::fromUtf8(element.caption));
        QCOMPARE(ribbon->panelOf(button)->title(), QString::fromUtf8(element.panel));
        QVERIFY2(!button->icon().isNull(), qPrintable(id));
    }
    // The fixed drop-downs: Paste, Picture and Windows.
    const auto entries = [](QMenu *menu) {
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        return texts;
    };
    QVERIFY(ribbon->button(ID_EDIT_PASTE)->isSplit());
    QCOMPARE(entries(frame_->command(ID_EDIT_PASTE)->menu()),
             (QStringList{"Paste", "Paste Special..."}));
    QVERIFY(ribbon->button(ID_INSERT_PICTURE)->isSplit());
    QCOMPARE(entries(frame_->command(ID_INSERT_PICTURE)->menu()),
             (QStringList{"Insert Picture From File", "Insert Ole Object"}));
    auto *windows = frame_->findChild<QMenu *>(QStringLiteral("menu-windows"));
    QVERIFY(windows);
    QCOMPARE(entries(windows),
             (QStringList{"&New Window", "Tile Vertically", "Tile Horizontally", "Cascade Windows",
                          "Arrange Windows", "Manage Windows"}));
    // The last entry of the Windows menu is the window-manager command itself, not a copy of it.
    QCOMPARE(windows->actions().at(5), frame_->command(ID_WINDOW_MANAGER));
}

// documentCommands need an open document; alwaysOn work without one. Undo and Redo are checked
// apart because they stay off even once an empty document exists.
void RibbonTest::commandStatesFollowTheDocument() {
    const int documentCommands[] = {
        ID_EDIT_PASTE,       ID_EDIT_PASTE_SPECIAL, ID_EDIT_CUT,       ID_EDIT_COPY,
        ID_EDIT_SELECT_ALL,  ID_EDIT_CLEAR,         ID_FONTBOLD,       ID_FONTITALIC,
        ID_FONTUNDERLINE,    ID_FONTSTRIKEOUT,      ID_FORE,           ID_BACK,
        ID_PARA_BULLET,      ID_PARA_NUMBERING,     ID_PARALEFTINDENT, ID_PARARIGHTINDENT,
        ID_PARALEFT,         ID_PARACENTRE,         ID_PARARIGHT,      ID_PARAJUST,
        ID_INSERT_PICTURE,   ID_VIEW_RULER,         ID_BTNCONV,        ID_FILE_PRINT_PREVIEW,
        ID_FILE_PRINT_SETUP, ID_FILE_SAVE,          ID_FILE_SAVE_AS,   ID_FILE_CLOSE,
        ID_FILE_PRINT,       ID_FILE_PRINT_DIRECT};
    // These must be enabled whether or not a document is open.
    const int alwaysOn[] = {ID_FILE_NEW,   ID_FILE_OPEN,      ID_PAGE_SETUP,
                            ID_SETTINGS,   ID_APP_EXIT,       ID_DICTIONARY,
                            ID_BTNUSRDICT, ID_CHKSTBAR,       ID_CHKKBD,
                            ID_CHKFE,      ID_CHKFR,          ID_ABOUT,
                            IDC_STWLOOK,   ID_WINDOW_MANAGER, ID_WINDOW_CASCADE,
                            ID_CHKUPDATE,  ID_HELP_FINDER,    ID_VIEW_APPLOOK_OFF_2007_BLUE};
    // A missing command counts as disabled rather than crashing the check.
    auto enabled = [this](int id) {
        QAction *a = frame_->command(id);
        return a && a->isEnabled();
    };
    // No document.
    for (int id : documentCommands)
        QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
    for (int id : alwaysOn)
        QVERIFY2(enabled(id), qPrintable(QString::number(id)));
    QVERIFY(!enabled(ID_EDIT_UNDO) && !enabled(ID_EDIT_REDO));
    // The font box follows the document commands and is disabled with no document open.
    QVERIFY(!frame_->findChild<QComboBox *>(QStringLiteral("32782"))->isEnabled());
    // The ribbon's buttons show the same.
    QVERIFY(!frame_->ribbon()->button(ID_FONTBOLD)->isEnabled());
    QVERIFY(frame_->ribbon()->button(ID_CHKKBD)->isEnabled());
    // Keyboard and status bar start shown, so their toggles start checked.
    QVERIFY(frame_->command(ID_CHKKBD)->isChecked());
    QVERIFY(frame_->command(ID_CHKSTBAR)->isChecked());

    // An empty document: the document commands come on, left alignment is checked, nothing to
    // undo yet.
    QVERIFY(frame_->newDocument());
    // States are refreshed by hand after opening, as documentWithText does.
    frame_->updateCommandStates();
    for (int id : documentCommands)
        QVERIFY2(enabled(id), qPrintable(QString::number(id)));
    QVERIFY(frame_->command(ID_PARALEFT)->isChecked());
    QVERIFY(!frame_->command(ID_FONTBOLD)->isChecked());
    QVERIFY(!enabled(ID_EDIT_UNDO));
    QVERIFY(frame_->ribbon()->button(ID_FONTBOLD)->isEnabled());

    // Text typed: undo comes on; bold follows the selection.
    CTarvelLiteView *view = frame_->activeView();
    // Typing leaves something to undo; select all followed by Bold must then check both the action
    // and the ribbon button.
    QTest::keyClicks(view, QStringLiteral("abc"));
    frame_->updateCommandStates();
    QVERIFY(enabled(ID_EDIT_UNDO));
    view->selectAll();
    frame_->command(ID_FONTBOLD)->trigger();
    QVERIFY(frame_->command(ID_FONTBOLD)->isChecked());
    QVERIFY(frame_->ribbon()->button(ID_FONTBOLD)->isChecked());
}

// Every command is run as a user would and its effect on the text, the formats or the panes is
// checked.
void RibbonTest::commandsReachTheirHandlers() {
    CTarvelLiteView *view = documentWithText(QStringLiteral("one two"));
    QVERIFY(view);
    // run fails if the command is disabled, then clicks the ribbon button if there is one, so the
    // button-to-action link is exercised, and triggers the action otherwise.
    auto run = [this](int id) {
        QAction *a = frame_->command(id);
        QVERIFY2(a && a->isEnabled(), qPrintable(QString::number(id)));
        // Through the ribbon's button where there is one, as a click would.
        if (RibbonButton *button = frame_->ribbon()->button(id))
            button->click();
        else
            a->trigger();
    };
    auto text = [view] { return view->toPlainText(); };

    // Trace: select all selects "one two", Copy puts it on the clipboard, Cut empties the text,
    // Paste restores it, Undo removes the paste, Redo puts it back, and select all with Clear
    // empties it again.
    run(ID_EDIT_SELECT_ALL);
    QCOMPARE(view->textCursor().selectedText(), QStringLiteral("one two"));
    run(ID_EDIT_COPY);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one two"));
    run(ID_EDIT_CUT);
    QCOMPARE(text(), QString());
    run(ID_EDIT_PASTE);
    QCOMPARE(text(), QStringLiteral("one two"));
    run(ID_EDIT_UNDO);
    QCOMPARE(text(), QString());
    run(ID_EDIT_REDO);
    QCOMPARE(text(), QStringLiteral("one two"));
    run(ID_EDIT_SELECT_ALL);
    run(ID_EDIT_CLEAR);
    QCOMPARE(text(), QString());
    view->insertPlainText(QStringLiteral("word"));
    view->selectAll();

    // Each pair is a command and a test of its effect on the selected "word". The selection stays
    // put, so effects pile up: bold stays on while italic is applied, and so on.
    const std::pair<int, std::function<bool()>> formats[] = {
        {ID_FONTBOLD, [view] { return view->textCursor().charFormat().fontWeight() >= 700; }},
        {ID_FONTITALIC, [view] { return view->textCursor().charFormat().fontItalic(); }},
        {ID_FONTUNDERLINE, [view] { return view->textCursor().charFormat().fontUnderline(); }},
        {ID_FONTSTRIKEOUT, [view] { return view->textCursor().charFormat().fontStrikeOut(); }},
        {ID_PARA_BULLET, [view] { return view->textCursor().currentList() != nullptr; }},
        {ID_PARACENTRE,
         [view] { return view->textCursor().blockFormat().alignment() & Qt::AlignHCenter; }},
        {ID_PARARIGHT,
         [view] { return view->textCursor().blockFormat().alignment() & Qt::AlignRight; }},
        {ID_PARAJUST,
         [view] { return view->textCursor().blockFormat().alignment() & Qt::AlignJustify; }},
    };
    // Each effect must be absent before the command runs and present after it, and the command
    // must then show as checked.
    for (const auto &[id, holds] : formats) {
        QVERIFY2(!holds(), qPrintable(QString::number(id)));
        run(id);
        QVERIFY2(holds(), qPrintable(QString::number(id)));
        QVERIFY2(frame_->command(id)->isChecked(), qPrintable(QString::number(id)));
    }
    // ID_PARARIGHTINDENT is expected to grow the left margin, and ID_PARALEFTINDENT to bring it
    // back exactly to where it was.
    const qreal indent = view->textCursor().blockFormat().leftMargin();
    run(ID_PARARIGHTINDENT);
    QVERIFY(view->textCursor().blockFormat().leftMargin() > indent);
    run(ID_PARALEFTINDENT);
    QCOMPARE(view->textCursor().blockFormat().leftMargin(), indent);

    // The view toggles.
    const std::pair<int, QWidget *> toggles[] = {
        {ID_CHKSTBAR, frame_->statusBar()},   {ID_CHKKBD, frame_->keyboardPane()},
        {ID_CHKFE, frame_->folderPane()},     {ID_CHKFR, frame_->findPane()},
        {ID_DICTIONARY, frame_->spellPane()}, {ID_VIEW_RULER, frame_->rulerSlot()}};
    // before is true when the widget is shown. One run must flip it, with the check mark showing
    // the new state, and a second run must flip it back, so every pane ends as it started.
    for (const auto &[id, widget] : toggles) {
        const bool before = !widget->isHidden();
        run(id);
        QVERIFY2(widget->isHidden() == before, qPrintable(QString::number(id)));
        QCOMPARE(frame_->command(id)->isChecked(), !before);
        run(id);
        QVERIFY2(widget->isHidden() != before, qPrintable(QString::number(id)));
    }
    // Toggled as assistive technology does it (no click), a button still runs its command.
    RibbonButton *keyboard = frame_->ribbon()->button(ID_CHKKBD);
    QVERIFY(keyboard->isChecked());
    // toggle() changes the checked state without a click. The pane may follow through a queued
    // step, hence the QTRY waits.
    keyboard->toggle();
    QTRY_VERIFY(frame_->keyboardPane()->isHidden());
    QVERIFY(!frame_->command(ID_CHKKBD)->isChecked());
    keyboard->toggle();
    QTRY_VERIFY(!frame_->keyboardPane()->isHidden());
    QVERIFY(keyboard->isChecked());

    // Window Look switches the document area between tabbed and window mode and records the choice
    // in the settings' tabbedMode.
    const bool tabbed = frame_->documentArea()->viewMode() == QMdiArea::TabbedView;
    run(IDC_STWLOOK);
    QCOMPARE(frame_->documentArea()->viewMode() == QMdiArea::TabbedView, !tabbed);
    QCOMPARE(context_->settings().tabbedMode != 0, !tabbed);

    // New and Close from the application menu.
    const int windows = int(frame_->documentArea()->subWindowList().size());
    // New adds one child window; Close may remove it later through the event loop, so the count is
    // awaited.
    frame_->command(ID_FILE_NEW)->trigger();
    QCOMPARE(frame_->documentArea()->subWindowList().size(), windows + 1);
    frame_->command(ID_FILE_CLOSE)->trigger();
    QTRY_COMPARE(frame_->documentArea()->subWindowList().size(), windows);
}

// Commands that open a dialog must open the expected class, Insert Picture must ask for a file,
// and the listed commands must each answer with exactly one message.
void RibbonTest::commandsWithDialogsAndMessages() {
    CTarvelLiteView *view = documentWithText(QStringLiteral("text"));
    QVERIFY(view);
    // Commands that open a dialog of their own.
    const std::pair<int, const char *> dialogs[] = {
        {ID_ABOUT, "tarvellite::ui::CSplash"},
        {ID_SETTINGS, "tarvellite::ui::CPreferences"},
        {ID_PAGE_SETUP, "tarvellite::ui::CPreferences"},
        {ID_WINDOW_MANAGER, "tarvellite::ui::CWindowsDialog"},
        {ID_EDIT_PASTE_SPECIAL, "QInputDialog"},
    };
    // closeNextModal is armed before each trigger because the trigger blocks until the dialog is
    // closed. Settings and Page Setup both open the same preferences dialog.
    for (const auto &[id, dialog] : dialogs) {
        QString seen;
        closeNextModal(&seen);
        frame_->command(id)->trigger();
        QCOMPARE(seen, QString::fromLatin1(dialog));
    }
    // Insert Picture asks for a file.
    QString asked;
    // The prompter returns false, as a cancelled file dialog would, and only keeps the title it
    // was asked with.
    setFileNamePrompter([&asked](QWidget *, QString &, const QString &title, bool) {
        asked = title;
        return false;
    });
    frame_->findChild<QAction *>(QStringLiteral("32833-entry"))->trigger();
    QCOMPARE(asked, QStringLiteral("Select the picture file for Inserting the Document"));
    // Commands answered by a message: never silence.
    for (int id : {ID_OLE_INSERT_NEW, ID_WINDOW_NEW, ID_CHKUPDATE, ID_HELP_FINDER, ID_BTNUSRDICT}) {
        // The list is cleared on every pass, so after the loop it holds only the last command's
        // message, which is what the check below reads.
        messages_.clear();
        frame_->command(id)->trigger();
        QVERIFY2(messages_.size() == 1, qPrintable(QString::number(id)));
    }
    QCOMPARE(messages_.value(0),
             QStringLiteral("No Dictionary found. User Dictionary cannot be edited"));
}

// Alignment commands form one exclusive group, and the check follows the paragraph holding the
// caret.
void RibbonTest::alignmentIsOneChoice() {
    CTarvelLiteView *view = documentWithText(QStringLiteral("a\nb"));
    QVERIFY(view);
    QAction *left = frame_->command(ID_PARALEFT);
    QAction *centre = frame_->command(ID_PARACENTRE);
    QVERIFY(left->actionGroup() && left->actionGroup()->isExclusive());
    for (int id : {ID_PARACENTRE, ID_PARARIGHT, ID_PARAJUST})
        QCOMPARE(frame_->command(id)->actionGroup(), left->actionGroup());
    // The text "a\nb" has two paragraphs and the caret ends in the second, so only that paragraph
    // is centred.
    centre->trigger();
    QVERIFY(centre->isChecked() && !left->isChecked());
    // The check follows the paragraph of the caret.
    QTextCursor cursor = view->textCursor();
    cursor.movePosition(QTextCursor::Start);
    view->setTextCursor(cursor);
    // After the caret moves, the states must be refreshed by hand for the check mark to follow.
    frame_->updateCommandStates();
    QVERIFY(left->isChecked() && !centre->isChecked());
    cursor.movePosition(QTextCursor::End);
    view->setTextCursor(cursor);
    frame_->updateCommandStates();
    QVERIFY(centre->isChecked());
    // Clicking the checked one again keeps it.
    centre->trigger();
    QVERIFY(centre->isChecked());
}

void RibbonTest::menuAttachedLaterMakesASplitButton() {
    // The Redo command starts without a menu, so its button starts as a plain button.
    QAction *undo = frame_->command(ID_EDIT_REDO);
    RibbonButton *button = frame_->ribbon()->button(ID_EDIT_REDO);
    QVERIFY(!undo->menu());
    QVERIFY(!button->isSplit());
    CTarvelLiteView *view = documentWithText(QStringLiteral("x"));
    QVERIFY(view);
    // Undoing the typed "x" makes Redo available and empties the text.
    view->undo();
    frame_->updateCommandStates();
    auto *menu = new QMenu(frame_.get());
    menu->addAction(QStringLiteral("Redo Item 1"));
    // Attaching a menu afterwards must turn the existing button into a split button with the
    // menu-button-popup mode.
    undo->setMenu(menu);
    QVERIFY(button->isSplit());
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    // The button part still runs the command.
    QSignalSpy triggered(undo, &QAction::triggered);
    // A click on the button part still fires the action once, and the redo puts "x" back.
    button->click();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(view->toPlainText(), QStringLiteral("x"));
    // Removing the menu turns the button back into a plain one.
    undo->setMenu(nullptr);
    QVERIFY(!button->isSplit());
}

// Checks the application button's names and image tooltip, the entries and submenus of its menu,
// the recent-file list, the Style menu and the Help button.
void RibbonTest::applicationMenuAndTooltip() {
    RibbonBar *ribbon = frame_->ribbon();
    QToolButton *app = ribbon->applicationButton();
    QCOMPARE(app->objectName(), QStringLiteral("104"));
    QCOMPARE(app->accessibleName(), QStringLiteral("Main Menu Button"));
    QCOMPARE(app->accessibleDescription(),
             QStringLiteral("Click here for Options, document related commands like - opening, "
                            "closing printing etc"));
    // The tooltip shows the button's image: a label of it is as tall as the image.
    QVERIFY(app->toolTip().contains(QStringLiteral("<img")));
    QVERIFY(app->toolTip().contains(QStringLiteral("Main Menu Button")));
    // Rendering the tooltip in a label shows the image is really laid out: a height of at least 48
    // could not come from one line of text alone.
    QLabel shown;
    shown.setText(app->toolTip());
    QVERIFY(shown.sizeHint().height() >= 48);
    // Other buttons have tooltips without an image.
    for (RibbonButton *button : ribbon->findChildren<RibbonButton *>())
        QVERIFY2(!button->toolTip().contains(QStringLiteral("<img")),
                 qPrintable(button->objectName()));
    QCOMPARE(ribbon->button(ID_FONTBOLD)->toolTip(), QStringLiteral("Font Bold"));

    QMenu *menu = app->menu();
    QVERIFY(menu);
    QStringList entries;
    // Separators are written as "-" and other entries by object name, so the comparison fixes the
    // whole order of the menu.
    for (QAction *a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(entries, (QStringList{"57600", "57601", "57603", "57604", "-", "32852", "57607", "-",
                                   "57602", "-", "", "-", "57665"}));
    // The entry at index 10 has an empty object name; it is the submenu holding the recent
    // documents.
    QCOMPARE(menu->actions().at(10)->menu()->title(), QStringLiteral("Recent Documents"));
    QVERIFY(menu->actions().at(10)->menu()->minimumWidth() >= 300);
    QMenu *print = frame_->command(ID_FILE_PRINT)->menu();
    QVERIFY(print);
    QStringList printEntries;
    for (QAction *a : print->actions())
        if (!a->isSeparator())
            printEntries << a->text();
    QCOMPARE(printEntries, (QStringList{"Preview and print the document", "&Quick Print",
                                        "Print Pre&view", "Print Set&up"}));
    // The recent documents are the frame's list.
    frame_->addRecentFile(QStringLiteral("/tmp/letter.tvl"));
    QCOMPARE(menu->actions().at(10)->menu()->actions().size(), 1);
    QVERIFY(menu->actions().at(10)->menu()->actions().at(0)->text().contains(
        QStringLiteral("letter.tvl")));

    // The Style menu: the five looks, one checked.
    QMenu *style = ribbon->styleButton()->menu();
    QVERIFY(style);
    // The Style menu lists the five looks.
    QCOMPARE(style->actions().size(), 5);
    QCOMPARE(style->actions().at(4)->text(), QStringLiteral("Win&dows 7"));
    QCOMPARE(ribbon->helpButton()->defaultAction(), frame_->command(ID_HELP_FINDER));
}

// The quick-access bar starts with three of the seven commands it offers, is changed through its
// customise menu, and a new frame on the same context must show the same choice.
void RibbonTest::quickAccessBarIsCustomisedAndKept() {
    RibbonBar *ribbon = frame_->ribbon();
    QCOMPARE(ribbon->quickAccessShown(), (QList<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE}));
    QCOMPARE(ribbon->quickAccessOffered(),
             (QList<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT,
                         ID_FILE_PRINT_PREVIEW, ID_EDIT_UNDO, ID_EDIT_REDO}));
    QToolButton *newButton = ribbon->quickAccessButton(ID_FILE_NEW);
    QVERIFY(newButton && newButton->isVisible());
    QCOMPARE(newButton->accessibleName(), QStringLiteral("New"));
    QVERIFY(!ribbon->quickAccessButton(ID_EDIT_UNDO));
    // Undo shown, Open hidden, through the customise menu.
    ribbon->quickAccessMenu()->findChild<QAction *>(QStringLiteral("quick-access-57643"));
    // Each of the two entries is triggered once and toggles its command: Undo comes on and Open
    // goes off.
    for (QAction *a : ribbon->quickAccessMenu()->actions()) {
        if (a->objectName() == QStringLiteral("quick-access-57643"))
            a->trigger();
        if (a->objectName() == QStringLiteral("quick-access-57601"))
            a->trigger();
    }
    // Open leaves a gap that closes up, and Undo is added at the end.
    QCOMPARE(ribbon->quickAccessShown(), (QList<int>{ID_FILE_NEW, ID_FILE_SAVE, ID_EDIT_UNDO}));
    QVERIFY(ribbon->quickAccessButton(ID_EDIT_UNDO));
    QCOMPARE(ribbon->quickAccessButton(ID_EDIT_UNDO)->defaultAction(),
             frame_->command(ID_EDIT_UNDO));
    // Kept for the next start.
    frame_->close();
    // The new frame reads the shown list through the same context and its memory store.
    frame_ = std::make_unique<CMainFrame>(*context_);
    QCOMPARE(frame_->ribbon()->quickAccessShown(),
             (QList<int>{ID_FILE_NEW, ID_FILE_SAVE, ID_EDIT_UNDO}));
}

// Each look, when chosen, must name its scheme, be written to both the settings and the store,
// check only its own item and change the style sheet and palette; then a stored look must come
// back with a new window.
void RibbonTest::looksApplyAndComeBack() {
    RibbonBar *ribbon = frame_->ribbon();
    // The default look is the blue one, its item checked.
    QCOMPARE(ribbon->lookName(), QStringLiteral("blue"));
    QVERIFY(frame_->command(ID_VIEW_APPLOOK_OFF_2007_BLUE)->isChecked());
    const QColor blueFrame = frame_->palette().color(QPalette::Window);
    const QString blueSheet = ribbon->styleSheet();

    const struct {
        int look;
        const char *scheme;
    } looks[] = {{ID_VIEW_APPLOOK_OFF_2007_BLACK, "black"},
                 {ID_VIEW_APPLOOK_OFF_2007_SILVER, "silver"},
                 {ID_VIEW_APPLOOK_OFF_2007_AQUA, "aqua"},
                 {ID_VIEW_APPLOOK_WINDOWS_7, "light"},
                 {ID_VIEW_APPLOOK_OFF_2007_BLUE, "blue"}};
    // The loop ends on blue, so the frame finishes in its default look.
    for (const auto &[look, scheme] : looks) {
        frame_->command(look)->trigger();
        QCOMPARE(ribbon->lookName(), QString::fromLatin1(scheme));
        QCOMPARE(context_->settings().applicationLook, look);
        QCOMPARE(readApplicationLook(store_), look);
        // Exactly one of these five ids is checked: the one equal to the look just applied.
        for (int other : {215, 216, 217, 218, 219})
            QCOMPARE(frame_->command(other)->isChecked(), other == look);
        if (look != ID_VIEW_APPLOOK_OFF_2007_BLUE) {
            QVERIFY(ribbon->styleSheet() != blueSheet);
            QVERIFY(frame_->palette().color(QPalette::Window) != blueFrame);
        }
    }
    // No override cursor may be left behind after the looks are switched.
    QVERIFY(!QApplication::overrideCursor());

    // The stored look comes back with the next window, whatever it is: one the Style menu does
    // not offer shows its scheme with no item checked, an unknown one the default.
    const struct {
        int stored;
        const char *scheme;
        int checked;
    } restarts[] = {{ID_VIEW_APPLOOK_OFF_2007_BLACK, "black", ID_VIEW_APPLOOK_OFF_2007_BLACK},
                    {ID_VIEW_APPLOOK_WIN_XP, "light", 0},
                    {999, "blue", 0}};
    // Each restart writes the look to the store, rebuilds the context and frame and copies the
    // stored look into the new settings before the frame is made. A checked value of 0 matches
    // none of the five ids, so all must be unchecked.
    for (const auto &[stored, scheme, checked] : restarts) {
        writeApplicationLook(store_, stored);
        frame_->close();
        frame_.reset();
        context_ = std::make_unique<AppContext>();
        context_->setStore(&store_);
        context_->mutableSettings().applicationLook = readApplicationLook(store_);
        frame_ = std::make_unique<CMainFrame>(*context_);
        QCOMPARE(frame_->ribbon()->lookName(), QString::fromLatin1(scheme));
        for (int look : {215, 216, 217, 218, 219})
            QCOMPARE(frame_->command(look)->isChecked(), look == checked);
    }
}

// At each width, folded panels must be the last ones, nothing may overlap or stick out, and a
// folded panel must open its elements in a popup.
void RibbonTest::narrowWindowCollapsesPanelsWithoutOverlap() {
    RibbonBar *ribbon = frame_->ribbon();
    RibbonCategory *home = ribbon->currentCategory();
    for (int width : {1600, 1000, 700, 400}) {
        frame_->resize(width, 700);
        // The window cannot go below its minimum width, so at 400 the expected width may be the
        // minimum instead.
        QTRY_COMPARE(frame_->width(), std::max(width, frame_->minimumWidth()));
        // Lets the pending layout settle before geometries are read.
        QCoreApplication::processEvents();
        const QList<RibbonPanel *> panels = home->panels();
        // Folded from the right: the folded panels are the last ones.
        bool folded = false;
        // Once a panel is folded, every panel after it must be folded too.
        for (RibbonPanel *panel : panels) {
            if (folded)
                QVERIFY2(panel->isCollapsed(),
                         qPrintable(QStringLiteral("%1 at %2").arg(panel->title()).arg(width)));
            folded = folded || panel->isCollapsed();
        }
        if (width == 1600)
            QVERIFY(!folded);
        else
            QVERIFY(panels.last()->isCollapsed());
        // Nothing overlaps and everything is inside the ribbon.
        for (int i = 0; i < panels.size(); ++i) {
            const QRect r = panels[i]->geometry();
            QVERIFY2(r.right() < home->width(),
                     qPrintable(QStringLiteral("%1 at %2").arg(panels[i]->title()).arg(width)));
            // A panel gets at least the width it asks for, give or take 1 pixel of rounding.
            QVERIFY2(panels[i]->sizeHint().width() <= r.width() + 1,
                     qPrintable(QStringLiteral("%1 at %2: %3 > %4")
                                    .arg(panels[i]->title())
                                    .arg(width)
                                    .arg(panels[i]->sizeHint().width())
                                    .arg(r.width())));
            if (i > 0)
                QVERIFY(panels[i - 1]->geometry().right() < r.left());
        }
        // The tab row's controls do not overlap either.
        QVERIFY(ribbon->tabBar()->geometry().right() < ribbon->styleButton()->geometry().left());
    }
    // A folded panel opens below its button with its elements.
    RibbonPanel *utility = home->panels().last();
    // The loop ends at the narrowest width, so the last panel is still folded here.
    QVERIFY(utility->isCollapsed());
    QVERIFY(!ribbon->button(ID_BTNCONV)->isVisible());
    utility->collapsedButton()->click();
    QTRY_VERIFY(utility->popup()->isVisible());
    QVERIFY(ribbon->button(ID_BTNCONV)->isVisible());
    utility->popup()->close();
    // Wide again, it is whole.
    frame_->resize(1600, 700);
    QTRY_VERIFY(!utility->isCollapsed());
    QVERIFY(ribbon->button(ID_BTNCONV)->isVisible());
}

namespace {

/// The first interface below `root` named `name`, depth first.
QAccessibleInterface *findAccessible(QAccessibleInterface *root, const QString &name,
                                     int depth = 0) {
    // The depth limit of 40 bounds the recursion if the tree is very deep or loops back on itself.
    if (!root || depth > 40)
        return nullptr;
    // A command that asks for more before it runs is named with "..." after it.
    const QString own = root->text(QAccessible::Name);
    if (own == name || own == name + QStringLiteral("..."))
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *found = findAccessible(root->child(i), name, depth + 1))
            return found;
    return nullptr;
}

} // namespace

// Folded panels and the application menu must keep their commands reachable by assistive
// technology, and folded popups must take and give back the keyboard.
void RibbonTest::everyCommandIsInTheAccessibilityTree() {
    // Narrow enough that the right-hand panels fold: their commands stay in the window's tree,
    // as do the application menu's, and pressing the application button opens its menu.
    frame_->resize(700, 700);
    QTRY_VERIFY(frame_->ribbon()->currentCategory()->panels().last()->isCollapsed());
    // Every name listed must be found somewhere below the window's accessible root.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(frame_.get());
    QVERIFY(window);
    for (const char *name :
         {"Settings", "Windows", "Window Look", "Find", "About", "TAM / Tab Conversion",
          "Print Preview", "Check Update", "Main Menu Button", "New", "Open", "Save As",
          "Quick Print", "PageSetup", "Exit", "Style"})
        QVERIFY2(findAccessible(window, QString::fromUtf8(name)), name);

    QAccessibleInterface *app = findAccessible(window, QStringLiteral("Main Menu Button"));
    QAccessibleActionInterface *actions = app->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QMenu *menu = frame_->ribbon()->applicationButton()->menu();
    bool opened = false;
    // doAction may block while the menu runs its own loop; this timer polls every 20 ms, notes
    // when the menu is visible and closes it, so the press call can return.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (menu->isVisible()) {
            opened = true;
            menu->close();
        }
    });
    closer.start(20);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(opened);
    QTRY_VERIFY(!menu->isVisible());

    // A folded panel's button opens its elements inside the window, with the keyboard on the
    // first; Escape closes them and gives the keyboard back to the button.
    QVERIFY(documentWithText(QStringLiteral("x")));
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
    // The last panel, Utility here, is folded at this width.
    RibbonPanel *utility = frame_->ribbon()->currentCategory()->panels().last();
    utility->collapsedButton()->setFocus();
    utility->collapsedButton()->click();
    QTRY_VERIFY(utility->popup()->isVisible());
    // The popup belongs to the frame rather than being a separate top-level window.
    QCOMPARE(utility->popup()->window(), frame_.get());
    // Opening the popup must move the focus into it, onto its first element.
    QWidget *first = frame_->focusWidget();
    QVERIFY(utility->popup()->isAncestorOf(first));
    QTest::keyClick(first, Qt::Key_Escape);
    QVERIFY(!utility->popup()->isVisible());
    // Escape closes the popup and returns the focus to the folded panel's button.
    QCOMPARE(frame_->focusWidget(), utility->collapsedButton());
    // Restores the full width; cleanup does not resize.
    frame_->resize(1600, 700);
}

// Alt alone shows the top-level key tips, H opens the Home level with unique tips, letters run
// elements without reaching the text, and Alt used with another key shows nothing.
void RibbonTest::keyTipsShowAndActivate() {
    CTarvelLiteView *view = documentWithText(QStringLiteral("hello"));
    QVERIFY(view);
    frame_->activateWindow();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    KeyTips *tips = frame_->ribbon()->keyTips();
    // A press and release of Alt with no other key between them is what turns the tips on.
    auto pressAlt = [view] {
        QTest::keyPress(view, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(view, Qt::Key_Alt, Qt::NoModifier);
    };
    pressAlt();
    QVERIFY(tips->isActive());
    QStringList top = tips->shownKeys();
    top.sort();
    // Sorted so the comparison ignores the order the tips are shown in.
    QCOMPARE(top, (QStringList{"1", "2", "3", "A", "F", "H", "S"}));
    // Escape leaves without typing anything.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!tips->isActive());
    QCOMPARE(view->toPlainText(), QStringLiteral("hello"));

    // H opens the Home tips: the fixed ones and one for every other element, none twice.
    pressAlt();
    QTest::keyClick(view, Qt::Key_H);
    QCOMPARE(tips->level(), 1);
    const QStringList home = tips->shownKeys();
    for (const char *fixed : {"V", "X", "C", "A", "I", "W"})
        QVERIFY2(home.contains(QString::fromLatin1(fixed)), fixed);
    // A set built from the keys has the same size as the list only when no key appears twice.
    QCOMPARE(QSet<QString>(home.begin(), home.end()).size(), home.size());
    QVERIFY(home.size() >= 30);
    // A selects all; the letters do not reach the document.
    QTest::keyClick(view, Qt::Key_A);
    QVERIFY(!tips->isActive());
    QCOMPARE(view->textCursor().selectedText(), QStringLiteral("hello"));
    QCOMPARE(view->toPlainText(), QStringLiteral("hello"));
    // Two-letter tips: the first letter narrows the badges, the second runs the element.
    pressAlt();
    QTest::keyClick(view, Qt::Key_H);
    QString bold;
    // Only proves a two-letter tip beginning with F exists at the Home level; it is not run, and
    // the tips are hidden by hand.
    for (const QString &key : tips->shownKeys())
        if (key.size() == 2 && key.startsWith(QLatin1Char('F')))
            bold = key;
    QVERIFY(!bold.isEmpty());
    tips->hide();

    // Alt used for a shortcut (Alt+D strikes out) shows no tips.
    QTest::keyPress(view, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_D, Qt::AltModifier);
    QTest::keyRelease(view, Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(!tips->isActive());
    QVERIFY(view->textCursor().charFormat().fontStrikeOut());
}

// Collects every key used by an action, a button mnemonic in the frame's window or a QShortcut,
// fails with a list of any key owned more than once, then checks the main commands own their keys.
void RibbonTest::noShortcutIsUsedTwice() {
    QVERIFY(documentWithText(QStringLiteral("x")));
    QHash<QString, QStringList> owners;
    // Keys are compared in portable text form; an empty sequence is ignored.
    auto note = [&owners](const QKeySequence &key, const QString &owner) {
        if (!key.isEmpty())
            owners[key.toString(QKeySequence::PortableText)] << owner;
    };
    for (QAction *action : frame_->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            note(key, QStringLiteral("action ") + action->objectName() + QLatin1Char(' ') +
                          action->text());
    // A button's mnemonic counts in its own window (a drop-down's buttons only while it is open).
    for (QAbstractButton *button : frame_->findChildren<QAbstractButton *>())
        if (button->window() == frame_.get())
            note(button->shortcut(), QStringLiteral("button ") + button->objectName());
    // Standalone shortcuts count too, not only those on actions and buttons.
    for (QShortcut *shortcut : frame_->findChildren<QShortcut *>())
        for (const QKeySequence &key : shortcut->keys())
            note(key, QStringLiteral("shortcut ") + shortcut->objectName());
    QStringList twice;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            twice << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    // The keys of the commands.
    const std::pair<int, const char *> keys[] = {
        {ID_EDIT_COPY, "Ctrl+C"},     {ID_EDIT_CUT, "Shift+Del"},
        {ID_EDIT_PASTE, "Shift+Ins"}, {ID_EDIT_UNDO, "Alt+Backspace"},
        {ID_EDIT_REDO, "Ctrl+Y"},     {ID_EDIT_SELECT_ALL, "Ctrl+A"},
        {ID_FILE_NEW, "Ctrl+N"},      {ID_FILE_OPEN, "Alt+O"},
        {ID_FILE_PRINT, "Alt+P"},     {ID_FILE_SAVE, "Alt+S"},
        {ID_FONTBOLD, "Ctrl+B"},      {ID_FONTITALIC, "Ctrl+I"},
        {ID_FONTUNDERLINE, "Ctrl+U"}, {ID_FONTSTRIKEOUT, "Alt+D"},
        {ID_HELP_FINDER, "F1"}};
    // Each key must have exactly one owner, and that owner's note must start with "action" plus
    // the id, meaning its object name is the command id in decimal.
    for (const auto &[id, key] : keys)
        QVERIFY2(owners.value(QString::fromLatin1(key)).size() == 1 &&
                     owners.value(QString::fromLatin1(key))
                         .first()
                         .startsWith(QStringLiteral("action %1 ").arg(id)),
                 key);
    // Alt+O reaches Open with no window holding the focus anywhere special.
    QString asked;
    setFileNamePrompter([&asked](QWidget *, QString &, const QString &title, bool) {
        asked = title;
        return false;
    });
    frame_->activateWindow();
    // Alt+O is sent to the application button, away from any document, and must still reach Open,
    // seen through the title the prompter is asked with.
    frame_->ribbon()->applicationButton()->setFocus();
    QTest::keyClick(frame_->ribbon()->applicationButton(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(asked, QStringLiteral("Open"));
}

// RibbonBar::create must fail with an error naming what is missing when the definition lacks the
// size box, the frame lacks a box or a command, and must leave no ribbon behind; only with
// everything given does it build.
void RibbonTest::ribbonWithoutABoxIsNotBuilt() {
    QWidget host;
    auto *fontBox = new QComboBox(&host);
    auto *sizeBox = new QComboBox(&host);
    QComboBox &font = *fontBox;
    QComboBox &size = *sizeBox;
    // action and control are the callbacks through which create asks the frame for each command
    // and each embedded box by id.
    RibbonCommands commands;
    commands.action = [this](int id) { return frame_->command(id); };
    commands.control = [&](int id) -> QWidget * {
        return id == IDC_FONTCOMBO ? &font : id == IDC_FONTSIZE ? &size : nullptr;
    };
    // The definition lacks the size box.
    RibbonDefinition noSize = homeRibbonDefinition();
    for (RibbonPanelDefinition &panel : noSize.categories[0].panels)
        for (RibbonColumn &column : panel.columns)
            for (RibbonRow &row : column.rows)
                std::erase_if(row, [](const RibbonElement &e) { return e.id == IDC_FONTSIZE; });
    QString error;
    QVERIFY(!RibbonBar::create(noSize, commands, &host, &error));
    QVERIFY(error.contains(QStringLiteral("32783")));
    // The frame has no font box to give.
    commands.control = [&](int id) -> QWidget * { return id == IDC_FONTSIZE ? &size : nullptr; };
    // Now the control callback cannot give the font box, and the error must carry that box's id.
    QVERIFY(!RibbonBar::create(homeRibbonDefinition(), commands, &host, &error));
    QVERIFY(error.contains(QStringLiteral("32782")));
    // A command the frame lacks.
    commands.control = [&](int id) -> QWidget * {
        return id == IDC_FONTCOMBO ? &font : id == IDC_FONTSIZE ? &size : nullptr;
    };
    // Every command but Check Update is given; the error must name the missing one.
    commands.action = [this](int id) { return id == ID_CHKUPDATE ? nullptr : frame_->command(id); };
    QVERIFY(!RibbonBar::create(homeRibbonDefinition(), commands, &host, &error));
    QVERIFY(error.contains(QStringLiteral("32871")));
    // None of the three failed attempts may leave a RibbonBar under the host.
    QVERIFY(host.findChildren<RibbonBar *>().isEmpty());
    // Whole, it builds.
    commands.action = [this](int id) { return frame_->command(id); };
    // With both boxes and every command given, the same definition builds.
    QVERIFY(RibbonBar::create(homeRibbonDefinition(), commands, &host, &error));
}

QTEST_MAIN(RibbonTest)
#include "ribbon_test.moc"
