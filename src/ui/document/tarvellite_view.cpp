/*
 * Implements the document view, a QTextEdit that lays its text out through PictureLineLayout on a
 * ZoomDevice, so that zoom scales everything measured. It wraps at the printable width of the page
 * layout and reports the format and status to the host. Each key press is bracketed by
 * keystrokeBegins and keystrokeEnds, and onUndoCommandAdded counts the document's undo commands
 * into undoSteps_. Each entry there is a number of commands undone together, so a typed word is
 * one step and the history stays within undoLimit_. Printing lays a clone of the text out on the
 * printer, and a drop or paste of one local file is passed on as fileDropped.
 */
#include "ui/document/tarvellite_view.h"

#include "core/app/file_io.h"
#include "core/app/messages.h"
#include "core/document/rich_text.h"
#include "core/input/word_boundary.h"
#include "ui/document/command_ids.h"
#include "ui/document/document_io.h"
#include "ui/document/document_settings.h"
#include "ui/document/document_units.h"
#include "ui/document/format_properties.h"
#include "ui/document/indent_scale.h"
#include "ui/document/picture_handles.h"
#include "ui/document/picture_line_layout.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/text_format.h"
#include "ui/document/text_helpers.h"
#include "ui/document/view_host.h"
#include "ui/input/look_ahead.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>
#include <cmath>
#include <filesystem>

namespace tarvellite::ui {

/// A paint device that only reports a resolution. Set as the document layout's device it
/// scales everything the layout measures in points or document units (fonts, indents,
/// margins, pictures) by the zoom, while the view paints on the screen as usual.
class ZoomDevice : public QPaintDevice {
  public:
    // The base resolutions are the widget's own; the zoom factor multiplies them.
    ZoomDevice(int dpiX, int dpiY) : baseX_(dpiX), baseY_(dpiY) {}
    void setZoom(qreal zoom) { zoom_ = zoom; }
    QPaintEngine *paintEngine() const override { return nullptr; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmDpiX:
        // At 150 % zoom on a 96 dpi screen the layout sees 144 dpi. The floor of 1 keeps a very
        // small zoom from reporting zero.
        case PdmPhysicalDpiX: return std::max(1, qRound(baseX_ * zoom_));
        case PdmDpiY:
        case PdmPhysicalDpiY: return std::max(1, qRound(baseY_ * zoom_));
        case PdmWidth:
        // The size stays fixed whatever the zoom; the layout takes its scale from the resolutions
        // above.
        case PdmHeight: return 10000;
        case PdmWidthMM:
        case PdmHeightMM: return 2540;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

  private:
    int baseX_;
    int baseY_;
    qreal zoom_ = 1.0;
};

namespace {

// Reads an optional sign and the digits at the start of the trimmed text and ignores the rest:
// "10.5 pt" gives 10, while "abc" or a lone "+" gives 0, because an empty string converts to 0.
int leadingInteger(const QString &text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

} // namespace

// doc_ points at the given document or at one the view makes and owns.
CTarvelLiteView::CTarvelLiteView(CTarvelLiteDoc *doc, ViewHost *host, QWidget *parent)
    : QTextEdit(parent), ownDoc_(doc ? nullptr : std::make_unique<CTarvelLiteDoc>()),
      doc_(doc ? doc : ownDoc_.get()), host_(host) {
    setObjectName(QStringLiteral("view"));
    setAccessibleName(QStringLiteral("document"));
    setAcceptRichText(true);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The zoom device starts at the widget's screen resolution and zoom 1.
    zoomDevice_ = std::make_unique<ZoomDevice>(logicalDpiX(), logicalDpiY());
    // The layout is replaced first, because the paint device set next belongs to the layout.
    document()->setDocumentLayout(new PictureLineLayout(document()));
    document()->documentLayout()->setPaintDevice(zoomDevice_.get());
    document()->setIndentWidth(twipsToUnits(bulletOffset));
    // From here on the document's modified flag is this text's.
    doc_->attachText(document());

    // The host's format boxes follow the caret only while this view has focus; the format state
    // and the status are signalled either way.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (hasFocus())
            SyncFormatBoxes();
        emit formatStateChanged();
        emit statusChanged();
    });
    connect(this, &QTextEdit::currentCharFormatChanged, this, &CTarvelLiteView::formatStateChanged);
    // A caret moved or a typing format changed other than by typing ends the word being typed.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // During a keystroke keystrokeEnds decides whether the word stays open, and undoOrRedo
        // closes the word itself, so both are left out here.
        if (keystrokeDepth_ == 0 && !inUndo_ &&
            (textCursor().hasSelection() || textCursor().position() != wordEnd_))
            wordOpen_ = false;
    });
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this] {
        if (keystrokeDepth_ == 0 && !inUndo_)
            wordOpen_ = false;
    });
    connect(document(), &QTextDocument::undoCommandAdded, this,
            &CTarvelLiteView::onUndoCommandAdded);
    connect(document(), &QTextDocument::modificationChanged, this, &CTarvelLiteView::statusChanged);
    // Line counts are invalid from the first changed position on. Inside a keystroke the last
    // change is recorded, so that keystrokeTyped can compare it with the caret.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                lineCountsValidTo_ = std::min(lineCountsValidTo_, position);
                if (keystrokeDepth_ > 0 && !inUndo_) {
                    ++keystrokeChanges_;
                    changePosition_ = position;
                    changeRemoved_ = removed;
                    changeAdded_ = added;
                }
            });
    connect(document(), &QTextDocument::contentsChanged, this,
            &CTarvelLiteView::formatStateChanged);
    // The source is asked for on each use, so a view without a host gets none.
    lookAhead_ = new LookAhead(this, [this] { return host_ ? host_->lookAheadSource() : nullptr; });
    pictureHandles_ = new PictureHandles(this);
    // Typing goes through the keyboard routing, which translates keys before the view sees them.
    if (InputRouter *router = host_ ? host_->inputRouter() : nullptr)
        router->attachDocument(this, this);
}

// destroying goes out first, while the view is still whole.
CTarvelLiteView::~CTarvelLiteView() {
    emit destroying();
    // The text is torn down after this object: what it says then reaches no half-destroyed view.
    disconnect(document(), nullptr, this, nullptr);
    disconnect(this, &QTextEdit::cursorPositionChanged, nullptr, nullptr);
    disconnect(this, &QTextEdit::currentCharFormatChanged, nullptr, nullptr);
    disconnect(this, &CTarvelLiteView::formatStateChanged, nullptr, nullptr);
    disconnect(this, &CTarvelLiteView::statusChanged, nullptr, nullptr);
    // An open print preview draws from this view, so it is closed before the view goes.
    if (preview_)
        preview_->close();
    // The zoom device is freed with this object's members, so the layout must keep no pointer to
    // it.
    document()->documentLayout()->setPaintDevice(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Set-up

DocumentSettings CTarvelLiteView::documentSettings() const {
    // Without a host the defaults are a function-static object built once.
    if (host_)
        return documentSettingsFrom(host_->settings());
    static const DocumentSettings defaults;
    return defaults;
}

// Prepares a new or freshly read document: format boxes, page layout, wrapping, indent stops,
// default font and a fresh undo history. It runs after the text is in place, because it clears the
// undo history and sets the modified flag.
void CTarvelLiteView::initialUpdate() {
    const DocumentSettings settings = documentSettings();
    if (host_) {
        const QStringList faces = host_->fontFaces();
        // The configured face is used when it is installed, or when the list of faces is empty;
        // otherwise the first installed face is used.
        host_->setFontBoxText(faces.contains(settings.defaultFont) || faces.isEmpty()
                                  ? settings.defaultFont
                                  : faces.first());
        host_->setSizeBoxText(settings.defaultFontSize);
        host_->setTextColour(settings.textColour);
        host_->setBackColour(settings.backgroundColour);
    }

    // A layout read with the file is kept. Otherwise the settings give it, with paper width and
    // height swapped for landscape.
    if (!doc_->pageLayout().isSet()) {
        PageLayout layout;
        layout.paperWidth = settings.portrait ? settings.paperWidth : settings.paperHeight;
        layout.paperHeight = settings.portrait ? settings.paperHeight : settings.paperWidth;
        layout.marginLeft = settings.marginLeft;
        layout.marginTop = settings.marginTop;
        layout.marginRight = settings.marginRight;
        layout.marginBottom = settings.marginBottom;
        doc_->setPageLayout(layout);
    }
    // A null layout means the document's stored one; store false, so the document is not marked
    // modified.
    ApplyPageLayout(nullptr, false);
    computeIndentStops();

    // The default face and size become the typing format at the start of the text, and the
    // format of an empty document.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{settings.defaultFont});
    // Size text "12" gives 12 points. A result that is not positive leaves the point size unset in
    // both the format and the default font.
    const int points = leadingInteger(settings.defaultFontSize);
    if (points > 0)
        format.setFontPointSize(points);
    format.setFontWeight(QFont::Normal);
    QFont defaultFont = document()->defaultFont();
    defaultFont.setFamilies(QStringList{settings.defaultFont});
    if (points > 0)
        defaultFont.setPointSize(points);
    document()->setDefaultFont(defaultFont);

    // A recovery copy or converted legacy text starts modified. The flag is applied at the end and
    // overrides any change the format edits below made.
    const bool modified = !doc_->recoveredPath().isEmpty() || doc_->convertedOnLoad();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    // Only an empty document gets the format written into its block; otherwise the merge changes
    // only the typing format at the start.
    if (document()->isEmpty()) {
        cursor.setBlockCharFormat(format);
        cursor.setCharFormat(format);
    }
    cursor.mergeCharFormat(format);
    setTextCursor(cursor);
    // Clearing the history here keeps the set-up edits from being undone.
    resetUndoHistory();
    setUndoLimit(settings.undoLevels);
    doc_->setModified(modified);
    UpdateStatusAndTitle();
}

void CTarvelLiteView::onActivated() {
    SyncFormatBoxes();
    // An empty document takes the host's current colours as its typing format.
    if (document()->isEmpty() && host_) {
        backColourCommand();
        textColourCommand();
    }
}

// The layout that ApplyPageLayout completed, never the stored one, which may be unset.
PageLayout CTarvelLiteView::effectiveLayout() const {
    return deviceLayout_;
}

namespace {

// `layout`, with paper and margins from the settings as stored when its paper is unset.
PageLayout completedLayout(PageLayout layout, const DocumentSettings &s) {
    // Unset paper takes the settings' paper width and height and their margins, as stored.
    if (!layout.isSet()) {
        layout.paperWidth = s.paperWidth;
        layout.paperHeight = s.paperHeight;
        layout.marginLeft = s.marginLeft;
        layout.marginTop = s.marginTop;
        layout.marginRight = s.marginRight;
        layout.marginBottom = s.marginBottom;
    }
    return layout;
}

} // namespace

// With a layout and store true, the document keeps the layout and becomes modified; with store
// false the layout is only shown. A null layout shows the document's own, completed from the
// settings.
void CTarvelLiteView::ApplyPageLayout(const PageLayout *layout, bool store) {
    if (layout && store) {
        doc_->setPageLayout(*layout);
        doc_->setModified(true);
    }
    deviceLayout_ = completedLayout(layout ? *layout : doc_->pageLayout(), documentSettings());
    applyWrapping();
}

void CTarvelLiteView::applyWrapping() {
    // A new wrap width re-wraps every block, so every line count is recounted.
    lineCountsValidTo_ = 0;
    const PageLayout layout = effectiveLayout();
    // Paper 12240 twips wide with 1800-twip margins leaves 8640 twips, six inches, turned into
    // pixels at the zoom device's resolution. No width left means wrapping at the widget's width.
    const int textTwips = layout.paperWidth - layout.marginLeft - layout.marginRight;
    if (textTwips > 0) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(
            std::max(1, qRound(twipsToDevice(textTwips, zoomDevice_->logicalDpiX()))));
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

void CTarvelLiteView::computeIndentStops() {
    const PageLayout layout = effectiveLayout();
    // The step is a thirty-second of the width left after the gutter and both margins, truncated;
    // stop i lies at (i + 1) steps. With 8000 twips left the stops are 250, 500, 750, and so on.
    // indentLimit_ is the last stop less the gutter.
    const int step =
        (layout.paperWidth - indentGutter - layout.marginRight - layout.marginLeft) / 32;
    for (int i = 0; i < indentStopCount; ++i)
        indentStops_[i] = (i + 1) * step;
    indentLimit_ = indentStops_[indentStopCount - 1] - indentGutter;
}

// ---------------------------------------------------------------------------------------------
// Reading the selection

QString CTarvelLiteView::selectionFace() const {
    return text_format::selectionFace(textCursor());
}

int CTarvelLiteView::selectionTwips() const {
    return text_format::selectionTwips(textCursor());
}

int CTarvelLiteView::startIndentTwips() const {
    return text_format::startIndent(textCursor());
}

int CTarvelLiteView::rightIndentTwips() const {
    return text_format::rightIndent(textCursor());
}

int CTarvelLiteView::offsetTwips() const {
    return text_format::offset(textCursor());
}

FormatState CTarvelLiteView::formatState() const {
    using text_format::Effect;
    const QTextCursor c = textCursor();
    FormatState state;
    state.bold = text_format::effectState(c, Effect::Bold);
    state.italic = text_format::effectState(c, Effect::Italic);
    state.underline = text_format::effectState(c, Effect::Underline);
    state.strikeOut = text_format::effectState(c, Effect::StrikeOut);
    state.alignment = text_format::alignment(c);
    state.bullets = text_format::hasBullets(c);
    state.numberingItem = text_format::numberingItem(c);
    state.canUndo = canUndo();
    state.canRedo = canRedo();
    return state;
}

// ---------------------------------------------------------------------------------------------
// Font and size boxes

QString CTarvelLiteView::sizeText(int twips) {
    if (twips < 0)
        return {};
    const long tenths = (twips + 5) / 10;
    if (tenths % 2 == 0)
        return QString::number((twips + 5) / 20);
    return QString::asprintf("%.1f", tenths / 2.0);
}

// Returns 0 for blank text, meaning nothing to do, -1 for text that is no number or out of range,
// and otherwise the size in twips: "10.5" gives 210.
int CTarvelLiteView::parseSizeText(const QString &text) {
    int begin = 0;
    int end = int(text.size());
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    if (begin == end)
        return 0;
    bool ok = false;
    // The C locale reads a point as the decimal separator, whatever the user's locale.
    double points = QLocale::c().toDouble(QStringView(text).mid(begin, end - begin), &ok);
    if (!ok || !std::isfinite(points))
        return -1;
    // A negative size becomes 0, which the range check below then refuses.
    if (points < 0)
        points = 0;
    // A small allowance so that sizes like 1.15 are not cut to 22 by binary rounding.
    const double twips = std::floor(points * twipsPerPoint + 1e-7);
    // Under one point or over 32760 twips, which is 1638 points, is refused, matching the size
    // box's warning.
    if (twips < twipsPerPoint || twips > 32760)
        return -1;
    return int(twips);
}

void CTarvelLiteView::SyncFormatBoxes() {
    if (!host_)
        return;
    // The face box is not overwritten while the user is typing in it.
    if (!host_->fontBoxEditing())
        host_->setFontBoxText(selectionFace());
    host_->setSizeBoxText(sizeText(selectionTwips()));
}

void CTarvelLiteView::fontBoxCommand() {
    if (!host_)
        return;
    const QString face = host_->fontBoxText();
    // An unknown face puts the selection's face back in the box and warns, changing nothing.
    if (!host_->fontFaces().contains(face)) {
        host_->setFontBoxText(selectionFace());
        Message message;
        message.text = "Selected Font not found in the system";
        message.icon = MessageIcon::Warning;
        showMessage(message);
        return;
    }
    applyFontFace(face);
    setFocus();
}

void CTarvelLiteView::sizeBoxCommand() {
    if (!host_)
        return;
    const int twips = parseSizeText(host_->sizeBoxText());
    // A blank box changes nothing and shows no message.
    if (twips == 0)
        return;
    if (twips < 0) {
        host_->setSizeBoxText(sizeText(selectionTwips()));
        Message message;
        message.text = "Fontsize must be 1 to 1638 only";
        message.icon = MessageIcon::Warning;
        showMessage(message);
        return;
    }
    applyFontTwips(twips);
    setFocus();
}

// ---------------------------------------------------------------------------------------------
// Character formatting

void CTarvelLiteView::editSelection(const std::function<void(QTextCursor &)> &edit) {
    // The edit runs on a copy of the caret. With a selection it changes the text itself; without
    // one it changes only the copy's character format, which must be set back to become the typing
    // format.
    wordOpen_ = false; // a format change ends the word being typed
    QTextCursor c = textCursor();
    edit(c);
    if (!c.hasSelection())
        setTextCursor(c); // the change went to the typing format
    emit formatStateChanged();
}

void CTarvelLiteView::applyFontFace(const QString &face) {
    editSelection([&](QTextCursor &c) { text_format::setFace(c, face); });
}

void CTarvelLiteView::applyFontTwips(int twips) {
    editSelection([&](QTextCursor &c) { text_format::setTwips(c, twips); });
}

void CTarvelLiteView::applyTextColour(const QColor &colour) {
    // An invalid colour means the default: the palette's text colour for text, and white for the
    // background. Only the background's substitute is recorded as recent, because addRecentColour
    // ignores an invalid colour.
    addRecentColour(colour);
    const QColor shown =
        colour.isValid() ? colour : QApplication::palette().color(QPalette::WindowText);
    editSelection([&](QTextCursor &c) { text_format::setTextColour(c, shown); });
}

void CTarvelLiteView::applyBackColour(const QColor &colour) {
    const QColor shown = colour.isValid() ? colour : QColor(Qt::white);
    editSelection([&](QTextCursor &c) { text_format::setBackColour(c, shown); });
    addRecentColour(shown);
}

void CTarvelLiteView::toggleEffect(int effect) {
    editSelection(
        [&](QTextCursor &c) { text_format::toggleEffect(c, text_format::Effect(effect)); });
}

void CTarvelLiteView::toggleBold() {
    toggleEffect(int(text_format::Effect::Bold));
}

void CTarvelLiteView::toggleItalic() {
    toggleEffect(int(text_format::Effect::Italic));
}

void CTarvelLiteView::toggleUnderline() {
    toggleEffect(int(text_format::Effect::Underline));
}

void CTarvelLiteView::toggleStrikeOut() {
    toggleEffect(int(text_format::Effect::StrikeOut));
}

void CTarvelLiteView::addRecentColour(const QColor &colour) {
    if (!host_ || !colour.isValid())
        return;
    QList<QColor> recent = host_->recentColours();
    // A new colour goes to the front of the list; one already in the list keeps its place.
    if (!recent.contains(colour)) {
        recent.prepend(colour);
        host_->setRecentColours(recent);
    }
}

void CTarvelLiteView::textColourCommand() {
    if (host_)
        applyTextColour(host_->textColour());
}

void CTarvelLiteView::backColourCommand() {
    if (host_)
        applyBackColour(host_->backColour());
}

// ---------------------------------------------------------------------------------------------
// Paragraph formatting

void CTarvelLiteView::setParagraphAlignment(Qt::Alignment alignment) {
    editSelection([&](QTextCursor &c) { text_format::setAlignment(c, alignment); });
}

// Moves the start indent to the first stop past it, unless that stop lies beyond indentLimit_ plus
// the right indent. With stops 250, 500 and so on, 300 goes to 500.
void CTarvelLiteView::increaseIndent() {
    const int start = startIndentTwips();
    const int right = rightIndentTwips();
    int next = -1;
    for (int stop : indentStops_) {
        if (stop > start) {
            next = stop;
            break;
        }
    }
    // Past the last stop the indent stays where it is.
    if (next < 0 || next > indentLimit_ + right)
        return;
    editSelection([&](QTextCursor &c) { text_format::setStartIndent(c, next); });
}

// Moves to the last stop below the current indent, or to 0 when there is none: 500 goes to 250,
// 250 goes to 0, and an indent between stops drops to the stop below it.
void CTarvelLiteView::decreaseIndent() {
    const int start = startIndentTwips();
    int previous = 0;
    for (int stop : indentStops_) {
        if (stop < start)
            previous = stop;
    }
    editSelection([&](QTextCursor &c) { text_format::setStartIndent(c, previous); });
}

void CTarvelLiteView::toggleBullets() {
    editSelection([](QTextCursor &c) { text_format::toggleBullets(c); });
}

void CTarvelLiteView::numberingCommand() {
    applyNumbering(host_ ? host_->numberingItem() : 1);
}

void CTarvelLiteView::applyNumbering(int item) {
    // The numbering's tab is the second indent stop, taken as a 16-bit unsigned value.
    const int tab = quint16(indentStops_[1]);
    editSelection([&](QTextCursor &c) { text_format::setNumbering(c, item, tab); });
}

// ---------------------------------------------------------------------------------------------
// Zoom

int CTarvelLiteView::zoomFromSlider(int position) {
    int zoom;
    if (position <= 100) {
        zoom = position;
        if (host_)
            host_->setZoomSliderPageStep(10);
    } else {
        if (host_)
            host_->setZoomSliderPageStep(2);
        if (zoomPercent_ == 100) {
            zoom = 110;
            if (host_ && host_->zoomSliderPosition() != 102) {
                setZoom(zoom); // the slider's own notification then finds 110% already set
                host_->setZoomSliderPosition(102);
            }
        } else {
            zoom = (position - 80) * 5;
        }
    }
    setZoom(zoom);
    return zoom;
}

void CTarvelLiteView::resetZoom() {
    if (host_)
        host_->setZoomSliderPosition(100);
    zoomFromSlider(100);
}

// The zoom pane is updated even when the zoom is unchanged.
void CTarvelLiteView::setZoom(int percent) {
    if (host_)
        host_->setStatusText(ID_ZOOM_PANE, QStringLiteral("%1%").arg(percent));
    if (percent == zoomPercent_)
        return;
    zoomPercent_ = percent;
    zoomDevice_->setZoom(percent / 100.0);
    setIndentScale(document(), percent / 100.0);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // The device is set again, through null, so that the layout takes the new resolution and does
    // not keep measures made at the old one.
    layout->setPaintDevice(nullptr);
    layout->setPaintDevice(zoomDevice_.get());
    applyWrapping();
    // Every character is marked dirty, so the whole text is laid out again at the new scale.
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
    emit statusChanged(); // the ruler follows the zoom
}

// ---------------------------------------------------------------------------------------------
// Status and title

void CTarvelLiteView::UpdateStatusAndTitle() {
    // Skipped while a file operation marks the document busy; the operation updates the panes and
    // the title itself.
    if (doc_->viewBusy())
        return;
    if (host_ && host_->hasStatusBar()) {
        host_->setStatusText(PANE_PAGE, QString());
        const int position = textCursor().selectionStart();
        const QTextBlock block = document()->findBlock(position);
        updateLineCounts(block);
        int line = block.firstLineNumber();
        int lineStart = block.position();
        if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
            const QTextLine textLine = layout->lineForTextPosition(position - block.position());
            if (textLine.isValid()) {
                line += textLine.lineNumber();
                lineStart += textLine.textStart();
            }
        }
        host_->setStatusText(PANE_LINE_COL, QStringLiteral("Line: %1  Col: %2")
                                                .arg(std::max(0, line) + 1)
                                                .arg(position - lineStart + 1));
        host_->setStatusText(
            PANE_LANGUAGE,
            QStringLiteral("Lang: %1,  Kbd: %2").arg(host_->languageText(), host_->keyboardText()));
    }
    // A document of kind Tmp is made modified, given the kind its path's file name shows, and its
    // recovered path is cleared. After that the kind is no longer Tmp, so this happens once.
    if (doc_->fileKind() == FileKind::Tmp) {
        doc_->setModified(true);
        doc_->setFileKind(ClassifyFileName(doc_->path().toStdString()));
        doc_->setRecoveredPath(QString());
    }
    const QString title = doc_->displayTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
    // Inside an MDI frame the frame shows the title too.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        frame && frame->windowTitle() != title)
        frame->setWindowTitle(title);
}

void CTarvelLiteView::updateLineCounts(const QTextBlock &upTo) {
    // Each block carries the number of its wrapped lines, so that the document answers the line
    // number of a block from its block map. Blocks before the first one edited or re-wrapped
    // since the last call still hold theirs.
    document()->documentLayout()->blockBoundingRect(upTo); // lays the text out up to the caret
    // The walk starts at the first block not known to be valid, but never after the caret's block,
    // and it stops at the caret's block, which lineCountsValidTo_ then marks.
    QTextBlock block = document()->findBlock(std::min(lineCountsValidTo_, upTo.position()));
    for (; block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // A block that is not laid out, or has no lines, counts as one line.
        const int lines = layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
        if (block.lineCount() != lines)
            block.setLineCount(lines);
        if (block == upTo)
            break;
    }
    lineCountsValidTo_ = upTo.position();
}

// ---------------------------------------------------------------------------------------------
// Undo with a limit

void CTarvelLiteView::resetUndoHistory() {
    // Both the document's stacks and the step lists are cleared together, so that every step still
    // matches commands the document holds.
    document()->clearUndoRedoStacks();
    undoSteps_.clear();
    redoSteps_.clear();
    wordOpen_ = false;
    emit formatStateChanged();
}

void CTarvelLiteView::setUndoLimit(int levels) {
    // Levels are clamped to 0..80. Zero turns the document's undo off entirely, and a lower limit
    // drops the oldest steps first.
    undoLimit_ = std::clamp(levels, 0, 80);
    if (undoLimit_ == 0) {
        document()->setUndoRedoEnabled(false);
        undoSteps_.clear();
        redoSteps_.clear();
        wordOpen_ = false;
    } else {
        if (!document()->isUndoRedoEnabled())
            document()->setUndoRedoEnabled(true);
        while (int(undoSteps_.size()) > undoLimit_)
            undoSteps_.pop_front();
        while (int(redoSteps_.size()) > undoLimit_)
            redoSteps_.pop_front();
    }
    emit formatStateChanged();
}

void CTarvelLiteView::addUndoStep(int commands) {
    undoSteps_.push_back(commands);
    // Over the limit the oldest steps are dropped from the front. Their commands stay in the
    // document but can no longer be reached by undo.
    while (int(undoSteps_.size()) > undoLimit_)
        undoSteps_.pop_front();
}

// Outside a keystroke each command the document adds is a step of its own, and it clears redo.
// Inside a keystroke the commands are counted and grouped in keystrokeEnds. During undoOrRedo they
// are the history being replayed and are ignored.
void CTarvelLiteView::onUndoCommandAdded() {
    if (inUndo_)
        return;
    redoSteps_.clear();
    if (keystrokeDepth_ > 0) {
        // Counted when the keystroke ends, when its change is known.
        ++keystrokeCommands_;
        return;
    }
    wordOpen_ = false;
    addUndoStep(1);
}

void CTarvelLiteView::keystrokeBegins() {
    // Keystrokes may nest; only the outermost one resets the counters.
    if (keystrokeDepth_++ > 0)
        return;
    keystrokeCommands_ = 0;
    keystrokeChanges_ = 0;
    keystrokePasted_ = false;
}

// True when the keystroke made exactly one change, not a paste, and left the caret unselected at
// the change's end, having either only removed text or added word units within one paragraph.
// Typing "a" at 10 gives position 10, one added, caret 11: typed. Backspace, with nothing added,
// counts too.
bool CTarvelLiteView::keystrokeTyped() const {
    const QTextCursor caret = textCursor();
    if (keystrokePasted_ || keystrokeChanges_ != 1 || (changeAdded_ == 0 && changeRemoved_ == 0) ||
        caret.hasSelection() || caret.position() != changePosition_ + changeAdded_)
        return false;
    if (changeAdded_ == 0)
        return true;
    const QTextBlock block = document()->findBlock(changePosition_);
    // The block's length includes its separator, so an addition reaching past its text added a
    // paragraph break.
    if (changePosition_ + changeAdded_ > block.position() + block.length() - 1)
        return false; // a paragraph break
    const QString text = block.text();
    // The block's text is viewed as UTF-16 units for isWordUnitAt.
    const std::u16string_view units(reinterpret_cast<const char16_t *>(text.utf16()),
                                    std::size_t(text.size()));
    for (int i = changePosition_ - block.position(); i < caret.position() - block.position(); ++i)
        if (!isWordUnitAt(units, std::size_t(i)))
            return false;
    return true;
}

void CTarvelLiteView::keystrokeEnds() {
    // An end without a begin is ignored; only the outermost end groups the commands.
    if (keystrokeDepth_ == 0 || --keystrokeDepth_ > 0)
        return;
    if (keystrokeCommands_ == 0) {
        // A key that moved the caret (or did nothing) ends the word when the caret left it.
        if (textCursor().hasSelection() || textCursor().position() != wordEnd_)
            wordOpen_ = false;
        return;
    }
    // Typing joins the word's step when it continues the word where the last key left it (a
    // keystroke may take back and retype signs of the word, as the Indic keyboards do), soon
    // enough after it.
    const bool typed = keystrokeTyped();
    // A clock set by tests is used first, otherwise the steady clock in milliseconds.
    const qint64 now = typingClock_ ? typingClock_()
                                    : std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count();
    // The key joins the word's step when the word is open, the pause since the last typed key is
    // shorter than typingPauseMs, and the change starts inside the word and reaches exactly its
    // end. With the word at 10..13, typing at 13 joins; so does a key that takes back one sign at
    // 12 (one removed) and retypes it.
    const bool joins = typed && wordOpen_ && !undoSteps_.empty() &&
                       now - lastTyped_ < typingPauseMs && changePosition_ >= wordStart_ &&
                       changePosition_ + changeRemoved_ == wordEnd_;
    if (joins)
        undoSteps_.back() += keystrokeCommands_;
    else
        addUndoStep(keystrokeCommands_);
    // A key that only removed text keeps open only a word it joined; a new word opens only when
    // text was added.
    wordOpen_ = typed && (joins || changeAdded_ > 0);
    if (wordOpen_) {
        if (!joins)
            wordStart_ = changePosition_;
        wordEnd_ = changePosition_ + changeAdded_;
        lastTyped_ = now;
    }
}

bool CTarvelLiteView::canUndo() const {
    // Both a recorded step and a command in the document are needed.
    return !undoSteps_.empty() && document()->isUndoAvailable();
}

bool CTarvelLiteView::canRedo() const {
    return !redoSteps_.empty() && document()->isRedoAvailable();
}

// Replays the last step's commands one by one, stopping early if the document has none left, then
// moves the step to the other list.
void CTarvelLiteView::undoOrRedo(bool undo) {
    std::deque<int> &from = undo ? undoSteps_ : redoSteps_;
    const int commands = from.back();
    from.pop_back();
    // The caret goes to the end of what the step changed, as the step was recorded (an edit
    // made with another cursor would otherwise leave it wherever that cursor began).
    int changeEnd = -1;
    // Only the last change of the replay survives, which places the caret where that step's change
    // ends.
    const QMetaObject::Connection watch =
        connect(document(), &QTextDocument::contentsChange, this,
                [&changeEnd](int position, int, int added) { changeEnd = position + added; });
    inUndo_ = true;
    for (int i = 0; i < commands; ++i) {
        if (undo ? !document()->isUndoAvailable() : !document()->isRedoAvailable())
            break;
        undo ? QTextEdit::undo() : QTextEdit::redo();
    }
    inUndo_ = false;
    disconnect(watch);
    if (changeEnd >= 0) {
        QTextCursor c(document());
        // Clamped to the last valid position, characterCount less one.
        c.setPosition(std::clamp(changeEnd, 0, document()->characterCount() - 1));
        setTextCursor(c);
    }
    (undo ? redoSteps_ : undoSteps_).push_back(commands);
    wordOpen_ = false;
    emit formatStateChanged();
}

void CTarvelLiteView::undo() {
    if (canUndo())
        undoOrRedo(true);
}

void CTarvelLiteView::redo() {
    if (canRedo())
        undoOrRedo(false);
}

// ---------------------------------------------------------------------------------------------
// Printing

void CTarvelLiteView::setUpPrinter(QPrinter *printer) const {
    // The paper, converted from twips at 1440 per inch, is matched fuzzily to a named size, and
    // the margins are given in points. The orientation stays portrait, with the layout's own width
    // and height.
    const PageLayout layout = effectiveLayout();
    const QPageSize size(QSizeF(layout.paperWidth / 1440.0, layout.paperHeight / 1440.0),
                         QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
    const QMarginsF margins(twipsToPoints(layout.marginLeft), twipsToPoints(layout.marginTop),
                            twipsToPoints(layout.marginRight), twipsToPoints(layout.marginBottom));
    printer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Point));
}

bool CTarvelLiteView::printDocument(QPrinter *printer) {
    // A clone is printed, so the view's zoom, layout and wrapping stay untouched. The clone has no
    // document margin, because the printer's page layout holds the margins.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDocumentMargin(0);
    copy->setDocumentLayout(new PictureLineLayout(copy.get()));
    copy->documentLayout()->setPaintDevice(printer);
    // The copy holds the view's indents; the printer's layout wants them at its resolution.
    adoptIndentScale(copy.get(), document());
    setIndentScale(copy.get(), printer->logicalDpiY() / double(unitsPerInch));
    // A page is the printer's printable area in its own pixels, so the pages break where the
    // printer's do.
    copy->setPageSize(printer->pageRect(QPrinter::DevicePixel).size());
    copy->print(printer);
    // Printing has worked unless the printer reports an error or an abort.
    return printer->printerState() != QPrinter::Error &&
           printer->printerState() != QPrinter::Aborted;
}

void CTarvelLiteView::printPreview() {
    // Nothing happens for empty text or while a preview is open.
    if (document()->isEmpty() || (host_ && host_->printPreviewActive()))
        return;
    if (host_)
        host_->setPrintPreviewMode(true);
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    setUpPrinter(printer.get());
    auto *dialog = new QPrintPreviewDialog(printer.get(), this);
    dialog->setObjectName(commandName(ID_FILE_PRINT_PREVIEW));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { printDocument(p); });
    // The printer is captured, so it lives as long as the dialog's connection, not only this call.
    connect(dialog, &QDialog::finished, this, [this, printer] { endPrintPreview(); });
    preview_ = dialog;
    dialog->open();
}

void CTarvelLiteView::endPrintPreview() {
    preview_ = nullptr;
    if (host_)
        host_->setPrintPreviewMode(false);
}

void CTarvelLiteView::print() {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    setUpPrinter(printer.get());
    auto *dialog = new QPrintDialog(printer.get(), this);
    dialog->setObjectName(commandName(ID_FILE_PRINT));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Capturing the printer keeps it alive until the dialog is accepted.
    connect(dialog, &QDialog::accepted, this, [this, printer] { printDocument(printer.get()); });
    dialog->open();
}

// Prints on the default printer without a dialog. When there is no printer, or the printer
// refuses, it offers to print to a PDF file instead.
void CTarvelLiteView::printDirect() {
    const char *failure = "No printer is available.";
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        if (printer.isValid()) {
            setUpPrinter(&printer);
            if (printDocument(&printer))
                return;
            failure = "The printer refused the document.";
        }
    }
    Message question;
    question.text = std::string(failure) + " Print to a PDF file instead?";
    question.icon = MessageIcon::Warning;
    question.buttons = MessageButtons::YesNo;
    question.defaultAnswer = MessageAnswer::No;
    if (showMessage(question) != MessageAnswer::Yes)
        return;
    const QString title = doc_ ? doc_->title() : QString();
    // The title "Letter.rtf" gives "Letter.pdf", and an empty title gives "Document.pdf". The name
    // goes into the folder of the document's file when it has one.
    QString name =
        (title.isEmpty() ? QStringLiteral("Document") : QFileInfo(title).completeBaseName()) +
        QStringLiteral(".pdf");
    if (doc_ && !doc_->path().isEmpty())
        name = QFileInfo(doc_->path()).absolutePath() + QLatin1Char('/') + name;
    // The prompt receives the paths of the open documents, this one included.
    QStringList open = host_ ? host_->openDocumentPaths() : QStringList();
    if (doc_ && !doc_->path().isEmpty())
        open << doc_->path();
    if (!PromptForPdfFile(this, name, QStringLiteral("Print to PDF"), open))
        return;
    printToPdf(name);
}

bool CTarvelLiteView::printToPdf(const QString &path) {
    // Printed into a scratch file, then written over the target as any document is (through a
    // file beside it renamed into place): a failure leaves no half file, and a file replaced
    // keeps its permissions.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/tarvellite-XXXXXX.pdf"));
    bool ok = scratch.open();
    std::string reason;
    if (ok) {
        scratch.close();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch.fileName());
        setUpPrinter(&printer);
        ok = printDocument(&printer);
    }
    if (ok) {
        QFile printed(scratch.fileName());
        ok = printed.open(QIODevice::ReadOnly);
        const QByteArray bytes = ok ? printed.readAll() : QByteArray();
        // An empty output counts as a failure, so no empty PDF replaces the target.
        ok = ok && !bytes.isEmpty();
        if (ok) {
            const Status written = writeFileAtomically(
                QFile::encodeName(path).toStdString(),
                std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                          std::size_t(bytes.size())));
            if (!written) {
                ok = false;
                reason = written.error().describe();
            }
        }
    }
    // The reason from the atomic write is added when it is known.
    if (!ok)
        showMessage("Could not write " + path.toStdString() + (reason.empty() ? "" : ": " + reason),
                    MessageIcon::Error);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Menu, keys, focus and drops

QMenu *CTarvelLiteView::createEditMenu(QWidget *parent) {
    // The menu is built anew for each use, so the enabled states are those of the moment; the
    // parent owns it.
    auto *menu = new QMenu(QStringLiteral("Edit"), parent);
    menu->setObjectName(QStringLiteral("edit-menu"));
    auto add = [&](const QString &text, int id, bool enabled, auto slot) {
        QAction *action = menu->addAction(text);
        action->setObjectName(commandName(id));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const bool selection = textCursor().hasSelection();
    add(QStringLiteral("Undo"), ID_EDIT_UNDO, canUndo(), &CTarvelLiteView::undo);
    add(QStringLiteral("Redo"), ID_EDIT_REDO, canRedo(), &CTarvelLiteView::redo);
    menu->addSeparator();
    add(QStringLiteral("Cu&t\tCtrl+X"), ID_EDIT_CUT, selection && !isReadOnly(), &QTextEdit::cut);
    add(QStringLiteral("&Copy\tCtrl+C"), ID_EDIT_COPY, selection, &QTextEdit::copy);
    add(QStringLiteral("&Paste\tCtrl+V"), ID_EDIT_PASTE, canPaste(), &QTextEdit::paste);
    add(QStringLiteral("Select A&ll\tCtrl+A"), ID_EDIT_SELECT_ALL, true, &QTextEdit::selectAll);
    menu->addSeparator();
    add(QStringLiteral("Print"), ID_FILE_PRINT, true, &CTarvelLiteView::print);
    add(QStringLiteral("Print Preview"), ID_FILE_PRINT_PREVIEW, !document()->isEmpty(),
        &CTarvelLiteView::printPreview);
    menu->addSeparator();
    add(QStringLiteral("Insert Bullet"), ID_PARA_BULLET, true, &CTarvelLiteView::toggleBullets);
    add(QStringLiteral("Insert Number"), ID_PARA_NUMBERING, true,
        &CTarvelLiteView::numberingCommand);
    return menu;
}

void CTarvelLiteView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createEditMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The extender may add its own items for the clicked point.
    if (menuExtender_)
        menuExtender_(menu, event->pos());
    menu->popup(event->globalPos());
    event->accept();
}

namespace {

// The keypad modifier is ignored. Ctrl+Y with Shift or Alt is redo only if it matches the
// platform's own Redo sequence.
bool isRedoKey(QKeyEvent *event) {
    return event == QKeySequence::Redo ||
           (event->key() == Qt::Key_Y &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

} // namespace

bool CTarvelLiteView::event(QEvent *event) {
    // Ctrl+Y redoes here, whatever the platform's own redo key is.
    if (event->type() == QEvent::ShortcutOverride && isRedoKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void CTarvelLiteView::keyPressEvent(QKeyEvent *event) {
    // Undo and Redo go through the limited history, not straight to the document.
    if (event == QKeySequence::Undo) {
        undo();
        event->accept();
        return;
    }
    if (isRedoKey(event)) {
        redo();
        event->accept();
        return;
    }
    // Each keystroke is one edit of its own, which the undo steps group by words: the document
    // would otherwise merge a typed space or letter into the keystroke before it.
    keystrokeBegins();
    QTextCursor block(document());
    block.setPosition(textCursor().position());
    block.beginEditBlock();
    QTextEdit::keyPressEvent(event);
    block.endEditBlock();
    // The edit block has closed by now, so the key's undo command has been added and counted
    // before the keystroke is grouped.
    keystrokeEnds();
}

bool CTarvelLiteView::handlePopupKey(QKeyEvent &event) {
    // The look-ahead popup gets the first look at keys while it is open.
    return lookAhead_->HandlePopupKey(event);
}

void CTarvelLiteView::lookAheadUpdate() {
    lookAhead_->LookAheadUpdate();
}

void CTarvelLiteView::hideLookAhead() {
    lookAhead_->HideLookAheadPopup();
}

void CTarvelLiteView::resizeEvent(QResizeEvent *event) {
    QTextEdit::resizeEvent(event);
    // With widget-width wrapping a resize re-wraps the text, so the line counts are recounted; a
    // fixed wrap width is not affected.
    if (lineWrapMode() == QTextEdit::WidgetWidth)
        lineCountsValidTo_ = 0;
}

void CTarvelLiteView::paintEvent(QPaintEvent *event) {
    QTextEdit::paintEvent(event);
    // The overlay and then the picture handles are painted over the text.
    QPainter painter(viewport());
    if (overlayPainter_)
        overlayPainter_(painter, event->rect());
    pictureHandles_->paint(painter);
}

void CTarvelLiteView::focusInEvent(QFocusEvent *event) {
    QTextEdit::focusInEvent(event);
    // The format boxes and the status take this view's state when it gains focus.
    SyncFormatBoxes();
    emit statusChanged();
}

namespace {

// The one local file of a drop, or an empty string.
QString singleLocalFile(const QMimeData *data) {
    // Several URLs, or a URL that is not a local file, give empty, and the data goes to the text
    // edit as usual.
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

} // namespace

bool CTarvelLiteView::canInsertFromMimeData(const QMimeData *source) const {
    // One local file is accepted even where the text edit alone would refuse the data.
    return !singleLocalFile(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

QMimeData *CTarvelLiteView::createMimeDataFromSelection() const {
    const double scale = indentScale(document());
    // At 100 % zoom, or with no selection, the text edit's own data serves.
    if (scale == 1.0 || !textCursor().hasSelection())
        return QTextEdit::createMimeDataFromSelection();
    // Copied text carries its indents as at 100 %, whatever this view's zoom.
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(textCursor().selection());
    adoptIndentScale(&copy, document());
    setIndentScale(&copy, 1.0);
    auto *data = new QMimeData;
    data->setHtml(copy.toHtml());
    // The plain text comes straight from the selection, since it carries no indents.
    data->setText(textCursor().selection().toPlainText());
    return data;
}

void CTarvelLiteView::insertFromMimeData(const QMimeData *source) {
    const QString path = singleLocalFile(source);
    // A single local file is handed on as fileDropped, and nothing is inserted.
    if (!path.isEmpty()) {
        emit fileDropped(path);
        return;
    }
    // A paste is a step of its own, even when it is a word pasted by a key.
    keystrokePasted_ = true;
    wordOpen_ = false;
    const double scale = indentScale(document());
    // Only rich text pasted at a zoom other than 100 % is rebuilt; everything else goes to the
    // text edit unchanged.
    if (scale != 1.0 && acceptRichText() && source &&
        (source->hasHtml() || source->hasFormat(QStringLiteral("application/x-qrichtext")))) {
        // Pasted indents are as at 100 %: they take this view's zoom.
        QTextDocument pasted;
        // HTML is preferred over Qt's rich-text format when both are present.
        pasted.setHtml(source->hasHtml() ? source->html()
                                         : QString::fromUtf8(source->data(
                                               QStringLiteral("application/x-qrichtext"))));
        setIndentScale(&pasted, scale);
        QTextCursor cursor = textCursor();
        // The fragment replaces any selection, and the caret is set to the end of the insertion.
        cursor.insertFragment(QTextDocumentFragment(&pasted));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void CTarvelLiteView::dragEnterEvent(QDragEnterEvent *event) {
    // The drag is accepted only for a single local file; anything else is judged by the text edit.
    if (!singleLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void CTarvelLiteView::dragMoveEvent(QDragMoveEvent *event) {
    if (!singleLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void CTarvelLiteView::dropEvent(QDropEvent *event) {
    const QString path = singleLocalFile(event->mimeData());
    if (!path.isEmpty()) {
        // The drop is accepted, so the source does not treat it as refused, and the file is handed
        // on without being inserted.
        event->acceptProposedAction();
        emit fileDropped(path);
        return;
    }
    QTextEdit::dropEvent(event);
}

} // namespace tarvellite::ui
