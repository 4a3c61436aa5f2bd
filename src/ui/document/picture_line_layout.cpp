#include "ui/document/picture_line_layout.h"

#include <QTextBlock>
#include <private/qtextengine_p.h>

namespace tarvellite::ui {

void PictureLineLayout::positionInlineObject(QTextInlineObject item, int posInDocument,
                                             const QTextFormat &format) {
    QTextDocumentLayout::positionInlineObject(item, posInDocument, format);
    const QTextBlock block = document()->findBlock(posInDocument);
    QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    QTextEngine *engine = layout ? layout->engine() : nullptr;
    if (!engine || engine->lines.isEmpty() || item.width() <= 0)
        return;
    // The line being filled is the layout's last; what stands between its committed text and
    // the picture (spaces, a word joined to the picture) goes with the picture. A picture wider
    // than what is left of the line starts the next one: it is measured there, at its size.
    const QScriptLine &line = engine->lines.last();
    const int at = posInDocument - block.position();
    const int committed = line.from + line.length;
    const QFixed pending = at > committed ? engine->width(committed, at - committed) : QFixed();
    const bool startsNextLine =
        line.length > 0 && line.textWidth + pending + QFixed::fromReal(item.width()) > line.width;
    if (startsNextLine) {
        item.setAscent(0);
        item.setDescent(0);
    } else {
        QTextDocumentLayout::resizeInlineObject(item, posInDocument, format);
    }
}

} // namespace tarvellite::ui
