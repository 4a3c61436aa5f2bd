/*
 * Builds the preferences dialog: a page list on the left, a stack of pages beside it, and OK,
 * Cancel and Apply below. Each page reads its starting values from the sheet's working copy of the
 * settings when first shown and emits modified on any change, which enables Apply. On Apply or OK
 * the sheet asks every page built so far to validate, then to write into one copy of the context's
 * settings, and hands that copy to the context together with the OR of the parts the pages report.
 * The measurement unit and the page-setup apply choice live on the sheet and are shared between
 * pages. NumberField is the digit-only number editor with up and down arrows that the pages use
 * for their counts.
 */
#include "ui/preferences/preferences.h"

#include "core/app/messages.h"
#include "core/app/paper_sizes.h"
#include "core/preferences/folder_choice.h"
#include "ui/app/app_context.h"
#include "ui/document/document_settings.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace tarvellite::ui {

namespace {

// Copies the settings' UTF-16 text unit for unit, so nothing is re-encoded; units16 below is its
// inverse and takes the length in UTF-16 code units, so a face name round-trips unchanged.
QString text16(const std::u16string &s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

std::u16string units16(const QString &s) {
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), std::size_t(s.size()));
}

/// Names a control by its id and gives it its caption as accessible name.
template <class W> W *named(W *widget, int id, const QString &caption) {
    // The object name is the id in decimal (1163 gives "1163"); the accessible name drops every
    // '&' and ':', so "Initial Font:" becomes "Initial Font". The widget is returned with its own
    // type, so the call can sit inside an assignment.
    widget->setObjectName(QString::number(id));
    widget->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return widget;
}

// The only sizes the Font Size box offers; CPrefGeneral selects the first of them whose text
// starts with the stored size.
const char *const fontSizes[] = {"6",  "8",  "9",  "10", "11", "12", "14", "16", "18", "22", "24",
                                 "26", "28", "32", "36", "42", "48", "64", "72", "74", "76", "82"};
// The only names the three language boxes offer; a stored language spelled any other way matches
// none of them.
const char *const languageNames[] = {"English", "Tamil",     "Hindi",    "Telugu",
                                     "Kannada", "Malayalam", "Sinhalese"};

/// Selects `face` in `list`, through the system's substitute when it is not installed.
void selectFace(QFontComboBox *list, const QString &face) {
    // findText compares against the box's family names; when the face is missing, QFontInfo
    // reports the family the system actually resolves for it, and that family is selected instead.
    QFont font(face);
    if (list->findText(face) < 0)
        font.setFamily(QFontInfo(font).family());
    list->setCurrentFont(font);
}

QPushButton *colourButton(int id, const QString &caption, QWidget *parent) {
    auto *b = named(new QPushButton(parent), id, caption);
    b->setMinimumWidth(64);
    return b;
}

void showColour(QPushButton *button, const QColor &colour) {
    // A 40×14 swatch filled with the colour becomes the button's icon at its own size; the tooltip
    // gives the colour as its "#rrggbb" name.
    QPixmap swatch(40, 14);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    button->setToolTip(colour.name());
}

// Fills the %1 of the warning texts below with the refused value; recentText with 20 reads
// "Invalid Value: 20; Recent Document Value must be in the range of 0 to 16".
QString message(const QString &text, int value) {
    return text.arg(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// NumberField

NumberField::NumberField(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), edit_(new QLineEdit(this)), up_(new QToolButton(this)),
      down_(new QToolButton(this)), minimum_(minimum), maximum_(maximum) {
    // Only up to six digits can be typed, so the field never holds a sign or a letter; the range
    // is enforced later, by the pages' leave checks and their validate, not by the validator.
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edit_));
    edit_->setMaximumWidth(64);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Up"));
    down_->setAccessibleName(QStringLiteral("Down"));
    // Both arrows repeat while held and never take focus, so clicking them leaves the keyboard in
    // the edit and does not fire its editingFinished, which is what emits left.
    for (QToolButton *b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 12);
    }
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(edit_);
    row->addLayout(arrows);
    row->addStretch();
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    // textEdited fires only for typing and not for setText, so setValue called from code never
    // emits edited; step emits it itself.
    connect(edit_, &QLineEdit::textEdited, this, &NumberField::edited);
    connect(edit_, &QLineEdit::editingFinished, this, &NumberField::left);
}

void NumberField::setValue(int value) {
    // Replaces the text without clamping it and without emitting edited.
    edit_->setText(QString::number(value));
}

void NumberField::setRange(int minimum, int maximum) {
    // The new bounds only limit later arrow steps; a value already shown is not clamped to them.
    minimum_ = minimum;
    maximum_ = maximum;
}

void NumberField::step(int by) {
    // Arrow steps stay inside the range: with 1..30 and 30 shown, Up gives clamp(31, 1, 30) = 30;
    // with 45 typed, Down gives clamp(44, 1, 30) = 30.
    setValue(std::clamp(value() + by, minimum_, maximum_));
    emit edited();
}

// ---------------------------------------------------------------------------------------------
// Pages

CPrefPage::CPrefPage(CPreferences &sheet, const QString &title) : sheet_(sheet), title_(title) {
    setAccessibleName(title);
}

void CPrefPage::checkWhenLeft(NumberField *field, int minimum, int maximum, const QString &text,
                              const QString &caption) {
    // Leaving a field with an out-of-range value raises its warning; nothing happens while a
    // refusal is already on screen or when the value is within minimum..maximum, e.g. undo with
    // 0..80 refuses 95 but not 80.
    connect(field, &NumberField::left, this, [=, this] {
        if (sheet_.messageShowing() || (field->value() >= minimum && field->value() <= maximum))
            return;
        // Told after the focus has settled, one message at a time: leaving one wrong field for
        // another never bounces between them.
        QTimer::singleShot(0, this, [=, this] {
            // Checked again because, by the time the queued call runs, the value may have been
            // corrected or another field's refusal may already be showing.
            if (!sheet_.messageShowing() && (field->value() < minimum || field->value() > maximum))
                refuse(field, text, caption);
        });
    });
}

bool CPrefPage::refuse(NumberField *field, const QString &text, const QString &caption) {
    // The sheet's flag is set around the showMessage call, so leave checks that run meanwhile do
    // nothing; it is cleared before focus returns to the field.
    sheet_.setMessageShowing(true);
    Message m;
    m.text = message(text, field->value()).toStdString();
    m.caption = caption.toStdString();
    m.icon = MessageIcon::Warning;
    showMessage(m);
    sheet_.setMessageShowing(false);
    // Focus and a full selection go back to the refused field, so the next keystroke replaces the
    // wrong number.
    field->edit()->setFocus();
    field->edit()->selectAll();
    // Returns false in every case, so validate can return refuse(...) as its own result.
    return false;
}

namespace {

// Each text pairs with the limits passed to checkWhenLeft and with the inRange test in validate;
// the %1 is filled by message.
const QString recentText =
    QStringLiteral("Invalid Value: %1; Recent Document Value must be in the range of 0 to 16");
const QString recentCaption = QStringLiteral("Error setting up Recent Documents Value");
const QString waitText = QStringLiteral("Invalid Value: %1; Please set a value between 1 to 30");
const QString waitCaption =
    QStringLiteral("Error setting-up initial Wait time for checking Update");
const QString undoText =
    QStringLiteral("Invalid Value: %1; Undo counts must be in the range of 0 to 80");
const QString undoCaption = QStringLiteral("Error setting-up Undo counts Value");
const QString lettersText =
    QStringLiteral("Invalid Value: %1; Minimum Letters Required must be in the range of 2 to 10");
const QString lettersCaption = QStringLiteral("Error setting-up Minimum Letters Value");

} // namespace

CPrefGeneral::CPrefGeneral(CPreferences &sheet) : CPrefPage(sheet, QStringLiteral("General")) {
    // Every control starts from sheet.working(), read once here; the page's later changes stay in
    // its own members until apply.
    setObjectName(QStringLiteral("250"));
    const Settings &s = sheet.working();
    font_ = named(new QFontComboBox(this), 1163, QStringLiteral("Initial Font:"));
    font_->setMaxVisibleItems(10);
    const QString requestedFace = text16(s.defaultFont);
    selectFace(font_, requestedFace);
    fontSubstitute_ = new QLabel(this);
    fontSubstitute_->setObjectName(QStringLiteral("fontSubstitute"));
    fontSubstitute_->setAccessibleName(QStringLiteral("Font in use"));
    // The note appears only when a face was stored and the box landed on another family, naming
    // both; an empty stored face shows no note.
    if (!requestedFace.isEmpty() && font_->currentText() != requestedFace)
        fontSubstitute_->setText(QStringLiteral("%1 is not installed; text is drawn in %2")
                                     .arg(requestedFace, QFontInfo(QFont(requestedFace)).family()));
    fontSubstitute_->setVisible(!fontSubstitute_->text().isEmpty());
    size_ = named(new QComboBox(this), 1155, QStringLiteral("Font Size:"));
    size_->setMaxVisibleItems(10);
    for (const char *size : fontSizes)
        size_->addItem(QString::fromLatin1(size));
    // The first item that starts with the stored text wins, so "12" selects "12"; with no stored
    // size nothing is selected here and the box keeps its first item, "6".
    const QString storedSize = text16(s.defaultFontSize);
    for (int i = 0; i < size_->count(); ++i)
        if (!storedSize.isEmpty() && size_->itemText(i).startsWith(storedSize)) {
            size_->setCurrentIndex(i);
            break;
        }
    text_ = colourFromColorref(s.general.textColour);
    back_ = colourFromColorref(s.general.backgroundColour);
    textColour_ = colourButton(1160, QStringLiteral("Text Color:"), this);
    backColour_ = colourButton(1166, QStringLiteral("Text Background:"), this);
    showColour(textColour_, text_);
    showColour(backColour_, back_);
    unit_ = named(new QComboBox(this), 1127, QStringLiteral("Measurement Units:"));
    unit_->addItems({QStringLiteral("MM"), QStringLiteral("CM"), QStringLiteral("INCHES")});
    // A stored unit outside 0..2 is shown as the nearer end of the list.
    unit_->setCurrentIndex(std::clamp(int(s.general.measureUnit), 0, 2));
    recent_ = named(new NumberField(0, 16, this), 1130, QStringLiteral("Recent Documents:"));
    recent_->edit()->setAccessibleName(recent_->accessibleName());
    const int recent = s.general.recentDocuments;
    // A stored count outside 0..16 is shown as 8, a value the leave check accepts.
    recent_->setValue(recent >= 0 && recent <= 16 ? recent : 8);
    const std::u16string *languages[] = {&s.helpLanguage, &s.menuLanguage, &s.messageLanguage};
    const int languageIds[] = {1141, 1143, 1149};
    const char *languageCaptions[] = {"Help Language:", "Menu Language:", "Message Language:"};
    for (int i = 0; i < 3; ++i) {
        languages_[i] =
            named(new QComboBox(this), languageIds[i], QString::fromLatin1(languageCaptions[i]));
        for (const char *name : languageNames)
            languages_[i]->addItem(QString::fromLatin1(name));
        // findText gives -1 for a stored name not in languageNames, leaving the box with no
        // selection; apply then keeps the stored language.
        languages_[i]->setCurrentIndex(languages_[i]->findText(text16(*languages[i])));
    }
    update_ = named(new QCheckBox(QStringLiteral("Auto Update Checking"), this), 1181,
                    QStringLiteral("Auto Update Checking"));
    wait_ =
        named(new NumberField(1, 30, this), 1243, QStringLiteral("Initial wait for Upgrade Check"));
    wait_->edit()->setAccessibleName(wait_->accessibleName());
    const int waitMinutes = s.general.updateWaitMinutes;
    // A stored wait of 0 or less means update checking is off: the box is unchecked and the wait
    // field shows 0, disabled.
    update_->setChecked(waitMinutes > 0);
    wait_->setValue(waitMinutes > 0 ? waitMinutes : 0);
    wait_->setEnabled(waitMinutes > 0);

    auto *form = new QFormLayout(this);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(font_);
    fontRow->addWidget(fontSubstitute_);
    form->addRow(QStringLiteral("Initial Font:"), fontRow);
    form->addRow(QStringLiteral("Font Size:"), size_);
    form->addRow(QStringLiteral("Text Color:"), textColour_);
    form->addRow(QStringLiteral("Text Background:"), backColour_);
    form->addRow(QStringLiteral("Measurement Units:"), unit_);
    form->addRow(QStringLiteral("Recent Documents:"), recent_);
    form->addRow(QStringLiteral("Help Language:"), languages_[0]);
    form->addRow(QStringLiteral("Menu Language:"), languages_[1]);
    form->addRow(QStringLiteral("Message Language:"), languages_[2]);
    form->addRow(update_);
    auto *waitRow = new QHBoxLayout;
    waitRow->addWidget(wait_);
    waitRow->addWidget(new QLabel(QStringLiteral("Minutes"), this));
    waitRow->addStretch();
    form->addRow(QStringLiteral("Initial wait for Upgrade Check"), waitRow);

    // colour is bound to the member text_ or back_ and captured by reference, so the chosen colour
    // stays on the page for apply; a cancelled dialog gives an invalid colour and changes nothing.
    auto chooser = [this](QPushButton *button, QColor &colour, const QString &title) {
        connect(button, &QPushButton::clicked, this, [this, button, &colour, title] {
            const QColor chosen = QColorDialog::getColor(colour, this, title);
            if (chosen.isValid()) {
                colour = chosen;
                showColour(button, colour);
                emit modified();
            }
        });
    };
    chooser(textColour_, text_, QStringLiteral("Text Color"));
    chooser(backColour_, back_, QStringLiteral("Text Background"));
    // The unit goes to the sheet at once, not only at apply, because the Page Setup page reads
    // sheet_.measureUnit() to show its lengths and reshows them through refresh when it is opened
    // again.
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int unit) {
        sheet_.setMeasureUnit(unit);
        emit modified();
    });
    connect(update_, &QCheckBox::toggled, this, [this](bool on) {
        // Checking starts the wait at 1, the smallest accepted value; unchecking puts 0 back,
        // matching what apply stores for "off".
        wait_->setValue(on ? 1 : 0);
        wait_->setEnabled(on);
        emit modified();
    });
    for (QComboBox *box : {languages_[0], languages_[1], languages_[2]})
        connect(box, &QComboBox::currentIndexChanged, this, &CPrefPage::modified);
    connect(size_, &QComboBox::currentIndexChanged, this, [this] {
        // sizeChosen_ and fontChosen_ record a user's pick; without them apply would store
        // whatever the boxes show, such as the substitute family that selectFace chose in place of
        // a stored face.
        sizeChosen_ = true;
        emit modified();
    });
    connect(font_, &QFontComboBox::currentFontChanged, this, [this] {
        fontChosen_ = true;
        // Any font pick removes the substitute note, which described only the stored face.
        fontSubstitute_->clear();
        fontSubstitute_->hide();
        emit modified();
    });
    for (NumberField *field : {recent_, wait_})
        connect(field, &NumberField::edited, this, &CPrefPage::modified);
    // The same limits as validate uses, so a value that passes here also passes at apply.
    checkWhenLeft(recent_, 0, 16, recentText, recentCaption);
    checkWhenLeft(wait_, 1, 30, waitText, waitCaption);
}

bool CPrefGeneral::validate() {
    // Recent documents is checked first; the wait is checked only when update checking is on, so a
    // disabled wait of 0 passes.
    if (!recent_->inRange())
        return refuse(recent_, recentText, recentCaption);
    if (update_->isChecked() && !wait_->inRange())
        return refuse(wait_, waitText, waitCaption);
    return true;
}

unsigned CPrefGeneral::apply(Settings &s) {
    // The face is written only when the user picked one and it is not blank, cut to its first 31
    // UTF-16 units.
    const QString face = font_->currentText().trimmed();
    if (fontChosen_ && !face.isEmpty())
        s.defaultFont = units16(face.left(31));
    if (sizeChosen_)
        s.defaultFontSize = units16(size_->currentText());
    s.general.textColour = colorrefFromColour(text_);
    s.general.backgroundColour = colorrefFromColour(back_);
    s.general.measureUnit = unit_->currentIndex();
    s.general.recentDocuments = recent_->value();
    std::u16string *languages[] = {&s.helpLanguage, &s.menuLanguage, &s.messageLanguage};
    for (int i = 0; i < 3; ++i)
        if (languages_[i]->currentIndex() >= 0)
            *languages[i] = units16(languages_[i]->currentText());
    // With update checking off, 0 is stored whatever the wait field shows.
    s.general.updateWaitMinutes = update_->isChecked() ? wait_->value() : 0;
    // Both parts are reported on every apply, whether or not anything on this page changed.
    return GeneralPart | FontPart;
}

CPrefDocument::CPrefDocument(CPreferences &sheet)
    : CPrefPage(sheet, QStringLiteral("Page Setup")),
      page_(PageSetup::fromDefaults(sheet.working().pageDimensions)) {
    // page_ starts from the stored default page dimensions.
    setObjectName(QStringLiteral("251"));
    // In page-setup mode over an open document, the page starts instead from the view's device
    // layout.
    if (sheet.mode() == CPreferences::Mode::PageSetup && sheet.view()) {
        // The active document's page, as it lies.
        const PageLayout layout = sheet.view()->deviceLayout();
        page_ = PageSetup::fromDocument(layout.paperWidth, layout.paperHeight, layout.marginLeft,
                                        layout.marginTop, layout.marginRight, layout.marginBottom);
    }
    auto *heading = new QLabel(QStringLiteral("Default Page Setup Option"), this);
    sizes_ = named(new QListWidget(this), 1177, QStringLiteral("Page Size"));
    // Rows follow paperSizeTable's order, and "Custom Size" is appended after them.
    for (const PAGESIZE &size : paperSizeTable())
        sizes_->addItem(text16(size.name));
    sizes_->addItem(QStringLiteral("Custom Size"));
    auto lengthField = [this](int id, const char *caption) {
        auto *field = named(new QLineEdit(this), id, QString::fromLatin1(caption));
        // Digits and dots only, up to ten characters; the text is parsed later by lengthFromText
        // in the sheet's unit.
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9.]{0,10}")), field));
        field->setMaximumWidth(90);
        return field;
    };
    width_ = lengthField(1158, "Width:");
    height_ = lengthField(1153, "Height:");
    margins_[int(Margin::Left)] = lengthField(1130, "Left:");
    margins_[int(Margin::Top)] = lengthField(1136, "Top:");
    margins_[int(Margin::Right)] = lengthField(1132, "Right:");
    margins_[int(Margin::Bottom)] = lengthField(1139, "Bottom:");
    portrait_ =
        named(new QRadioButton(QStringLiteral("Portrait"), this), 1176, QStringLiteral("Portrait"));
    landscape_ = named(new QRadioButton(QStringLiteral("Landscape"), this), 1175,
                       QStringLiteral("Landscape"));
    const QString choice = sheet.mode() == CPreferences::Mode::PageSetup
                               ? QStringLiteral("Set this as Default Option")
                               : QStringLiteral("Apply this to Current Document");
    applyBoth_ = named(new QPushButton(choice, this), 1195, choice);
    // Enabled in page-setup mode, and in settings mode only when a document view exists.
    applyBoth_->setEnabled(sheet.mode() == CPreferences::Mode::PageSetup || sheet.view());
    unitLabel_ = named(new QLabel(this), 1212, QStringLiteral("Measurements"));

    auto *sizeGroup = new QGroupBox(QStringLiteral("Page Size"), this);
    auto *sizeForm = new QFormLayout(sizeGroup);
    sizeForm->addRow(sizes_);
    sizeForm->addRow(QStringLiteral("Width:"), width_);
    sizeForm->addRow(QStringLiteral("Height:"), height_);
    auto *marginGroup = new QGroupBox(QStringLiteral("Page Margins"), this);
    auto *marginForm = new QFormLayout(marginGroup);
    marginForm->addRow(QStringLiteral("Left:"), margins_[int(Margin::Left)]);
    marginForm->addRow(QStringLiteral("Top:"), margins_[int(Margin::Top)]);
    marginForm->addRow(QStringLiteral("Right:"), margins_[int(Margin::Right)]);
    marginForm->addRow(QStringLiteral("Bottom:"), margins_[int(Margin::Bottom)]);
    auto *layoutGroup = new QGroupBox(QStringLiteral("Layout"), this);
    auto *layoutRow = new QHBoxLayout(layoutGroup);
    layoutRow->addWidget(portrait_);
    layoutRow->addWidget(landscape_);
    auto *right = new QVBoxLayout;
    right->addWidget(marginGroup);
    right->addWidget(layoutGroup);
    right->addWidget(applyBoth_);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(sizeGroup, 1);
    columns->addLayout(right);
    auto *page = new QVBoxLayout(this);
    page->addWidget(heading);
    page->addLayout(columns);
    page->addWidget(unitLabel_);

    // A negative paper index selects row paperSizeCount, which the row handler below also treats
    // as custom. Selection and orientation are set before the connections, so opening the page
    // emits no modified.
    sizes_->setCurrentRow(page_.pageSizeIndex() >= 0 ? page_.pageSizeIndex() : int(paperSizeCount));
    (page_.portrait() ? portrait_ : landscape_)->setChecked(true);
    refresh();

    connect(sizes_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows before paperSizeCount pick that table size; any later row, "Custom Size", passes
        // -1. showLengths then rewrites width and height and enables or disables them.
        page_.choosePaperSize(row < int(paperSizeCount) ? row : -1);
        showLengths();
        emit modified();
    });
    connect(portrait_, &QRadioButton::toggled, this, [this](bool portrait) {
        // Only Portrait is connected: the two radios are auto-exclusive siblings, so checking
        // Landscape unchecks Portrait and its toggled(false) arrives here.
        page_.setPortrait(portrait);
        showLengths();
        emit modified();
    });
    // The fields show the page as it lies, and what is typed is taken as it lies; a field left
    // as shown changes nothing.
    connect(width_, &QLineEdit::editingFinished, this, [this] {
        readLength(
            width_, [this](int t) { page_.setShownWidth(t); }, page_.shownWidth());
    });
    connect(height_, &QLineEdit::editingFinished, this, [this] {
        readLength(
            height_, [this](int t) { page_.setShownHeight(t); }, page_.shownHeight());
    });
    for (Margin m : {Margin::Left, Margin::Top, Margin::Right, Margin::Bottom}) {
        QLineEdit *field = margins_[int(m)];
        connect(field, &QLineEdit::editingFinished, this, [this, field, m] {
            readLength(
                field, [this, m](int t) { page_.setMargin(m, t); }, page_.margin(m));
        });
    }
    connect(applyBoth_, &QPushButton::clicked, this, [this] {
        // Choice 2 makes apply write both the defaults and the document; applyPages resets the
        // choice afterwards.
        sheet_.setApplyChoice(2);
        emit modified();
    });
}

void CPrefDocument::readLength(QLineEdit *field, const std::function<void(int)> &take,
                               int current) {
    // lengthFromText converts the text in the sheet's unit to twips, given the current length as
    // fallback; no result, or the same value, changes nothing and emits no modified.
    const std::optional<int> twips =
        lengthFromText(field->text().toStdString(), sheet_.measureUnit(), current);
    if (twips && *twips != current) {
        take(*twips);
        emit modified();
    }
    // Runs in every case, so the field is rewritten in lengthText's form; text that did not parse
    // goes back to the current length.
    showLengths();
}

void CPrefDocument::refresh() {
    showLengths();
    // Also rewrites the unit sentence, so a unit changed on the General page shows here when the
    // page is reopened.
    unitLabel_->setText(QString::fromLatin1(unitSentence(sheet_.measureUnit())));
}

void CPrefDocument::showLengths() {
    // Each field is written only when its text differs from the formatted length.
    const int unit = sheet_.measureUnit();
    auto show = [unit](QLineEdit *field, int twips) {
        const QString text = QString::fromStdString(lengthText(twips, unit));
        if (field->text() != text)
            field->setText(text);
    };
    // The custom size shows (and is typed) while "Custom Size" is chosen.
    const bool custom = page_.pageSizeIndex() < 0;
    show(width_, page_.shownWidth());
    show(height_, page_.shownHeight());
    // Width and height can be typed only for a custom size; a table size still shows its
    // dimensions, disabled.
    width_->setEnabled(custom);
    height_->setEnabled(custom);
    for (Margin m : {Margin::Left, Margin::Top, Margin::Right, Margin::Bottom})
        show(margins_[int(m)], page_.margin(m));
}

unsigned CPrefDocument::apply(Settings &s) {
    unsigned parts = 0;
    // The choice selects the targets: 0 writes only the defaults, 1 only the document, 2 both.
    // Page setup opened over a document starts at 1, so only the document changes and PagePart is
    // not returned.
    const int choice = sheet_.applyChoice();
    if (choice != 1) {
        s.pageDimensions = page_.toDimensions(s.pageDimensions);
        parts |= PagePart;
    }
    if (choice != 0) {
        // With no view, the document part is skipped, even for choice 2.
        if (CTarvelLiteView *view = sheet_.view()) {
            // Starts from the document's own layout, so any fields not set below keep their
            // values.
            PageLayout layout = view->getDocument()->pageLayout();
            layout.paperWidth = page_.shownWidth();
            layout.paperHeight = page_.shownHeight();
            layout.marginLeft = page_.margin(Margin::Left);
            layout.marginTop = page_.margin(Margin::Top);
            layout.marginRight = page_.margin(Margin::Right);
            layout.marginBottom = page_.margin(Margin::Bottom);
            view->ApplyPageLayout(&layout, true);
        }
    }
    return parts;
}

CPrefFolder::CPrefFolder(CPreferences &sheet) : CPrefPage(sheet, QStringLiteral("Files & Folder")) {
    setObjectName(QStringLiteral("253"));
    const Settings &s = sheet.working();
    // The paths, ids and captions are parallel arrays by index; index 3 is the backup folder,
    // which apply relies on.
    const std::string *paths[] = {&s.defaultUserPath, &s.picturePath, &s.templatePath,
                                  &s.backupPath, &s.userDictionaryPath};
    const int ids[] = {1157, 1161, 1164, 1170, 1173};
    const char *captions[] = {"Document:", "Picture:", "Template:", "Backup:", "User Dictionary:"};
    auto *form = new QFormLayout(this);
    for (int i = 0; i < 5; ++i) {
        folders_[i] = named(new QLineEdit(QString::fromStdString(*paths[i]), this), ids[i],
                            QString::fromLatin1(captions[i]));
        auto *browse = new QPushButton(QStringLiteral("..."), this);
        browse->setObjectName(QStringLiteral("browse-%1").arg(ids[i]));
        // chopped(1) drops the caption's colon, giving names such as "Browse for Document".
        browse->setAccessibleName(
            QStringLiteral("Browse for %1").arg(QString::fromLatin1(captions[i]).chopped(1)));
        browse->setMaximumWidth(32);
        connect(browse, &QPushButton::clicked, this, [this, i] {
            const QString chosen = QFileDialog::getExistingDirectory(
                this, QStringLiteral("Choose a folder"), folders_[i]->text());
            if (!chosen.isEmpty()) {
                // A chosen folder gets a trailing '/' and counts as a change; a cancelled dialog
                // returns an empty string and keeps the text.
                folders_[i]->setText(chosen + QLatin1Char('/'));
                emit modified();
            }
        });
        connect(folders_[i], &QLineEdit::textEdited, this, &CPrefPage::modified);
        auto *row = new QHBoxLayout;
        row->addWidget(folders_[i], 1);
        row->addWidget(browse);
        form->addRow(QString::fromLatin1(captions[i]), row);
    }
    always_ = named(new QRadioButton(QStringLiteral("Always Backup"), this), 1208,
                    QStringLiteral("Always Backup"));
    never_ = named(new QRadioButton(QStringLiteral("Never Backup"), this), 1209,
                   QStringLiteral("Never Backup"));
    unique_ = named(new QCheckBox(QStringLiteral("Unique Filename"), this), 1181,
                    QStringLiteral("Unique Filename"));
    format_ = named(new QComboBox(this), 1155, QStringLiteral("Filename Format:"));
    format_->addItems({QStringLiteral("Unique Number"), QStringLiteral("Date & Time Stamp")});
    autoSave_ = named(new QCheckBox(QStringLiteral("Auto Save:"), this), 1133,
                      QStringLiteral("Auto Save:"));
    minutes_ = named(new NumberField(1, 99, this), 1130, QStringLiteral("Auto Save Time:"));
    minutes_->edit()->setAccessibleName(minutes_->accessibleName());
    const BackupOption &b = s.backupOption;
    (b.alwaysBackup ? always_ : never_)->setChecked(true);
    unique_->setChecked(b.uniqueFileName != 0);
    // A stored format outside 0..1 is shown as the nearer entry.
    format_->setCurrentIndex(std::clamp(int(b.backupNameFormat), 0, 1));
    autoSave_->setChecked(b.autoSave != 0);
    // Minutes are shown as stored; the leave handler below, validate and apply clamp them into
    // 1..99.
    minutes_->setValue(b.autoSaveMinutes);
    auto *backupRow = new QHBoxLayout;
    backupRow->addWidget(always_);
    backupRow->addWidget(never_);
    form->addRow(backupRow);
    form->addRow(unique_);
    form->addRow(QStringLiteral("Filename Format:"), format_);
    form->addRow(autoSave_);
    form->addRow(QStringLiteral("Auto Save Time:"), minutes_);
    // Runs before the connections, so the initial enabling is right and emits no modified.
    updateEnabling();
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{always_, never_, unique_, autoSave_})
        connect(button, &QAbstractButton::toggled, this, [this] {
            updateEnabling();
            emit modified();
        });
    connect(format_, &QComboBox::currentIndexChanged, this, &CPrefPage::modified);
    connect(minutes_, &NumberField::edited, this, &CPrefPage::modified);
    // Auto-save minutes are put back into their range without a message.
    connect(minutes_, &NumberField::left, this,
            [this] { minutes_->setValue(std::clamp(minutes_->value(), 1, 99)); });
}

void CPrefFolder::updateEnabling() {
    // Unique names only with always-backup, the format only with both, the minutes only with
    // auto-save.
    unique_->setEnabled(always_->isChecked());
    format_->setEnabled(always_->isChecked() && unique_->isChecked());
    minutes_->setEnabled(autoSave_->isChecked());
}

bool CPrefFolder::validate() {
    // Out-of-range minutes are clamped without a message (0 becomes 1, 150 becomes 99), so this
    // page never refuses.
    minutes_->setValue(std::clamp(minutes_->value(), 1, 99));
    return true;
}

unsigned CPrefFolder::apply(Settings &s) {
    std::string *paths[] = {&s.defaultUserPath, &s.picturePath, &s.templatePath, &s.backupPath,
                            &s.userDictionaryPath};
    const char *names[] = {"Document", "Picture", "Template", "Backup", "User Dictionary"};
    unsigned parts = 0;
    for (int i = 0; i < 5; ++i) {
        // chooseFolder decides the path to keep from the typed text and the stored path; any
        // refusal is shown as a warning naming the folder, and the comparison below uses the path
        // it returned.
        const FolderChoice choice = chooseFolder(folders_[i]->text().toStdString(), *paths[i]);
        if (!choice.refusal.empty()) {
            Message m;
            m.text = std::string(names[i]) + " folder not changed: " + choice.refusal;
            m.icon = MessageIcon::Warning;
            showMessage(m);
        }
        // Only a changed path sets FolderPart.
        if (choice.path != *paths[i]) {
            *paths[i] = choice.path;
            parts |= FolderPart;
            // The backup folder keeps its recovery files in a hidden "Temp" folder.
            if (i == 3 && createFolder(choice.path + "Temp") != FolderOutcome::Failed)
                hideInFolder(choice.path, "Temp");
        }
        // After apply each field shows the stored path, so text that was refused does not stay on
        // screen.
        folders_[i]->setText(QString::fromStdString(*paths[i]));
    }
    BackupOption &b = s.backupOption;
    // The options as they were, to tell whether auto-save changed below.
    const BackupOption before = b;
    b.autoSave = autoSave_->isChecked() ? 1 : 0;
    b.alwaysBackup = always_->isChecked() ? 1 : 0;
    b.uniqueFileName = unique_->isChecked() ? 1 : 0;
    b.autoSaveMinutes = std::clamp(minutes_->value(), 1, 99);
    b.backupNameFormat = format_->currentIndex();
    // The timer starts again only when auto-save was switched or its minutes changed.
    if (b.autoSave != before.autoSave || b.autoSaveMinutes != before.autoSaveMinutes)
        parts |= BackupPart;
    return parts;
}

CPrefEdit::CPrefEdit(CPreferences &sheet) : CPrefPage(sheet, QStringLiteral("Editing Preference")) {
    setObjectName(QStringLiteral("255"));
    const EditOption &e = sheet.working().editOption;
    auto *smart = new QGroupBox(QStringLiteral("Smart Editing Function"), this);
    enhanced_ = named(new QRadioButton(QStringLiteral("Enhanced"), smart), 1244,
                      QStringLiteral("Enhanced"));
    standard_ = named(new QRadioButton(QStringLiteral("Standard"), smart), 1245,
                      QStringLiteral("Standard"));
    (e.enhancedEditing ? enhanced_ : standard_)->setChecked(true);
    auto *smartRow = new QHBoxLayout(smart);
    smartRow->addWidget(enhanced_);
    smartRow->addWidget(standard_);
    autoPulli_ = named(new QCheckBox(QStringLiteral("Auto Pulli for Tamil:"), this), 1185,
                       QStringLiteral("Auto Pulli for Tamil:"));
    autoPulli_->setChecked(e.autoPulliOn());
    undo_ = named(new NumberField(0, 80, this), 1138, QStringLiteral("Edit - Undo / Redo Levels:"));
    undo_->edit()->setAccessibleName(undo_->accessibleName());
    // A stored undo count outside 0..80 is shown as 40.
    undo_->setValue(e.undoLevels >= 0 && e.undoLevels <= 80 ? e.undoLevels : 40);
    accuracyGroup_ = named(new QGroupBox(this), 1250, QStringLiteral("Dictionary Accuracy"));
    accuracy_ = named(new QSlider(Qt::Horizontal, accuracyGroup_), 1249,
                      QStringLiteral("Dictionary Accuracy"));
    // A stored accuracy outside 1..9 is clamped into the range by QSlider; a page step moves one
    // notch.
    accuracy_->setRange(1, 9);
    accuracy_->setPageStep(1);
    accuracy_->setValue(e.dictionaryAccuracy);
    auto caption = [this] {
        accuracyGroup_->setTitle(
            QStringLiteral("Dictionary Accuracy Value: %1").arg(accuracy_->value()));
    };
    caption();
    auto *accuracyRow = new QHBoxLayout(accuracyGroup_);
    accuracyRow->addWidget(new QLabel(QStringLiteral("Low"), accuracyGroup_));
    accuracyRow->addWidget(accuracy_, 1);
    accuracyRow->addWidget(new QLabel(QStringLiteral("High"), accuracyGroup_));
    lookAhead_ = named(new QCheckBox(QStringLiteral("Enable Look Ahead Feature"), this), 1246,
                       QStringLiteral("Enable Look Ahead Feature"));
    letters_ =
        named(new NumberField(2, 10, this), 1247, QStringLiteral("Minimum Letters Required:"));
    letters_->edit()->setAccessibleName(letters_->accessibleName());
    // A stored minimum below 2 means look-ahead is off: the field shows 2, disabled.
    const bool lookAheadOn = e.lookAheadMinLetters >= 2;
    lookAhead_->setChecked(lookAheadOn);
    letters_->setValue(lookAheadOn ? e.lookAheadMinLetters : 2);
    letters_->setEnabled(lookAheadOn);
    auto *conversionGroup =
        new QGroupBox(QStringLiteral("TAM / TAB Font Conversion for RTF File"), this);
    conversion_ = new QButtonGroup(this);
    auto *conversionRow = new QVBoxLayout(conversionGroup);
    const std::pair<int, const char *> conversions[] = {
        {1168, "Always Ask"}, {1171, "Automatically Convert"}, {1174, "Do not convert"}};
    for (int i = 0; i < 3; ++i) {
        auto *radio =
            named(new QRadioButton(QString::fromLatin1(conversions[i].second), conversionGroup),
                  conversions[i].first, QString::fromLatin1(conversions[i].second));
        // Button ids 0..2 follow the order above and are used as the stored conversion value; a
        // stored value outside 0..2 leaves no button checked.
        conversion_->addButton(radio, i);
        conversionRow->addWidget(radio);
    }
    if (QAbstractButton *checked = conversion_->button(e.tamTabConversion))
        checked->setChecked(true);
    unicodeFont_ =
        named(new QFontComboBox(this), 1210, QStringLiteral("Default Unicode Font to use:"));
    unicodeFont_->setMaxVisibleItems(10);
    // Unlike the General page there is no chosen flag: apply stores the face the box shows,
    // substitute or not.
    selectFace(unicodeFont_, text16(e.defaultUnicodeFont));

    auto *form = new QFormLayout(this);
    form->addRow(smart);
    form->addRow(autoPulli_);
    form->addRow(QStringLiteral("Edit - Undo / Redo Levels:"), undo_);
    form->addRow(accuracyGroup_);
    form->addRow(lookAhead_);
    form->addRow(QStringLiteral("Minimum Letters Required:"), letters_);
    form->addRow(conversionGroup);
    form->addRow(QStringLiteral("Default Unicode Font to use:"), unicodeFont_);

    // While the handle is dragged the title waits for the release; keyboard and click changes
    // update it at once, and every value change counts as a modification.
    connect(accuracy_, &QSlider::sliderReleased, this, caption);
    connect(accuracy_, &QSlider::valueChanged, this, [this, caption] {
        if (!accuracy_->isSliderDown())
            caption();
        emit modified();
    });
    connect(lookAhead_, &QCheckBox::toggled, this, [this](bool on) {
        letters_->setEnabled(on);
        // Turning look-ahead on resets the minimum to 2.
        if (on)
            letters_->setValue(2);
        emit modified();
    });
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{enhanced_, standard_, autoPulli_})
        connect(button, &QAbstractButton::toggled, this, &CPrefPage::modified);
    connect(conversion_, &QButtonGroup::idToggled, this, &CPrefPage::modified);
    connect(unicodeFont_, &QFontComboBox::currentFontChanged, this, &CPrefPage::modified);
    for (NumberField *field : {undo_, letters_})
        connect(field, &NumberField::edited, this, &CPrefPage::modified);
    checkWhenLeft(undo_, 0, 80, undoText, undoCaption);
    checkWhenLeft(letters_, 2, 10, lettersText, lettersCaption);
}

bool CPrefEdit::validate() {
    if (!undo_->inRange())
        return refuse(undo_, undoText, undoCaption);
    if (lookAhead_->isChecked() && !letters_->inRange())
        return refuse(letters_, lettersText, lettersCaption);
    return true;
}

unsigned CPrefEdit::apply(Settings &s) {
    EditOption &e = s.editOption;
    const QString face = unicodeFont_->currentText().trimmed();
    if (!face.isEmpty())
        e.defaultUnicodeFont = units16(face.left(31));
    // checkedId is -1 when no button is checked, and the stored conversion is then kept.
    if (conversion_->checkedId() >= 0)
        e.tamTabConversion = conversion_->checkedId();
    e.autoPulli = autoPulli_->isChecked() ? 1 : 0;
    e.undoLevels = undo_->value();
    e.dictionaryAccuracy = accuracy_->value();
    e.enhancedEditing = enhanced_->isChecked() ? 1 : 0;
    // Off is stored as 0, which the constructor reads back as off because it is below 2.
    e.lookAheadMinLetters = lookAhead_->isChecked() ? letters_->value() : 0;
    return EditPart;
}

// ---------------------------------------------------------------------------------------------
// The sheet

CPreferences::CPreferences(AppContext &context, CTarvelLiteView *view, Mode mode, QWidget *parent)
    : QDialog(parent), context_(context), view_(view), mode_(mode), working_(context.settings()),
      measureUnit_(std::clamp(int(context.settings().general.measureUnit), 0, 2)),
      // Page setup with no document open works on the stored defaults.
      applyChoice_(mode == Mode::PageSetup && view ? 1 : 0), savedApplyChoice_(applyChoice_) {
    // working_ is the sheet's copy of the context settings that pages start from; the unit is
    // clamped to 0..2. Page setup over an open document starts with apply choice 1, otherwise 0,
    // and savedApplyChoice_ keeps that start for resets.
    setObjectName(QStringLiteral("249"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAccessibleName(windowTitle());
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("pages"));
    list_->setAccessibleName(QStringLiteral("Pages"));
    stack_ = new QStackedWidget(this);
    struct Entry {
        const char *title;
        QStyle::StandardPixmap icon;
        std::function<CPrefPage *()> make;
    };
    // Settings mode gets four pages in order (General, Page Setup, Files & Folder, Editing
    // Preference); page-setup mode gets only Page Setup, so page indices differ between the modes.
    std::vector<Entry> entries;
    if (mode == Mode::Settings)
        entries.push_back(
            {"General", QStyle::SP_FileDialogInfoView, [this] { return new CPrefGeneral(*this); }});
    entries.push_back(
        {"Page Setup", QStyle::SP_FileIcon, [this] { return new CPrefDocument(*this); }});
    if (mode == Mode::Settings) {
        entries.push_back(
            {"Files & Folder", QStyle::SP_DirIcon, [this] { return new CPrefFolder(*this); }});
        entries.push_back({"Editing Preference", QStyle::SP_FileDialogContentsView,
                           [this] { return new CPrefEdit(*this); }});
    }
    for (const Entry &entry : entries) {
        auto *item = new QListWidgetItem(QString::fromLatin1(entry.title), list_);
        if (mode == Mode::Settings)
            item->setIcon(style()->standardIcon(entry.icon));
        factories_.push_back(entry.make);
        pages_.push_back(nullptr);
        // Each row starts with an empty placeholder page; factories_, pages_, list rows and stack
        // indices stay aligned by index.
        stack_->addWidget(new QWidget(stack_));
    }
    if (mode == Mode::Settings) {
        // The icon bar.
        list_->setViewMode(QListView::IconMode);
        list_->setIconSize(QSize(32, 32));
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(false);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_->setMovement(QListView::Static);
        list_->setGridSize(QSize(96, 64));
        list_->setWordWrap(true);
    }
    list_->setFixedWidth(100);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    apply_->setObjectName(QStringLiteral("12321"));
    apply_->setAccessibleName(QStringLiteral("Apply"));
    // Apply starts disabled; any page's modified enables it, and applyPages disables it again.
    apply_->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply_);
    auto *body = new QHBoxLayout;
    body->addWidget(list_);
    body->addWidget(stack_, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(body, 1);
    column->addLayout(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, &CPreferences::showPage);
    connect(ok, &QPushButton::clicked, this, &CPreferences::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { applyPages(); });
    // Set after the connections, so the first page is built through showPage.
    list_->setCurrentRow(0);
    resize(640, 520);
}

void CPreferences::showPage(int index) {
    // Ignores -1, which the list reports when it has no current row.
    if (index < 0 || index >= pageCount())
        return;
    // On first show the factory builds the page; inserting it at index pushes the placeholder to
    // index + 1, where it is removed and deleted, so indices still match rows.
    if (!pages_[index]) {
        CPrefPage *created = factories_[index]();
        pages_[index] = created;
        QWidget *placeholder = stack_->widget(index);
        stack_->insertWidget(index, created);
        stack_->removeWidget(placeholder);
        delete placeholder;
        connect(created, &CPrefPage::modified, this, [this] { apply_->setEnabled(true); });
    } else {
        // Later shows refresh the page, e.g. Page Setup reshows its lengths in a unit picked on
        // General since.
        pages_[index]->refresh();
    }
    stack_->setCurrentIndex(index);
    // When called from applyPages this also moves the list's selection; when the list itself
    // called, the row already matches, so showPage does not run again.
    if (list_->currentRow() != index)
        list_->setCurrentRow(index);
}

CPrefPage *CPreferences::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[index] : nullptr;
}

bool CPreferences::applyPages() {
    // Every built page validates before any applies; the first to fail is shown with its message
    // and focused field, and nothing is written.
    for (CPrefPage *p : pages_) {
        if (p && !p->validate()) {
            showPage(int(std::find(pages_.begin(), pages_.end(), p) - pages_.begin()));
            return false;
        }
    }
    // Starts from the context's current settings; pages never opened do not apply, so their
    // settings stay as they are.
    Settings settings = context_.settings();
    unsigned parts = 0;
    for (CPrefPage *p : pages_)
        if (p)
            parts |= p->apply(settings);
    // The pages' parts are ORed and handed over with a change that replaces the whole settings by
    // the filled copy.
    context_.changeSettings(parts, [&settings](Settings &s) { s = settings; });
    // Refreshed so pages built after this start from the applied values.
    working_ = context_.settings();
    applied_ = true;
    apply_->setEnabled(false);
    // The apply choice returns to its starting value, so an earlier click of the page button does
    // not carry over.
    applyChoice_ = savedApplyChoice_;
    return true;
}

void CPreferences::accept() {
    // OK applies only when Apply is enabled, that is, after a change since the last apply; a
    // failed validation keeps the dialog open.
    if (apply_->isEnabled() && !applyPages())
        return;
    QDialog::accept();
}

} // namespace tarvellite::ui
