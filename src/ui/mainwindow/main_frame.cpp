/*
 * Hosts the document windows in a multiple-document area that can show them as tabs or overlapping
 * windows, and surrounds them with a status bar of document, zoom and lock-key panes, four docked
 * panes and a ruler above the documents. Documents come in through newDocument or
 * OpenDocumentPath, which build a window with createChild and show it with showChild; each
 * activation then refreshes the zoom slider, command states, status panes and title, with status
 * work batched by scheduleStatusUpdate. A timer counts minutes down to an auto-save pass that
 * queues the document windows, snapshots one per event-loop turn and hands each snapshot to the
 * shared recovery writer, and ReopenRecoveryFiles reopens copies left by an earlier run through
 * the afterLoad_ hook. Closing asks about every modified document before it closes any of them.
 * current_, lastActive_, overtype_ and the auto-save queue and counters are shared by these paths.
 */
#include "ui/mainwindow/main_frame.h"

#include "core/app/file_io.h"
#include "core/app/messages.h"
#include "core/app/version.h"
#include "core/document/backup_name.h"
#include "ui/app/app_context.h"
#include "ui/app/splash.h"
#include "ui/document/command_ids.h"
#include "ui/document/document_io.h"
#include "ui/document/document_settings.h"
#include "ui/document/file_hold.h"
#include "ui/document/model_mapping.h"
#include "ui/document/picture_file.h"
#include "ui/document/recovery.h"
#include "ui/document/ruler_bar.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/explorer/flat_frame.h"
#include "ui/input/caps_lock.h"
#include "ui/input/kbd_dialog.h"
#include "ui/legacy/legacy_on_open.h"
#include "ui/mainwindow/child_frame.h"
#include "ui/mainwindow/dock_panes.h"
#include "ui/mainwindow/document_tabs.h"
#include "ui/mainwindow/frame_input.h"
#include "ui/mainwindow/windows_dialog.h"
#include "ui/preferences/preferences.h"
#include "ui/spelling/spell_marker.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace tarvellite::ui {

namespace {

// Settings group of the recent-document list, read and written as the keys File1 to File16.
constexpr const char *recentGroup = "Recent File List";
/// Version of the saved window layout; a layout of another version is ignored.
constexpr int windowStateVersion = 1;
// Section of the settings store under which storeWindowState writes the window geometry and dock
// layout.
constexpr const char *windowSection = "MainFrame";

// The recent-document list is kept here, under fixed organisation and application names, apart
// from the SettingsStore that holds the window layout.
QSettings frameSettings() {
    return QSettings(QStringLiteral("Orvani Software"), QStringLiteral("TarvelLite"));
}

// Copies the bytes so that Qt's geometry and layout functions can read them; toBytes below
// converts the other way, for writing to the store.
QByteArray toByteArray(const Bytes &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

Bytes toBytes(const QByteArray &array) {
    return Bytes(array.begin(), array.end());
}

} // namespace

// The order of the steps matters: the input routing exists before any document, the panes exist
// before the explorer folder is chosen, and the saved layout is restored only once every pane
// exists.
CMainFrame::CMainFrame(AppContext &context, QWidget *parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QString::fromUtf8(productName));
    setDockOptions(AnimatedDocks | AllowTabbedDocks | AllowNestedDocks);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("documentArea"));
    mdi_->setAccessibleName(QStringLiteral("Documents"));
    mdi_->setDocumentMode(true);
    mdi_->setTabsClosable(true);
    mdi_->setTabsMovable(true);
    // The tab helper wraps the document area; setTabbedMode and showChild call attach on it again
    // after the area changes.
    tabs_ = new DocumentTabs(mdi_);
    setAcceptDrops(true);

    const Settings &settings = context_.settings();
    textColour_ = colourFromColorref(settings.general.textColour);
    backColour_ = colourFromColorref(settings.general.backgroundColour);

    // The keyboard routing first: the documents created later type through it.
    const EditOption &edit = settings.editOption;
    input_ = new FrameInput(this, context_.inputContext(),
                            EngineOptions{.enhancedEditing = edit.enhancedEditing != 0,
                                          .autoPulli = edit.autoPulliOn()});
    context_.setInputRouter(&input_->router());

    // In creation order: the tabbed or overlapping document area, the command bars, the status
    // bar, the panes, the ruler slot, the title, the auto-save timer and the panes' field font.
    installLegacyConversionOnOpen();
    // Runs before createCommands, so its look toggle is not found yet and nothing is written back,
    // since the mode passed in is the one the settings already hold.
    setTabbedMode(settings.tabbedMode != 0);
    createCommands();
    createRibbon();
    createStatusBar();
    createPanes();
    createRibbonMenus();
    // Only valid after createPanes has built the folder pane.
    if (CFlatFrame *explorer = folderPane_->explorer())
        explorer->selectFolder(QString::fromStdString(settings.defaultUserPath));
    rulerSlot_ = new QWidget(this);
    (new QVBoxLayout(rulerSlot_))->setContentsMargins(0, 0, 0, 0);
    rulerSlot_->setObjectName(commandName(ID_VIEW_RULER));
    rulerSlot_->setAccessibleName(QStringLiteral("Ruler"));
    rulerSlot_->setVisible(false);
    auto *ruler =
        new CRulerBar([this] { return context_.settings().general.measureUnit; }, rulerSlot_);
    rulerSlot_->layout()->addWidget(ruler);
    connect(this, &CMainFrame::activeViewChanged, ruler, &CRulerBar::setView);
    connect(&context_, &AppContext::settingsChanged, ruler, qOverload<>(&QWidget::update));
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rulerSlot_);
    // The stretch of 1 gives the document area all the spare height; the ruler slot keeps only its
    // own height.
    column->addWidget(mdi_, 1);
    setCentralWidget(central);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::onSubWindowActivated);
    connect(&context_, &AppContext::settingsChanged, this, &CMainFrame::onSettingsChanged);
    // Keeps the input router's print-preview state equal to the context's state.
    connect(&context_, &AppContext::printPreviewChanged, this,
            [this](bool on) { input_->router().setPrintPreviewActive(on); });

    statusFont_ = QFont(QStringLiteral("Arial"));
    statusFont_.setPointSize(14);
    autoSaveTimer_.setObjectName(QStringLiteral("autoSaveTimer"));
    // One minute; TARVELLITE_AUTOSAVE_TICK_MS shortens it for tests that crash the program.
    const int tick = qEnvironmentVariableIntValue("TARVELLITE_AUTOSAVE_TICK_MS");
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so the tick
    // is 60000 ms; set to 500, each tick is half a second and a five-minute auto-save runs after
    // five ticks.
    autoSaveTimer_.setInterval(tick > 0 ? tick : 60000);
    connect(&autoSaveTimer_, &QTimer::timeout, this, &CMainFrame::onAutoSaveTick);
    startAutoSaveTimer();
    // The lock keys can change while another program has the focus, so their panes are polled four
    // times a second as well as refreshed after key events.
    lockKeysTimer_.setInterval(250);
    connect(&lockKeysTimer_, &QTimer::timeout, this, &CMainFrame::updateLockPanes);
    lockKeysTimer_.start();
    // An application-wide filter sees key presses meant for any widget, so eventFilter can catch
    // Insert wherever the focus is in this window.
    qApp->installEventFilter(this);

    rebuildRecentMenu();
    updateColourIcons();
    updateCommandStates();
    ClearDocumentStatus();
    updateLockPanes();
    resize(1100, 760);
    // Runs after the default size is set, so a saved geometry replaces 1100 by 760, and after
    // createPanes, so the saved dock layout finds the panes.
    restoreWindowState();
    // A restored layout may have hidden panes, so the toggles are read again.
    syncPaneToggles();
    updateTitle();
}

CMainFrame::~CMainFrame() {
    // Taken off first, so no application event is filtered into a frame that is partly destroyed.
    qApp->removeEventFilter(this);
    // The document windows go first, while the frame is whole, and nothing they signal on the
    // way out reaches it.
    mdi_->disconnect(this);
    for (QMdiSubWindow *w : mdi_->subWindowList()) {
        w->disconnect(this);
        if (auto *child = qobject_cast<CChildFrame *>(w)) {
            child->view()->disconnect(this);
            child->getDocument()->disconnect(this);
        }
    }
    // Deleted here rather than by the QMainWindow destructor, so the document windows close while
    // the panes, timers and router still exist.
    delete mdi_;
    mdi_ = nullptr;
    // A window still shown hides its panes as it goes: their toggles are gone by then.
    for (QDockWidget *pane : findChildren<QDockWidget *>())
        pane->disconnect(this);
    // The router belongs to input_, which goes with the frame, so the context must stop pointing
    // at it.
    context_.setInputRouter(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Status bar and panes

void CMainFrame::createStatusBar() {
    // The document panes go on the left with addWidget; the view buttons, zoom controls and lock
    // panes go on the right as permanent widgets.
    QStatusBar *bar = statusBar();
    bar->setObjectName(commandName(ID_STATUS_BAR));
    bar->setAccessibleName(QStringLiteral("Status bar"));
    const struct {
        int id;
        const char *label;
        const char *role;
    } panes[] = {
        {PANE_PAGE, "Page No: x of xx", "Page"},
        {PANE_WORDS, "Total Words: xxxxxxxx", "Words"},
        {PANE_LINE_COL, "Language Keyboard", "Line and column"},
        {PANE_DICTIONARY, "No Dictionary Loaded...", "Dictionary"},
        {PANE_LANGUAGE, "Language: Malayalam  Keyboard: DOE Standard ", "Language and keyboard"},
    };
    // Each placeholder text shows only until the first status update replaces it.
    for (const auto &pane : panes) {
        auto *label = new QLabel(QString::fromUtf8(pane.label), bar);
        label->setObjectName(paneName(pane.id));
        // Heard as what it shows now; what kind of pane it is, as its description.
        label->setAccessibleName(label->text());
        label->setAccessibleDescription(QString::fromUtf8(pane.role));
        label->setMinimumWidth(60);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addWidget(label);
        // panes_ maps each pane id to its label; statusText, setStatusText and hasStatusBar all
        // look up through it.
        panes_.insert(pane.id, label);
    }

    // "View Shortcuts": two buttons that no command is bound to.
    for (const auto &[id, text] :
         {std::pair{ID_VIEW_PAGEVIEW, "PageView"}, std::pair{ID_VIEW_NORMALVIEW, "Normal View"}}) {
        auto *button = new QToolButton(bar);
        button->setObjectName(commandName(id));
        button->setAccessibleName(QString::fromUtf8(text));
        button->setToolTip(QString::fromUtf8(text));
        button->setIcon(style()->standardIcon(id == ID_VIEW_PAGEVIEW
                                                  ? QStyle::SP_FileDialogDetailedView
                                                  : QStyle::SP_FileDialogListView));
        button->setIconSize(QSize(14, 14));
        button->setAutoRaise(true);
        // Left disabled, and no click is connected to either button.
        button->setEnabled(false);
        bar->addPermanentWidget(button);
    }

    zoomPane_ = new QToolButton(bar);
    zoomPane_->setText(QStringLiteral("100%"));
    zoomPane_->setAutoRaise(true);
    // Wide enough for the widest expected text, "1000%", plus 12 pixels of margin.
    zoomPane_->setMinimumWidth(zoomPane_->fontMetrics().horizontalAdvance(QStringLiteral("1000%")) +
                               12);
    zoomPane_->setObjectName(commandName(ID_ZOOM_PANE));
    zoomPane_->setAccessibleName(QStringLiteral("Zoom"));
    zoomPane_->setToolTip(QStringLiteral("Zoom"));
    // With no document the slider just returns to 100; the pane text stays as it was, because the
    // slider's handler below needs a view.
    connect(zoomPane_, &QToolButton::clicked, this, [this] {
        if (CTarvelLiteView *view = activeView())
            view->resetZoom();
        else
            setZoomSliderPosition(100);
    });
    bar->addPermanentWidget(zoomPane_);

    auto *zoomOut = new QToolButton(bar);
    zoomOut->setText(QStringLiteral("−"));
    zoomOut->setObjectName(QStringLiteral("zoom-out"));
    zoomOut->setAccessibleName(QStringLiteral("Zoom Out"));
    zoomOut->setToolTip(QStringLiteral("Zoom Out"));
    zoomOut->setAutoRaise(true);
    zoomSlider_ = new QSlider(Qt::Horizontal, bar);
    // The slider is not the zoom itself: onSubWindowActivated maps a zoom to a position, and the
    // view's zoomFromSlider maps a position back.
    zoomSlider_->setRange(10, 200);
    zoomSlider_->setPageStep(10);
    zoomSlider_->setValue(100);
    zoomSlider_->setFixedWidth(100);
    zoomSlider_->setObjectName(commandName(ID_ZOOM_SLIDER));
    zoomSlider_->setAccessibleName(QStringLiteral("Zoom Slider"));
    auto *zoomIn = new QToolButton(bar);
    zoomIn->setText(QStringLiteral("+"));
    zoomIn->setObjectName(QStringLiteral("zoom-in"));
    zoomIn->setAccessibleName(QStringLiteral("Zoom In"));
    zoomIn->setToolTip(QStringLiteral("Zoom In"));
    zoomIn->setAutoRaise(true);
    // Each button moves the slider by one page step, 10 unless setZoomSliderPageStep changes it;
    // QSlider keeps the result between 10 and 200.
    connect(zoomOut, &QToolButton::clicked, zoomSlider_,
            [this] { zoomSlider_->setValue(zoomSlider_->value() - zoomSlider_->pageStep()); });
    connect(zoomIn, &QToolButton::clicked, zoomSlider_,
            [this] { zoomSlider_->setValue(zoomSlider_->value() + zoomSlider_->pageStep()); });
    // The pane shows the zoom the view works out from the position; with no active view the pane
    // text is left unchanged.
    connect(zoomSlider_, &QSlider::valueChanged, this, [this](int position) {
        if (CTarvelLiteView *view = activeView())
            setStatusText(ID_ZOOM_PANE, QStringLiteral("%1%").arg(view->zoomFromSlider(position)));
    });
    bar->addPermanentWidget(zoomOut);
    bar->addPermanentWidget(zoomSlider_);
    bar->addPermanentWidget(zoomIn);

    for (const auto &[id, label] :
         {std::pair{PANE_CAPS, "Caps"}, std::pair{PANE_NUMS, "Nums"}, std::pair{PANE_INS, "Ins"}}) {
        auto *pane = new QLabel(QString::fromUtf8(label), bar);
        pane->setObjectName(paneName(id));
        pane->setAccessibleName(QString::fromUtf8(label));
        // Wide enough for the longest lock text, "OVR", plus 8 pixels.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("OVR")) + 8);
        pane->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(pane);
        panes_.insert(id, pane);
    }
    // Blanks the words pane at once; the constructor's ClearDocumentStatus blanks the other
    // document panes later.
    setStatusText(PANE_WORDS, QString());
}

void CMainFrame::createPanes() {
    // Every pane gets the context and the frame, which serves them as their FrameServices.
    keyboardPane_ = new CKbdToolBar(context_, *this, this);
    folderPane_ = new CDirClass(context_, *this, this);
    findPane_ = new CSearchDock(context_, *this, this);
    spellPane_ = new CSpellDock(context_, *this, this);

    addDockWidget(Qt::LeftDockWidgetArea, folderPane_);
    // Folder, find and spelling share the left area as tabs; raising the folder pane makes it the
    // tab shown first.
    tabifyDockWidget(folderPane_, findPane_);
    tabifyDockWidget(folderPane_, spellPane_);
    folderPane_->raise();
    resizeDocks({folderPane_}, {200}, Qt::Horizontal);

    addDockWidget(Qt::BottomDockWidgetArea, keyboardPane_);
    keyboardPane_->setWindowTitle(QStringLiteral("On Screen Keyboard"));
    keyboardPane_->setAccessibleName(keyboardPane_->windowTitle());
    resizeDocks({keyboardPane_}, {220}, Qt::Vertical);
    keyboardPane_->show();

    // Showing, hiding or switching the tab of any pane sets the matching command's check mark
    // again.
    for (QDockWidget *pane :
         {static_cast<QDockWidget *>(keyboardPane_), static_cast<QDockWidget *>(folderPane_),
          static_cast<QDockWidget *>(findPane_), static_cast<QDockWidget *>(spellPane_)})
        connect(pane, &QDockWidget::visibilityChanged, this, &CMainFrame::syncPaneToggles);
    syncPaneToggles();
    // The look-ahead's dictionary loads once the window has been painted (or after a moment
    // when it is not shown), so that start-up does not wait for it; until then the dictionary
    // pane says that none is loaded.
    QTimer::singleShot(1000, this, &CMainFrame::loadLookAheadDictionary);
}

void CMainFrame::loadLookAheadDictionary() {
    // Both the paint trigger and the timer call this, and several paints can queue calls before
    // the first one runs; only the first of them does the work.
    if (lookAheadLoaded_)
        return;
    lookAheadLoaded_ = true;
    keyboardPane_->refreshDictionaryStatus(true);
}

bool CMainFrame::event(QEvent *event) {
    // The zero-length timer lets the first paint finish before the load starts.
    if (event->type() == QEvent::Paint && !lookAheadLoaded_)
        QTimer::singleShot(0, this, &CMainFrame::loadLookAheadDictionary);
    return QMainWindow::event(event);
}

void CMainFrame::syncPaneToggles() {
    // Each pane is paired with the command that shows or hides it; before createCommands the
    // lookups return null and nothing is changed.
    const std::pair<QDockWidget *, int> toggles[] = {{keyboardPane_, ID_CHKKBD},
                                                     {folderPane_, ID_CHKFE},
                                                     {findPane_, ID_CHKFR},
                                                     {spellPane_, ID_DICTIONARY}};
    for (const auto &[pane, id] : toggles)
        if (QAction *toggle = commands_.value(id))
            toggle->setChecked(!pane->isHidden());
}

// A null pane is ignored; a hidden pane is shown and raised to the front of its tab group, and any
// other pane is hidden.
void CMainFrame::togglePane(QDockWidget *pane) {
    if (!pane)
        return;
    if (pane->isHidden()) {
        pane->show();
        pane->raise();
    } else {
        pane->hide();
    }
}

void CMainFrame::storeWindowState() {
    // Without a settings store nothing is written; the explorer saves its own state before the
    // frame's geometry and layout are written.
    SettingsStore *store = context_.store();
    if (!store)
        return;
    if (CFlatFrame *explorer = folderPane_->explorer())
        explorer->storeState();
    store->writeBinary(windowSection, "Geometry", toBytes(saveGeometry()));
    // The layout is tagged with windowStateVersion, which restoreWindowState passes back when it
    // reads the layout.
    store->writeBinary(windowSection, "Layout", toBytes(saveState(windowStateVersion)));
}

void CMainFrame::restoreWindowState() {
    SettingsStore *store = context_.store();
    // Without a store, or without saved values, the window keeps the size and layout built in the
    // constructor.
    if (!store)
        return;
    // A layout another build wrote that no longer fits is ignored: the panes stay as created.
    if (const std::optional<Bytes> geometry = store->readBinary(windowSection, "Geometry"))
        restoreGeometry(toByteArray(*geometry));
    if (const std::optional<Bytes> layout = store->readBinary(windowSection, "Layout"))
        restoreState(toByteArray(*layout), windowStateVersion);
}

// ---------------------------------------------------------------------------------------------
// ViewHost and FrameServices

const Settings &CMainFrame::settings() const {
    return context_.settings();
}

BusyFlag &CMainFrame::busyFlag() {
    return context_.busyFlag();
}

InputRouter *CMainFrame::inputRouter() const {
    return input_ ? &input_->router() : nullptr;
}

LookAheadSource *CMainFrame::lookAheadSource() const {
    return context_.lookAheadSource();
}

bool CMainFrame::hasStatusBar() const {
    // The page pane is only in panes_ after createStatusBar, so its presence stands for the whole
    // status bar.
    return panes_.contains(PANE_PAGE);
}

QString CMainFrame::statusText(int paneId) const {
    // The zoom pane is a button, not a label in panes_, so it is read directly; an unknown id
    // gives an empty string.
    if (paneId == ID_ZOOM_PANE)
        return zoomPane_->text();
    const QLabel *label = panes_.value(paneId);
    return label ? label->text() : QString();
}

void CMainFrame::setStatusText(int paneId, const QString &text) {
    if (paneId == ID_ZOOM_PANE) {
        zoomPane_->setText(text);
        return;
    }
    // Skipping unchanged text matters because updateLockPanes sets three panes four times a
    // second, and each change also updates what a screen reader hears.
    if (QLabel *label = panes_.value(paneId); label && label->text() != text) {
        label->setText(text);
        // A document pane is heard as what it shows; a lock pane keeps its name ("Caps") and
        // tells its state as its description.
        if (paneId == PANE_CAPS || paneId == PANE_NUMS || paneId == PANE_INS)
            label->setAccessibleDescription(text);
        else
            label->setAccessibleName(text);
    }
}

int CMainFrame::zoomSliderPosition() const {
    return zoomSlider_->value();
}

void CMainFrame::setZoomSliderPosition(int position) {
    zoomSlider_->setValue(position);
}

void CMainFrame::setZoomSliderPageStep(int step) {
    zoomSlider_->setPageStep(step);
}

QString CMainFrame::languageText() const {
    return input_ ? input_->languageName() : QString();
}

QString CMainFrame::keyboardText() const {
    return input_ ? input_->keyboardName() : QString();
}

void CMainFrame::setPrintPreviewMode(bool on) {
    // Entering preview hides the ruler; leaving does not show it again here, which createChild
    // does for the next new window when the settings ask.
    context_.setPrintPreviewActive(on);
    if (on)
        rulerSlot_->hide();
    // The panes' contents, the status bar and the document area are all disabled while preview is
    // on and enabled again when it ends.
    for (QWidget *w :
         std::initializer_list<QWidget *>{keyboardPane_->widget(), folderPane_->widget(),
                                          findPane_->widget(), spellPane_->widget(), statusBar()})
        w->setEnabled(!on);
    mdi_->setEnabled(!on);
    updateCommandStates();
}

// Untitled documents, which have no path, are left out of the list.
QStringList CMainFrame::openDocumentPaths() const {
    QStringList paths;
    for (QMdiSubWindow *w : mdi_->subWindowList())
        if (auto *child = qobject_cast<CChildFrame *>(w); child && child->getDocument())
            if (const QString path = child->getDocument()->path(); !path.isEmpty())
                paths << path;
    return paths;
}

bool CMainFrame::printPreviewActive() const {
    return context_.printPreviewActive();
}

bool CMainFrame::SetDictionaryStatus(const QString &text) {
    // False tells the caller there is no status bar to write to.
    if (!panes_.contains(PANE_DICTIONARY))
        return false;
    setStatusText(PANE_DICTIONARY, text);
    return true;
}

QWidget *CMainFrame::GetFloatingKeyboardFrame() const {
    // Only a keyboard pane that is both floating and visible counts as a window of its own;
    // otherwise null.
    return keyboardPane_ && keyboardPane_->isFloating() && keyboardPane_->isVisible()
               ? keyboardPane_
               : nullptr;
}

QTextEdit *CMainFrame::activeDocumentEdit() const {
    return activeView();
}

// ---------------------------------------------------------------------------------------------
// Keyboard selection, lock keys and the idle status

int CMainFrame::CycleInputSelection(bool language) {
    // The keyboard pane's dialog does the cycling when it exists; otherwise the input context is
    // cycled directly.
    if (CKbdDialog *keyboard = keyboardPane_ ? keyboardPane_->dialog() : nullptr)
        return language ? keyboard->cycleLanguageList() : keyboard->cycleKeyboardList();
    InputContext &input = context_.inputContext();
    const int languages = int(input.tables().languageTable.size());
    // Returns -1 when no languages are loaded, and for keyboards also when no language is current
    // or the current one has no keyboards; otherwise the new index.
    if (languages == 0)
        return -1;
    if (language) {
        input.cycleLanguage();
        return input.currentLanguageIndex();
    }
    if (input.currentLanguageIndex() < 0 || input.currentLanguage().keyboardsInLanguage <= 0)
        return -1;
    input.cycleKeyboard();
    return input.currentLanguage().selectedKeyboard;
}

void CMainFrame::updateLockPanes() {
    // Read from the system on each call rather than from key events, so a change made in another
    // program is still shown.
    const bool caps = CapsLock::isOn();
    if (caps != capsRemembered_)
        capsRemembered_ = caps;
    // An off lock leaves its pane blank; Insert always shows either "INS" or "OVR".
    setStatusText(PANE_CAPS, caps ? QStringLiteral("CAP") : QString());
    setStatusText(PANE_NUMS, LockKeys::numLockOn() ? QStringLiteral("NUM") : QString());
    setStatusText(PANE_INS, overtype_ ? QStringLiteral("OVR") : QStringLiteral("INS"));
    if (CKbdDialog *keyboard = keyboardPane_ ? keyboardPane_->dialog() : nullptr)
        keyboard->showLockStates(caps, overtype_);
}

void CMainFrame::setOvertype(bool on) {
    // Every open view is switched, and createChild gives each new view the same mode, so all
    // documents share one insert state.
    overtype_ = on;
    for (QMdiSubWindow *w : mdi_->subWindowList())
        if (auto *child = qobject_cast<CChildFrame *>(w))
            child->view()->setOverwriteMode(on);
    updateLockPanes();
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event) {
    // The Insert key switches between inserting and overtyping in every document, as the "Ins"
    // pane shows; Shift+Insert and Ctrl+Insert stay paste and copy.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // The filter sees the key at each widget it is delivered to; checking the focus widget in
        // this window makes one press toggle the mode once.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier &&
            widget->window() == this && widget == QApplication::focusWidget()) {
            setOvertype(!overtype_);
            // Returning true consumes the key, so the editor never gets Insert as input.
            return true;
        }
    }
    // After a key on the main window's native window, the panes are updated on the next turn of
    // the event loop, once the lock state has changed, instead of waiting up to 250 ms for the
    // poll.
    if ((event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress) &&
        watched == windowHandle())
        QTimer::singleShot(0, this, &CMainFrame::updateLockPanes);
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Settings, timer and small windows

void CMainFrame::onSettingsChanged(unsigned parts) {
    const Settings &settings = context_.settings();
    // parts is a bit mask of the settings groups that changed; only the affected state is
    // refreshed.
    if (parts & BackupPart)
        startAutoSaveTimer();
    if (parts & EditPart) {
        // The engine's options are replaced as a whole, and every open view gets the new undo
        // depth.
        input_->engine().options() =
            EngineOptions{.enhancedEditing = settings.editOption.enhancedEditing != 0,
                          .autoPulli = settings.editOption.autoPulliOn()};
        for (QMdiSubWindow *w : mdi_->subWindowList())
            if (auto *child = qobject_cast<CChildFrame *>(w))
                child->view()->setUndoLimit(settings.editOption.undoLevels);
    }
    if (parts & GeneralPart) {
        textColour_ = colourFromColorref(settings.general.textColour);
        backColour_ = colourFromColorref(settings.general.backgroundColour);
        updateColourIcons();
        rebuildRecentMenu();
    }
    // Only a real change of mode is applied, so settings changes in that group that leave the mode
    // alone do not re-show every document window.
    if (parts & WindowPart &&
        (settings.tabbedMode != 0) != (mdi_->viewMode() == QMdiArea::TabbedView))
        setTabbedMode(settings.tabbedMode != 0);
    if (parts & DictionaryPart && keyboardPane_)
        keyboardPane_->refreshDictionaryStatus(true);
}

void CMainFrame::startAutoSaveTimer() {
    const BackupOption &backup = context_.settings().backupOption;
    // When auto-save is off the timer stops and no countdown is kept.
    if (!backup.autoSave) {
        autoSaveTimer_.stop();
        return;
    }
    // Counted in ticks: with 5 minutes and the one-minute tick, ticks one to four only count down
    // and the fifth runs a pass.
    autoSaveCountdown_ = backup.autoSaveMinutes;
    autoSaveTimer_.start();
}

void CMainFrame::onAutoSaveTick() {
    // A tick that arrives while the program is busy is skipped without counting down, so the pass
    // waits at least one more tick.
    if (context_.busy())
        return;
    // The switch is read at every tick: turning auto-save off takes effect at once.
    const BackupOption &backup = context_.settings().backupOption;
    if (!backup.autoSave) {
        autoSaveTimer_.stop();
        return;
    }
    // A setting of 0 or less makes the decrement reach 0 or below at once, so a pass runs on every
    // tick.
    if (--autoSaveCountdown_ > 0)
        return;
    // The countdown is reset before the running-pass check, so a pass skipped there waits a full
    // interval again.
    autoSaveCountdown_ = backup.autoSaveMinutes;
    // The copies of the pass before are still being written: this pass waits for the next.
    if (autoSaveRunning())
        return;
    // The program counts as busy while the windows are queued; each snapshot takes its own busy
    // guard later.
    BusyGuard busy(context_.busyFlag());
    ++autoSavePasses_;
    // Failures are gathered per pass, so the message at the end names only this pass's failed
    // windows.
    autoSaveFailures_.clear();
    for (QMdiSubWindow *w : mdi_->subWindowList()) {
        auto *child = qobject_cast<CChildFrame *>(w);
        if (!child || !child->view())
            continue;
        // When this callback is set, each copy is written through it at once and nothing is queued
        // for this window.
        if (writeRecoveryCopy)
            writeRecoveryCopy(*child->view());
        else
            autoSaveQueue_ << child;
    }
    // Starts draining the queue; with nothing queued and nothing pending, the pass finishes at
    // once.
    snapshotNextForAutoSave();
}

void CMainFrame::snapshotNextForAutoSave() {
    // One document's snapshot a turn of the event loop: what is typed meanwhile waits for one
    // snapshot at most, never for the whole pass.
    while (!autoSaveQueue_.isEmpty()) {
        // The queue holds guarded pointers, so a window closed since it was queued comes out null.
        const QPointer<CChildFrame> child = autoSaveQueue_.takeFirst();
        if (!child || !child->view())
            continue; // closed since the pass began
        {
            BusyGuard busy(context_.busyFlag());
            autoSaveChild(child);
        }
        if (!autoSaveQueue_.isEmpty()) {
            QTimer::singleShot(0, this, &CMainFrame::snapshotNextForAutoSave);
            return;
        }
    }
    // The pass ends here only if no copy is still being written; otherwise the last write's
    // callback ends it.
    if (autoSavePending_ == 0)
        finishAutoSavePass();
}

void CMainFrame::autoSaveChild(CChildFrame *child) {
    CTarvelLiteDoc *doc = child->getDocument();
    // A document that another operation has marked busy is skipped for this pass.
    if (doc->viewBusy())
        return;
    if (!doc->isModified()) {
        // Saved since: the file itself is the copy.
        child->recovery().discard();
        return;
    }
    // A copy still being written is not asked for again; the next pass writes the newer text.
    if (child->recovery().writing())
        return;
    std::shared_ptr<const RichDocument> snapshot;
    {
        // Only the snapshot is taken here; the copy is made and written on the writer's thread.
        doc->setViewBusy(true);
        // The guard clears the busy mark even if taking the snapshot throws.
        const auto notBusy = qScopeGuard([doc] { doc->setViewBusy(false); });
        snapshot =
            std::make_shared<const RichDocument>(richDocumentFrom(child->view()->document()));
    }
    // Counted before the write starts; the callback counts it down, and the pass ends when no copy
    // is pending and the queue is empty.
    ++autoSavePending_;
    // The title is copied now for the failure message, because the callback can run after the
    // window has closed.
    const QString title = doc->title();
    child->recovery().write(
        std::move(snapshot), doc->pageLayout(), recoveryFolder(context_.settings()),
        protectedPathFor(*doc, context_.settings()), this, [this, title](const Status &written) {
            // A failure is shown later by finishAutoSavePass and is also written to standard error
            // at once.
            if (!written) {
                autoSaveFailures_ << title;
                std::fprintf(stderr, "%s: %s\n", productName, written.error().describe().c_str());
            }
            if (--autoSavePending_ == 0 && autoSaveQueue_.isEmpty())
                finishAutoSavePass();
        });
}

void CMainFrame::finishAutoSavePass() {
    // A window whose copy could not be written is tried again at the next pass.
    if (!autoSaveFailures_.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Auto-save could not write a recovery copy of %1; it is tried again "
                           "at the next pass.")
                .arg(autoSaveFailures_.join(QStringLiteral(", "))),
            60000);
    autoSaveFailures_.clear();
    // Emitted at the end of every pass, whether or not any copy failed.
    emit autoSavePassFinished();
}

void CMainFrame::writeAllRecoveryCopies() {
    // Unlike an auto-save pass, this writes every modified document in one go, ignoring the busy
    // and already-writing checks, with no receiver or completion callback.
    for (QMdiSubWindow *w : mdi_->subWindowList()) {
        auto *child = qobject_cast<CChildFrame *>(w);
        if (!child || !child->view() || !child->getDocument()->isModified())
            continue;
        CTarvelLiteDoc *doc = child->getDocument();
        child->recovery().write(
            std::make_shared<const RichDocument>(richDocumentFrom(child->view()->document())),
            doc->pageLayout(), recoveryFolder(context_.settings()),
            protectedPathFor(*doc, context_.settings()), nullptr, {});
    }
    // Blocks until the shared writer has finished, so the copies are on disk when this returns.
    recoveryWriter_.wait();
}

int CMainFrame::ReopenRecoveryFiles() {
    BusyGuard busy(context_.busyFlag());
    int count = 0;
    // Each copy found in the recovery folder comes back as a RecoveryFile bound to the shared
    // writer.
    for (std::unique_ptr<RecoveryFile> &recovery :
         adoptLeftRecoveryFiles(recoveryFolder(context_.settings()), &recoveryWriter_)) {
        CChildFrame *adopted = nullptr;
        const QString recoveryPath = recovery->path();
        // While set, this hook makes OpenDocumentPath treat the file as a recovery copy; adopted
        // is set only if the load succeeded and the hook ran.
        afterLoad_ = [this, &adopted, recoveryPath](CChildFrame *child) {
            adoptRecovered(child, recoveryPath);
            adopted = child;
        };
        const bool opened = OpenDocumentPath(recoveryPath, false);
        // Cleared at once so that later opens are ordinary again.
        afterLoad_ = nullptr;
        if (!opened || !adopted) {
            // Unreadable: it stays for another start, unlocked.
            continue;
        }
        // Marked modified so that closing asks whether to save the recovered text; the window's
        // own recovery object is replaced by the adopted one, which keeps the copy's file.
        adopted->getDocument()->setModified(true);
        adopted->setRecovery(std::move(recovery));
        ++count;
    }
    // Only copies that opened are counted.
    return count;
}

void CMainFrame::adoptRecovered(CChildFrame *child, const QString &recoveryPath) {
    CTarvelLiteDoc *doc = child->getDocument();
    // Bound to the document it protects, under that name with " (Recovered)".
    const QString protectedPath = doc->recoveredPath();
    // Any hold is released before the path changes from the recovery copy to the protected
    // document.
    doc->fileHold().release();
    doc->setPath(protectedPath);
    if (protectedPath.isEmpty()) {
        // A copy that named no document (its path did not fit): an untitled document again.
        doc->setTitle(CTarvelLiteDoc::nextUntitledTitle() + QStringLiteral(" (Recovered)"));
        doc->setFileKind(FileKind::Tvl);
        return;
    }
    const QFileInfo target(protectedPath);
    const QString suffix =
        target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    // For example, a protected path ending in notes.txt gives "notes (Recovered).txt", and one
    // with no suffix gives "notes (Recovered)".
    QString title = target.completeBaseName() + QStringLiteral(" (Recovered)") + suffix;
    // When protectsMadeUpPath cannot tell, a target that does not exist is taken as a made-up
    // path.
    if (protectsMadeUpPath(recoveryPath).value_or(!target.exists())) {
        // An untitled document's made-up path: a file there is not its own, and is not replaced
        // unasked.
        doc->setPathUnconfirmed(true);
    } else if (target.exists()) {
        // A real file that exists is held as the document's own, as an ordinary open would hold
        // it.
        doc->holdFile(protectedPath);
        // Saved after the copy was written (by this program before it ended, or by another):
        // the copy may hold older text than the file.
        if (target.lastModified() > QFileInfo(recoveryPath).lastModified()) {
            title = target.completeBaseName() +
                    QStringLiteral(" (Recovered, older than the file)") + suffix;
            doc->setFileNewerThanText(true);
            statusBar()->showMessage(
                QStringLiteral("%1 was saved after its recovery copy was written: the recovered "
                               "text may be older than the file.")
                    .arg(protectedPath),
                0);
        }
    }
    doc->setTitle(title);
    // The file kind comes from the protected file's name, not from the recovery copy's.
    const FileKind kind = ClassifyFileName(QFile::encodeName(target.fileName()).toStdString());
    doc->setFileKind(kind);
    // The copy is in the program's own format; a text file on the disk tells how it is written,
    // and Save writes it the same way again.
    if (!isRtfKind(kind) && !doc->pathUnconfirmed() && target.exists()) {
        // Reads at most maxDocumentBytes; if the read fails, the document's text format is left as
        // it is.
        if (const Result<Bytes> bytes =
                readWholeFile(QFile::encodeName(protectedPath).toStdString(), maxDocumentBytes))
            doc->setTextFormat(detectTextFileFormat(*bytes));
    }
}

void CMainFrame::showPreferences(bool pageSetupOnly) {
    // Page setup is refused during print preview; the settings sheet is not.
    if (pageSetupOnly && printPreviewActive())
        return;
    // The sheet is modal and works on the active view, which may be null.
    CPreferences sheet(context_, activeView(),
                       pageSetupOnly ? CPreferences::Mode::PageSetup : CPreferences::Mode::Settings,
                       this);
    sheet.exec();
}

void CMainFrame::showAbout() {
    CSplash about(context_.settings().applicationLook, CSplash::Mode::About, this);
    about.exec();
}

void CMainFrame::showWindowManager() {
    CWindowsDialog dialog(this);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Documents

CTarvelLiteView *CMainFrame::activeView() const {
    CChildFrame *child = activeChild();
    return child ? child->view() : nullptr;
}

// Returns null only when there are no document windows, or when the window chosen last is not a
// CChildFrame.
CChildFrame *CMainFrame::activeChild() const {
    // The document area names no current window while the main window has never been active
    // (no window manager); the last window activated or shown is then the active one.
    if (auto *child = qobject_cast<CChildFrame *>(mdi_->currentSubWindow()))
        return child;
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    // current_ is used only while the area still lists it, since it may point at a window that has
    // been closed.
    if (current_ && windows.contains(current_))
        return current_;
    // Activation-history order puts the most recently activated window last.
    return windows.isEmpty() ? nullptr : qobject_cast<CChildFrame *>(windows.last());
}

CChildFrame *CMainFrame::createChild() {
    auto *child = new CChildFrame(this);
    // Every window gets its own RecoveryFile, but all of them share the frame's one writer.
    child->setRecovery(std::make_unique<RecoveryFile>(&recoveryWriter_));
    // The window asks this function before it closes, which lets closeEvent's answers and the save
    // prompt work through the frame.
    child->closeQuestion = [this, child] { return querySaveOnClose(child); };
    CTarvelLiteView *view = child->view();
    // New views take the current insert or overtype mode.
    view->setOverwriteMode(overtype_);
    // The marker adds spelling entries to the view's context menu and draws its marks over the
    // view.
    auto *marker = new SpellMarker(view, context_);
    view->setContextMenuExtender(
        [marker](QMenu *menu, const QPoint &point) { marker->extendMenu(menu, point); });
    view->setOverlayPainter(
        [marker](QPainter &painter, const QRect &exposed) { marker->paint(painter, exposed); });
    // Only the active view's format changes update the command states.
    connect(view, &CTarvelLiteView::formatStateChanged, this, [this, view] {
        if (view == activeView())
            updateCommandStates();
    });
    // Status and title changes from views and documents go through scheduleStatusUpdate, so a
    // burst of them costs one update.
    connect(view, &CTarvelLiteView::statusChanged, this, &CMainFrame::scheduleStatusUpdate);
    // A file dropped on a document window goes to that window.
    connect(view, &CTarvelLiteView::fileDropped, this, [this, child](const QString &path) {
        // The window dropped on becomes the active window before the file is opened or inserted,
        // so a picture goes into that document.
        current_ = child;
        mdi_->setActiveSubWindow(child);
        OpenOrInsertFile(path);
    });
    connect(child->getDocument(), &CTarvelLiteDoc::modifiedChanged, this,
            &CMainFrame::scheduleStatusUpdate);
    connect(child->getDocument(), &CTarvelLiteDoc::titleChanged, this,
            &CMainFrame::scheduleStatusUpdate);
    connect(child, &QObject::destroyed, this, [this] {
        // The rest is deferred one turn, after the area has dropped the window, so the choice of
        // active view does not see it.
        QTimer::singleShot(0, this, [this] {
            onSubWindowActivated();
            if (!activeView())
                ClearDocumentStatus();
        });
    });
    // A new document window shows the ruler again when the settings say so.
    if (context_.settings().pageDimensions.rulerVisible && rulerSlot_->isHidden() &&
        !printPreviewActive())
        rulerSlot_->show();
    return child;
}

void CMainFrame::showChild(CChildFrame *child) {
    mdi_->addSubWindow(child);
    if (mdi_->viewMode() == QMdiArea::TabbedView) {
        child->showMaximized();
    } else {
        // For example, an 800 by 600 area gives a 600 by 450 window; in tabbed mode the window is
        // maximised instead.
        child->resize(mdi_->size() * 3 / 4);
        child->show();
    }
    // current_ is set as well, because activeChild falls back on it when the area names no current
    // window.
    current_ = child;
    mdi_->setActiveSubWindow(child);
    tabs_->attach();
    onSubWindowActivated();
}

CTarvelLiteView *CMainFrame::newDocument() {
    // Returns null during print preview and creates nothing.
    if (printPreviewActive())
        return nullptr;
    BusyGuard busy(context_.busyFlag());
    CChildFrame *child = createChild();
    child->getDocument()->setTitle(CTarvelLiteDoc::nextUntitledTitle());
    child->view()->initialUpdate();
    showChild(child);
    return child->view();
}

bool CMainFrame::ActivateIfOpen(const QString &path) {
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList(QMdiArea::StackingOrder);
    // Walks from the top window down and stops at the first window that is not a document window
    // with a view.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto *child = qobject_cast<CChildFrame *>(*it);
        if (!child || !child->view())
            break;
        // Paths are compared without regard to case.
        if (child->getDocument()->path().compare(path, Qt::CaseInsensitive) == 0) {
            current_ = child;
            mdi_->setActiveSubWindow(child);
            activateWindow();
            return true;
        }
    }
    return false;
}

bool CMainFrame::OpenDocumentPath(const QString &path, bool remember) {
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList(QMdiArea::StackingOrder);
    // The top window in stacking order is the last in the list.
    auto *top = windows.isEmpty() ? nullptr : qobject_cast<CChildFrame *>(windows.last());
    CChildFrame *target = nullptr;
    // The already-open check runs only when the top window is a document window with a view.
    if (top && top->view()) {
        if (ActivateIfOpen(path)) {
            Message message;
            message.text = "File Already Open";
            showMessage(message);
            // The existing window is activated and false is returned, so a caller does not treat
            // this as a new open.
            return false;
        }
        // An empty untitled window on top takes the document, unless it is RTF or a recovery
        // file.
        if (top->view()->document()->isEmpty() && top->getDocument()->path().isEmpty() &&
            !hasExtension(path, ".rtf") && !hasExtension(path, ".tmp"))
            target = top;
    }
    // Whether an existing window was reused decides both how a failed load is undone and how the
    // window is shown.
    const bool reused = target != nullptr;
    if (!target)
        target = createChild();
    CTarvelLiteView *view = target->view();
    if (Status s = LoadDocumentBody(*view, path); !s) {
        // A failed load deletes a window made for it, but a reused empty window stays as it was.
        if (!reused)
            delete target;
        showMessage(s.error().message, MessageIcon::Error);
        return false;
    }
    CTarvelLiteDoc *doc = target->getDocument();
    // Ordinary opens make a backup copy of the file first; recovery copies do not.
    if (!afterLoad_) {
        makeBackupCopy(path);
        // A recovery file opened by hand is an ordinary document of its own path.
        doc->setRecoveredPath(QString());
    }
    if (afterLoad_) {
        // A recovery file: named after the document it protects before anything shows it.
        doc->setPath(path);
        // The hook renames the document after the file it protects and binds the copy to it.
        afterLoad_(target);
    } else {
        // An ordinary open holds the file and is titled with its file name; it joins the recent
        // list only when remember is true.
        doc->holdFile(path);
        doc->setTitle(QFileInfo(path).fileName());
        doc->setPath(path);
        if (remember)
            addRecentFile(path);
    }
    view->initialUpdate();
    if (reused) {
        // A reused window is already shown, so its format boxes and page layout are brought up to
        // date and it is activated directly instead of going through showChild.
        view->SyncFormatBoxes();
        view->ApplyPageLayout(nullptr, false);
        current_ = target;
        mdi_->setActiveSubWindow(target);
        onSubWindowActivated();
    } else {
        showChild(target);
    }
    return true;
}

void CMainFrame::OpenOrInsertFile(const QString &path) {
    CTarvelLiteView *view = activeView();
    QPointer<CTarvelLiteView> guard = view;
    // The active document is marked busy while the file is handled, and its previous busy state is
    // restored afterwards rather than cleared.
    const bool wasBusy = view ? view->getDocument()->viewBusy() : false;
    if (view)
        view->getDocument()->setViewBusy(true);
    // Document files of these extensions are opened as documents; any other file goes into the
    // active document as a picture, and is ignored when no document is open.
    if (hasExtension(path, ".tvl") || hasExtension(path, ".tvp") || hasExtension(path, ".rtf") ||
        hasExtension(path, ".txt")) {
        BusyGuard busy(context_.busyFlag());
        OpenDocumentPath(path);
    } else if (view) {
        InsertPictureFile(*view, path);
    }
    // The guard becomes null if the view was destroyed meanwhile, so the busy state is restored
    // only on a view that still exists.
    if (guard)
        guard->getDocument()->setViewBusy(wasBusy);
}

void CMainFrame::makeBackupCopy(const QString &path) {
    // A failed copy does not stop the document opening.
    bool failed = false;
    MakeBackupCopy(path, context_.settings(), &failed);
    // The failure is shown in the status bar for ten seconds, and the open goes on.
    if (failed)
        statusBar()->showMessage(QStringLiteral("No backup copy of %1 could be made.").arg(path),
                                 10000);
}

void CMainFrame::openCommand() {
    if (printPreviewActive())
        return;
    QString path;
    // The dialog starts in the default user path; cancelling opens nothing.
    if (!PromptForFileName(this, path, QStringLiteral("Open"), true,
                           QString::fromStdString(context_.settings().defaultUserPath)))
        return;
    BusyGuard busy(context_.busyFlag());
    OpenDocumentPath(path);
}

SaveEnvironment CMainFrame::saveEnvironment(CChildFrame *child) {
    SaveEnvironment env;
    env.parent = this;
    env.settings = &context_.settings();
    env.busy = &context_.busyFlag();
    env.printPreviewActive = printPreviewActive();
    env.addRecentFile = [this](const QString &path) { addRecentFile(path); };
    // Each environment points at the given window's own recovery object.
    env.recovery = &child->recovery();
    return env;
}

bool CMainFrame::saveActiveDocument(bool saveAs) {
    CChildFrame *child = activeChild();
    if (!child || printPreviewActive())
        return false;
    const SaveEnvironment env = saveEnvironment(child);
    const SaveResult result =
        saveAs ? SaveDocumentAs(*child->view(), env) : SaveDocument(*child->view(), env);
    scheduleStatusUpdate();
    // True only for a completed save; a cancel or a failure gives false.
    return result == SaveResult::Saved;
}

bool CMainFrame::querySaveOnClose(CChildFrame *child) {
    // A modified document is brought to the front before its question, so the question is asked
    // over the document it is about.
    if (child->getDocument()->isModified()) {
        current_ = child;
        mdi_->setActiveSubWindow(child);
    }
    const bool mayClose = QuerySaveOnClose(*child->view(), saveEnvironment(child));
    scheduleStatusUpdate();
    return mayClose;
}

void CMainFrame::setTabbedMode(bool tabbed) {
    mdi_->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (tabbed) {
        mdi_->setTabsClosable(true);
        mdi_->setTabsMovable(true);
        mdi_->setTabShape(QTabWidget::Rounded);
    }
    tabs_->attach();
    // Writing the mode back announces a window-settings change; onSettingsChanged then finds the
    // mode already matching and does not call this again.
    if ((context_.settings().tabbedMode != 0) != tabbed)
        context_.changeSettings(WindowPart, [tabbed](Settings &s) { s.tabbedMode = tabbed; });
    if (QAction *look = commands_.value(IDC_STWLOOK))
        look->setChecked(tabbed);
    // Tabbed mode maximises every window; overlapping mode restores them to their normal size.
    for (QMdiSubWindow *w : mdi_->subWindowList()) {
        if (tabbed)
            w->showMaximized();
        else
            w->showNormal();
    }
}

// ---------------------------------------------------------------------------------------------
// Recent documents

QStringList CMainFrame::recentFiles() const {
    QSettings settings = frameSettings();
    settings.beginGroup(QString::fromLatin1(recentGroup));
    QStringList files;
    // Empty keys are skipped, so a gap in the numbering closes up in the returned list.
    for (int i = 1; i <= 16; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

void CMainFrame::addRecentFile(const QString &path) {
    QStringList files = recentFiles();
    // An entry already in the list is removed regardless of case and put back at the front: adding
    // "B" to [a, b, c] gives [B, a, c].
    files.removeIf([&](const QString &f) { return f.compare(path, Qt::CaseInsensitive) == 0; });
    files.prepend(path);
    const int count = documentSettingsFrom(context_.settings()).recentCount();
    // Trimmed to the count from the settings; entries past the end have their keys removed, so
    // none of the 16 keys is left stale.
    while (files.size() > count)
        files.removeLast();
    QSettings settings = frameSettings();
    settings.beginGroup(QString::fromLatin1(recentGroup));
    for (int i = 1; i <= 16; ++i) {
        if (i <= files.size())
            settings.setValue(QStringLiteral("File%1").arg(i), files.at(i - 1));
        else
            settings.remove(QStringLiteral("File%1").arg(i));
    }
    rebuildRecentMenu();
}

void CMainFrame::rebuildRecentMenu() {
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        delete commands_.take(id);
    recentMenu_->clear();
    const QStringList files = recentFiles();
    // Entries are numbered from 1 with an ampersand, so digits 1 to 9 act as menu shortcuts.
    for (int i = 0; i < files.size() && i < 16; ++i) {
        const QString path = files.at(i);
        addFrameCommand(recentMenu_, ID_FILE_MRU_FILE1 + i,
                        QStringLiteral("&%1 %2").arg(i + 1).arg(path), [this, path] {
                            BusyGuard busy(context_.busyFlag());
                            OpenDocumentPath(path);
                        });
    }
    // An empty list leaves the menu disabled.
    recentMenu_->setEnabled(!files.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Activation, status and title

void CMainFrame::onSubWindowActivated() {
    if (auto *child = qobject_cast<CChildFrame *>(mdi_->currentSubWindow()))
        current_ = child;
    CTarvelLiteView *view = activeView();
    // The slider and zoom pane are set only when a different view becomes active, not on every
    // activation signal.
    if (view && view != lastActive_) {
        lastActive_ = view;
        // Signals are blocked so that setting the position does not run the slider's handler and
        // recompute the pane text from the position.
        zoomSlider_->blockSignals(true);
        // Zooms up to 100% keep their value; above that percent/5 + 80 is used, so 150% puts the
        // slider at 110, and anything from 600% up is clamped to 200.
        zoomSlider_->setValue(std::clamp(view->zoomPercent() <= 100 ? view->zoomPercent()
                                                                    : view->zoomPercent() / 5 + 80,
                                         10, 200));
        zoomSlider_->blockSignals(false);
        setStatusText(ID_ZOOM_PANE, QStringLiteral("%1%").arg(view->zoomPercent()));
        view->onActivated();
    }
    if (!view) {
        // Clearing lastActive_ makes the next view shown refresh the zoom even if it is the same
        // view as before.
        lastActive_ = nullptr;
        rulerSlot_->hide();
    }
    updateCommandStates();
    scheduleStatusUpdate();
    updateTitle();
    emit activeViewChanged(view);
}

void CMainFrame::scheduleStatusUpdate() {
    // Any number of requests in one turn of the event loop lead to a single updateStatus.
    if (statusUpdatePending_)
        return;
    statusUpdatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        statusUpdatePending_ = false;
        updateStatus();
    });
}

void CMainFrame::updateStatus() {
    for (QMdiSubWindow *w : mdi_->subWindowList()) {
        // Inactive document windows get their titles here; the active view updates its own status
        // and title.
        if (auto *child = qobject_cast<CChildFrame *>(w); child && child->view() != activeView())
            child->view()->setWindowTitle(child->getDocument()->displayTitle());
    }
    if (CTarvelLiteView *view = activeView())
        view->UpdateStatusAndTitle();
    else
        ClearDocumentStatus();
    updateLockPanes();
    updateTitle();
}

void CMainFrame::updateTitle() {
    const QString program = QString::fromUtf8(productName);
    CChildFrame *child = activeChild();
    const QString title =
        child ? QStringLiteral("%1 - %2").arg(child->getDocument()->displayTitle(), program)
              : program;
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::ClearDocumentStatus() {
    // The dictionary and lock panes are left as they are, because they do not depend on the
    // document.
    for (int id : {int(PANE_PAGE), int(PANE_WORDS), int(PANE_LINE_COL), int(PANE_LANGUAGE)})
        setStatusText(id, QString());
}

namespace {

QStringList droppedFiles(const QMimeData *data) {
    QStringList files;
    // Only local files are taken; other URLs in the drop are ignored.
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent *event) {
    // A drag with no local file is not accepted, so it cannot be dropped here.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event) {
    // Files dropped on the document area's background (or anywhere else in the window that does
    // not take them itself).
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Each file is opened or inserted in turn, in the order they were dropped.
    for (const QString &file : files)
        OpenOrInsertFile(file);
}

void CMainFrame::closeEvent(QCloseEvent *event) {
    // Not during print preview, nor while a close is already asking its questions.
    if (printPreviewActive() || closing_) {
        event->ignore();
        return;
    }
    // The flag is restored on every return, so a later close can ask again.
    const QScopedValueRollback closing(closing_, true);
    // Every modified document is asked about first, top to bottom; nothing closes until every
    // answer is in, so Cancel (or a failed save) leaves every window open as it was.
    QList<CChildFrame *> children;
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList(QMdiArea::StackingOrder);
    // Top window first, the order the questions are asked in.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto *child = qobject_cast<CChildFrame *>(*it))
            children << child;
    for (CChildFrame *child : children) {
        if (!querySaveOnClose(child)) {
            // A refusal takes back every confirmation already given, so the windows still ask
            // again at the next close.
            for (CChildFrame *answered : children)
                answered->setCloseConfirmed(false);
            event->ignore();
            return;
        }
        // A confirmed window does not ask again when it is closed below.
        child->setCloseConfirmed(true);
    }
    for (CChildFrame *child : children)
        child->close();
    // A window still open after the close requests keeps the whole program open, and nothing is
    // stored.
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // The layout is stored only when every document window has closed, just before the close is
    // accepted.
    storeWindowState();
    if (closingHook)
        closingHook();
    event->accept();
}

} // namespace tarvellite::ui
