/*
 * Underlines misspelled words in a QTextEdit by checking only the paragraphs on screen, after a
 * short single-shot timer that edits, caret moves, scrolls, viewport resizes and dictionary
 * changes restart. Each checked paragraph keeps its result in a BlockMarks user data object,
 * tagged with the marker's generation and the caret offset, and markVisible checks a paragraph
 * again only when one of those no longer matches. contentsChanged shifts or invalidates stored
 * marks as the text changes, paint draws them as tiled wave images over the laid-out lines, and
 * extendMenu offers suggestions, "Ignore All" and "Add to Dictionary" for the marked word under a
 * point.
 */
#include "ui/spelling/spell_marker.h"

#include "core/app/messages.h"
#include "core/input/word_boundary.h"
#include "core/spelling/dictionary.h"
#include "core/spelling/ignore_list.h"
#include "ui/app/app_context.h"
#include "ui/spelling/user_words.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <map>

namespace tarvellite::ui {

namespace {

// A custom property set to true on each mark's format, placed above QTextFormat::UserProperty so
// it does not clash with Qt's own properties.
constexpr int markProperty = QTextFormat::UserProperty + 0x5e11;
// At most this many dictionary suggestions become menu actions; the rest are dropped.
constexpr int maxMenuSuggestions = 8;

// paint draws its own wave from the ranges' offsets; this underline format travels only with the
// ranges that misspelledIn and marksOf return.
QTextCharFormat markFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    format.setProperty(markProperty, true);
    return format;
}

// The word of `text` around `offset`: [start, end), empty when there is none.
std::pair<int, int> wordAround(std::u16string_view text, int offset) {
    const auto word = [&](int i) { return isWordUnitAt(text, static_cast<std::size_t>(i)); };
    const int n = static_cast<int>(text.size());
    // Scans left while the unit before start is a word unit and right while the unit at end is
    // one, so an offset just past a word still finds it: in "ab cd", offset 2 gives [0, 2), while
    // an offset with no word unit on either side gives start == end.
    int start = offset, end = offset;
    while (start > 0 && word(start - 1))
        --start;
    while (end < n && word(end))
        ++end;
    return {start, end};
}

// The marks of one paragraph, kept with it, and what they were made for.
class BlockMarks : public QTextBlockUserData {
  public:
    // Offsets and lengths within the paragraph's own text.
    QList<QTextLayout::FormatRange> marks;
    /// The marker's generation when they were made; 0 once the paragraph changed.
    quint64 generation = 0;
    /// The caret's offset in the paragraph when they were made, -1 when it was elsewhere.
    int caret = -1;
};

BlockMarks *marksData(const QTextBlock &block) {
    return dynamic_cast<BlockMarks *>(block.userData());
}

int caretOffsetIn(const QTextBlock &block, int caret) {
    const int offset = caret - block.position();
    // length() counts the paragraph separator, so a caret right after the last character still
    // belongs to the block: a block at position 10 holding "abc" has length 4, and caret 13 gives
    // offset 3.
    return offset >= 0 && offset < block.length() ? offset : -1;
}

// One period of the red wave `height` pixels high, drawn once and then tiled.
const QImage &wavePeriod(int height) {
    // One image per height is kept for the program's life, so each height is drawn only once.
    static std::map<int, QImage> periods;
    QImage &period = periods[height];
    if (period.isNull()) {
        const qreal half = height / 2.0;
        // Twice as wide as high, at least 4: height 3 gives a 6 x 4 image, the extra row holding
        // the curve's lowest point.
        const int width = std::max(4, height * 2);
        period = QImage(width, height + 1, QImage::Format_ARGB32_Premultiplied);
        period.fill(Qt::transparent);
        QPainter painter(&period);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::red, 1));
        QPainterPath path(QPointF(0, half + 0.5));
        // With the ends at mid height and the control points at -half and 1.5 * height, the
        // curve's extremes land at y = 0.5 and height + 0.5, one full period whose ends meet when
        // tiled.
        path.quadTo(QPointF(width / 4.0, -half + 0.5), QPointF(width / 2.0, half + 0.5));
        path.quadTo(QPointF(width * 3 / 4.0, height * 1.5 + 0.5), QPointF(width, half + 0.5));
        painter.drawPath(path);
    }
    return period;
}

// A wavy line from x1 to x2 (x1 < x2) centred on `y`, with waves `height` pixels high.
void drawWave(QPainter &painter, qreal x1, qreal x2, qreal y, int height) {
    const QImage &period = wavePeriod(height);
    const QRectF area(x1, y - period.height() / 2.0, x2 - x1, period.height());
    // The brush is anchored at the area's corner so the tiles start a period at x1 instead of at
    // the painter's origin.
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, QBrush(period));
}

} // namespace

SpellMarker::SpellMarker(QTextEdit *view, AppContext &context)
    : QObject(view), view_(view), context_(context), dictionaries_(MarkDictionaries::of(context)),
      timer_(new QTimer(this)) {
    // Each schedule() restarts the single-shot timer, so a burst of changes less than `delay` ms
    // apart leads to one markVisible.
    timer_->setSingleShot(true);
    timer_->setInterval(delay);
    connect(timer_, &QTimer::timeout, this, &SpellMarker::markVisible);
    connect(view->document(), &QTextDocument::contentsChange, this, &SpellMarker::contentsChanged);
    // The word at the caret is marked once the caret leaves it.
    connect(view, &QTextEdit::cursorPositionChanged, this, &SpellMarker::schedule);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &SpellMarker::schedule);
    // Bumping the generation makes every stored mark stale, so each paragraph is checked again
    // with the new dictionaries when next on screen.
    connect(&dictionaries_, &MarkDictionaries::changed, this, [this] {
        ++generation_;
        schedule();
    });
    connect(&dictionaries_, &MarkDictionaries::enabledChanged, this, [this](bool on) {
        if (on)
            schedule();
        else
            clearAll();
    });
    // A resize changes which paragraphs are visible; eventFilter schedules a check for it.
    view->viewport()->installEventFilter(this);
    // Marks the text already shown when the marker is created.
    schedule();
}

bool SpellMarker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        schedule();
    return QObject::eventFilter(watched, event);
}

void SpellMarker::schedule() {
    if (dictionaries_.enabled())
        timer_->start();
}

QList<QTextLayout::FormatRange> SpellMarker::marksOf(const QTextBlock &block) {
    // Reads only the stored marks; nothing is checked here.
    const BlockMarks *data = block.isValid() ? marksData(block) : nullptr;
    return data ? data->marks : QList<QTextLayout::FormatRange>();
}

QList<QTextLayout::FormatRange> SpellMarker::misspelledIn(const QTextBlock &block,
                                                          int caretOffset) const {
    const QString qtext = block.text();
    // Views the QString's UTF-16 units in place; the view is valid only while qtext lives.
    const std::u16string_view text(reinterpret_cast<const char16_t *>(qtext.utf16()),
                                   static_cast<std::size_t>(qtext.size()));
    const int n = static_cast<int>(text.size());
    QList<QTextLayout::FormatRange> marks;
    const QTextCharFormat format = markFormat();
    for (int i = 0; i < n;) {
        if (!isWordUnitAt(text, static_cast<std::size_t>(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isWordUnitAt(text, static_cast<std::size_t>(i)))
            ++i;
        // A word ending exactly at the caret is skipped: while typing "helo" with the caret at
        // offset 4 it stays unmarked, and because the stored caret offset changes when the caret
        // moves, markVisible checks the paragraph again.
        if (i == caretOffset)
            continue; // still being typed
        const std::u16string_view word =
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        // The dictionary is picked by the word's first unit; a word with no loaded dictionary for
        // it is never marked.
        const CDictionary *dictionary = dictionaries_.forUnit(word.front());
        if (dictionary && dictionary->loaded() && !dictionary->CheckWord(word))
            marks.append({start, i - start, format});
    }
    return marks;
}

void SpellMarker::contentsChanged(int position, int removed, int added) {
    // The paragraphs the change touched are checked again when next on screen. Until then the
    // marks of a paragraph changed inside itself follow its text, so typing does not make
    // them flicker or stand under the wrong letters.
    QTextDocument *document = view_->document();
    QTextBlock block = document->findBlock(position);
    const QTextBlock end = document->findBlock(position + added);
    // An edit inside one paragraph keeps marks ending before it, shifts marks starting after the
    // removed span by added - removed, and drops the rest: with marks [2,5) and [10,13), inserting
    // 2 units at offset 7 keeps [2,5) and moves the other to [12,15); a mark ending exactly at the
    // edit is dropped.
    if (block.isValid() && block == end && removed <= block.length()) {
        if (BlockMarks *data = marksData(block)) {
            const int from = position - block.position();
            const int shift = added - removed;
            QList<QTextLayout::FormatRange> kept;
            for (QTextLayout::FormatRange mark : data->marks) {
                if (mark.start + mark.length < from) {
                    kept.append(mark);
                } else if (mark.start > from + removed) {
                    mark.start += shift;
                    kept.append(mark);
                }
            }
            data->marks = kept;
            // generation_ starts at 1 and only grows, so 0 never matches and the paragraph is
            // checked again.
            data->generation = 0;
        }
    } else {
        // Edits spanning paragraphs leave their marks as they are but flag each touched paragraph
        // stale, up to and including the one holding the edit's end.
        for (; block.isValid(); block = block.next()) {
            if (BlockMarks *data = marksData(block))
                data->generation = 0;
            if (block == end)
                break;
        }
    }
    schedule();
}

QTextBlock SpellMarker::blockAt(int viewportY) const {
    // A point inside the text column and below the document's top margin: the layout finds
    // the paragraph there at once (a point between paragraphs would make it look through
    // every paragraph after it).
    QTextDocument *document = view_->document();
    const qreal margin = document->documentMargin();
    const QPointF point(
        margin + 1, std::max<qreal>(viewportY + view_->verticalScrollBar()->value(), margin + 1));
    const int position = document->documentLayout()->hitTest(point, Qt::FuzzyHit);
    // hitTest can return -1 when it finds nothing; clamping to 0 falls back to the first
    // paragraph.
    return document->findBlock(std::max(0, position));
}

QRect SpellMarker::viewportRect(const QTextBlock &block) const {
    const QRectF r = view_->document()->documentLayout()->blockBoundingRect(block);
    // Subtracting the scroll offsets turns document coordinates into viewport coordinates.
    return r.toAlignedRect().translated(-view_->horizontalScrollBar()->value(),
                                        -view_->verticalScrollBar()->value());
}

void SpellMarker::markVisible() {
    if (!dictionaries_.enabled())
        return;
    const QRect area = view_->viewport()->rect();
    const int caret = view_->textCursor().position();
    // Walks from the paragraph at the viewport's top until one starts below its bottom.
    for (QTextBlock block = blockAt(area.top()); block.isValid(); block = block.next()) {
        const QRect shown = viewportRect(block);
        if (shown.top() > area.bottom())
            break;
        const int caretOffset = caretOffsetIn(block, caret);
        BlockMarks *data = marksData(block);
        // Checked again when never checked, made stale by an edit or dictionary change, or when
        // the caret moved into, out of or within it.
        if (!data || data->generation != generation_ || data->caret != caretOffset) {
            QList<QTextLayout::FormatRange> marks = misspelledIn(block, caretOffset);
            if (!data) {
                data = new BlockMarks;
                block.setUserData(data);
            }
            const bool changed = marks != data->marks;
            data->marks = std::move(marks);
            data->generation = generation_;
            data->caret = caretOffset;
            // Only a paragraph whose marks differ is repainted, and only its own area; user data
            // is set outside the document's text, so no relayout follows.
            if (changed)
                view_->viewport()->update(shown);
        }
    }
}

void SpellMarker::paint(QPainter &painter, const QRect &exposed) const {
    if (!dictionaries_.enabled())
        return;
    const QPointF origin(-view_->horizontalScrollBar()->value(),
                         -view_->verticalScrollBar()->value());
    painter.save();
    for (QTextBlock block = blockAt(exposed.top()); block.isValid(); block = block.next()) {
        if (viewportRect(block).top() > exposed.bottom())
            break;
        const BlockMarks *data = marksData(block);
        const QTextLayout *layout = block.layout();
        if (data && layout && block.isVisible()) {
            const QPointF at = origin + layout->position();
            for (const QTextLayout::FormatRange &mark : data->marks) {
                // Clamped to block.length() - 1 so the paragraph separator is never underlined.
                const int end = std::min(mark.start + mark.length, block.length() - 1);
                // A mark that wraps is drawn piece by piece, one piece per line it covers.
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const int from = std::max(mark.start, line.textStart());
                    const int to = std::min(end, line.textStart() + line.textLength());
                    if (from >= to)
                        continue;
                    qreal x1 = line.cursorToX(from);
                    qreal x2 = line.cursorToX(to);
                    // Right-to-left text can give x2 < x1.
                    if (x2 < x1)
                        std::swap(x1, x2);
                    // The wave sits below the baseline by half the descent, at least 1.5 pixels.
                    const qreal y =
                        at.y() + line.y() + line.ascent() + std::max(1.5, line.descent() / 2);
                    drawWave(painter, at.x() + x1, at.x() + x2, y,
                             qRound(std::clamp(line.descent() / 3, 2.0, 4.0)));
                }
            }
        }
    }
    painter.restore();
}

void SpellMarker::clearAll() {
    // Stopping the timer keeps a pending check from adding marks back after they are cleared.
    timer_->stop();
    QTextDocument *document = view_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (marksData(block))
            block.setUserData(nullptr);
    view_->viewport()->update();
}

void SpellMarker::extendMenu(QMenu *menu, const QPoint &viewportPoint) {
    if (!dictionaries_.enabled())
        return;
    const QTextCursor at = view_->cursorForPosition(viewportPoint);
    const QTextBlock block = at.block();
    const QString qtext = block.text();
    const std::u16string_view text(reinterpret_cast<const char16_t *>(qtext.utf16()),
                                   static_cast<std::size_t>(qtext.size()));
    // The word is found from the point's offset within its paragraph.
    const auto [start, end] = wordAround(text, at.position() - block.position());
    if (start == end)
        return;
    const std::u16string word(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    CDictionary *dictionary = dictionaries_.forUnit(word.front());
    // The menu gains entries only when the dictionary loaded and rejects the word; unlike marking,
    // the caret's word is not excluded.
    if (!dictionary || !dictionary->loaded() || dictionary->CheckWord(word))
        return;

    // Taken before anything is added, so the new actions go above the existing ones with a
    // separator between.
    QAction *before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    std::vector<std::u16string> found;
    dictionary->GetSuggestions(found, word, context_.settings().editOption.dictionaryAccuracy);
    // Absolute document positions of the word, captured for each replacement action.
    const int from = block.position() + start;
    const int to = block.position() + end;
    QList<QAction *> actions;
    for (std::size_t i = 0; i < found.size() && i < maxMenuSuggestions; ++i) {
        auto *action = new QAction(toQString(found[i]), menu);
        const QString replacement = action->text();
        // Replaces the word's range with the suggestion through a cursor on the document, as one
        // ordinary edit.
        connect(action, &QAction::triggered, view_, [view = view_, from, to, replacement] {
            QTextCursor cursor(view->document());
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
        });
        actions.append(action);
    }
    auto *ignoreAll = new QAction(QStringLiteral("Ignore All"), menu);
    MarkDictionaries &dictionaries = dictionaries_;
    connect(ignoreAll, &QAction::triggered, &dictionaries, [&dictionaries, word] {
        addIgnoredWord(word);
        dictionaries.refresh();
    });
    auto *add = new QAction(QStringLiteral("Add to Dictionary"), menu);
    // Captured now, so the word is added to the user dictionary of the dictionary that rejected
    // it.
    const std::string path = dictionary->userDictPath();
    connect(add, &QAction::triggered, &dictionaries_,
            [this, path, word] { UserWordsHub::of(context_).addWord(path, word); });
    actions.append(ignoreAll);
    actions.append(add);
    // Each action's object name is its shown text.
    for (QAction *action : actions)
        action->setObjectName(action->text());
    menu->insertActions(before, actions);
    if (before)
        menu->insertSeparator(before);
}

} // namespace tarvellite::ui
