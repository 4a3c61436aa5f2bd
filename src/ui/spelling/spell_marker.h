#pragma once

#include <QObject>
#include <QPoint>
#include <QTextLayout>

class QMenu;
class QPainter;
class QTextBlock;
class QTextEdit;
class QTimer;

namespace tarvellite::ui {

class AppContext;
class MarkDictionaries;

/// Marks the misspelled words of an editing view with a red wavy underline while the user
/// types.
///
/// Only the paragraphs on screen are checked, a moment after the last change or scroll, and of
/// those only the ones that changed since they were last checked or were never checked, so
/// typing never waits for it. The marks are kept beside the paragraphs (never in their text or
/// formats) and drawn over the text by `paint`: they are not part of the document, are never
/// saved, never enter the undo history and never make the document lay itself out again. The
/// word the caret stands at the end of is left alone until the user moves on from it.
class SpellMarker : public QObject {
    Q_OBJECT
  public:
    /// Milliseconds between the last change and the marks.
    static constexpr int delay = 100;

    SpellMarker(QTextEdit *view, AppContext &context);

    /// Checks the paragraphs on screen now (the timer does it a moment after each change).
    void markVisible();
    /// Draws the marks of the paragraphs within `exposed` (viewport coordinates) with
    /// `painter`, which paints on the view's viewport after the text.
    void paint(QPainter &painter, const QRect &exposed) const;
    /// Puts the suggestions, "Ignore All" and "Add to Dictionary" for the misspelled word at
    /// `viewportPoint` at the top of `menu`; nothing when the word there is not marked.
    void extendMenu(QMenu *menu, const QPoint &viewportPoint);

    /// The misspelled ranges marked in `block`.
    static QList<QTextLayout::FormatRange> marksOf(const QTextBlock &block);

  private:
    void schedule();
    QList<QTextLayout::FormatRange> misspelledIn(const QTextBlock &block, int caretOffset) const;
    void contentsChanged(int position, int removed, int added);
    void clearAll();
    /// The paragraph at `viewportY` (the first one when above the text).
    QTextBlock blockAt(int viewportY) const;
    /// The block's area on the viewport.
    QRect viewportRect(const QTextBlock &block) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTextEdit *view_;
    AppContext &context_;
    MarkDictionaries &dictionaries_;
    QTimer *timer_;
    /// Raised whenever every mark must be made again (the dictionaries changed).
    quint64 generation_ = 1;
};

} // namespace tarvellite::ui
