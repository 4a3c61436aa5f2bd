// The spell checker pane, the user dictionary editor and the marks made while typing, driven
// through the main window's real widgets.
#include "core/app/file_io.h"
#include "core/app/messages.h"
#include "core/spelling/dictionary_file.h"
#include "core/spelling/ignore_list.h"
#include "ui/app/app_context.h"
#include "ui/document/tarvellite_view.h"
#include "ui/input/kbd_fields.h"
#include "ui/mainwindow/dock_panes.h"
#include "ui/mainwindow/main_frame.h"
#include "ui/spelling/spell_check_dialog.h"
#include "ui/spelling/spell_marker.h"
#include "ui/spelling/user_dict.h"
#include "ui/spelling/user_words.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

// Three misspellings, each one edit away from a dictionary word.
const QString clean1 = QStringLiteral("அம்மா");
const QString wrong1 = QStringLiteral("நன்றீ");  // நன்றி
const QString wrong2 = QStringLiteral("தமிழ"); // தமிழ்
const QString wrong3 = QStringLiteral("பள்ளீ");  // பள்ளி
// Six words, three of them wrong. A walk over the whole text therefore reports 6 words checked.
const QString text = clean1 + " " + wrong1 + " " + wrong2 + ", வணக்கம் " + wrong3 + " அப்பா";

} // namespace

class SpellingUiTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void walksEveryDirection();
    void changeChangeAllAndTheirQuestion();
    void ignoreAllAndAddTakeTheRejectedWord();
    void refusesADictionaryThatDidNotLoad();
    void anotherDocumentInterrupts();
    void marksFollowTypingAndTheContextMenu();
    void marksInEveryLanguage();
    void checksEveryLanguageInOnePassClosestFirst();
    void marksAreDrawnWithoutLayingTheTextOut();
    void editorEditsAndSavesSafely();

  private:
    // Pane widgets are found by object name; the result is null if none has that name.
    QWidget *control(const char *id) const {
        return pane_->findChild<QWidget *>(QString::fromLatin1(id));
    }
    void click(const char *id) { QTest::mouseClick(control(id), Qt::LeftButton); }
    // Field 1070 holds the word on offer. Setting its text also changes what rejected() returns.
    QString rejected() const { return static_cast<QLineEdit *>(control("1070"))->text(); }
    // Starts a walk in `direction` and ignores every word offered; returns them in order.
    QStringList walk(int direction);
    // The user word file of the test dictionary, in the user folder set up in init.
    QString userFile() const { return dir_.filePath(QStringLiteral("user/ta-Te.usr")); }

    QTemporaryDir dir_;
    QTemporaryDir config_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<CMainFrame> frame_;
    CTarvelLiteView *view_ = nullptr;
    CSpellCheckDialog *pane_ = nullptr;
    // messages_ and captions_ grow together, one entry for each message shown.
    QStringList messages_;
    QStringList captions_;
    // The answer given to every message that is not Ok-only. init resets it to Yes.
    MessageAnswer answer_ = MessageAnswer::Yes;
    std::unique_ptr<ScopedMessagePresenter> presenter_;
};

void SpellingUiTest::initTestCase() {
    // Points the per-user configuration location at a temporary folder, so the tests read and
    // write no real user configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("dic")));
    DictionaryFileData data;
    // The dictionary's character range is the Tamil Unicode block, which holds every letter of the
    // six words.
    data.minChar = 0x0B80;
    data.maxChar = 0x0BFF;
    for (const char *w : {"அம்மா", "அப்பா", "தமிழ்", "நன்றி", "வணக்கம்", "பள்ளி"}) {
        const QString word = QString::fromUtf8(w);
        data.words.push_back(toU16(word));
    }
    // The words are sorted before the indexes are built from them.
    std::sort(data.words.begin(), data.words.end());
    buildDictionaryIndexes(data);
    // Written once for all tests. refusesADictionaryThatDidNotLoad damages this file and puts it
    // back.
    QVERIFY(writeFileAtomically(dir_.filePath("dic/ta-Test.dic").toStdString(),
                                writeDictionaryFile(data))
                .ok());
}

void SpellingUiTest::init() {
    messages_.clear();
    captions_.clear();
    answer_ = MessageAnswer::Yes;
    clearIgnoreList();
    // Clearing the ignore list and the user file keeps words ignored or added by one test from
    // hiding misspellings in the next.
    QFile::remove(userFile());
    presenter_ = std::make_unique<ScopedMessagePresenter>([this](const Message &m) {
        messages_ << QString::fromStdString(m.text);
        captions_ << QString::fromStdString(m.caption);
        // Ok-only notices are answered Ok; any other question gets answer_.
        return m.buttons == MessageButtons::Ok ? MessageAnswer::Ok : answer_;
    });
    context_ = std::make_unique<AppContext>();
    Settings &settings = context_->mutableSettings();
    settings.defaultUserPath = dir_.path().toStdString() + "/";
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("user")));
    settings.userDictionaryPath = dir_.filePath(QStringLiteral("user/")).toStdString();
    // Exactly one dictionary, the one written in initTestCase, is found.
    QCOMPARE(context_->dictionaries().ScanDictionaries(dir_.filePath("dic/").toStdString()), 1);
    frame_ = std::make_unique<CMainFrame>(*context_);
    frame_->show();
    pane_ = frame_->findChild<CSpellCheckDialog *>();
    QVERIFY(pane_);
    view_ = frame_->newDocument();
    view_->setPlainText(text);
}

void SpellingUiTest::cleanup() {
    // No declines any question raised while the frame closes. The presenter is reset last, so
    // messages raised while the frame and context are destroyed still reach it.
    answer_ = MessageAnswer::No;
    frame_->close();
    frame_.reset();
    context_.reset();
    presenter_.reset();
}

QStringList SpellingUiTest::walk(int direction) {
    // 1078 selects the direction of the walk; 1073 starts the walk and then passes over each
    // offered word.
    static_cast<QComboBox *>(control("1078"))->setCurrentIndex(direction);
    messages_.clear();
    QStringList words;
    click("1073");
    // The guard ends the loop after 20 words if the pane never goes idle, so the test fails on the
    // list rather than hanging.
    for (int guard = 0; guard < 20 && !pane_->idle(); ++guard) {
        words << rejected();
        // The word is selected in the document.
        if (view_->textCursor().selectedText() != rejected())
            words << QStringLiteral("<not selected>");
        click("1073");
    }
    return words;
}

void SpellingUiTest::walksEveryDirection() {
    // The position just past wrong2, the end of the third word.
    const int afterSecond = static_cast<int>(text.indexOf(wrong2) + wrong2.size());
    // Each case gives the direction, the selection, the words offered in order, and the count in
    // the completion message. With the caret at afterSecond, direction 1 checks the words before
    // it (clean1, wrong1, wrong2), so 3; direction 2 checks வணக்கம், wrong3 and அப்பா, also 3. An
    // empty selection at 5 checks nothing, so 0.
    struct Case {
        int direction;
        int selStart, selEnd;
        QStringList words;
        int checked;
    } cases[] = {
        {0, 0, 0, {wrong1, wrong2, wrong3}, 6},
        {1, afterSecond, afterSecond, {wrong1, wrong2}, 3},
        {2, afterSecond, afterSecond, {wrong3}, 3},
        {3, 0, afterSecond, {wrong1, wrong2}, 3},
        {3, 5, 5, {}, 0},
        {4, 0, 0, {wrong3, wrong2, wrong1}, 6},
        {5, afterSecond, afterSecond, {wrong3}, 3},
        {6, afterSecond, afterSecond, {wrong2, wrong1}, 3},
    };
    for (const Case &c : cases) {
        QTextCursor cursor(view_->document());
        cursor.setPosition(c.selStart);
        cursor.setPosition(c.selEnd, QTextCursor::KeepAnchor);
        view_->setTextCursor(cursor);
        QCOMPARE(walk(c.direction), c.words);
        // The completion message comes once, with the count; the pane is ready again.
        QCOMPARE(
            messages_,
            QStringList{
                QStringLiteral("Spell check completed. Total words checked: %1").arg(c.checked)});
        // Once idle, the button reads Start again and widget 1236 is hidden.
        QCOMPARE(static_cast<QPushButton *>(control("1073"))->text(), QStringLiteral("Start"));
        QVERIFY(control("1236")->isHidden());
    }
}

void SpellingUiTest::changeChangeAllAndTheirQuestion() {
    // A second copy of the first misspelling, in another letter case is impossible in Tamil:
    // Change All must meet both copies and nothing inside longer words.
    view_->setPlainText(text + " " + wrong1 + " " + wrong1 + "ம்");
    // "நன்றீம்" holds wrong1 inside a longer word, so Change All must leave it alone.
    click("1073");
    QCOMPARE(rejected(), wrong1);
    auto *list = static_cast<QListWidget *>(control("1071"));
    QVERIFY(!list->findItems(QStringLiteral("நன்றி"), Qt::MatchExactly).isEmpty());
    // Choosing a suggestion copies it into the field that rejected() reads.
    list->setCurrentItem(list->findItems(QStringLiteral("நன்றி"), Qt::MatchExactly).first());
    QCOMPARE(rejected(), QStringLiteral("நன்றி"));
    messages_.clear();
    click("1077"); // Change All
    // Only the two standalone copies change; the copy inside wrong1 + "ம்" does not.
    QCOMPARE(messages_, QStringList{QStringLiteral("Total 2 words changed")});
    QVERIFY(view_->toPlainText().startsWith(clean1 + " நன்றி " + wrong2));
    QVERIFY(view_->toPlainText().endsWith(" நன்றி " + wrong1 + "ம்"));
    QCOMPARE(rejected(), wrong2);

    // A replacement the dictionary rejects is asked about; No leaves the text as it was.
    static_cast<QLineEdit *>(control("1070"))->setText(QStringLiteral("தமிழா"));
    messages_.clear();
    answer_ = MessageAnswer::No;
    // 1076 is Change. Its replacement, தமிழா, is not in the dictionary, so the user is asked
    // first.
    click("1076");
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(captions_.last(), QStringLiteral("Dictionary Error"));
    QVERIFY(view_->toPlainText().contains(wrong2 + ","));
    // Yes changes it and ignores it from then on; the walk goes on to the next word.
    answer_ = MessageAnswer::Yes;
    click("1076");
    QVERIFY(view_->toPlainText().contains(QStringLiteral("தமிழா,")));
    // An accepted replacement is put on the ignore list, so it is not offered again.
    QVERIFY(isIgnoredWord(u"தமிழா"));
    QCOMPARE(rejected(), wrong3);
    messages_.clear();
    click("1227"); // Cancel ends the session without claiming it was completed
    QVERIFY(pane_->idle());
    QVERIFY(messages_.isEmpty());
    QCOMPARE(static_cast<QPushButton *>(control("1073"))->text(), QStringLiteral("Start"));
}

void SpellingUiTest::ignoreAllAndAddTakeTheRejectedWord() {
    click("1073");
    QCOMPARE(rejected(), wrong1);
    // A suggestion clicked into the field does not change what Ignore All ignores.
    static_cast<QLineEdit *>(control("1070"))->setText(QStringLiteral("நன்றி"));
    // 1074 is Ignore All. It takes the word found in the text, not the field's edited text.
    click("1074");
    QVERIFY(isIgnoredWord(toU16(wrong1)));
    QVERIFY(!isIgnoredWord(u"நன்றி"));
    QCOMPARE(rejected(), wrong2);
    click("1075"); // Add to Dictionary
    QCOMPARE(rejected(), wrong3);
    // The word is in the user file and counts at once, in this pane and the next walk.
    std::vector<std::u16string> words;
    QCOMPARE(readUserWords(userFile().toStdString(), words), UserFileState::Read);
    // The user file holds exactly the one word added.
    QCOMPARE(words, std::vector<std::u16string>{toU16(wrong2)});
    // The pane's own dictionary accepts the added word without reloading.
    QVERIFY(pane_->dictionary().CheckWord(toU16(wrong2)));
    click("1227");
    // wrong1 is ignored and wrong2 added, so a new walk offers only wrong3.
    QCOMPARE(walk(0), QStringList{wrong3});
}

void SpellingUiTest::refusesADictionaryThatDidNotLoad() {
    // The intact file is copied aside first, because every later test needs the dictionary.
    QFile::copy(dir_.filePath("dic/ta-Test.dic"), dir_.filePath("bad.tmp"));
    QFile bad(dir_.filePath("dic/ta-Test.dic"));
    QVERIFY(bad.open(QIODevice::ReadWrite));
    // Cutting the file to 40 bytes leaves a header that passes, with no body behind it.
    bad.resize(40); // the header passes; the rest is missing
    bad.close();
    click("1073");
    QVERIFY(pane_->idle());
    // A failed load leaves the pane idle, with no session begun.
    QVERIFY(!pane_->dictionary().loaded());
    QVERIFY(messages_.contains(QStringLiteral("Unable to load the dictionary")));
    // Pressing Start again tries again and still refuses.
    messages_.clear();
    click("1073");
    QVERIFY(pane_->idle());
    QVERIFY(messages_.contains(QStringLiteral("Unable to load the dictionary")));
    QFile::remove(dir_.filePath("dic/ta-Test.dic"));
    // Puts the intact dictionary back for the tests that follow.
    QVERIFY(QFile::rename(dir_.filePath("bad.tmp"), dir_.filePath("dic/ta-Test.dic")));
}

void SpellingUiTest::anotherDocumentInterrupts() {
    click("1073");
    QCOMPARE(rejected(), wrong1);
    // A new document becomes active while a session on the first is still open.
    frame_->newDocument();
    messages_.clear();
    click("1073");
    // Pressing Start then gives two messages: first the interruption notice, then the completion.
    QCOMPARE(messages_.size(), 2);
    QCOMPARE(captions_.at(captions_.size() - 2),
             QStringLiteral("Spell Checking Session Interrupted"));
    QVERIFY(messages_.last().startsWith("Spell check completed."));
    QVERIFY(pane_->idle());
}

void SpellingUiTest::marksFollowTypingAndTheContextMenu() {
    view_->clear();
    QTextCursor cursor = view_->textCursor();
    cursor.insertText(clean1 + " " + wrong1);
    view_->setTextCursor(cursor);
    auto *marker = view_->findChild<SpellMarker *>();
    QVERIFY(marker);
    // markVisible marks the visible text at once, without waiting for the marker's own schedule.
    marker->markVisible();
    // The word still being typed is not marked; after the space it is.
    QVERIFY(SpellMarker::marksOf(view_->document()->firstBlock()).isEmpty());
    cursor.insertText(QStringLiteral(" "));
    view_->setTextCursor(cursor);
    // QTRY lets the event loop run, since marking after the space is not done within the insert.
    QTRY_COMPARE(SpellMarker::marksOf(view_->document()->firstBlock()).size(), 1);
    const auto mark = SpellMarker::marksOf(view_->document()->firstBlock()).first();
    // Mark positions are counted from the start of the block, in UTF-16 code units.
    QCOMPARE(mark.start, clean1.size() + 1);
    QCOMPARE(mark.length, wrong1.size());
    // Marking must not leave the document modified without an undo step, because marks are not
    // edits of the text.
    QVERIFY(!view_->document()->isModified() || view_->document()->isUndoAvailable());

    // The context menu offers the correction.
    QTextCursor at(view_->document());
    at.setPosition(mark.start + 1);
    // A point inside the marked word, one code unit past its start.
    const QPoint point = view_->cursorRect(at).center();
    QMenu menu;
    // The menu already holds an entry, as the view's own menu would, before extendMenu adds to it.
    menu.addAction(QStringLiteral("Cut"));
    marker->extendMenu(&menu, point);
    // Actions are found by object name; a suggestion's object name is its word.
    QAction *fix = menu.findChild<QAction *>(QStringLiteral("நன்றி"));
    QVERIFY(fix);
    QVERIFY(menu.findChild<QAction *>(QStringLiteral("Ignore All")));
    QVERIFY(menu.findChild<QAction *>(QStringLiteral("Add to Dictionary")));
    fix->trigger();
    // The suggestion replaces only the word; the trailing space stays.
    QCOMPARE(view_->toPlainText(), clean1 + " நன்றி ");
    QTRY_VERIFY(SpellMarker::marksOf(view_->document()->firstBlock()).isEmpty());

    // A word added in the pane loses its mark without a restart.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(wrong2 + " ");
    view_->setTextCursor(cursor);
    QTRY_COMPARE(SpellMarker::marksOf(view_->document()->firstBlock()).size(), 1);
    click("1073");
    QCOMPARE(rejected(), wrong2);
    // Adding from the pane clears the view's mark without a restart.
    click("1075");
    QTRY_VERIFY(SpellMarker::marksOf(view_->document()->firstBlock()).isEmpty());

    // Switched off, nothing is marked; the choice is kept.
    cursor.insertText(wrong3 + " ");
    QTRY_COMPARE(SpellMarker::marksOf(view_->document()->firstBlock()).size(), 1);
    // The spellMarks button toggles marking; its state is kept in MarkDictionaries and drives
    // every view.
    static_cast<QAbstractButton *>(control("spellMarks"))->click();
    QVERIFY(!MarkDictionaries::of(*context_).enabled());
    QVERIFY(SpellMarker::marksOf(view_->document()->firstBlock()).isEmpty());
    static_cast<QAbstractButton *>(control("spellMarks"))->click();
    QTRY_COMPARE(SpellMarker::marksOf(view_->document()->firstBlock()).size(), 1);
}

void SpellingUiTest::marksInEveryLanguage() {
    // The shipped dictionaries: in each language a dictionary word stays clean and the same
    // word with a stray letter doubled at its end is marked.
    AppContext context;
    // Scans the dictionaries shipped with the program and needs at least seven of them.
    QVERIFY(context.dictionaries().ScanDictionaries(TARVELLITE_PROGRAM_DIR "/DictionaryFiles/") >=
            7);
    CMainFrame frame(context);
    frame.show();
    CTarvelLiteView *view = frame.newDocument();
    auto *marker = view->findChild<SpellMarker *>();
    // One code unit from each script. forUnit picks the dictionary whose range holds that unit.
    const char16_t samples[] = {u'a', 0x0915, 0x0C95, 0x0B95, 0x0C15, 0x0D15, 0x0D9A};
    for (char16_t sample : samples) {
        CDictionary *dictionary = MarkDictionaries::of(context).forUnit(sample);
        QVERIFY2(dictionary && dictionary->loaded(),
                 std::string(languageCodeOfUnit(sample)).c_str());
        // A word taken from the dictionary's own list is certain to be in it.
        std::u16string good(dictionary->word(dictionary->wordCount() / 2));
        // The first two units are appended twice: for a word "abcd" that gives "abcdabab".
        std::u16string bad = good + good.substr(0, 2) + good.substr(0, 2);
        QVERIFY(dictionary->CheckWord(good));
        QVERIFY2(!dictionary->CheckWord(bad), std::string(languageCodeOfUnit(sample)).c_str());
        view->clear();
        QTextCursor cursor = view->textCursor();
        cursor.insertText(toQString(good) + " " + toQString(bad) + " ");
        view->setTextCursor(cursor);
        QTRY_COMPARE(SpellMarker::marksOf(view->document()->firstBlock()).size(), 1);
        // The one mark falls on the second word, just after good and a space.
        QCOMPARE(SpellMarker::marksOf(view->document()->firstBlock()).first().start,
                 static_cast<int>(good.size() + 1));
        Q_UNUSED(marker);
    }
    // An unmodified document and a No answer let the frame close without a save.
    view->document()->setModified(false);
    answer_ = MessageAnswer::No;
    frame.close();
}

namespace {

// The suggestions the ispell pipe of the command-line tool gives for `word` with `dictionary`.
QStringList pipeSuggestions(const QString &dictionary, const QString &word) {
    QProcess pipe;
    // Runs the command-line tool in ispell pipe mode (-a) on one dictionary, at accuracy 4.
    pipe.start(QStringLiteral(TARVELLITE_PROGRAM_DIR "/tarvellite-cli"),
               {QStringLiteral("spell"), QStringLiteral("-a"), QStringLiteral("-d"), dictionary,
                QStringLiteral("--accuracy"), QStringLiteral("4")});
    if (!pipe.waitForStarted())
        return {QStringLiteral("<not started>")};
    // In ispell's pipe protocol a line starting with "^" is checked as text. Closing the write
    // channel ends the input, so the tool finishes.
    pipe.write(("^" + word + "\n").toUtf8());
    pipe.closeWriteChannel();
    pipe.waitForFinished();
    for (const QString &line : QString::fromUtf8(pipe.readAllStandardOutput()).split('\n')) {
        // An "& " line lists suggestions after ": ", separated by ", "; a "# " line means none
        // were found.
        if (line.startsWith(QStringLiteral("& ")))
            return line.mid(line.indexOf(QStringLiteral(": ")) + 2).split(QStringLiteral(", "));
        if (line.startsWith(QStringLiteral("# ")))
            return {};
    }
    // These marker strings make a failed or silent run show as a mismatch against the pane's list.
    return {QStringLiteral("<no answer>")};
}

} // namespace

void SpellingUiTest::checksEveryLanguageInOnePassClosestFirst() {
    // The shipped dictionaries, with no user words; the document mixes three languages.
    QTemporaryDir userWords;
    AppContext context;
    // An empty user-words folder keeps user words from changing the suggestions.
    context.mutableSettings().userDictionaryPath = userWords.path().toStdString() + "/";
    QVERIFY(context.dictionaries().ScanDictionaries(TARVELLITE_PROGRAM_DIR "/DictionaryFiles/") >=
            7);
    CMainFrame frame(context);
    // The size gives the pane's list room for the eight rows checked below.
    frame.resize(1000, 700);
    frame.show();
    CTarvelLiteView *view = frame.newDocument();
    auto *pane = frame.findChild<CSpellCheckDialog *>();
    QVERIFY(pane);
    // The pane is shown and raised, so its list has a real viewport height.
    frame.spellPane()->show();
    frame.spellPane()->raise();
    const auto widget = [pane](const char *id) {
        return pane->findChild<QWidget *>(QString::fromLatin1(id));
    };
    auto *list = static_cast<QListWidget *>(widget("1071"));
    auto *box = static_cast<QComboBox *>(widget("1072"));

    // Each misspelling, the dictionary of its script, and the word meant.
    const struct Case {
        QString word;
        QString dictionary;
        QString meant;
    } cases[] = {
        {QStringLiteral("வணகம்"), QStringLiteral("ta-IN"), QStringLiteral("வணக்கம்")},
        {QStringLiteral("speling"), QStringLiteral("en-US"), QStringLiteral("spelling")},
        {QStringLiteral("नमसते"), QStringLiteral("hi-IN"), QStringLiteral("नमस्ते")},
        {QStringLiteral("recieve"), QStringLiteral("en-US"), QStringLiteral("receive")},
        {QStringLiteral("பள்ளீ"), QStringLiteral("ta-IN"), QStringLiteral("பள்ளி")},
    };
    // "The", then each misspelling followed by its correct word. That is 1 + 2 * 5 = 11 words
    // checked.
    QString text = QStringLiteral("The ");
    for (const Case &c : cases)
        text += c.word + QStringLiteral(" ") + c.meant + QStringLiteral(", ");
    view->setPlainText(text);
    messages_.clear();
    QTest::mouseClick(widget("1073"), Qt::LeftButton);
    // The cases are in document order, and the correct word after each is clean. Each Ignore
    // therefore lands on the next case.
    for (const Case &c : cases) {
        QVERIFY2(!pane->idle(), qPrintable(c.word));
        QCOMPARE(static_cast<QLineEdit *>(widget("1070"))->text(), c.word);
        // The dictionary box follows the script of the word on offer, with no choice by the user.
        QCOMPARE(box->currentText(), c.dictionary);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        // The pipe's order, the word meant among the rows seen without scrolling.
        QCOMPARE(shown, pipeSuggestions(c.dictionary, c.word));
        QVERIFY2(shown.indexOf(c.meant) >= 0 && shown.indexOf(c.meant) < 8,
                 qPrintable(shown.join(' ')));
        // Eight rows show without scrolling.
        QVERIFY(list->count() > 0);
        QVERIFY2(list->viewport()->height() >= 8 * list->sizeHintForRow(0),
                 qPrintable(QString::number(list->viewport()->height())));
        // During a session 1073 acts as Ignore.
        QTest::mouseClick(widget("1073"), Qt::LeftButton); // Ignore
    }
    QVERIFY(pane->idle());
    QCOMPARE(messages_, QStringList{QStringLiteral("Spell check completed. Total words checked: %1")
                                        .arg(2 * std::size(cases) + 1)});
    view->document()->setModified(false);
    answer_ = MessageAnswer::No;
    frame.close();
}

void SpellingUiTest::marksAreDrawnWithoutLayingTheTextOut() {
    // Three paragraphs, each with one misspelled word.
    view_->setPlainText(clean1 + " " + wrong1 + " " + clean1 + "\n" + clean1 + " " + wrong2 + " " +
                        clean1 + "\n" + wrong3 + " " + clean1);
    QTextCursor end(view_->document());
    end.movePosition(QTextCursor::End);
    view_->setTextCursor(end);
    // Painting happens before the counter is connected, so the layout done for the first paint is
    // not counted.
    view_->viewport()->repaint();
    // Marks are not text: making and changing them never makes the document lay out again.
    int layouts = 0;
    // Counts every update signal from the document layout.
    connect(view_->document()->documentLayout(), &QAbstractTextDocumentLayout::update, view_,
            [&layouts] { ++layouts; });
    auto *marker = view_->findChild<SpellMarker *>();
    marker->markVisible();
    const auto marks = [this](int paragraph) {
        return SpellMarker::marksOf(view_->document()->findBlockByNumber(paragraph));
    };
    QCOMPARE(marks(0).size(), 1);
    QCOMPARE(marks(1).size(), 1);
    QCOMPARE(marks(2).size(), 1);
    // The mark's start is counted within its own block, not the whole document.
    QCOMPARE(marks(1).first().start, clean1.size() + 1);
    QCOMPARE(layouts, 0);

    // Each mark is drawn as a red line under its word.
    const auto redUnder = [this](int paragraph) {
        const QTextBlock block = view_->document()->findBlockByNumber(paragraph);
        const auto mark = SpellMarker::marksOf(block).first();
        QTextCursor from(block), to(block);
        from.setPosition(block.position() + mark.start);
        to.setPosition(block.position() + mark.start + mark.length);
        // The rectangle spanning the word, from the cursor at its start to the cursor at its end.
        const QRect word = view_->cursorRect(from).united(view_->cursorRect(to));
        const QImage shown = view_->viewport()->grab().toImage();
        int red = 0;
        // Scans 4 pixels below the word to catch the underline, counting pixels that are strongly
        // red.
        for (int y = word.top(); y <= word.bottom() + 4; ++y)
            for (int x = word.left(); x <= word.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        return red;
    };
    QVERIFY(redUnder(1) > 5);

    // A paragraph edited is checked again; the others keep their marks.
    QTextCursor fix(view_->document()->findBlockByNumber(1));
    // This is the position just after wrong2 in paragraph 1. Inserting "்" turns தமிழ into தமிழ்,
    // a dictionary word.
    fix.setPosition(fix.position() + clean1.size() + 1 + wrong2.size());
    fix.insertText(QStringLiteral("்"));
    // Reset after the edit, so only the recheck is counted.
    layouts = 0;
    QTRY_VERIFY(marks(1).isEmpty());
    QCOMPARE(marks(0).size(), 1);
    QCOMPARE(marks(2).size(), 1);
    QCOMPARE(layouts, 0);
    // Typing before a mark moves it along with its word until the paragraph is checked.
    QTextCursor before(view_->document()->firstBlock());
    // Inserting clean1 and a space shifts paragraph 0's mark by clean1.size() + 1.
    before.insertText(clean1 + " ");
    QCOMPARE(marks(0).size(), 1);
    QCOMPARE(marks(0).first().start, 2 * (clean1.size() + 1));
    layouts = 0;
    // Rechecking the paragraph finds the same word at its new start.
    marker->markVisible();
    QCOMPARE(marks(0).size(), 1);
    QCOMPARE(marks(0).first().start, 2 * (clean1.size() + 1));
    QCOMPARE(layouts, 0);
}

void SpellingUiTest::editorEditsAndSavesSafely() {
    // Write a second dictionary sharing nothing with the first: its words never reach ta-Te.usr.
    QVERIFY(QFile::copy(dir_.filePath("dic/ta-Test.dic"), dir_.filePath("dic/ta-Other.dic")));
    // Two words are in the file before the editor opens.
    QVERIFY(writeUserWords(userFile().toStdString(), {u"ஒன்று", u"இரண்டு"}));
    context_->dictionaries().clear();
    QCOMPARE(context_->dictionaries().ScanDictionaries(dir_.filePath("dic/").toStdString()), 2);
    // Index 1 is ta-Test, because ta-Other sorts first.
    const int test = 1; // names sort: ta-Other, ta-Test
    {
        CUserDict editor(*context_);
        auto *combo = editor.findChild<QComboBox *>(QStringLiteral("1225"));
        auto *list = editor.findChild<QListWidget *>(QStringLiteral("1232"));
        auto *edit = editor.findChild<QLineEdit *>(QStringLiteral("1231"));
        auto *save = editor.findChild<QPushButton *>(QStringLiteral("1"));
        auto press = [&](const char *id) {
            QTest::mouseClick(editor.findChild<QPushButton *>(QString::fromLatin1(id)),
                              Qt::LeftButton);
        };
        combo->setCurrentIndex(test);
        // setCurrentIndex does not emit activated, so it is emitted by hand to make the editor
        // load the words.
        emit combo->activated(test);
        QCOMPARE(list->count(), 2);
        QVERIFY(!save->isEnabled());
        // Add, an existing word changes nothing but enables Save.
        edit->setText(QStringLiteral(" மூன்று "));
        press("1228");
        edit->setText(QStringLiteral("ஒன்று"));
        // A word already listed is not added again, so the count stays at 3.
        press("1228");
        QCOMPARE(list->count(), 3);
        QVERIFY(save->isEnabled());
        // Delete removes the selected entry from the list box and the saved words.
        list->setCurrentItem(list->findItems(QStringLiteral("இரண்டு"), Qt::MatchExactly).first());
        press("1097");
        QCOMPARE(list->count(), 2);
        // Edit replaces the selected entry.
        list->setCurrentItem(list->findItems(QStringLiteral("ஒன்று"), Qt::MatchExactly).first());
        edit->setText(QStringLiteral("நான்கு"));
        press("1093");
        // save() returns whether the write succeeded. The words are written in list order, and
        // Save is disabled afterwards.
        QVERIFY(editor.save());
        std::vector<std::u16string> words;
        QCOMPARE(readUserWords(userFile().toStdString(), words), UserFileState::Read);
        QCOMPARE(words, (std::vector<std::u16string>{u"மூன்று", u"நான்கு"}));
        QVERIFY(!save->isEnabled());

        // A failed save is reported and keeps the changes and the window.
        press("1230"); // Delete All
        const QString folder = dir_.filePath(QStringLiteral("user"));
        // Takes away write permission. Where the folder stays writable anyway, the failure check
        // is skipped.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool writable = QFileInfo(folder).isWritable();
        messages_.clear();
        answer_ = MessageAnswer::Yes;
        if (!writable) {
            editor.show();
            // reject on a modified editor, with Yes as the answer, leads to a save attempt that
            // fails. The failure is reported and the editor stays open with its changes.
            editor.reject();
            QVERIFY(editor.isVisible());
            QVERIFY(messages_.contains("Unable to open the user dictionary file for Editing"));
            QVERIFY(editor.modified());
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        // With permission restored, the empty list saves, and the file then holds no words.
        QVERIFY(editor.save());
        QCOMPARE(readUserWords(userFile().toStdString(), words), UserFileState::Read);
        QVERIFY(words.empty());
    }
    // A user file that cannot be read is kept as a backup before it is written over.
    QFile damaged(userFile());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a user dictionary");
    damaged.close();
    messages_.clear();
    // addWord on an unreadable file keeps the old contents as .bak and reports it once.
    QVERIFY(UserWordsHub::of(*context_).addWord(userFile().toStdString(), u"ஐந்து"));
    QVERIFY(QFile::exists(userFile() + ".bak"));
    QCOMPARE(messages_.size(), 1);
    // The extra dictionary and the backup are removed because the dictionary folder is shared by
    // all tests.
    QFile::remove(dir_.filePath("dic/ta-Other.dic"));
    QFile::remove(userFile() + ".bak");
}

QTEST_MAIN(SpellingUiTest)
#include "spelling_ui_test.moc"
