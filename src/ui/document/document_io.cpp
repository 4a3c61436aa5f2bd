/*
 * Reads and writes the document files of a view and runs the program's file dialogs. Loading reads
 * the whole file, has the core loader parse it, stores the header's data and the detected text
 * format in the document, then fills the view's text without undo steps. Saving builds a rich
 * model from the view and writes it through an atomic sink, either as UTF-8 plain text or through
 * the core writer. The dialogs can be replaced by prompter functions held in function-local
 * statics; each setter returns the previous one so it can be put back.
 */
#include "ui/document/document_io.h"

#include "core/app/file_io.h"
#include "core/app/messages.h"
#include "core/document/document_io.h"
#include "core/document/file_access.h"
#include "core/document/file_kind.h"
#include "core/document/output_sink.h"
#include "core/document/plain_text.h"
#include "ui/document/document_settings.h"
#include "ui/document/model_mapping.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <cstdio>

namespace tarvellite::ui {

namespace {

// A function-local static, so the hook exists on first use; it stays empty, and no conversion
// runs, until setLegacyConversionHook installs one.
LegacyConversionHook &legacyHook() {
    static LegacyConversionHook hook;
    return hook;
}

// When set, this replaces every dialog in this file, including the PDF and filtered open dialogs;
// the save-as prompter below only replaces the Save As dialog.
FileNamePrompter &prompter() {
    static FileNamePrompter p;
    return p;
}

SaveAsPrompter &saveAsPrompter() {
    static SaveAsPrompter p;
    return p;
}

// The dialog's selected filter is compared with these exact strings to tell which text encoding
// was chosen, so fileDialogFilters must use the same objects.
const QString unicodeTextFilter = QStringLiteral("Text Files (*.txt)");
const QString utf8TextFilter = QStringLiteral("UTF-8 Text (*.txt)");

// QFile::encodeName gives the path in the local file system's encoding, which is what the core
// file functions receive.
std::string nativePath(const QString &path) {
    return QFile::encodeName(path).toStdString();
}

// The returned error carries only the path-qualified message; its byte offset and line are reset.
Error withPath(const QString &path, const Error &error) {
    Error e = error;
    e.message = "Could not open " + path.toStdString() + ": " + error.describe();
    e.byteOffset = Error::noOffset;
    e.line = 0;
    return e;
}

} // namespace

void setLegacyConversionHook(LegacyConversionHook hook) {
    legacyHook() = std::move(hook);
}

// Case-insensitive suffix test on the whole path: "Notes.RTF" matches ".rtf".
bool hasExtension(const QString &path, const char *extension) {
    return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

Status LoadDocumentBody(CTarvelLiteView &view, const QString &path) {
    Result<Bytes> bytes = readWholeFile(nativePath(path), maxDocumentBytes);
    if (!bytes)
        return withPath(path, bytes.error());
    // Only the file name, without its folder, goes to the core loader with the bytes.
    const std::string name = nativePath(QFileInfo(path).fileName());
    Result<LoadedDocument> loaded = tarvellite::LoadDocumentBody(name, *bytes);
    if (!loaded)
        return withPath(path, loaded.error());

    CTarvelLiteDoc &doc = *view.getDocument();
    doc.setFileKind(loaded->kind);
    // A file with the program's own header restores its page layout and recovered path (converted
    // from UTF-16); any other kind clears the recovered path so a value from an earlier file does
    // not stay.
    if (loaded->header.kind == HeaderKind::Own) {
        doc.setPageLayout(loaded->header.pageLayout);
        doc.setRecoveredPath(QString::fromUtf16(loaded->header.recoveredPath.data(),
                                                qsizetype(loaded->header.recoveredPath.size())));
    } else {
        doc.setRecoveredPath(QString());
    }
    // RTF kinds are always taken as Unicode; for text, detection starts at the header's body
    // offset so header bytes are not mistaken for text. This must run before the bytes are
    // released below.
    doc.setTextFormat(isRtfKind(loaded->kind) ? TextFileFormat::unicode()
                                              : detectTextFileFormat(std::span(*bytes).subspan(
                                                    loaded->header.bodyOffset)));
    // The file's bytes are not needed once read: a large file is not held beside its text.
    Bytes().swap(*bytes);
    // Undo is switched off while filling so the whole load is not one undoable step; the earlier
    // setting is restored, then the view's own history is cleared.
    QTextDocument *text = view.document();
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    fillTextDocument(text, loaded->document);
    text->setUndoRedoEnabled(undo);
    view.resetUndoHistory();
    view.moveCursor(QTextCursor::Start);
    // Runs only when the loader reported legacy fonts and a hook is installed.
    if (loaded->hasLegacyFonts && legacyHook())
        legacyHook()(view, loaded->legacyFonts);
    view.viewport()->update();
    // What was not read exactly is said in the document's window, never in a box that stops
    // the start or the opening of further files; standard error has it on one line.
    const QString warnings = QString::fromStdString(
        ReadWarningsMessage(QFileInfo(path).fileName().toStdString(), loaded->warnings));
    // The replace works on a copy, so the document window still gets the list form of the
    // warnings.
    if (!warnings.isEmpty())
        std::fprintf(stderr, "%s\n",
                     QString(warnings)
                         .replace(QLatin1String("\n- "), QLatin1String(" - "))
                         .toLocal8Bit()
                         .constData());
    // An empty string clears the warnings of a file loaded earlier into this document.
    doc.setReadWarnings(warnings);
    return {};
}

// The kind comes from the target name, so "a.txt" with a UTF-8 format takes the plain-text branch,
// while RTF names and the Unicode text format go through the core writer, the only branch that
// gets recoveryPath.
Status WriteDocumentFile(const std::string &path, const RichDocument &model,
                         const PageLayout &layout, const TextFileFormat &textFormat,
                         std::u16string_view recoveryPath) {
    AtomicFileSink out(path);
    if (Status s = out.open(); !s)
        return s;
    const FileKind kind = ClassifyFileName(path);
    Status written;
    if (!isRtfKind(kind) && textFormat.encoding == TextFileFormat::Encoding::Utf8) {
        // The UTF-8 signature bytes. They are written only when the format asks for them and the
        // first run does not already start with U+FEFF, so a signature kept in the text is not
        // doubled.
        static constexpr std::uint8_t signature[] = {0xEF, 0xBB, 0xBF};
        const bool textHasIt = !model.paragraphs.empty() &&
                               !model.paragraphs.front().runs.empty() &&
                               model.paragraphs.front().runs.front().text.starts_with(u'\uFEFF');
        if (textFormat.signature && !textHasIt && !out.write(signature))
            written = Error{"the text could not be written"};
        else
            // UTF-8 text is for other programs: a line break inside a paragraph is written as
            // the line end they all read (it comes back as a paragraph break).
            written = writeUtf8Text(model, out, textFormat.crlf ? "\r\n" : "\n");
    } else
        written = tarvellite::StoreDocumentBody(path, model, layout, out, recoveryPath);
    // A writer stops at the first failed write, whose reason the file keeps; a writer that
    // fails for a reason of its own leaves the file uncommitted, and so the old one in place.
    if (!written)
        return out.file().writeFailed() ? out.commit() : written;
    return out.commit();
}

// The format is the caller's, else the document's; one that cannot be written falls back to
// Unicode text.
Status StoreDocumentBody(CTarvelLiteView &view, const QString &path,
                         std::optional<TextFileFormat> textFormat) {
    CTarvelLiteDoc &doc = *view.getDocument();
    const std::string native = nativePath(path);
    // Classified from the target path, so saving under a ".rtf" name switches the document's kind.
    const FileKind kind = ClassifyFileName(native);
    TextFileFormat format = textFormat.value_or(doc.textFormat());
    if (!format.writable())
        format = TextFileFormat::unicode();
    const RichDocument model = richDocumentFrom(view.document());
    // The error is rewritten with a "Could not save" prefix naming the path, in place of the core
    // message alone.
    if (Status s = WriteDocumentFile(native, model, doc.pageLayout(), format); !s) {
        Error e = s.error();
        e.message = "Could not save " + path.toStdString() + ": " + s.error().describe();
        return e;
    }
    doc.setFileKind(kind);
    // Only the file is plain: the window keeps its formatting, its caret and its undo history.
    if (!isRtfKind(kind))
        doc.setTextFormat(format);
    // Cleared only after a successful write; a failed save leaves the document modified.
    doc.setModified(false);
    return {};
}

// Open list: tvl, tvp, rtf, Unicode text, all. Save list: tvl, rtf, Unicode text, UTF-8 text, all.
// runFileDialog relies on RTF being index 1 in the save list.
QStringList fileDialogFilters(bool forOpen) {
    QStringList filters{QStringLiteral("TarvelLite Files (*.tvl)")};
    if (forOpen)
        filters << QStringLiteral("Tarvel Files (*.tvp)");
    filters << QStringLiteral("Rich Text Files (*.rtf)") << unicodeTextFilter;
    if (!forOpen)
        filters << utf8TextFilter;
    filters << QStringLiteral("All Files (*)");
    return filters;
}

FileNamePrompter setFileNamePrompter(FileNamePrompter p) {
    FileNamePrompter previous = std::move(prompter());
    prompter() = std::move(p);
    return previous;
}

SaveAsPrompter setSaveAsPrompter(SaveAsPrompter p) {
    SaveAsPrompter previous = std::move(saveAsPrompter());
    saveAsPrompter() = std::move(p);
    return previous;
}

namespace {

/// The program's file dialog; in save mode with `textFormat`, the text filters and the line
/// break choice.
bool runFileDialog(QWidget *parent, QString &name, const QString &title, bool forOpen,
                   const QString &defaultFolder, std::optional<TextFileFormat> *textFormat) {
    // Qt's own widget dialog is used; the line-break row below is added to its layout only when
    // that layout is a grid.
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("file-dialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(forOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = fileDialogFilters(forOpen);
    dialog.setNameFilters(filters);
    // "/home/u/x.tvl" splits into folder "/home/u/" and file "x.tvl"; with no slash, or only a
    // leading one (index 0), the whole name is the file and defaultFolder is used.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    QString folder;
    QString file = name;
    if (slash >= 1) {
        folder = name.left(slash + 1);
        file = name.mid(slash + 1);
    } else {
        folder = defaultFolder;
    }
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(file);
    QComboBox *lineBreaks = nullptr;
    if (!forOpen) {
        // "Rich Text Files (*.rtf)" gives "rtf": the text after "(*." with its closing parenthesis
        // chopped. "All Files (*)" has no "(*." and gives no suffix.
        const auto suffixOf = [](const QString &filter) {
            const qsizetype star = filter.indexOf(QLatin1String("(*."));
            return star < 0 ? QString() : filter.mid(star + 3).chopped(1);
        };
        QString filter = filters.at(hasExtension(name, ".rtf") ? 1 : 0);
        // A text filter only for a text file's name: "notes.tvl" offered after the user declined
        // to save as text shows our own format.
        const bool textName = !isRtfKind(ClassifyFileName(nativePath(file)));
        // Non-null only when called from PromptForSaveAs; a set, writable format picks the
        // matching text filter.
        if (textName && textFormat && *textFormat && (*textFormat)->writable())
            filter = (*textFormat)->encoding == TextFileFormat::Encoding::Utf8 ? utf8TextFilter
                                                                               : unicodeTextFilter;
        if (textFormat) {
            // UTF-8 text is written with the line breaks chosen here.
            auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
            auto *label = new QLabel(QStringLiteral("Line breaks:"), &dialog);
            lineBreaks = new QComboBox(&dialog);
            lineBreaks->setObjectName(QStringLiteral("line-breaks"));
            lineBreaks->setAccessibleName(QStringLiteral("Line breaks"));
            lineBreaks->addItem(QStringLiteral("LF (Linux, macOS)"));
            lineBreaks->addItem(QStringLiteral("CR LF (Windows)"));
            const bool crlf = *textFormat &&
                              (*textFormat)->encoding == TextFileFormat::Encoding::Utf8 &&
                              (*textFormat)->crlf;
            lineBreaks->setCurrentIndex(crlf ? 1 : 0);
            label->setBuddy(lineBreaks);
            if (grid) {
                const int row = grid->rowCount();
                grid->addWidget(label, row, 0);
                grid->addWidget(lineBreaks, row, 1);
            }
            // The choice applies only to UTF-8 text, so the box is enabled just for that filter
            // and follows later filter changes through the connection below.
            lineBreaks->setEnabled(filter == utf8TextFilter);
        }
        dialog.selectNameFilter(filter);
        dialog.setDefaultSuffix(suffixOf(filter));
        // lineBreaks is null when no text format was passed; it is captured by value and checked
        // before use.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, lineBreaks, suffixOf](const QString &chosen) {
                             dialog.setDefaultSuffix(suffixOf(chosen));
                             if (lineBreaks)
                                 lineBreaks->setEnabled(chosen == utf8TextFilter);
                         });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    name = dialog.selectedFiles().first();
    // Only the two text filters change the format; choosing any other filter leaves textFormat as
    // it was. Index 1 of the box means CR LF.
    if (textFormat) {
        const QString chosen = dialog.selectedNameFilter();
        if (chosen == unicodeTextFilter)
            *textFormat = TextFileFormat::unicode();
        else if (chosen == utf8TextFilter)
            *textFormat = TextFileFormat::utf8(lineBreaks && lineBreaks->currentIndex() == 1);
    }
    return true;
}

} // namespace

bool PromptForFileName(QWidget *parent, QString &name, const QString &title, bool forOpen,
                       const QString &defaultFolder) {
    // An installed prompter gets no default folder.
    if (prompter())
        return prompter()(parent, name, title, forOpen);
    return runFileDialog(parent, name, title, forOpen, defaultFolder, nullptr);
}

bool PromptForSaveAs(QWidget *parent, QString &name, std::optional<TextFileFormat> &textFormat,
                     const QString &defaultFolder) {
    // Without a save-as prompter, the general prompter is used and textFormat is left untouched.
    if (saveAsPrompter())
        return saveAsPrompter()(parent, name, textFormat);
    if (prompter())
        return prompter()(parent, name, QStringLiteral("Save As"), false);
    return runFileDialog(parent, name, QStringLiteral("Save As"), false, defaultFolder,
                         &textFormat);
}

// An open dialog in read-only mode with the caller's filters; a selected index outside the list
// leaves the dialog's default filter.
bool PromptForFileName(QWidget *parent, QString &name, const QString &title,
                       const QStringList &filters, int selected, const QString &folder) {
    if (prompter())
        return prompter()(parent, name, title, true);

    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("file-dialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (selected >= 0 && selected < filters.size())
        dialog.selectNameFilter(filters.at(selected));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    name = dialog.selectedFiles().first();
    return true;
}

// "a.PDF" is kept as it is; "report" becomes "report.pdf".
QString withPdfExtension(const QString &name) {
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".pdf");
}

namespace {

/// The file a path names, links resolved, for comparing with others.
QString sameFileKey(const QString &path) {
    // canonicalFilePath is empty for a file that does not exist, so the cleaned absolute path is
    // used and names of files not yet written still compare.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// Returns an empty string when the path may be written. An open document at the same file refuses
// first, then an existing file that cannot be read, then one whose first five bytes are not
// "%PDF-". An existing empty file reads nothing and is accepted.
QString pdfTargetProblem(const QString &path, const QStringList &openDocuments) {
    const QString key = sameFileKey(path);
    for (const QString &open : openDocuments)
        if (!open.isEmpty() && sameFileKey(open) == key)
            return QStringLiteral("%1 is open as a document. Choose another name for the PDF.")
                .arg(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read. Choose another name for the PDF.")
            .arg(QDir::toNativeSeparators(path));
    const QByteArray start = file.read(5);
    if (!start.isEmpty() && start != "%PDF-")
        return QStringLiteral("%1 is not a PDF file and is not replaced. Choose another name for "
                              "the PDF.")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

// Asks again with the last choice as the proposal after each warning, until a target is accepted
// or the dialog is cancelled.
bool PromptForPdfFile(QWidget *parent, QString &name, const QString &title,
                      const QStringList &openDocuments) {
    QString proposal = withPdfExtension(name);
    for (;;) {
        QString chosen = proposal;
        if (prompter()) {
            if (!prompter()(parent, chosen, title, false))
                return false;
        } else {
            QFileDialog dialog(parent, title);
            dialog.setObjectName(QStringLiteral("pdf-file-dialog"));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setNameFilters({QStringLiteral("PDF Files (*.pdf)")});
            dialog.setDefaultSuffix(QStringLiteral("pdf"));
            const QFileInfo proposed(proposal);
            // The folder is set only when the proposal names one; a bare file name leaves the
            // dialog's own folder.
            if (proposal.contains(QLatin1Char('/')))
                dialog.setDirectory(proposed.absolutePath());
            dialog.selectFile(proposed.fileName());
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            chosen = dialog.selectedFiles().first();
        }
        chosen = withPdfExtension(chosen);
        const QString problem = pdfTargetProblem(chosen, openDocuments);
        if (problem.isEmpty()) {
            name = chosen;
            return true;
        }
        showMessage(problem.toStdString(), MessageIcon::Warning);
        proposal = chosen;
    }
}

} // namespace tarvellite::ui
