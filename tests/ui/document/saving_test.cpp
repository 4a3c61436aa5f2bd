// Saving a document: the text question for every plain-text kind, files of other programs'
// formats never written over, Save As that is cancelled or fails changing nothing, text files
// keeping their encoding and line breaks, the UTF-8 choice of the Save As dialog, a full disk,
// a save killed at random moments, and backup copies.

#include "core/app/file_io.h"
#include "core/app/messages.h"
#include "core/document/document_io.h"
#include "core/document/rich_text.h"
#include "ui/document/document_io.h"
#include "ui/document/document_saving.h"
#include "ui/document/file_hold.h"
#include "ui/document/model_mapping.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/document/view_host.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tarvellite;
using namespace tarvellite::ui;

// These registrations let TextFileFormat and its optional form be used as QTest data columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(TextFileFormat)
Q_DECLARE_METATYPE(std::optional<TextFileFormat>)

namespace {

// Copies the string's UTF-16 code units as raw bytes, two per unit in the host's byte order, with
// no signature in front; on a little-endian host these are the UTF-16LE bytes the rows below
// expect.
QByteArray utf16(const QString &text) {
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A file that cannot be opened reads as "<missing>", so it never equals expected content, and two
// reads of a deleted file compare equal.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// On an open failure QVERIFY records the failure and returns from this helper only; the calling
// test goes on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// A document window without a main window, with scripted answers to the questions and the
/// Save As dialog.
struct Window {
    // Each Window has its own temporary folder, removed with the Window; the settings below put
    // docs/ and backup/ inside it.
    QTemporaryDir dir;
    BasicViewHost host;
    CTarvelLiteDoc doc;
    // Declared after host and doc, so both exist when the view is built with their addresses.
    CTarvelLiteView view{&doc, &host};
    QStringList recent;
    // Every message shown during a save, in the order shown.
    std::vector<Message> asked;
    // Queued answers: each message takes the first one, and once the queue is empty a message gets
    // its own default answer.
    QList<MessageAnswer> answers;
    /// What the Save As dialog was offered (name and text format), and what it answers.
    QStringList offered;
    // Runs parallel to offered: the format passed to each dialog, empty when none was offered.
    QList<std::optional<TextFileFormat>> offeredFormats;
    QStringList chosen; // empty entry: Cancel
    QList<std::optional<TextFileFormat>> chosenFormats;
    // Records each message and answers it from the queue, so no message box opens during a test.
    ScopedMessagePresenter presenter{[this](const Message &m) {
        asked.push_back(m);
        return answers.isEmpty() ? m.defaultAnswer : answers.takeFirst();
    }};

    // Only docs/ is created here; backup/ appears only when a backup copy is made, which
    // backupCopies relies on when it checks that no backup folder exists.
    Window() {
        host.appSettings.defaultUserPath = path(QStringLiteral("docs/")).toStdString();
        host.appSettings.backupPath = path(QStringLiteral("backup/")).toStdString();
        QDir().mkpath(path(QStringLiteral("docs")));
        view.initialUpdate();
        // Stands in for the Save As dialog: it records the name and format offered, then takes the
        // head of chosen. An empty list, or an empty head (consumed), answers Cancel; otherwise
        // the chosen name, and a chosen format if one is queued, go back to the caller as the
        // dialog's result.
        setSaveAsPrompter([this](QWidget *, QString &name, std::optional<TextFileFormat> &format) {
            offered << name;
            offeredFormats << format;
            if (chosen.isEmpty() || chosen.first().isEmpty()) {
                if (!chosen.isEmpty())
                    chosen.removeFirst();
                return false;
            }
            name = chosen.takeFirst();
            if (!chosenFormats.isEmpty())
                format = chosenFormats.takeFirst();
            return true;
        });
    }
    // The prompter captures this Window, so it is cleared before the Window goes; tests that show
    // the real dialog depend on it being empty.
    ~Window() { setSaveAsPrompter({}); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A fresh environment per save, sharing the host's settings and busy flag; each file a save
    // adds to the recent list is collected in recent.
    SaveEnvironment environment() {
        SaveEnvironment env;
        env.settings = &host.appSettings;
        env.busy = &host.busy;
        env.addRecentFile = [this](const QString &p) { recent << p; };
        return env;
    }

    /// Opens `path` as the main window does.
    bool open(const QString &file) {
        // When loading fails nothing is bound: path, title and hold stay as they were.
        if (!LoadDocumentBody(view, file))
            return false;
        view.initialUpdate();
        doc.setPath(file);
        doc.setTitle(QFileInfo(file).fileName());
        // Takes the hold that later checks see through FileHold::heldElsewhere.
        doc.holdFile(file);
        return true;
    }
    // Inserts at the view's caret; every caller relies on typing marking the document modified,
    // which this checks.
    void type(const QString &text) {
        view.textCursor().insertText(text);
        QVERIFY(doc.isModified());
    }
    SaveResult save() { return SaveDocument(view, environment()); }
    SaveResult saveAs() { return SaveDocumentAs(view, environment()); }
};

// The exact question shown for a plain-text kind; the tests append the file name to it.
const std::string textQuestion = "Do you Want to Save the file as Text?\nThis will lose all "
                                 "Formatting characters\n\nFile Name: ";

} // namespace

// Each private slot is one test run by QTest; a slot ending in _data supplies the rows its partner
// reads with QFETCH.
class SavingTest : public QObject {
    Q_OBJECT
  private slots:
    // Settings written during the run go under config_, a temporary folder removed with the test
    // object, not under the user's own configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path())); }

    // Any name that is not .tvl or .rtf asks the text question, including an unlisted extension
    // and a name without one; upper-case extensions count the same.
    void textQuestionForEveryPlainTextKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        QTest::newRow("txt") << "notes.txt" << true;
        QTest::newRow("upper case") << "NOTES.TXT" << true;
        QTest::newRow("unlisted extension") << "table.csv" << true;
        QTest::newRow("no extension") << "README" << true;
        QTest::newRow("ued") << "words.ued" << true;
        QTest::newRow("def") << "layout.def" << true;
        QTest::newRow("tvp") << "old.tvp" << true;
        QTest::newRow("tvl") << "letter.tvl" << false;
        QTest::newRow("rtf") << "letter.rtf" << false;
    }
    void textQuestionForEveryPlainTextKind() {
        QFETCH(QString, name);
        QFETCH(bool, asks);
        Window w;
        const QString file = w.path(name);
        // Rich kinds get an RTF body so they load as rich text; plain kinds get one line of text.
        writeFile(file, asks ? QByteArray("line one\n") : QByteArray("{\\rtf1 line one}"));
        QVERIFY(w.open(file));
        // After open the caret is at the start, so the text becomes "new line one", as the
        // expected bytes show.
        w.type(QStringLiteral("new "));

        // Yes: written to its own path, as text.
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.save(), SaveResult::Saved);
        QCOMPARE(w.asked.size(), std::size_t(asks ? 1 : 0));
        if (asks) {
            QCOMPARE(w.asked[0].text, textQuestion + name.toStdString());
            QCOMPARE(w.asked[0].caption, std::string("File Save Query"));
            QCOMPARE(readAll(file), QByteArray("new line one\n"));
        } else {
            // A rich save writes RTF, so only the words are looked for, not exact bytes.
            QVERIFY(readAll(file).contains("new") && readAll(file).contains("line one"));
        }
        QVERIFY(!w.doc.isModified());
        // Save with a Yes answer goes straight to the file, never through the dialog.
        QVERIFY(w.offered.isEmpty());
        if (!asks)
            return;

        // No: Save As offers our format beside it; cancelled, nothing changes.
        w.type(QStringLiteral("more "));
        w.answers = {MessageAnswer::No};
        QCOMPARE(w.save(), SaveResult::Cancelled);
        // The stem drops only the last extension: "notes.txt" gives "notes", "README" stays
        // "README"; the offer is stem plus .tvl in the same folder.
        const QString stem = name.contains('.') ? name.left(name.lastIndexOf('.')) : name;
        QCOMPARE(w.offered, QStringList{w.path(stem + QStringLiteral(".tvl"))});
        // Cancelling the dialog after No leaves the file as the first save wrote it.
        QCOMPARE(readAll(file), QByteArray("new line one\n"));
        QCOMPARE(w.doc.path(), file);
        QVERIFY(w.doc.isModified());
    }

    void otherProgramsFormatsAreNeverWrittenOver_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("doc") << "report.doc";
        QTest::newRow("docx") << "report.docx";
        QTest::newRow("htm") << "page.htm";
        QTest::newRow("html") << "page.html";
    }
    void otherProgramsFormatsAreNeverWrittenOver() {
        QFETCH(QString, name);
        Window w;
        const QString file = w.path(name);
        // The body is RTF so the file loads, but its extension belongs to another program.
        const QByteArray original("{\\rtf1 from elsewhere}");
        writeFile(file, original);
        QVERIFY(w.open(file));
        w.type(QStringLiteral("edited "));
        // "report.docx" gives "report.rtf"; the RTF name is what the dialog offers.
        const QString rtf = w.path(name.left(name.lastIndexOf('.')) + QStringLiteral(".rtf"));
        // The user names the original file again: refused, and offered as RTF once more.
        w.chosen = {file, rtf};
        QCOMPARE(w.save(), SaveResult::Saved);
        // The refusal reopens the dialog with the RTF name again, not with the name the user gave.
        QCOMPARE(w.offered, (QStringList{rtf, rtf}));
        QCOMPARE(w.asked.size(), std::size_t(1));
        QCOMPARE(w.asked[0].icon, MessageIcon::Warning);
        QCOMPARE(readAll(file), original);
        QVERIFY(readAll(rtf).startsWith("{\\rtf"));
        QCOMPARE(w.doc.path(), rtf);
    }

    void saveAsCancelledOrFailedChangesNothing() {
        Window w;
        const QString letter = w.path(QStringLiteral("docs/letter.tvl"));
        writeFile(letter, "{\\rtf1 Dear reader}");
        QVERIFY(w.open(letter));
        // The dialog starts with the document's own name, in its own folder.
        QCOMPARE(w.saveAs(), SaveResult::Cancelled);
        QCOMPARE(w.offered, QStringList{letter});
        QVERIFY(!w.doc.isModified());
        QCOMPARE(w.doc.path(), letter);

        // A folder that does not exist: the reason, and the document as it was.
        w.type(QStringLiteral("typed "));
        // The folder "gone" was never made, so the write cannot start.
        w.chosen = {w.path(QStringLiteral("gone/letter.tvl"))};
        QCOMPARE(w.saveAs(), SaveResult::Failed);
        QCOMPARE(w.asked.size(), std::size_t(1));
        const QString message = QString::fromStdString(w.asked[0].text);
        // The reason opens with the target's file name, not its full path.
        QVERIFY2(message.startsWith(QStringLiteral("Could not save letter.tvl.\n")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("No file was made.")), qPrintable(message));
        QCOMPARE(w.doc.path(), letter);
        QCOMPARE(w.doc.title(), QStringLiteral("letter.tvl"));
        QVERIFY(w.doc.isModified());
        QVERIFY(w.recent.isEmpty());
        // After the failed save the document still holds the file it was opened from.
        QVERIFY(FileHold::heldElsewhere(letter));

        // Saved under a new name: bound to it, held, remembered.
        const QString copy = w.path(QStringLiteral("docs/copy.tvl"));
        w.chosen = {copy};
        QCOMPARE(w.saveAs(), SaveResult::Saved);
        QCOMPARE(w.doc.path(), copy);
        QCOMPARE(w.doc.title(), QStringLiteral("copy.tvl"));
        QCOMPARE(w.recent, QStringList{copy});
        // The hold moves to the new file and the old one is let go.
        QVERIFY(FileHold::heldElsewhere(copy));
        QVERIFY(!FileHold::heldElsewhere(letter));
        // The new bytes went only to copy.tvl; the original keeps what it had.
        QCOMPARE(readAll(letter), QByteArray("{\\rtf1 Dear reader}"));
    }

    // Save does not write a file made read-only, or gone, since it was opened: Save As offers
    // its name; a read-only file named there is refused with the reason.
    void aFileMadeReadOnlyOrGoneGoesToSaveAs_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("deleted") << false;
    }
    void aFileMadeReadOnlyOrGoneGoesToSaveAs() {
        QFETCH(bool, readOnly);
        Window w;
        const QString letter = w.path(QStringLiteral("letter.tvl"));
        writeFile(letter, "{\\rtf1 Dear reader}");
        QVERIFY(w.open(letter));
        w.type(QStringLiteral("typed "));
        // Owner and group keep read access only, so the file stays readable for the comparisons
        // below.
        if (readOnly)
            QVERIFY(QFile::setPermissions(letter, QFile::ReadOwner | QFile::ReadGroup));
        else
            QVERIFY(QFile::remove(letter));
        // Either the unchanged bytes or "<missing>", so each later comparison works for both rows.
        const QByteArray before = readAll(letter);

        w.chosen = {QString()}; // Cancel
        QCOMPARE(w.save(), SaveResult::Cancelled);
        // Save offers the document's own path, as the current name, in the dialog.
        QCOMPARE(w.offered, QStringList{letter});
        QCOMPARE(readAll(letter), before);
        QVERIFY(w.doc.isModified());

        w.chosen = {letter}; // the same name again
        // The deleted row saves and so makes the file again; the read-only row fails with a
        // message that names the reason.
        QCOMPARE(w.save(), readOnly ? SaveResult::Failed : SaveResult::Saved);
        if (readOnly) {
            QCOMPARE(readAll(letter), before);
            QCOMPARE(w.asked.size(), std::size_t(1));
            QVERIFY(QString::fromStdString(w.asked[0].text).contains(QStringLiteral("read-only")));
            QVERIFY(w.doc.isModified());
            QCOMPARE(w.doc.path(), letter);
        } else {
            QVERIFY(readAll(letter).contains("typed"));
            QVERIFY(!w.doc.isModified());
        }
    }

    // Each row pairs the bytes on disk with the bytes expected after "அ" is put at the very start
    // and the file is saved as text.
    void textFilesKeepTheirEncodingAndLineBreaks_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        const QString tamil = QStringLiteral("ஒன்று\nஇரண்டு\n");
        QString crlf = tamil;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        // In the ASCII row the saved bytes are UTF-8, since the new letter is not ASCII, and the
        // LF breaks stay.
        QTest::newRow("UTF-8, LF") << tamil.toUtf8() << (QStringLiteral("அ") + tamil).toUtf8();
        QTest::newRow("UTF-8, CR LF") << crlf.toUtf8() << (QStringLiteral("அ") + crlf).toUtf8();
        // The signature is kept at the front of the saved bytes.
        QTest::newRow("UTF-8 with signature")
            << QByteArray("\xEF\xBB\xBF") + crlf.toUtf8()
            << QByteArray("\xEF\xBB\xBF") + (QStringLiteral("அ") + crlf).toUtf8();
        QTest::newRow("ASCII") << QByteArray("one\ntwo\n")
                               << (QStringLiteral("அone\ntwo\n")).toUtf8();
        // Neither UTF-16 row has a signature, since utf16() adds none.
        QTest::newRow("UTF-16LE") << utf16(crlf) << utf16(QStringLiteral("அ") + crlf);
        // Text Files are written with CR LF, whatever the file had.
        QTest::newRow("UTF-16LE, LF") << utf16(tamil) << utf16(QStringLiteral("அ") + crlf);
    }
    void textFilesKeepTheirEncodingAndLineBreaks() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        Window w;
        const QString path = w.path(QStringLiteral("notes.txt"));
        writeFile(path, file);
        QVERIFY(w.open(path));
        // When the loaded text starts with the signature as a character, inserting after it keeps
        // the signature first in the file.
        QTextCursor start(w.view.document());
        if (w.view.document()->characterAt(0) == QChar(0xFEFF))
            start.setPosition(1); // after the signature
        start.insertText(QStringLiteral("அ"));
        // Yes to the text question, so Save writes the text file itself.
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.save(), SaveResult::Saved);
        QCOMPARE(readAll(path), saved);
    }

    void windows1252TextIsSavedOnlyInAnEncodingTheUserChooses() {
        Window w;
        const QString path = w.path(QStringLiteral("old.txt"));
        // A byte that is not valid UTF-8, with a CR LF break.
        writeFile(path, "caf\xE9\r\n");
        QVERIFY(w.open(path));
        w.type(QStringLiteral("a "));
        // Save goes to Save As, which offers UTF-8 with the file's line breaks.
        w.chosen = {path};
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.save(), SaveResult::Saved);
        QCOMPARE(w.offeredFormats.size(), 1);
        // The file's CR LF shows as utf8(true) in the format offered.
        QCOMPARE(w.offeredFormats[0], std::optional(TextFileFormat::utf8(true)));
        // Read as Windows reads it, with the accent apart from its letter.
        QCOMPARE(readAll(path), QStringLiteral("a cafe\u0301\r\n").toUtf8());
    }

    // Each row is the format chosen in the dialog and the bytes expected for the text typed below,
    // whose "\n" becomes a paragraph break.
    void saveAsChoosesTheTextFormat_data() {
        QTest::addColumn<TextFileFormat>("format");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("UTF-8, LF")
            << TextFileFormat::utf8(false) << QStringLiteral("தமிழ்\nஇரண்டு").toUtf8();
        QTest::newRow("UTF-8, CR LF")
            << TextFileFormat::utf8(true) << QStringLiteral("தமிழ்\r\nஇரண்டு").toUtf8();
        // Text Files writes UTF-16 with CR LF and no signature, with no break after the last
        // paragraph.
        QTest::newRow("Text Files")
            << TextFileFormat::unicode() << utf16(QStringLiteral("தமிழ்\r\nஇரண்டு"));
    }
    void saveAsChoosesTheTextFormat() {
        QFETCH(TextFileFormat, format);
        QFETCH(QByteArray, saved);
        Window w;
        // Typed into an untitled window, so Save As has no file of its own to start from.
        w.type(QStringLiteral("தமிழ்\nஇரண்டு"));
        const QString path = w.path(QStringLiteral("docs/t.txt"));
        w.chosen = {path};
        w.chosenFormats = {format};
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.saveAs(), SaveResult::Saved);
        QCOMPARE(readAll(path), saved);
        // The document keeps the chosen format, and the following Save uses it without asking
        // again.
        QCOMPARE(w.doc.textFormat(), format);
        // Save keeps what Save As chose.
        w.type(QStringLiteral("!"));
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.save(), SaveResult::Saved);
        QVERIFY(readAll(path).size() > saved.size());
        // The line break encoded in the file's own encoding; the file has it exactly when the
        // chosen format has crlf set.
        const QByteArray crlf = format.encoding == TextFileFormat::Encoding::Utf8
                                    ? QByteArray("\r\n")
                                    : utf16(QStringLiteral("\r\n"));
        QCOMPARE(readAll(path).contains(crlf), format.crlf);
    }

    // Save As a text kind writes plain text only to the file: the window keeps its bold, its
    // colour, its list and its undo history, stays bound to the text file, and Save writes text
    // again.
    void savingAsTextKeepsTheWindowsFormatting_data() {
        QTest::addColumn<TextFileFormat>("format");
        QTest::newRow("Text Files") << TextFileFormat::unicode();
        QTest::newRow("UTF-8, LF") << TextFileFormat::utf8(false);
        QTest::newRow("UTF-8, CR LF") << TextFileFormat::utf8(true);
    }
    void savingAsTextKeepsTheWindowsFormatting() {
        QFETCH(TextFileFormat, format);
        Window w;
        QTextCursor cursor = w.view.textCursor();
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        strong.setForeground(QColor(Qt::red));
        // The first paragraph is bold red; the second, a bulleted one, is typed with an empty
        // format so it is neither.
        cursor.insertText(QStringLiteral("bold red"), strong);
        cursor.insertBlock();
        cursor.createList(QTextListFormat::ListDisc);
        cursor.insertText(QStringLiteral("bullet"), QTextCharFormat());
        w.view.setTextCursor(cursor);
        // A snapshot of the window's formatting, compared after the save to show the text save did
        // not strip it.
        const QString before = w.view.document()->toHtml();
        const QString path = w.path(QStringLiteral("docs/plain.txt"));
        w.chosen = {path};
        w.chosenFormats = {format};
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.saveAs(), SaveResult::Saved);
        // Expected bytes for a fragment: "\n" becomes "\r\n" when the format asks for it or when
        // the encoding is UTF-16, which always uses CR LF; for example "bold red\n" in Text Files
        // is the UTF-16 of "bold red\r\n".
        const auto text = [&format](const QString &s) {
            QString t = s;
            if (format.crlf || format.encoding != TextFileFormat::Encoding::Utf8)
                t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            return format.encoding == TextFileFormat::Encoding::Utf8 ? t.toUtf8() : utf16(t);
        };
        QVERIFY(readAll(path).contains(text(QStringLiteral("bold red\n"))));
        QVERIFY(!readAll(path).contains("rtf"));
        QCOMPARE(w.view.document()->toHtml(), before);
        // The save did not clear the undo history.
        QVERIFY(w.view.document()->isUndoAvailable());
        QCOMPARE(w.doc.path(), path);
        QVERIFY(!w.doc.isModified());

        // The caret is still at the end of "bullet", so the words join as "bullet more".
        w.type(QStringLiteral(" more"));
        w.answers = {MessageAnswer::Yes};
        QCOMPARE(w.save(), SaveResult::Saved);
        QVERIFY(readAll(path).contains(text(QStringLiteral("bullet more"))));
        // After the second save the list and the bold are still in the window.
        QVERIFY(w.view.document()->firstBlock().next().textList());
        QCOMPARE(w.view.document()->firstBlock().begin().fragment().charFormat().fontWeight(),
                 int(QFont::Bold));
        // Only the Save As showed the dialog; Save went straight to the text file.
        QCOMPARE(w.offered.size(), 1);
    }

    // Save As opens in the document's own folder; an untitled document's in the default one.
    void saveAsStartsInTheDocumentsFolder_data() {
        // Paths are relative to the Window's folder; the expected folder is compared as an
        // absolute path.
        QTest::addColumn<QString>("file"); // empty: untitled
        QTest::addColumn<QString>("folder");
        QTest::newRow("untitled") << QString() << "docs";
        QTest::newRow("opened elsewhere") << "elsewhere/letter.txt"
                                          << "elsewhere";
        QTest::newRow("opened in a sub-folder") << "docs/old/notes.tvl"
                                                << "docs/old";
    }
    void saveAsStartsInTheDocumentsFolder() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        Window w;
        if (!file.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(w.path(file)).path()));
            // A .tvl name gets an RTF body and any other name a line of text, so each opens as its
            // kind.
            writeFile(w.path(file), file.endsWith(".tvl") ? "{\\rtf1 words}" : "words\n");
            QVERIFY(w.open(w.path(file)));
        }
        // Clears the scripted prompter so the real QFileDialog opens.
        setSaveAsPrompter({});
        QString shown;
        // saveAs blocks in the dialog's modal loop; this zero timer fires inside that loop, reads
        // the folder shown and rejects. A failed QVERIFY here returns only from the lambda.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        QCOMPARE(w.saveAs(), SaveResult::Cancelled);
        QCOMPARE(shown, QDir(w.path(folder)).absolutePath());
    }

    // The real dialog again: the UTF-8 filter is picked, the line-break box must come to life only
    // then, and the answer carries the chosen breaks back.
    void theDialogOffersUtf8WithLineBreaks() {
        Window w;
        setSaveAsPrompter({});
        const QString path = w.path(QStringLiteral("docs/chosen.txt"));
        bool lineBreaksFollowTheFilter = false;
        QStringList filters;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // "fileTypeCombo" is the filter box of Qt's own widget dialog, so both boxes are found
            // only when that dialog, not a native one, is shown.
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *breaks = dialog->findChild<QComboBox *>(QStringLiteral("line-breaks"));
            QVERIFY(types && breaks);
            // At first the line-break box is off and shows its first entry.
            const bool offAtFirst = !breaks->isEnabled() && breaks->currentIndex() == 0;
            const int utf8 = filters.indexOf(QStringLiteral("UTF-8 Text (*.txt)"));
            types->setCurrentIndex(utf8);
            // setCurrentIndex alone does not emit the activated signals, which Qt emits only for
            // user choices, so both are emitted as a user's pick would emit them.
            emit types->activated(utf8);
            emit types->textActivated(types->itemText(utf8));
            lineBreaksFollowTheFilter = offAtFirst && breaks->isEnabled();
            // Entry 1 is the CR LF choice, as the utf8(true) expected below shows.
            breaks->setCurrentIndex(1);
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // A bare name; the folder comes from the last argument, and the selected file replaces
        // both.
        QString name = QStringLiteral("chosen");
        std::optional<TextFileFormat> format;
        QVERIFY(PromptForSaveAs(nullptr, name, format, w.path(QStringLiteral("docs"))));
        // The filters in the order offered, with the two .txt kinds told apart by encoding.
        QCOMPARE(filters,
                 (QStringList{"TarvelLite Files (*.tvl)", "Rich Text Files (*.rtf)",
                              "Text Files (*.txt)", "UTF-8 Text (*.txt)", "All Files (*)"}));
        QVERIFY(lineBreaksFollowTheFilter);
        QCOMPARE(name, path);
        QCOMPARE(format, std::optional(TextFileFormat::utf8(true)));
    }

    // A child process saves a large document over and over, alternating two versions, with the
    // writer a save uses, and is killed at a random moment, many times: the file always reads
    // back as one of the two versions, whole.
    void killedDuringASaveLeavesTheOldOrTheNewDocument_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TextFileFormat>("format");
        QTest::newRow("own format") << "letter.tvl" << TextFileFormat::unicode();
        QTest::newRow("UTF-8 text") << "letter.txt" << TextFileFormat::utf8(false);
    }
    void killedDuringASaveLeavesTheOldOrTheNewDocument() {
        QFETCH(QString, name);
        QFETCH(TextFileFormat, format);
        Window w;
        // Two versions of a few megabytes each, taken from the view as a save takes them.
        QString text;
        // About 400,000 UTF-16 units of Tamil, the size named above.
        while (text.size() < 400'000)
            text += QStringLiteral("வணக்கம் தமிழ் மொழி\n");
        w.type(text);
        // Both versions are converted from the view as a save converts them, and compared as plain
        // text after each kill.
        const RichDocument first = richDocumentFrom(w.view.document());
        w.type(QStringLiteral("இரண்டாவது "));
        const RichDocument second = richDocumentFrom(w.view.document());
        const std::u16string firstText = first.plainText(), secondText = second.plainText();
        QVERIFY(firstText != secondText);

        const QString path = w.path(QStringLiteral("docs/") + name);
        const std::string native = QFile::encodeName(path).toStdString();
        // The first version is written once so the file exists before any kill.
        QVERIFY(WriteDocumentFile(native, first, PageLayout{}, format));
        // A fixed seed, so the kill moments repeat from run to run.
        std::mt19937 random(20241211);
        int interrupted = 0;
        for (int round = 0; round < 30; ++round) {
            // The child never leaves its loop; only SIGKILL ends it. Its first write, with i at 0,
            // is the second version.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                for (int i = 0;; ++i)
                    (void)WriteDocumentFile(native, i % 2 ? first : second, PageLayout{}, format);
            }
            // Each kill comes between 0 and 149,999 microseconds after the fork.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 150'000));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // Confirms the child ended by the signal, not by exiting.
            QVERIFY(WIFSIGNALED(status));

            // Reads the raw bytes and parses them by the file name's extension, with no view
            // involved.
            const Result<Bytes> bytes = readWholeFile(native, maxDocumentBytes);
            QVERIFY(bytes);
            const Result<LoadedDocument> read =
                tarvellite::LoadDocumentBody(QFileInfo(path).fileName().toStdString(), *bytes);
            QVERIFY2(read, qPrintable(QStringLiteral("round %1").arg(round)));
            const std::u16string now = read->document.plainText();
            QVERIFY2(now == firstText || now == secondText,
                     qPrintable(QStringLiteral("round %1: %2 units").arg(round).arg(now.size())));
            // A killed save leaves at most its temporary file beside the document.
            for (const QString &left : QDir(QFileInfo(path).path()).entryList(QDir::Files)) {
                if (left == name)
                    continue;
                QVERIFY2(left.startsWith(name), qPrintable(left));
                QVERIFY(QFile::remove(QFileInfo(path).path() + '/' + left));
                ++interrupted;
            }
        }
        // Some kills landed inside a save, not only between two.
        QVERIFY(interrupted > 0);
    }

    // The filter the dialog starts with follows the name, and for a text file's name the text
    // format it is offered.
    void theDialogStartsWithTheFilterOfTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<TextFileFormat>>("format");
        QTest::addColumn<QString>("filter");
        // 0 is LF and 1 is CR LF, matching the box's entries.
        QTest::addColumn<int>("lineBreaks"); // -1: not to be chosen
        QTest::newRow("own format")
            << "notes.tvl" << std::optional<TextFileFormat>() << "TarvelLite Files (*.tvl)" << -1;
        QTest::newRow("RTF") << "notes.rtf" << std::optional<TextFileFormat>()
                             << "Rich Text Files (*.rtf)" << -1;
        // A text format with a .tvl name, as after the text question is declined, still starts on
        // the TarvelLite filter.
        QTest::newRow("text declined, offered as .tvl")
            << "notes.tvl" << std::optional(TextFileFormat::unicode()) << "TarvelLite Files (*.tvl)"
            << -1;
        QTest::newRow("UTF-16 text") << "notes.txt" << std::optional(TextFileFormat::unicode())
                                     << "Text Files (*.txt)" << -1;
        QTest::newRow("UTF-8 text, CR LF")
            << "notes.txt" << std::optional(TextFileFormat::utf8(true)) << "UTF-8 Text (*.txt)"
            << 1;
        QTest::newRow("UTF-8 text, LF") << "notes.txt" << std::optional(TextFileFormat::utf8(false))
                                        << "UTF-8 Text (*.txt)" << 0;
    }
    void theDialogStartsWithTheFilterOfTheName() {
        QFETCH(QString, name);
        QFETCH(std::optional<TextFileFormat>, format);
        QFETCH(QString, filter);
        QFETCH(int, lineBreaks);
        Window w;
        setSaveAsPrompter({});
        QString shown;
        // -2 stays only when the timer never ran, so it cannot match any row.
        int breaks = -2;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->selectedNameFilter();
            auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("line-breaks"));
            breaks = combo && combo->isEnabled() ? combo->currentIndex() : -1;
            dialog->reject();
        });
        QString path = w.path(QStringLiteral("docs/") + name);
        // The dialog was rejected, so the prompter returns false.
        QVERIFY(!PromptForSaveAs(nullptr, path, format));
        QCOMPARE(shown, filter);
        QCOMPARE(breaks, lineBreaks);
    }

    // Run by the small-disk wrapper with a small file system at TARVELLITE_TEST_SMALL_DISK.
    void aFullDiskKeepsTheOldFile() {
        // The variable names the mount point; without it the test is skipped, not failed.
        const QString disk = qEnvironmentVariable("TARVELLITE_TEST_SMALL_DISK");
        if (disk.isEmpty())
            QSKIP("needs a small file system (the full-disk test run sets one up)");
        Window w;
        const QString letter = disk + QStringLiteral("/letter.tvl");
        writeFile(letter, "{\\rtf1 the old letter}");
        const QByteArray old = readAll(letter);
        QVERIFY(w.open(letter));
        // Far more than the disk holds: a few megabytes of Tamil text.
        QString text;
        // About 2,000,000 UTF-16 units, far more than the small file system holds.
        while (text.size() < 2'000'000)
            text += QStringLiteral("வணக்கம் தமிழ் மொழி ");
        w.type(text);
        QCOMPARE(w.save(), SaveResult::Failed);
        QCOMPARE(w.asked.size(), std::size_t(1));
        const QString message = QString::fromStdString(w.asked[0].text);
        // Either wording counts: which limit is met first depends on the file system.
        QVERIFY2(message.contains(QStringLiteral("the disk is full")) ||
                     message.contains(QStringLiteral("larger than this system allows")),
                 qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("The file on the disk was not changed.")));
        QCOMPARE(readAll(letter), old);
        QVERIFY(w.doc.isModified());
        QCOMPARE(w.doc.path(), letter);
        // The letter is the only file left: no partial or temporary file remains on the full disk.
        QCOMPARE(QDir(disk).entryList(QDir::Files), QStringList{QStringLiteral("letter.tvl")});
    }

    // Each row sets the backup options and a document name, then gives a pattern for the copy's
    // file name; an empty pattern means no copy is made.
    void backupCopies_data() {
        QTest::addColumn<bool>("unique");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("copy");
        QTest::newRow("copy") << false << 0 << "Letter.tvl"
                              << "^Letter\\(copy\\)\\.tvl$";
        // Nine to fourteen digits follow the name before the extension.
        QTest::newRow("date and time") << true << 1 << "Letter.tvl"
                                       << "^Letter\\d{9,14}\\.tvl$";
        QTest::newRow("unique number") << true << 0 << "Letter.tvl"
                                       << "^Letter[0-9A-F]+\\.tvl$";
        // The dot is in the folder name, not the file's, so the copy gets no extension.
        QTest::newRow("dot in the folder") << false << 0 << "v1.2/notes"
                                           << "^notes\\(copy\\)$";
        // Names of this form get no copy, and the backup folder is not even created.
        QTest::newRow("recovery file") << false << 0 << "~tv0000abcd.tmp"
                                       << "";
    }
    void backupCopies() {
        QFETCH(bool, unique);
        QFETCH(int, format);
        QFETCH(QString, document);
        QFETCH(QString, copy);
        Window w;
        Settings &s = w.host.appSettings;
        s.backupOption.alwaysBackup = 1;
        s.backupOption.uniqueFileName = unique;
        s.backupOption.backupNameFormat = format;
        const QString path = w.path(document);
        // Needed for the row whose document sits in a sub-folder.
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, "contents");
        const QString first = MakeBackupCopy(path, s);
        if (copy.isEmpty()) {
            QVERIFY(first.isEmpty());
            QVERIFY(!QDir(w.path(QStringLiteral("backup"))).exists());
            return;
        }
        // Only the copy's file name is matched, not its folder.
        QVERIFY2(QRegularExpression(copy).match(QFileInfo(first).fileName()).hasMatch(),
                 qPrintable(first));
        QCOMPARE(readAll(first), QByteArray("contents"));
        // A second copy never replaces the first.
        writeFile(path, "changed");
        const QString second = MakeBackupCopy(path, s);
        QVERIFY(second != first);
        QCOMPARE(readAll(first), QByteArray("contents"));
        QCOMPARE(readAll(second), QByteArray("changed"));
    }

  private:
    // Created with the test object, before initTestCase points XDG_CONFIG_HOME at it.
    QTemporaryDir config_;
};

QTEST_MAIN(SavingTest)
#include "saving_test.moc"
