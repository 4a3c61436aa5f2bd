// The main frame's document handling: new and open, reuse of an empty untitled window, files
// already open, failed opens, saving, the recent list and the window look.

#include "core/app/messages.h"
#include "ui/app/app_context.h"
#include "ui/document/command_ids.h"
#include "ui/document/document_io.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/mainwindow/child_frame.h"
#include "ui/mainwindow/main_frame.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tarvellite;
using namespace tarvellite::ui;

// Drives a real CMainFrame through opening, reusing, saving and dropping documents, checking the
// windows, titles, status panes and settings that result. Each test gets a fresh AppContext and
// frame from init, and cleanup tears them down again, so no test sees another's windows or recent
// list. Every message the frame raises is recorded in messages_ and answered at once, so no dialog
// can block a test. Files are written into dir_, and settings go to config_ because initTestCase
// redirects the config location before any frame exists.
class MainFrameTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsCarryTheirIds();
    void emptyUntitledWindowIsReused();
    void rtfGetsAWindowOfItsOwn();
    void fileAlreadyOpen();
    void unreadableFileLeavesNoWindow();
    void saveAsAndTitleMarker();
    void recentListKeepsTheCount();
    void tabbedMode();
    void boxesAndSliderDriveTheView();
    void droppedTextFileOpens();

  private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir dir_;
    QTemporaryDir config_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<CMainFrame> frame_;
    // Holds the text of each message shown since init cleared it, so a test can compare the exact
    // list, such as a single "File Already Open".
    QStringList messages_;
    std::unique_ptr<ScopedMessagePresenter> presenter_;
};

void MainFrameTest::initTestCase() {
    // Set once, before any context or frame is built, so settings and the recent list are read
    // from and written to the temporary config directory rather than the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
}

void MainFrameTest::init() {
    messages_.clear();
    // Answers with the message's default, except that Cancel becomes No, so closing a modified
    // window in cleanup still goes through without a dialog.
    presenter_ = std::make_unique<ScopedMessagePresenter>([this](const Message &m) {
        messages_ << QString::fromStdString(m.text);
        return m.defaultAnswer == MessageAnswer::Cancel ? MessageAnswer::No : m.defaultAnswer;
    });
    context_ = std::make_unique<AppContext>();
    context_->mutableSettings().defaultUserPath = dir_.path().toStdString();
    // The frame is built from *context_, which is why cleanup destroys the frame before the
    // context.
    frame_ = std::make_unique<CMainFrame>(*context_);
    frame_->show();
}

// The frame is closed while the presenter is still installed, so any message raised on close is
// still answered. The file-name prompter is cleared because saveAsAndTitleMarker's lambda captures
// a local path by reference, and it would dangle after that test.
void MainFrameTest::cleanup() {
    frame_->close();
    frame_.reset();
    context_.reset();
    presenter_.reset();
    setFileNamePrompter({});
}

// Writes the bytes exactly as given, with nothing appended. It returns an empty string if the file
// cannot be created.
QString MainFrameTest::write(const QString &name, const QByteArray &bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

void MainFrameTest::commandsCarryTheirIds() {
    for (int id : {ID_FILE_NEW,       ID_FILE_OPEN,       ID_FILE_SAVE,          ID_FONTBOLD,
                   ID_FONTITALIC,     ID_FONTUNDERLINE,   ID_FONTSTRIKEOUT,      ID_FORE,
                   ID_BACK,           ID_PARALEFT,        ID_PARACENTRE,         ID_PARARIGHT,
                   ID_PARAJUST,       ID_PARARIGHTINDENT, ID_PARALEFTINDENT,     ID_PARA_BULLET,
                   ID_PARA_NUMBERING, ID_FILE_PRINT,      ID_FILE_PRINT_PREVIEW, ID_EDIT_UNDO,
                   ID_EDIT_REDO}) {
        // Each command's object name is its numeric id in decimal, and command(id) must return
        // that same action.
        QAction *action = frame_->findChild<QAction *>(QString::number(id));
        QVERIFY2(action, qPrintable(QString::number(id)));
        QCOMPARE(action, frame_->command(id));
    }
    // Controls are found by id and heard by their caption.
    const std::pair<const char *, const char *> named[] = {{"32782", "Font"},
                                                           {"32783", "Font Size"},
                                                           {"32794", "Zoom Slider"},
                                                           {"32793", "Zoom"},
                                                           {"pane-146", "Caps"},
                                                           {"32791", "PageView"},
                                                           {"115", "On Screen Keyboard"},
                                                           {"101", "Folder"},
                                                           {"108", "Find / Replace"},
                                                           {"113", "Spell Checker"}};
    // Keyboard panes are named "pane-<id>", while toolbar controls and docks are named by their
    // bare id.
    for (const auto &[id, caption] : named) {
        QWidget *widget = frame_->findChild<QWidget *>(QString::fromLatin1(id));
        QVERIFY2(widget, id);
        QCOMPARE(widget->accessibleName(), QString::fromUtf8(caption));
    }
    // With no document the document commands are off and the document panes empty; with no
    // dictionary installed the keyboard pane says so.
    QVERIFY(!frame_->command(ID_FONTBOLD)->isEnabled());
    QVERIFY(!frame_->command(ID_VIEW_RULER)->isEnabled());
    for (int pane : {PANE_PAGE, PANE_WORDS, PANE_LINE_COL, PANE_LANGUAGE})
        QCOMPARE(frame_->statusText(pane), QString());
    // The dictionary pane starts with the "Loaded" text and changes later, so the first check is
    // read at once and the second is polled with QTRY until the change arrives.
    QCOMPARE(frame_->statusText(PANE_DICTIONARY), QStringLiteral("No Dictionary Loaded..."));
    QTRY_COMPARE(frame_->statusText(PANE_DICTIONARY), QStringLiteral("No Dictionary available..."));
    // A status pane is heard as what it shows now, never as the text that sized it.
    for (int pane : {PANE_PAGE, PANE_WORDS, PANE_LINE_COL, PANE_DICTIONARY, PANE_LANGUAGE}) {
        // The accessible name must follow the label's current text, which is empty for the
        // document panes while no document is open.
        auto *label = frame_->findChild<QLabel *>(QStringLiteral("pane-%1").arg(pane));
        QVERIFY(label);
        QCOMPARE(label->accessibleName(), frame_->statusText(pane));
        QVERIFY(!label->accessibleDescription().isEmpty());
    }
    frame_->setStatusText(PANE_LANGUAGE, QStringLiteral("Language: Tamil  Keyboard: Tamil99"));
    QCOMPARE(
        frame_->findChild<QLabel *>(QStringLiteral("pane-%1").arg(PANE_LANGUAGE))->accessibleName(),
        QStringLiteral("Language: Tamil  Keyboard: Tamil99"));
    frame_->setStatusText(PANE_LANGUAGE, QString());
}

void MainFrameTest::emptyUntitledWindowIsReused() {
    CTarvelLiteView *view = frame_->newDocument();
    QVERIFY(view);
    // An untitled document's title starts with "TarvelLite". Because that window is still empty,
    // the open below goes into it instead of making a second window.
    QVERIFY(view->getDocument()->title().startsWith(QLatin1String("TarvelLite")));
    const QString path = write(QStringLiteral("letter.txt"), "Dear friend");
    QVERIFY(frame_->OpenDocumentPath(path));
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 1);
    QCOMPARE(frame_->activeView(), view);
    QCOMPARE(view->toPlainText(), QStringLiteral("Dear friend"));
    QCOMPARE(view->getDocument()->path(), path);
    QCOMPARE(view->getDocument()->title(), QStringLiteral("letter.txt"));
    // A file opened into the window is held as well as loaded.
    QVERIFY(view->getDocument()->fileHold().held());
    QCOMPARE(frame_->recentFiles().first(), path);

    // A window that holds text is not reused.
    QVERIFY(frame_->OpenDocumentPath(write(QStringLiteral("second.txt"), "two")));
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 2);
}

void MainFrameTest::rtfGetsAWindowOfItsOwn() {
    frame_->newDocument();
    // The upper-case extension is still read as RTF, and the parsed plain text is just "Hello".
    // Even with an empty untitled window present, RTF opens in a new one, so the count becomes 2.
    const QString path = write(QStringLiteral("letter.RTF"), "{\\rtf1\\ansi Hello}");
    QVERIFY(frame_->OpenDocumentPath(path));
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 2);
    QCOMPARE(frame_->activeView()->toPlainText(), QStringLiteral("Hello"));
}

void MainFrameTest::fileAlreadyOpen() {
    const QString path = write(QStringLiteral("once.txt"), "once");
    QVERIFY(frame_->OpenDocumentPath(path));
    CTarvelLiteView *first = frame_->activeView();
    frame_->newDocument();
    QVERIFY(frame_->activeView() != first);
    // The same path in upper case counts as already open. The open fails, shows one message, and
    // brings the first view back to the front without adding a window.
    QVERIFY(!frame_->OpenDocumentPath(path.toUpper())); // paths compare without case
    QCOMPARE(messages_, QStringList{"File Already Open"});
    QCOMPARE(frame_->activeView(), first);
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 2);
}

void MainFrameTest::unreadableFileLeavesNoWindow() {
    QVERIFY(!frame_->OpenDocumentPath(dir_.filePath(QStringLiteral("missing.tvl"))));
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 0);
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().startsWith(QLatin1String("Could not open")));

    // In the reuse case the empty window stays as it was.
    CTarvelLiteView *view = frame_->newDocument();
    const QString title = view->getDocument()->title();
    // A file that exists but cannot be loaded as a document. Opening it must fail without
    // retitling or binding the reusable window.
    const QString bad =
        write(QStringLiteral("bad.tvl"), QByteArray("PK\x03\x04", 4) + QByteArray(64, '\1'));
    QVERIFY(!frame_->OpenDocumentPath(bad));
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 1);
    QCOMPARE(view->getDocument()->title(), title);
    QVERIFY(view->getDocument()->path().isEmpty());
}

void MainFrameTest::saveAsAndTitleMarker() {
    CTarvelLiteView *view = frame_->newDocument();
    const QString path = dir_.filePath(QStringLiteral("saved.tvl"));
    // Supplies the path only for the "Save As" prompt when saving, so any other prompt is
    // cancelled.
    setFileNamePrompter([&](QWidget *, QString &name, const QString &title, bool forOpen) {
        if (forOpen || title != QLatin1String("Save As"))
            return false;
        name = path;
        return true;
    });
    view->insertPlainText(QStringLiteral("text"));
    // A trailing '*' marks unsaved changes. QTRY is used because the title is updated after the
    // edit rather than during it.
    QTRY_VERIFY(view->windowTitle().endsWith(QLatin1Char('*')));
    QVERIFY(frame_->saveActiveDocument(false));
    QTRY_COMPARE(view->windowTitle(), QStringLiteral("saved.tvl"));
    QCOMPARE(frame_->activeChild()->windowTitle(), QStringLiteral("saved.tvl"));
    QVERIFY(QFile::exists(path));
    QVERIFY(view->getDocument()->fileHold().held());
    view->insertPlainText(QStringLiteral("more"));
    QTRY_COMPARE(view->windowTitle(), QStringLiteral("saved.tvl*"));
    QVERIFY(frame_->saveActiveDocument(false)); // no dialog: the path is known
    QTRY_COMPARE(view->windowTitle(), QStringLiteral("saved.tvl"));
    // "text" plus "more" is 8 characters on the first line, so the caret sits after them at column
    // 9.
    QTRY_COMPARE(frame_->statusText(PANE_LINE_COL), QStringLiteral("Line: 1  Col: 9"));
}

void MainFrameTest::recentListKeepsTheCount() {
    // With room for 2, adding r1, r2 and r3 keeps the newest first and drops r1. Only two
    // recent-file commands, FILE1 and FILE1+1, then exist.
    context_->changeSettings(GeneralPart, [](Settings &s) { s.general.recentDocuments = 2; });
    for (const char *name : {"r1.txt", "r2.txt", "r3.txt"})
        frame_->addRecentFile(dir_.filePath(QString::fromLatin1(name)));
    QCOMPARE(frame_->recentFiles(), (QStringList{dir_.filePath(QStringLiteral("r3.txt")),
                                                 dir_.filePath(QStringLiteral("r2.txt"))}));
    QVERIFY(frame_->command(ID_FILE_MRU_FILE1));
    QVERIFY(frame_->command(ID_FILE_MRU_FILE1 + 1));
    QVERIFY(!frame_->command(ID_FILE_MRU_FILE1 + 2));
}

void MainFrameTest::tabbedMode() {
    frame_->setTabbedMode(false);
    QCOMPARE(frame_->documentArea()->viewMode(), QMdiArea::SubWindowView);
    // IDC_STWLOOK toggles between windowed and tabbed view and stores 1 or 0 in the tabbedMode
    // setting.
    frame_->command(IDC_STWLOOK)->trigger();
    QCOMPARE(frame_->documentArea()->viewMode(), QMdiArea::TabbedView);
    QCOMPARE(context_->settings().tabbedMode, 1);
    frame_->command(IDC_STWLOOK)->trigger();
    QCOMPARE(context_->settings().tabbedMode, 0);
    // Puts the frame back in tabbed mode.
    frame_->setTabbedMode(true);
}

void MainFrameTest::boxesAndSliderDriveTheView() {
    CTarvelLiteView *view = frame_->newDocument();
    view->insertPlainText(QStringLiteral("some text"));
    view->selectAll();
    auto *sizeBox = frame_->findChild<QComboBox *>(QStringLiteral("32783"));
    // 10.5 points at 20 twips per point gives 210 twips for the selection.
    sizeBox->setEditText(QStringLiteral("10.5"));
    emit sizeBox->lineEdit()->returnPressed();
    QCOMPARE(view->selectionTwips(), 210);
    frame_->command(ID_FONTBOLD)->trigger();
    QVERIFY(frame_->command(ID_FONTBOLD)->isChecked());

    auto *slider = frame_->findChild<QSlider *>(QStringLiteral("32794"));
    // A slider value of 101 yields 110% zoom, and the slider is then moved to 102. A value of 200
    // yields 600%.
    slider->setValue(101);
    QCOMPARE(view->zoomPercent(), 110);
    QCOMPARE(slider->value(), 102);
    QCOMPARE(frame_->statusText(ID_ZOOM_PANE), QStringLiteral("110%"));
    slider->setValue(200);
    QCOMPARE(view->zoomPercent(), 600);
    // The Zoom button resets the view to 100%, and the slider to 100.
    frame_->findChild<QToolButton *>(QStringLiteral("32793"))->click();
    QCOMPARE(view->zoomPercent(), 100);
    QCOMPARE(slider->value(), 100);
}

void MainFrameTest::droppedTextFileOpens() {
    CTarvelLiteView *view = frame_->newDocument();
    view->insertPlainText(QStringLiteral("busy"));
    const QString path = write(QStringLiteral("dropped.txt"), "dropped");
    // The target view already holds text, so the dropped text file opens in a second window. The
    // dropped-on view must not be left marked busy afterwards.
    emit view->fileDropped(path);
    QCOMPARE(frame_->documentArea()->subWindowList().size(), 2);
    QCOMPARE(frame_->activeView()->toPlainText(), QStringLiteral("dropped"));
    QVERIFY(!view->getDocument()->viewBusy());

    // A picture goes into the active view.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = dir_.filePath(QStringLiteral("p.png"));
    QVERIFY(image.save(png));
    CTarvelLiteView *target = frame_->activeView();
    // An image is inserted into the active view as an embedded object, not opened as a document.
    frame_->OpenOrInsertFile(png);
    QVERIFY(target->toPlainText().contains(QChar::ObjectReplacementCharacter));
}

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
