/*
 * Shows an on-screen keyboard and turns its clicks into key events for whatever currently takes
 * Indic input. A character key sends the US character at its position, shifted when Caps Lock and
 * the shift latch differ, as a bare character press. The input routing and engine then translate
 * it. Special keys send real Qt keys to a field or to the document view. Captions come from the
 * current key caption table, and a 150 ms timer watches the caret so that vowel keys show their
 * sign after a consonant. The widget listens to the input context, and inputSelectionChanged
 * re-syncs the lists, captions, tooltips and dictionary, while application focus changes decide
 * which field is the target.
 */
#include "ui/input/kbd_dialog.h"

#include "ui/app/app_context.h"
#include "ui/app/frame_services.h"
#include "ui/input/caps_lock.h"
#include "ui/input/input_router.h"
#include "ui/input/kbd_fields.h"
#include "ui/input/my_tooltip.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvellite::ui {

namespace {

// The characters of a US keyboard's 47 character keys, in key position order.
constexpr char normalChars[] = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
// The same 47 positions with the character Shift gives on a US keyboard; clickCharacter picks from
// here when Caps Lock and the shift latch disagree.
constexpr char shiftedChars[] = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
// sizeof counts the terminating null, hence the minus one; both tables must stay exactly one entry
// per character key.
static_assert(sizeof normalChars - 1 == CKbdDialog::characterKeyCount);
static_assert(sizeof shiftedChars - 1 == CKbdDialog::characterKeyCount);

// True for the 26 positions holding a to z; in English only these keys are affected by Caps Lock
// when captions are chosen.
bool isLetterKey(int position) {
    const char c = normalChars[position];
    return c >= 'a' && c <= 'z';
}

// Passes the explicit size, so the conversion does not rely on a terminating null in the units.
QString fromUnits(const std::u16string &units) {
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

// Each id becomes its button's object name, which key() and the tooltip loop in build() use to
// find the widget again.
enum SpecialId : int {
    IdBackspace = 1048,
    IdTab = 1049,
    IdLock = 1050,
    IdEnter = 1051,
    IdShiftLeft = 1052,
    IdShiftRight = 1053,
    IdInsert = 1054,
    IdHelp = 1057,
    IdSpace = 1058,
    IdCtrl = 1059,
    IdToggleLanguage = 1060,
    IdHome = 1061,
    IdPageUp = 1062,
    IdDelete = 1063,
    IdEnd = 1064,
    IdPageDown = 1065,
    IdKeyboardList = 1079,
    IdLanguageList = 1080,
    IdHidden = 1157,
    IdLeft = 1221,
    IdRight = 1222,
    IdDown = 1223,
    IdUp = 1224,
    IdTitleBar = 1226,
};

/// The key and text a special key sends; the text is what a real key press carries.
struct SpecialKey {
    int id;
    int qtKey;
    const char *text;
    /// Sent to the text target when there is one (else the document), or always the document.
    bool toTarget;
};

// Only ids listed here do anything in clickSpecial; Lock, Shift, Ctrl, Space and Toggle Language
// have their own handlers. An empty text means the key carries no character.
constexpr SpecialKey specialKeys[] = {
    {IdBackspace, Qt::Key_Backspace, "\b", true},
    {IdDelete, Qt::Key_Delete, "", true},
    {IdLeft, Qt::Key_Left, "", true},
    {IdRight, Qt::Key_Right, "", true},
    {IdTab, Qt::Key_Tab, "\t", true},
    {IdEnter, Qt::Key_Return, "\r", false},
    {IdInsert, Qt::Key_Insert, "", false},
    {IdHome, Qt::Key_Home, "", false},
    {IdEnd, Qt::Key_End, "", false},
    {IdPageUp, Qt::Key_PageUp, "", false},
    {IdPageDown, Qt::Key_PageDown, "", false},
    {IdDown, Qt::Key_Down, "", false},
    {IdUp, Qt::Key_Up, "", false},
    {IdHelp, Qt::Key_F1, "", false},
};

/// A character key: the form it types now in large letters, the key's other form (a vowel
/// letter's sign, or the letter of a sign) small in its top left corner. Its size does not
/// depend on its captions, so the keys keep their widths in every layer.
class KeyButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

    // Returns early when nothing changed, so the frequent caption redraws do not repaint every
    // key; set_ makes the first call with empty strings still take effect.
    void setFaces(const QString &large, const QString &corner) {
        if (set_ && large == large_ && corner == corner_)
            return;
        set_ = true;
        large_ = large;
        corner_ = corner;
        QString shown = large;
        // Doubling the ampersand keeps QPushButton from reading it as a mnemonic marker and hiding
        // it.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&")); // no mnemonic: "&" is a caption
        setText(shown);
        setProperty("cornerText", corner);
        update();
    }

    // Sized for two W's in the button font whatever the caption, so a wide ligature or an empty
    // layer never changes a key's width.
    QSize sizeHint() const override {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = QStringLiteral("W");
        const QFontMetrics metrics = fontMetrics();
        const QSize content(metrics.horizontalAdvance(QStringLiteral("WW")), metrics.height());
        return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
    }
    // Lets the layout squeeze keys down to their minimum width (24 in build) but never below the
    // hinted height.
    QSize minimumSizeHint() const override { return {minimumWidth(), sizeHint().height()}; }

  protected:
    // Draws the bevel with the text removed, then the large face centred and the corner face in a
    // smaller font inset from the top left.
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, large_);
        if (corner_.isEmpty())
            return;
        QFont small = font();
        // Five eighths of the font's pixel size, never under 8: the 16-pixel key font gives a
        // 10-pixel corner caption.
        small.setPixelSize(std::max(8, QFontInfo(font()).pixelSize() * 5 / 8));
        painter.setFont(small);
        painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, corner_);
    }

  private:
    // Distinguishes the first setFaces call from one whose strings merely equal the default empty
    // ones.
    bool set_ = false;
    QString large_;
    QString corner_;
};

// Captions may carry this placeholder; keyFaces strips it and markShown puts it back only in front
// of a combining mark.
constexpr char16_t dottedCircle = 0x25CC;

// Zero and emptySlot both mean there is no unit, for example a vowel with no sign.
bool isUnit(char16_t u) {
    return u != 0 && u != emptySlot;
}

/// A combining sign is shown on a dotted circle, where a consonant would stand.
QString markShown(char16_t unit) {
    return QChar(unit).isMark() ? QString(QChar(dottedCircle)) + QChar(unit) : QString(QChar(unit));
}

} // namespace

// With a caption holding a vowel letter and its sign, the key shows the letter large and the sign
// in the corner, or the reverse when afterConsonant is true. Any other single unit is shown alone,
// and longer captions are shown as text. A caption that is empty after stripping gives empty
// faces.
KeyFaces keyFaces(std::u16string caption, const LANGDETAILS &language, bool afterConsonant) {
    // Removing dotted circles first means the vowel test sees the letter itself at the front.
    std::erase(caption, dottedCircle);
    if (caption.empty())
        return {};
    // A vowel key holds the letter, and maybe its sign: after a consonant it types the sign.
    const int vowel = language.vowelIndex(caption.front());
    if (vowel >= 0) {
        const char16_t sign = language.signOfVowel(vowel);
        // Only a lone vowel letter, or the letter followed by its own sign, qualifies; a longer
        // sequence falls through and is shown as plain text.
        const bool oneVowel = caption.size() == 1 || (caption.size() == 2 && caption[1] == sign);
        if (oneVowel && isUnit(sign)) {
            const QString letter(QChar(caption.front()));
            const QString signText = markShown(sign);
            return afterConsonant ? KeyFaces{signText, letter} : KeyFaces{letter, signText};
        }
    }
    if (caption.size() == 1)
        return {markShown(caption.front()), {}};
    return {fromUnits(caption), {}};
}

namespace {

// Linear search over the small table; null for ids without an entry, which clickSpecial then
// ignores.
const SpecialKey *specialKey(int id) {
    for (const SpecialKey &k : specialKeys)
        if (k.id == id)
            return &k;
    return nullptr;
}

} // namespace

// The lookup dictionary reads lookAheadMinLetters through the lambda each time it asks, so a
// changed setting applies without rebuilding it.
CKbdDialog::CKbdDialog(AppContext &context, FrameServices &frame, QWidget *parent)
    : QWidget(parent), context_(context), frame_(frame), input_(context.inputContext()),
      lookup_(std::make_unique<LookupDictionary>(context.inputContext(), [&context] {
          return context.settings().editOption.lookAheadMinLetters;
      })) {
    setObjectName(QStringLiteral("109"));
    setAccessibleName(QStringLiteral("On Screen Keyboard"));
    // Clicking the keyboard never moves the focus away from where the user types.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    build();
    // Registers for the selection, caption and lock-state callbacks; the destructor removes the
    // registration.
    input_.addListener(this);
    connect(qApp, &QApplication::focusChanged, this, &CKbdDialog::onFocusChanged);
    // The vowel keys show the sign when the caret follows a consonant: the text before the
    // caret is looked at a few times a second while the keyboard is on screen.
    auto *caret = new QTimer(this);
    caret->setInterval(150);
    connect(caret, &QTimer::timeout, this, &CKbdDialog::followCaret);
    caret->start();
}

// Clears the look-ahead source only while it still points at this dictionary, so a source set by
// someone else is left alone.
CKbdDialog::~CKbdDialog() {
    input_.removeListener(this);
    if (context_.lookAheadSource() == lookup_.get())
        context_.setLookAheadSource(nullptr);
}

// The object name is the numeric id so key() and the tooltip loop can look the button up; no focus
// and no auto-default keep clicks from stealing focus or acting as Enter.
QPushButton *CKbdDialog::addButton(int id, const QString &caption, bool checkable) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::number(id));
    button->setAccessibleName(caption);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(checkable);
    button->setAutoDefault(false);
    button->setMinimumWidth(24);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return button;
}

// Each row of the grid spans 30 columns. For example, row 2 is lock (4 columns), 11 keys of 2
// columns from column 4 ending at 26, then enter (4 columns), which ends at 30.
void CKbdDialog::build() {
    QFont keyFont = font();
    keyFont.setPixelSize(16);
    keyFont.setWeight(QFont::Light);

    for (int k = 0; k < characterKeyCount; ++k) {
        auto *b = new KeyButton(this);
        b->setObjectName(QString::number(firstKeyId + k));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(24);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        b->setFaces(QString(QLatin1Char(normalChars[k])), QString());
        b->setAccessibleName(QString(QLatin1Char(normalChars[k])));
        b->setFont(keyFont);
        // The captured index is the key's position in normalChars and shiftedChars.
        connect(b, &QPushButton::clicked, this, [this, k] { clickCharacter(k); });
        keys_[k] = b;
    }
    auto special = [this](int id, const QString &caption) {
        QPushButton *b = addButton(id, caption);
        connect(b, &QPushButton::clicked, this, [this, id] { clickSpecial(id); });
        return b;
    };

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    // Each key spans two columns so that the rows can be offset by half a key.
    auto place = [grid](QWidget *w, int row, int column, int span = 2) {
        grid->addWidget(w, row, column, 1, span);
    };
    // Row 0 holds the 13 keys from ` to = at columns 0 to 24, and backspace fills columns 26 to
    // 29.
    for (int k = 0; k <= 12; ++k)
        place(keys_[k], 0, 2 * k);
    place(special(IdBackspace, QStringLiteral("bksp")), 0, 26, 4);
    place(special(IdTab, QStringLiteral("tab")), 1, 0, 3);
    for (int k = 13; k <= 25; ++k)
        place(keys_[k], 1, 3 + 2 * (k - 13));
    lock_ = addButton(IdLock, QStringLiteral("lock"), true);
    // Toggles the real Caps Lock, shows its actual resulting state, and redraws with the latches
    // as they are after the release.
    connect(lock_, &QPushButton::clicked, this, [this] {
        CapsLock::toggle();
        lock_->setChecked(CapsLock::isOn());
        input_.ReleaseStickyModifiers();
        RedrawKeyCaptions(input_.modifiers().shiftLatch != 0, input_.modifiers().ctrlLatch != 0);
    });
    place(lock_, 2, 0, 4);
    for (int k = 26; k <= 36; ++k)
        place(keys_[k], 2, 4 + 2 * (k - 26));
    place(special(IdEnter, QStringLiteral("enter")), 2, 26, 4);
    shiftLeft_ = addButton(IdShiftLeft, QStringLiteral("shift"), true);
    shiftRight_ = addButton(IdShiftRight, QStringLiteral("shift"), true);
    for (QPushButton *b : {shiftLeft_, shiftRight_})
        connect(b, &QPushButton::clicked, this, &CKbdDialog::clickShift);
    place(shiftLeft_, 3, 0, 5);
    for (int k = 37; k <= 46; ++k)
        place(keys_[k], 3, 5 + 2 * (k - 37));
    place(shiftRight_, 3, 25, 5);

    ctrl_ = addButton(IdCtrl, QStringLiteral("ctrl"), true);
    connect(ctrl_, &QPushButton::clicked, this, &CKbdDialog::clickCtrl);
    place(ctrl_, 4, 0, 3);
    insert_ = addButton(IdInsert, QStringLiteral("INS"), true);
    // A checkable button has already flipped itself when clicked; flipping it back leaves the
    // state to showLockStates, which reports the real insert mode.
    connect(insert_, &QPushButton::clicked, this, [this] {
        insert_->setChecked(!insert_->isChecked()); // the idle update shows the real state
        clickSpecial(IdInsert);
    });
    place(insert_, 4, 3, 3);
    place(special(IdHelp, QStringLiteral("Help")), 4, 6, 3);
    QPushButton *toggle = addButton(IdToggleLanguage, QStringLiteral("Toggle Language"));
    toggle->setText(QString());
    toggle->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(toggle, &QPushButton::clicked, this, [this] { input_.togglePreviousLanguage(); });
    place(toggle, 4, 9, 2);
    QPushButton *space = addButton(IdSpace, QStringLiteral("space"));
    // Position -1 makes clickCharacter send a space.
    connect(space, &QPushButton::clicked, this, [this] { clickCharacter(-1); });
    place(space, 4, 11, 12);
    place(special(IdDelete, QStringLiteral("DEL")), 4, 23, 3);

    auto *navigation = new QGridLayout;
    navigation->setSpacing(2);
    navigation->addWidget(special(IdHome, QStringLiteral("Home")), 0, 0);
    navigation->addWidget(special(IdEnd, QStringLiteral("End")), 1, 0);
    navigation->addWidget(special(IdPageUp, QStringLiteral("Page\nUp")), 0, 1);
    navigation->addWidget(special(IdPageDown, QStringLiteral("Page\nDown")), 1, 1);
    const std::pair<int, QStyle::StandardPixmap> arrows[] = {{IdUp, QStyle::SP_ArrowUp},
                                                             {IdLeft, QStyle::SP_ArrowLeft},
                                                             {IdDown, QStyle::SP_ArrowDown},
                                                             {IdRight, QStyle::SP_ArrowRight}};
    const QString arrowNames[] = {QStringLiteral("Up"), QStringLiteral("Left"),
                                  QStringLiteral("Down"), QStringLiteral("Right")};
    // A QPoint here is column then row: Up goes at row 2, column 1, above Down, with Left and
    // Right beside Down in row 3, under Home, End, Page Up and Page Down.
    const QPoint arrowCells[] = {{1, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = special(arrows[i].first, arrowNames[i]);
        b->setText(QString());
        b->setIcon(style()->standardIcon(arrows[i].second));
        navigation->addWidget(b, arrowCells[i].y(), arrowCells[i].x());
    }
    // Created only so a button with this id exists for key(); it never shows.
    QPushButton *hidden = addButton(IdHidden, QStringLiteral("Keyboard"));
    hidden->hide();

    languages_ = new QComboBox(this);
    languages_->setObjectName(QString::number(IdLanguageList));
    languages_->setAccessibleName(QStringLiteral("Language"));
    languages_->setFocusPolicy(Qt::NoFocus);
    QFont listFont = font();
    listFont.setPixelSize(12);
    languages_->setFont(listFont);
    keyboards_ = new QComboBox(this);
    keyboards_->setObjectName(QString::number(IdKeyboardList));
    keyboards_->setAccessibleName(QStringLiteral("Keyboard"));
    keyboards_->setFocusPolicy(Qt::NoFocus);
    // filling_ is set while syncLists refills the lists, so the index signals caused by that
    // refill are not fed back as a new selection.
    connect(languages_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            input_.SelectLanguage(index);
    });
    connect(keyboards_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A language without keyboards has an empty, disabled list: nothing to select.
        if (!filling_ && index >= 0 && hasKeyboard())
            input_.SelectKeyboard(index);
    });
    titleBar_ = addButton(IdTitleBar, QStringLiteral("Hide Title Bar"), true);
    titleBar_->setChecked(true);
    // A registered titleBarToggle_ decides the shown state from its return; without one, the
    // button's own checked state after the click is used.
    connect(titleBar_, &QPushButton::clicked, this, [this] {
        showTitleBarState(titleBarToggle_ ? titleBarToggle_() : titleBar_->isChecked());
    });

    auto *side = new QVBoxLayout;
    side->setSpacing(2);
    for (auto [caption, list] : {std::pair{"Language", languages_}, {"Keyboard", keyboards_}}) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setAccessibleName(label->text());
        label->setBuddy(list);
        side->addWidget(label);
        side->addWidget(list);
    }
    side->addWidget(titleBar_);
    side->addLayout(navigation);
    side->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(grid, 1);
    layout->addLayout(side);

    tooltip_ = new CMyToolTipCtrl(this);
    CMyToolTipCtrl::Parameters p;
    p.boldLabel = false;
    p.drawIcon = true;
    p.drawDescription = true;
    p.roundedCorners = true;
    p.balloon = true;
    p.drawSeparator = true;
    p.maxDescriptionWidth = 200;
    tooltip_->setParameters(p);
    tooltip_->watch(this);

    // Tips are looked up by object name; an id without a matching widget is simply skipped by the
    // findChild test.
    const std::pair<int, const char *> fixedTips[] = {
        {IdSpace, " space "},
        {IdTab, "|<--tab \n tab-->| "},
        {IdLock, " caps \n lock "},
        {IdShiftLeft, " | shift | "},
        {IdShiftRight, " | shift | "},
        {IdEnter, " enter "},
        {IdBackspace, " back \n space "},
        {IdHelp, " HELP "},
        {IdInsert, " insert "},
        {IdDelete, " delete "},
        {IdCtrl, " control "},
        {IdLanguageList, "    Select \n Language "},
        {IdKeyboardList, " Keyboard \n    Layout "},
        {IdToggleLanguage, "  Toggle \nLanguage "},
        {IdHome, " Home "},
        {IdTitleBar, " Toggle \nTitle Bar "},
        {IdEnd, " END "},
        {IdPageUp, " Page \n  Up "},
        {IdPageDown, " Page \n Down "},
    };
    for (const auto &[id, text] : fixedTips)
        if (auto *w = findChild<QWidget *>(QString::number(id)))
            w->setToolTip(QString::fromLatin1(text));
}

// Character key ids map straight into keys_; every other id is found by object name, giving null
// when no such button exists.
QPushButton *CKbdDialog::key(int id) const {
    if (id >= firstKeyId && id < firstKeyId + characterKeyCount)
        return keys_[id - firstKeyId];
    return findChild<QPushButton *>(QString::number(id));
}

// If nothing is selected yet, language 0 is chosen; otherwise the lists and captions are refreshed
// directly.
void CKbdDialog::FillLanguageList() {
    filling_ = true;
    languages_->clear();
    for (const LANGDETAILS &language : input_.tables().languageTable)
        languages_->addItem(fromUnits(language.name));
    filling_ = false;
    if (input_.currentLanguageIndex() < 0 && languages_->count() > 0)
        input_.SelectLanguage(0);
    else
        inputSelectionChanged();
}

// All three conditions are needed before a character or keyboard selection may act; a language
// with zero keyboards fails the second.
bool CKbdDialog::hasKeyboard() const {
    return input_.currentLanguageIndex() >= 0 && input_.currentLanguage().keyboardsInLanguage > 0 &&
           input_.currentKeyboardData() != nullptr;
}

// The language list is rebuilt only when its length no longer matches the table, but the keyboard
// list is rebuilt on every call. For example, firstKeyboard 4 with two keyboards lists types 4 and
// 5, and a type beyond the table gets an empty name.
void CKbdDialog::syncLists() {
    filling_ = true;
    const int language = input_.currentLanguageIndex();
    if (languages_->count() != int(input_.tables().languageTable.size())) {
        languages_->clear();
        for (const LANGDETAILS &l : input_.tables().languageTable)
            languages_->addItem(fromUnits(l.name));
    }
    languages_->setCurrentIndex(language);
    keyboards_->clear();
    if (language >= 0) {
        const LANGDETAILS &record = input_.tables().languageTable[language];
        for (int j = 0; j < record.keyboardsInLanguage; ++j) {
            const std::size_t type = std::size_t(record.firstKeyboard + j);
            keyboards_->addItem(type < input_.tables().keyboardTypeTable.size()
                                    ? fromUnits(input_.tables().keyboardTypeTable[type].name)
                                    : QString());
        }
        keyboards_->setCurrentIndex(record.keyboardsInLanguage > 0 ? record.selectedKeyboard : -1);
    }
    // An empty list is disabled, matching the check in the keyboard list's index handler.
    keyboards_->setEnabled(keyboards_->count() > 0);
    filling_ = false;
}

// The dictionary is left untouched until the first refreshDictionaryStatus call has set
// dictionaryLoaded_.
void CKbdDialog::inputSelectionChanged() {
    syncLists();
    const ModifierState &m = input_.modifiers();
    RedrawKeyCaptions(m.shiftLatch != 0, m.ctrlLatch != 0);
    RebuildKeyTooltips();
    // Until the window loads the first dictionary (after start-up), the load waits for it.
    if (dictionaryLoaded_)
        refreshDictionaryStatus();
    frame_.BuildKeyboardMenu();
}

void CKbdDialog::captionsShownFor(bool shift, bool ctrl) {
    RedrawKeyCaptions(shift, ctrl);
}

// Both shift buttons always show the same latch.
void CKbdDialog::modifierButtonsShown(bool shiftPressed, bool ctrlPressed) {
    shiftLeft_->setChecked(shiftPressed);
    shiftRight_->setChecked(shiftPressed);
    ctrl_->setChecked(ctrlPressed);
}

// The shown shift, ctrl, caps and after-consonant states are recorded so that followCaret and
// showLockStates can tell whether a redraw is needed.
void CKbdDialog::RedrawKeyCaptions(bool shift, bool ctrl) {
    shownShift_ = shift;
    shownCtrl_ = ctrl;
    shownCaps_ = CapsLock::isOn();
    shownAfterConsonant_ = afterConsonant();
    // The captions show what a click types: the engine applies Caps Lock to every key of an
    // Indic layout, and to the letter keys only in English.
    const bool english = input_.currentLanguageIndex() == 0;
    const KeyCaptionTable &captions = input_.keyCaptionTable();
    const LANGDETAILS &language = input_.currentLanguage();
    for (int k = 0; k < characterKeyCount; ++k) {
        const bool capsApplies = isLetterKey(k) || !english;
        // Example: in English with Caps Lock on and no shift, a letter key takes the shift layer
        // (false differs from true) but a digit key stays normal; in an Indic language every key
        // behaves like the letter key.
        const bool shiftPart = capsApplies ? shift != shownCaps_ : shift;
        const int layer = (shiftPart ? LayerShift : LayerNormal) + (ctrl ? LayerCtrl : 0);
        const KeyFaces faces =
            keyFaces(captionText(captions, k, layer), language, shownAfterConsonant_);
        static_cast<KeyButton *>(keys_[k])->setFaces(faces.large, faces.corner);
        // A key that types nothing in this layer still has a name.
        keys_[k]->setAccessibleName(
            faces.large.isEmpty()
                ? QString(QLatin1Char(shiftPart ? shiftedChars[k] : normalChars[k]))
                : faces.large);
    }
}

// Looks at up to two characters before the selection start (or the caret) in the target. In a line
// edit with the caret at position 1, mid(0, 1) gives the one character there.
bool CKbdDialog::afterConsonant() const {
    QWidget *target = characterTarget();
    QString before;
    if (auto *edit = qobject_cast<QTextEdit *>(target)) {
        const QTextCursor cursor = edit->textCursor();
        const int at = cursor.selectionStart();
        QTextDocument *document = edit->document();
        for (int i = std::max(0, at - 2); i < at; ++i)
            before += document->characterAt(i);
    } else {
        QLineEdit *line = qobject_cast<QLineEdit *>(target);
        if (auto *combo = qobject_cast<QComboBox *>(target))
            line = combo->lineEdit();
        if (line) {
            const int at =
                line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            before = line->text().mid(std::max(0, at - 2), std::min(at, 2));
        }
    }
    if (before.isEmpty())
        return false;
    const LANGDETAILS &language = input_.currentLanguage();
    const KBDTYPE *type = input_.currentKeyboardType();
    const char16_t last = before.back().unicode();
    // A phonetic layout types a consonant with its virama, which the next vowel replaces by
    // its sign; a typewriter layout types the bare consonant.
    if (type && type->isPhonetic())
        return before.size() == 2 && language.virama != 0 && last == language.virama &&
               language.isConsonant(before.front().unicode());
    return language.isConsonant(last);
}

// Redraws only while visible and only when the caret's context has changed since the last redraw.
void CKbdDialog::followCaret() {
    if (isVisible() && afterConsonant() != shownAfterConsonant_)
        RedrawKeyCaptions(shownShift_, shownCtrl_);
}

// Each tooltip is a two-by-two grid: the shift layer over the normal layer, the base caption table
// on the left and the current one on the right.
void CKbdDialog::RebuildKeyTooltips() {
    const KeyCaptionTable &base = input_.tables().baseCaptionTable;
    const KeyCaptionTable &current = input_.keyCaptionTable();
    for (int k = 0; k < characterKeyCount; ++k)
        keys_[k]->setToolTip(QStringLiteral(" %1   %2 \n %3   %4 ")
                                 .arg(fromUnits(captionText(base, k, LayerShift)),
                                      fromUnits(captionText(current, k, LayerShift)),
                                      fromUnits(captionText(base, k, LayerNormal)),
                                      fromUnits(captionText(current, k, LayerNormal))));
}

// A change of Caps Lock alters which layer the captions show, so the captions are redrawn with the
// shift and ctrl last shown.
void CKbdDialog::showLockStates(bool capsLock, bool overtype) {
    lock_->setChecked(capsLock);
    insert_->setChecked(overtype);
    insert_->setText(overtype ? QStringLiteral("OVR") : QStringLiteral("INS"));
    insert_->setAccessibleName(insert_->text());
    if (capsLock != shownCaps_)
        RedrawKeyCaptions(shownShift_, shownCtrl_);
}

// With no selection (-1) this picks 0, and after the last entry it wraps to 0; the index returned
// is the one input_ reports after selecting.
int CKbdDialog::cycleLanguageList() {
    const int n = languages_->count();
    if (n == 0)
        return -1;
    const int next = (std::max(languages_->currentIndex(), -1) + 1) % n;
    input_.SelectLanguage(next);
    return input_.currentLanguageIndex();
}

// Returns -1 when there is no keyboard to select; otherwise it advances with the same wrap as the
// language list.
int CKbdDialog::cycleKeyboardList() {
    const int n = keyboards_->count();
    if (n == 0 || !hasKeyboard())
        return -1;
    input_.SelectKeyboard((std::max(keyboards_->currentIndex(), -1) + 1) % n);
    return input_.currentLanguage().selectedKeyboard;
}

// With always false, the dictionary is reloaded only if the language changed, and the frame's
// status is left alone when it was not. -2 marks no chosen dictionary.
void CKbdDialog::refreshDictionaryStatus(bool always) {
    dictionaryLoaded_ = true;
    context_.setLookAheadSource(lookup_.get());
    Settings &settings = context_.mutableSettings();
    if (always)
        lookup_->reload(context_.dictionaries(), settings.defaultDictionaries,
                        settings.userDictionaryPath);
    else if (!lookup_->reloadIfLanguageChanged(context_.dictionaries(),
                                               settings.defaultDictionaries,
                                               settings.userDictionaryPath))
        return;
    frame_.SetDictionaryStatus(lookup_->statusText());
    frame_.MarkLoadedDictionary(lookup_->chosenIndex() >= 0 ? lookup_->chosenIndex() : -2);
}

void CKbdDialog::setTextTarget(QWidget *field) {
    textTarget_ = field;
}

// Ignores focus moving into this widget or its children, and a null focus, so the target survives
// clicks on the keyboard itself.
void CKbdDialog::onFocusChanged(QWidget *, QWidget *now) {
    if (!now || now == this || isAncestorOf(now))
        return;
    // The floating pane's own window taking the focus changes nothing either, nor does a
    // popup (the open language list).
    if ((now->window() == window() && !window()->inherits("QMainWindow")) ||
        now->window()->windowType() == Qt::Popup)
        return;
    // Following the focus: a field with Indic input becomes the target, anything else (the
    // document among them) gives the keys back to the document.
    if (qobject_cast<CKbdEdit *>(now))
        textTarget_ = now;
    else if (auto *combo = qobject_cast<CKbdCombo *>(now))
        textTarget_ = combo;
    else if (auto *combo = qobject_cast<CKbdCombo *>(now->parentWidget());
             combo && qobject_cast<QLineEdit *>(now))
        textTarget_ = combo;
    else
        textTarget_ = nullptr;
}

QWidget *CKbdDialog::documentView() const {
    return frame_.activeDocumentEdit();
}

// A field is used only while it is visible and enabled; otherwise the active document is used,
// which may be null.
QWidget *CKbdDialog::characterTarget() const {
    if (textTarget_ && textTarget_->isVisible() && textTarget_->isEnabled())
        return textTarget_;
    return documentView();
}

// A press with key 0 stands for a bare character message, so no release is sent for it. Events are
// delivered synchronously through sendEvent, which passes the application event filters.
void CKbdDialog::postKey(QWidget *target, int qtKey, const QString &text) {
    if (auto *combo = qobject_cast<CKbdCombo *>(target))
        combo->restoreEditSelection();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (qtKey == 0)
        return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// Sends the US character for the key; the routing and engine then translate it for the current
// layout.
void CKbdDialog::clickCharacter(int position) {
    // A language without keyboards types nothing.
    if (!hasKeyboard())
        return;
    QWidget *target = characterTarget();
    if (!target)
        return;
    // Typing into the document gives it the focus (a field that is the target keeps its own).
    if (target == documentView() && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
    const ModifierState &m = input_.modifiers();
    char ch = ' ';
    if (position >= 0) {
        // Caps Lock and the shift latch cancel out: with both on, key position a sends the
        // unshifted a.
        const bool shifted = CapsLock::isOn() != (m.shiftLatch != 0);
        ch = shifted ? shiftedChars[position] : normalChars[position];
    }
    // The character alone, as a key's character message: a key press of a known key would
    // count as a new key going down, which releases the latches before they apply.
    postKey(target, 0, QString(QLatin1Char(ch)));
    // The engine releases the latches after a character it types; a space (or a key the
    // layout leaves empty) passes it untouched, so the latches are released here too.
    input_.ReleaseStickyModifiers();
    // m refers to the live modifier state, so these values are the ones after the release.
    modifierButtonsShown(m.shiftLatch != 0, m.ctrlLatch != 0);
    if (shownShift_ != (m.shiftLatch != 0) || shownCtrl_ != (m.ctrlLatch != 0))
        RedrawKeyCaptions(m.shiftLatch != 0, m.ctrlLatch != 0);
    else
        followCaret();
}

// Needs a document view even for keys bound for a field. A key sent to a field leaves the focus
// where it is, while a key sent to the document first gives the document the focus.
void CKbdDialog::clickSpecial(int id) {
    const SpecialKey *k = specialKey(id);
    QWidget *view = documentView();
    if (!k || !view)
        return;
    QWidget *target =
        k->toTarget && textTarget_ && textTarget_->isVisible() ? textTarget_.data() : view;
    if (!k->toTarget || target == view)
        target->setFocus(Qt::OtherFocusReason);
    postKey(target, k->qtKey, QString::fromLatin1(k->text));
    input_.ReleaseStickyModifiers();
}

// checked is the button's state after the click; both shift buttons are set together so either one
// can release the latch.
void CKbdDialog::clickShift(bool checked) {
    ModifierState &m = input_.modifiers();
    m.shiftLatch = checked ? 1 : 0;
    shiftLeft_->setChecked(checked);
    shiftRight_->setChecked(checked);
    RedrawKeyCaptions(m.shiftLatch != 0, m.ctrlLatch != 0);
    // Restores the combo's edit selection, the same call postKey makes before sending a key to a
    // combo.
    if (auto *combo = qobject_cast<CKbdCombo *>(textTarget_.data()))
        combo->restoreEditSelection();
}

// Sets the ctrl latch from the button and redraws in the ctrl layer.
void CKbdDialog::clickCtrl(bool checked) {
    ModifierState &m = input_.modifiers();
    m.ctrlLatch = checked ? 1 : 0;
    ctrl_->setChecked(checked);
    RedrawKeyCaptions(m.shiftLatch != 0, m.ctrlLatch != 0);
}

// The button stays checked while the title bar is shown, and its text always names the action a
// click would take.
void CKbdDialog::showTitleBarState(bool shown) {
    titleBar_->setChecked(shown);
    titleBar_->setText(shown ? QStringLiteral("Hide Title Bar")
                             : QStringLiteral("Display Title Bar"));
    titleBar_->setAccessibleName(titleBar_->text());
}

} // namespace tarvellite::ui
