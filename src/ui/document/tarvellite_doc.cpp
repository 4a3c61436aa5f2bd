/*
 * Keeps a document's path, title and modified state, and signals each change. After attachText
 * ties it to a QTextDocument, that text's modified flag is used instead of the local one, and its
 * modificationChanged signal is forwarded as modifiedChanged.
 */
#include "ui/document/tarvellite_doc.h"

#include <QTextDocument>

namespace tarvellite::ui {

CTarvelLiteDoc::CTarvelLiteDoc(QObject *parent) : QObject(parent) {}

CTarvelLiteDoc::~CTarvelLiteDoc() = default;

void CTarvelLiteDoc::setPath(const QString &path) {
    // An equal path emits nothing, so listeners hear only real changes.
    if (path_ == path)
        return;
    path_ = path;
    emit pathChanged(path_);
}

void CTarvelLiteDoc::setReadWarnings(const QString &warnings) {
    // Unlike the path and the title, warnings are emitted even when they are unchanged, so reading
    // a file again with the same warnings shows the bar again.
    readWarnings_ = warnings;
    emit readWarningsChanged(readWarnings_);
}

void CTarvelLiteDoc::setTitle(const QString &title) {
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged();
}

QString CTarvelLiteDoc::displayTitle() const {
    return isModified() ? title_ + QLatin1Char('*') : title_;
}

bool CTarvelLiteDoc::isModified() const {
    return text_ ? text_->isModified() : modified_;
}

void CTarvelLiteDoc::setModified(bool modified) {
    if (text_) {
        text_->setModified(modified); // emits modificationChanged when it changes
        return;
    }
    if (modified_ != modified) {
        modified_ = modified;
        emit modifiedChanged(modified);
    }
}

void CTarvelLiteDoc::attachText(QTextDocument *text) {
    // The old text's connections to this document are dropped, so its signals no longer reach it.
    if (text_)
        disconnect(text_, nullptr, this, nullptr);
    text_ = text;
    if (text_) {
        // The flag set before attaching carries over to the text.
        text_->setModified(modified_);
        connect(text_, &QTextDocument::modificationChanged, this, &CTarvelLiteDoc::modifiedChanged);
    }
}

QString CTarvelLiteDoc::nextUntitledTitle() {
    // One counter serves every document for the whole run, so a title is not given twice even
    // after its document closes: the first call gives "TarvelLite1".
    static int counter = 0;
    return QString::fromLatin1(documentName) + QString::number(++counter);
}

} // namespace tarvellite::ui
