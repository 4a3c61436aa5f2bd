#pragma once

#include <private/qtextdocumentlayout_p.h>

namespace tarvellite::ui {

/// The view's document layout: Qt's, except that a picture that does not fit at the end of a
/// line no longer gives that line its height.
///
/// While breaking a line Qt measures the next inline object before it knows whether the object
/// fits, and a line that ends just before a picture too wide for what is left of it took the
/// picture's height (centred on its text): a tall blank band around the last text line before
/// the picture. A picture is measured here with no height when it cannot fit on the line being
/// filled (it starts the next line), and at its size everywhere else, so that only the line a
/// picture stands in is raised.
class PictureLineLayout : public QTextDocumentLayout {
  public:
    explicit PictureLineLayout(QTextDocument *document) : QTextDocumentLayout(document) {}

  protected:
    void positionInlineObject(QTextInlineObject item, int posInDocument,
                              const QTextFormat &format) override;
};

} // namespace tarvellite::ui
