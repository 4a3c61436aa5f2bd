/*
 * Runs a spell check of the active document's text edit, one misspelled word at a time, from a
 * tool panel. Start wraps the edit in a DocumentText and hands it to a SpellWalk, which is
 * advanced in slices by a zero-interval single-shot timer so the window stays responsive. Each
 * Found step selects the word in the document and fills the field and suggestion list. Ignore,
 * Ignore All, Add and Change then resume the walk through runSlices. Dictionaries are loaded
 * lazily per two-letter language code into loaded_, with chosen_ recording which list entry the
 * user picked for a language. Every action first checks that the session's edit is still the
 * active one.
 */
#include "ui/spelling/spell_check_dialog.h"

#include "core/app/busy_flag.h"
#include "core/app/messages.h"
#include "core/spelling/ignore_list.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_services.h"
#include "ui/input/kbd_fields.h"
#include "ui/spelling/user_words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvellite::ui {

/// The document of an editing view as the walk sees it.
class CSpellCheckDialog::DocumentText : public SpellText {
  public:
    explicit DocumentText(QTextEdit *edit) : edit_(edit) {}
    int length() override {
        // characterCount includes the final paragraph separator every QTextDocument keeps, hence
        // the minus one. A destroyed edit (the QPointer turns null) reads as empty.
        return edit_ ? std::max(0, edit_->document()->characterCount() - 1) : 0;
    }
    std::u16string read(int from, int to) override {
        if (!edit_)
            return {};
        // Out-of-range requests are pulled inside the text, and a reversed range becomes empty.
        // For example, with length 10, read(-3, 20) becomes 0..10 and takes the whole-text path,
        // while read(7, 2) becomes 7..7 and returns nothing.
        const int n = length();
        from = std::clamp(from, 0, n);
        to = std::clamp(to, from, n);
        if (from == 0 && to == n)
            return toU16(edit_->document()->toPlainText());
        QTextCursor cursor(edit_->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        // selectedText returns paragraph breaks as U+2029 and keeps non-breaking spaces. Mapping
        // both to single units keeps the text the same length and matches what toPlainText gives
        // for the whole document.
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        return toU16(text);
    }
    // Positions are used as given, without clamping; they come from the walk, which read them
    // through this same object.
    void replace(int from, int to, std::u16string_view text) override {
        if (!edit_)
            return;
        QTextCursor cursor(edit_->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        // The replacement takes the format of the word it replaces.
        cursor.insertText(toQString(text));
    }

  private:
    QPointer<QTextEdit> edit_;
};

namespace {

// The buddy lets the label's mnemonic move focus to its field, and the accessible name repeats the
// visible text.
QLabel *label(const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text);
    l->setAccessibleName(text);
    l->setBuddy(buddy);
    return l;
}

/// The language code ("TA", "EN", ...) a dictionary's name begins with.
std::string languageOfName(std::u16string_view name) {
    // Upper-cases only ASCII a–z, by subtracting 32; other units are kept as they are. For
    // example, "ta-standard" gives "TA". A name shorter than two units gives a shorter code, and
    // an empty name gives an empty code, for which dictionaryOf returns null.
    std::string code;
    for (std::size_t i = 0; i < 2 && i < name.size(); ++i)
        code += static_cast<char>(name[i] >= u'a' && name[i] <= u'z' ? name[i] - 32 : name[i]);
    return code;
}

// The numeric id becomes the object name, as with the other controls here.
QPushButton *button(int id, const QString &text) {
    auto *b = new QPushButton(text);
    b->setObjectName(QString::number(id));
    b->setAccessibleName(text);
    return b;
}

} // namespace

CSpellCheckDialog::CSpellCheckDialog(AppContext &context, FrameServices &frame, QWidget *parent)
    : QWidget(parent), context_(context), frame_(frame) {
    setObjectName(QStringLiteral("246"));
    setAccessibleName(QStringLiteral("Spell Checker"));
    const QFont fieldFont = frame.statusFont();

    edit_ = new CKbdEdit;
    edit_->setObjectName(QStringLiteral("1070"));
    edit_->setAccessibleName(QStringLiteral("Not found in Dictionary"));
    edit_->setFont(fieldFont);
    suggestions_ = new QListWidget;
    suggestions_->setObjectName(QStringLiteral("1071"));
    suggestions_->setAccessibleName(QStringLiteral("Dictionary Words"));
    // The dictionary's own order: the closest suggestion first.
    suggestions_->setSortingEnabled(false);
    suggestions_->setFont(fieldFont);
    {
        // Room for eight suggestions without scrolling.
        suggestions_->addItem(QStringLiteral("Xg"));
        const int row = std::max(suggestions_->sizeHintForRow(0), QFontMetrics(fieldFont).height());
        suggestions_->clear();
        suggestions_->setMinimumHeight(8 * row + 2 * suggestions_->frameWidth());
    }
    dictionaries_ = new QComboBox;
    dictionaries_->setObjectName(QStringLiteral("1072"));
    dictionaries_->setAccessibleName(QStringLiteral("Dictionaries"));
    direction_ = new QComboBox;
    direction_->setObjectName(QStringLiteral("1078"));
    direction_->setAccessibleName(QStringLiteral("Spell Check Direction:"));
    // The entries follow the enum from 0 up to CursorToBegin, so a combo index equals its
    // SpellDirection value; start casts the index straight back.
    for (int d = 0; d <= static_cast<int>(SpellDirection::CursorToBegin); ++d)
        direction_->addItem(toQString(spellDirectionText(static_cast<SpellDirection>(d))));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("1236"));
    progress_->setAccessibleName(QStringLiteral("Progress"));
    progress_->setTextVisible(false);
    startButton_ = button(1073, QStringLiteral("Start"));
    ignoreAllButton_ = button(1074, QStringLiteral("Ignore All"));
    addButton_ = button(1075, QStringLiteral("Add to Dictionary"));
    changeButton_ = button(1076, QStringLiteral("Change"));
    changeAllButton_ = button(1077, QStringLiteral("Change All"));
    cancelButton_ = button(1227, QStringLiteral("Cancel"));
    marks_ = new QCheckBox(QStringLiteral("Mark misspelled words while typing"));
    marks_->setObjectName(QStringLiteral("spellMarks"));
    marks_->setAccessibleName(marks_->text());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(QStringLiteral("Not found in Dictionary"), edit_));
    layout->addWidget(edit_);
    layout->addWidget(label(QStringLiteral("Dictionary Words"), suggestions_));
    layout->addWidget(suggestions_, 1);
    layout->addWidget(label(QStringLiteral("Dictionaries"), dictionaries_));
    layout->addWidget(dictionaries_);
    layout->addWidget(label(QStringLiteral("Spell Check Direction:"), direction_));
    layout->addWidget(direction_);
    layout->addWidget(progress_);
    auto *grid = new QGridLayout;
    grid->addWidget(startButton_, 0, 0);
    grid->addWidget(ignoreAllButton_, 0, 1);
    grid->addWidget(changeButton_, 1, 0);
    grid->addWidget(changeAllButton_, 1, 1);
    grid->addWidget(addButton_, 2, 0);
    grid->addWidget(cancelButton_, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(marks_);

    // Each slice returns to the event loop before the next begins; runSlices restarts the timer
    // only while the walk reports Paused.
    slices_ = new QTimer(this);
    slices_->setInterval(0);
    slices_->setSingleShot(true);
    connect(slices_, &QTimer::timeout, this, &CSpellCheckDialog::runSlices);

    // During a session the same button reads "Ignore" and skips the current word.
    connect(startButton_, &QPushButton::clicked, this, [this] {
        if (idle())
            start();
        else
            ignore();
    });
    connect(ignoreAllButton_, &QPushButton::clicked, this, &CSpellCheckDialog::ignoreAll);
    connect(addButton_, &QPushButton::clicked, this, &CSpellCheckDialog::addToDictionary);
    connect(changeButton_, &QPushButton::clicked, this, [this] { change(false); });
    connect(changeAllButton_, &QPushButton::clicked, this, [this] { change(true); });
    connect(cancelButton_, &QPushButton::clicked, this, &CSpellCheckDialog::cancel);
    // Clearing the list reports empty text, which is ignored so that the field keeps the rejected
    // word.
    connect(suggestions_, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            edit_->setText(text);
    });
    connect(suggestions_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        edit_->setText(item->text());
        change(false);
    });
    // Choosing a direction abandons any session silently and leaves the panel idle with that
    // direction selected.
    connect(direction_, &QComboBox::activated, this, [this](int index) {
        if (!idle())
            walk_->stop();
        slices_->stop();
        reset(index);
    });
    // A new dictionary choice also abandons the session, makes that dictionary the one for its
    // language and resets the direction to the first entry.
    connect(dictionaries_, &QComboBox::activated, this, [this] {
        if (!idle())
            walk_->stop();
        slices_->stop();
        loadSelectedDictionary();
        reset(0);
    });

    // The check box and the shared marking state follow each other both ways.
    MarkDictionaries &marks = MarkDictionaries::of(context);
    marks_->setChecked(marks.enabled());
    connect(marks_, &QCheckBox::toggled, &marks, &MarkDictionaries::setEnabled);
    connect(&marks, &MarkDictionaries::enabledChanged, marks_, &QCheckBox::setChecked);
    connect(&UserWordsHub::of(context), &UserWordsHub::userWordsChanged, this,
            &CSpellCheckDialog::userWordsChanged);
    // The list is rebuilt only when idle, so a running session keeps the dictionaries it started
    // with.
    connect(&context, &AppContext::settingsChanged, this, [this](unsigned parts) {
        if ((parts & (DictionaryPart | FolderPart)) && idle())
            fillDictionaries();
    });

    fillDictionaries();
    reset(0);
}

CSpellCheckDialog::~CSpellCheckDialog() = default;

// Always returns a reference: the static empty dictionary stands in when the current language has
// no loaded one.
const CDictionary &CSpellCheckDialog::dictionary() const {
    static const CDictionary none;
    const auto found = loaded_.find(currentCode_);
    return found != loaded_.end() && found->second.dictionary ? *found->second.dictionary : none;
}

CDictionary *CSpellCheckDialog::dictionaryOf(const std::string &code) {
    // An empty code means no language, so there is no dictionary.
    if (code.empty())
        return nullptr;
    if (const auto found = loaded_.find(code); found != loaded_.end())
        return found->second.dictionary.get();
    // Looked for once per language; a language without one (or whose file does not load) is
    // remembered as such until the choices change.
    Loaded &slot = loaded_[code];
    const DictionaryRegistry &registry = context_.dictionaries();
    // A dictionary the user picked in the box for this language wins; otherwise the registry's
    // choice for the code and the stored defaults is used.
    if (const auto chosen = chosen_.find(code); chosen != chosen_.end()) {
        slot.index = chosen->second;
    } else {
        const std::u16string code16(code.begin(), code.end());
        slot.index = registry.FindDictionaryIndex(u"", code16,
                                                  context_.mutableSettings().defaultDictionaries);
    }
    const DICTIONARYPATH *entry = registry.at(slot.index);
    if (!entry)
        return nullptr;
    auto dictionary = std::make_unique<CDictionary>();
    if (!dictionary->Load(entry->path, context_.settings().userDictionaryPath)) {
        showMessage({"Unable to load the dictionary", "TarvelLite", MessageIcon::Error});
        return nullptr;
    }
    slot.dictionary = std::move(dictionary);
    return slot.dictionary.get();
}

CDictionary *CSpellCheckDialog::dictionaryFor(std::u16string_view word) {
    // The language is judged from the word's first code unit alone.
    return word.empty() ? nullptr : dictionaryOf(std::string(languageCodeOfUnit(word.front())));
}

// Ignored words pass before any dictionary is consulted.
bool CSpellCheckDialog::accepts(std::u16string_view word) {
    if (isIgnoredWord(word))
        return true;
    // A word of a script without a dictionary is not the checker's to reject.
    CDictionary *dictionary = dictionaryFor(word);
    return !dictionary || dictionary->CheckWord(word);
}

// The box is filled from the registry, with the dictionary for the current input language
// selected, or the first entry when none matches. The caches are emptied because their stored
// indices refer to the old list.
void CSpellCheckDialog::fillDictionaries() {
    dictionaries_->clear();
    for (const std::u16string &name : context_.dictionaries().names())
        dictionaries_->addItem(toQString(name));
    const auto code = context_.inputContext().currentLanguageCode();
    const int index =
        context_.dictionaries().FindDictionaryIndex(u"", std::u16string(code.begin(), code.end()),
                                                    context_.mutableSettings().defaultDictionaries);
    dictionaries_->setCurrentIndex(index >= 0 ? index : 0);
    loaded_.clear();
    chosen_.clear();
    currentCode_.clear();
}

bool CSpellCheckDialog::loadSelectedDictionary() {
    const int index = dictionaries_->currentIndex();
    const DICTIONARYPATH *entry = context_.dictionaries().at(index);
    if (!entry) {
        showMessage({"Unable to load the dictionary", "TarvelLite", MessageIcon::Error});
        return false;
    }
    // The dictionary in the box becomes the one for its language.
    const std::string code = languageOfName(entry->name);
    currentCode_ = code;
    // Reloads when the box now names a different dictionary for this language, or when the earlier
    // attempt left no dictionary. An explicit choice therefore retries a load that failed before.
    // Note that chosen_[code] inserts index 0 for a new code, which the loaded_ check still
    // catches.
    if (chosen_[code] != index || !loaded_.contains(code) || !loaded_[code].dictionary) {
        chosen_[code] = index;
        loaded_.erase(code);
    }
    return dictionaryOf(code) != nullptr;
}

// The bar is hidden with a 0..1 range, so it shows empty when next displayed.
void CSpellCheckDialog::reset(int direction) {
    edit_->clear();
    suggestions_->clear();
    direction_->setCurrentIndex(direction);
    startButton_->setText(QStringLiteral("Start"));
    startButton_->setAccessibleName(startButton_->text());
    progress_->hide();
    progress_->setRange(0, 1);
    progress_->setValue(0);
}

void CSpellCheckDialog::start() {
    QTextEdit *edit = frame_.activeDocumentEdit();
    // With no document open, Start only returns the panel to idle.
    if (!edit) {
        reset(direction_->currentIndex());
        return;
    }
    // A dictionary that did not load is never used: the session does not start.
    if (!loadSelectedDictionary()) {
        reset(direction_->currentIndex());
        return;
    }
    sessionEdit_ = edit;
    text_ = std::make_unique<DocumentText>(edit);
    walk_ = std::make_unique<SpellWalk>(*text_,
                                        [this](std::u16string_view word) { return accepts(word); });
    const QTextCursor cursor = edit->textCursor();
    // The start of the selection is remembered so that endSession can put the cursor back there.
    startSelection_ = cursor.selectionStart();
    walk_->start(static_cast<SpellDirection>(direction_->currentIndex()), cursor.selectionStart(),
                 cursor.selectionEnd());
    startButton_->setText(QStringLiteral("Ignore"));
    startButton_->setAccessibleName(startButton_->text());
    // A maximum of at least 1 keeps the range non-empty; a 0..0 range would make QProgressBar show
    // a busy indicator. For example, a progressMaximum of 0 gives 0..1.
    progress_->setRange(0, std::max(1, walk_->progressMaximum()));
    progress_->setValue(0);
    progress_->show();
    runSlices();
}

void CSpellCheckDialog::runSlices() {
    if (idle())
        return;
    // Each slice first confirms that the document being checked is still the active one.
    if (sessionViewChanged())
        return;
    SpellWalk::Step step;
    {
        // The busy flag is held only while the walk advances, at most sliceWords words.
        BusyGuard guard(context_.busyFlag());
        step = walk_->next(sliceWords);
    }
    progress_->setRange(0, std::max(1, walk_->progressMaximum()));
    progress_->setValue(walk_->progress());
    switch (step) {
    case SpellWalk::Step::Found: showFound(); break;
    case SpellWalk::Step::Done: endSession(); break;
    case SpellWalk::Step::Paused: slices_->start(); break;
    }
}

// Selects the rejected word in the document and scrolls to it so the user sees it in context.
void CSpellCheckDialog::showFound() {
    QTextCursor cursor(sessionEdit_->document());
    cursor.setPosition(walk_->wordStart());
    cursor.setPosition(walk_->wordEnd(), QTextCursor::KeepAnchor);
    sessionEdit_->setTextCursor(cursor);
    sessionEdit_->ensureCursorVisible();
    const QString word = toQString(walk_->currentWord());
    edit_->setText(word);
    suggestions_->clear();
    // The box shows the dictionary that rejected the word.
    currentCode_ = std::string(languageCodeOfUnit(walk_->currentWord().front()));
    const auto loaded = loaded_.find(currentCode_);
    // With no dictionary loaded for the word's language, the word is still shown but the
    // suggestion list stays empty.
    if (loaded == loaded_.end() || !loaded->second.dictionary)
        return;
    dictionaries_->setCurrentIndex(loaded->second.index);
    std::vector<std::u16string> found;
    const int count = loaded->second.dictionary->GetSuggestions(
        found, walk_->currentWord(), context_.settings().editOption.dictionaryAccuracy);
    // Bounded by both the returned count and the vector's size, whichever is smaller.
    for (int k = 0; k < count && static_cast<std::size_t>(k) < found.size(); ++k)
        suggestions_->addItem(toQString(found[static_cast<std::size_t>(k)]));
    edit_->setText(word); // filling the list must not replace the rejected word
}

void CSpellCheckDialog::endSession(bool report) {
    // The count is taken before stopping, in case stop clears it.
    const int checked = walk_ ? walk_->wordsChecked() : 0;
    if (walk_)
        walk_->stop();
    slices_->stop();
    // The cursor is restored only in the document that was checked and is still active. It is
    // clamped to the last position, because changes may have shortened the text since the start.
    if (sessionEdit_ && sessionEdit_ == frame_.activeDocumentEdit()) {
        QTextCursor cursor = sessionEdit_->textCursor();
        cursor.setPosition(
            std::min(startSelection_, sessionEdit_->document()->characterCount() - 1));
        sessionEdit_->setTextCursor(cursor);
    }
    reset(0);
    // Without a report the panel simply returns to idle.
    if (!report)
        return;
    showMessage({"Spell check completed. Total words checked: " + std::to_string(checked),
                 "Words Checked", MessageIcon::Information});
}

// The session ends with a warning when the user switched to another document, or when the
// session's edit is gone.
bool CSpellCheckDialog::sessionViewChanged() {
    if (sessionEdit_ && sessionEdit_ == frame_.activeDocumentEdit())
        return false;
    showMessage(
        {"Active Document changed while Spell check in Progress\nTerminating Spell checking",
         "Spell Checking Session Interrupted", MessageIcon::Warning});
    endSession();
    return true;
}

// Ignore only resumes the walk past the current word.
void CSpellCheckDialog::ignore() {
    if (idle() || sessionViewChanged())
        return;
    runSlices();
}

void CSpellCheckDialog::ignoreAll() {
    if (idle() || sessionViewChanged())
        return;
    // The rejected word, whatever suggestion was clicked into the field since.
    if (!walk_->currentWord().empty() && !isIgnoredWord(walk_->currentWord())) {
        addIgnoredWord(walk_->currentWord());
        MarkDictionaries::of(context_).refresh();
    }
    runSlices();
}

void CSpellCheckDialog::addToDictionary() {
    if (idle() || sessionViewChanged())
        return;
    const std::u16string word = walk_->currentWord();
    if (CDictionary *dictionary = dictionaryFor(word)) {
        dictionary->AddUserWord(word);
        // While announcing_ is set, userWordsChanged returns at once. A notice raised by this save
        // therefore does not drop the dictionary that already holds the new word.
        announcing_ = true;
        const bool saved = UserWordsHub::of(context_).addWord(dictionary->userDictPath(), word);
        announcing_ = false;
        if (!saved)
            showMessage({"Unable to open the user dictionary file for Editing", "TarvelLite",
                         MessageIcon::Error});
    }
    runSlices();
}

void CSpellCheckDialog::change(bool all) {
    // Acts only while the walk is stopped on a word; otherwise there is nothing to replace.
    if (idle() || sessionViewChanged() || !walk_->waiting())
        return;
    const std::u16string replacement = toU16(edit_->text().trimmed());
    // A replacement the dictionaries reject needs confirmation. Once confirmed, it is added to the
    // ignored words so the walk and later checks accept it.
    if (!accepts(replacement)) {
        const MessageAnswer answer = showMessage(
            {"The Word you selected: \"" + edit_->text().trimmed().toStdString() +
                 "\" is not in Dictionary! Proceed?",
             "Dictionary Error", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No});
        if (answer != MessageAnswer::Yes)
            return;
        addIgnoredWord(replacement);
    }
    if (all) {
        // One edit block around Change All makes every replacement a single undo step.
        QTextCursor block(sessionEdit_->document());
        block.beginEditBlock();
        const int count = walk_->changeAll(replacement);
        block.endEditBlock();
        if (count > 0)
            showMessage({"Total " + std::to_string(count) + " words changed", "Dictionary Info",
                         MessageIcon::Information});
    } else {
        walk_->change(replacement);
    }
    runSlices();
}

void CSpellCheckDialog::cancel() {
    // Cancel does nothing unless a walk is running or a slice is pending.
    if (!walk_ || (!walk_->running() && !slices_->isActive()))
        return;
    // Stopped by the user: nothing was completed, so nothing is reported.
    endSession(false);
}

void CSpellCheckDialog::userWordsChanged(const QString &path) {
    if (announcing_)
        return;
    // Another window rewrote the user words: the dictionaries that keep them read them again
    // when next used.
    std::erase_if(loaded_, [&path](const auto &entry) {
        const std::unique_ptr<CDictionary> &dictionary = entry.second.dictionary;
        return dictionary && QString::fromStdString(dictionary->userDictPath()) == path;
    });
}

} // namespace tarvellite::ui
