/*
 * Adapts the engine's text operations to two Qt editors: a rich-text document view and a
 * single-line field. The editor pointers are guarded and become null when the widget is destroyed,
 * and every engine operation then does nothing or returns an empty result. Reading, deleting and
 * the document's caret clamp positions to the text, so a request out of range acts on the nearest
 * valid positions rather than failing. The document target brackets a keystroke's edits with
 * counted begin and end calls that form one edit block.
 */
#include "ui/input/text_targets.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace tarvellite {

// QChar::isMark covers nonspacing, spacing and enclosing marks; 0x200C and 0x200D are the zero
// width non-joiner and joiner.
bool joinsPreviousCharacter(char16_t unit) {
    return QChar(unit).isMark() || unit == 0x200C || unit == 0x200D;
}

DocumentTarget::DocumentTarget(QTextEdit *edit) : edit_(edit) {}

// A QTextCursor gives start no greater than end whichever way the selection was made; with no
// selection both are the caret.
std::pair<int, int> DocumentTarget::GetSelection() {
    if (!edit_)
        return {0, 0};
    const QTextCursor c = edit_->textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

std::u16string DocumentTarget::ReadRange(int from, int to) {
    std::u16string units;
    if (!edit_)
        return units;
    const QTextDocument *doc = edit_->document();
    // The last position is the document's closing paragraph separator, which holds no text.
    const int last = doc->characterCount() - 1;
    // For "abc" characterCount is 4, so last is 3; ReadRange(1, 99) reads "bc", and a reversed
    // range such as (3, 1) reads nothing, because `to` is clamped up to `from`.
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    units.reserve(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) {
        const QChar ch = doc->characterAt(i);
        // Paragraph and line breaks read as the line feed a text field holds.
        const char16_t u = ch.unicode();
        units.push_back(u == QChar::ParagraphSeparator || u == QChar::LineSeparator ? u'\n' : u);
    }
    return units;
}

// setTextCursor takes the format of the new position, so the typing format (such as bold picked
// with no selection) is saved and put back.
void DocumentTarget::placeCursor(QTextCursor cursor) {
    const QTextCharFormat typing = edit_->currentCharFormat();
    edit_->setTextCursor(cursor);
    edit_->setCurrentCharFormat(typing);
}

void DocumentTarget::DeleteRange(int from, int to) {
    if (!edit_)
        return;
    const int last = edit_->document()->characterCount() - 1;
    // Both ends are clamped and then ordered, so the engine may pass them either way round.
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    if (to < from)
        std::swap(from, to);
    QTextCursor c(edit_->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    const QTextCharFormat typing = edit_->currentCharFormat();
    c.removeSelectedText();
    edit_->setTextCursor(c);
    edit_->setCurrentCharFormat(typing);
}

void DocumentTarget::SetCaret(int position) {
    if (!edit_)
        return;
    QTextCursor c(edit_->document());
    c.setPosition(std::clamp(position, 0, edit_->document()->characterCount() - 1));
    placeCursor(c);
}

void DocumentTarget::Deliver(char16_t unit) {
    if (!edit_)
        return;
    QTextCursor c = edit_->textCursor();
    const QTextCharFormat typing = edit_->currentCharFormat();
    // Overtype selects the next character so the insertion replaces it; at a block end nothing is
    // selected, so a paragraph break is never overwritten.
    if (edit_->overwriteMode() && !c.hasSelection() && !c.atBlockEnd())
        c.setPosition(c.position() + 1, QTextCursor::KeepAnchor);
    QTextCharFormat format = typing;
    if (joinsPreviousCharacter(unit) && !c.hasSelection() && !c.atBlockStart()) {
        // A fresh cursor reports the format of the character before it, not a typing format.
        QTextCursor before(edit_->document());
        before.setPosition(c.position());
        format = before.charFormat();
    }
    // The typing format is restored afterwards so a mark that borrowed its neighbour's format does
    // not pass that format on to the next typed letter.
    c.insertText(QString(QChar(unit)), format);
    edit_->setTextCursor(c);
    edit_->setCurrentCharFormat(typing);
    if (delivered_)
        delivered_();
}

void DocumentTarget::beginKeystroke() {
    if (!edit_)
        return;
    // Only the outermost begin opens the block and calls the hook: begin, begin, end, end gives
    // one undo step, one hook(true) and one hook(false).
    if (depth_++ == 0) {
        if (keystroke_)
            keystroke_(true);
        block_ = QTextCursor(edit_->document());
        block_.beginEditBlock();
    }
}

void DocumentTarget::endKeystroke() {
    // An unmatched end is ignored, so depth_ never goes below zero.
    if (!edit_ || depth_ == 0)
        return;
    if (--depth_ == 0) {
        block_.endEditBlock();
        block_ = QTextCursor();
        if (keystroke_)
            keystroke_(false);
        edit_->ensureCursorVisible();
    }
}

std::pair<int, int> LineEditTarget::GetSelection() {
    if (!edit_)
        return {0, 0};
    if (edit_->hasSelectedText()) {
        // The end is rebuilt from the start and the selected text's length, which holds for a
        // selection made in either direction.
        const int start = edit_->selectionStart();
        return {start, start + static_cast<int>(edit_->selectedText().size())};
    }
    const int caret = edit_->cursorPosition();
    return {caret, caret};
}

std::u16string LineEditTarget::ReadRange(int from, int to) {
    if (!edit_)
        return {};
    const QString text = edit_->text();
    from = std::clamp(from, 0, static_cast<int>(text.size()));
    to = std::clamp(to, from, static_cast<int>(text.size()));
    const QStringView part = QStringView(text).mid(from, to - from);
    return std::u16string(reinterpret_cast<const char16_t *>(part.utf16()),
                          static_cast<std::size_t>(part.size()));
}

void LineEditTarget::DeleteRange(int from, int to) {
    if (!edit_)
        return;
    const int size = static_cast<int>(edit_->text().size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);
    if (to < from)
        std::swap(from, to);
    // An empty range selects and deletes nothing, but the caret still moves to `from`.
    if (to > from) {
        edit_->setSelection(from, to - from);
        edit_->del();
    }
    edit_->setCursorPosition(from);
}

void LineEditTarget::SetCaret(int position) {
    if (edit_)
        edit_->setCursorPosition(position);
}

void LineEditTarget::Deliver(char16_t unit) {
    // QLineEdit::insert replaces any selected text with the unit.
    if (edit_)
        edit_->insert(QString(QChar(unit)));
}

} // namespace tarvellite
