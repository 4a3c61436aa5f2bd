/*
 * Builds and drives the warning bar. The constructor lays out an icon, a wrapping summary, the two
 * buttons and a details label below them, and hides both the details and the bar. showWarnings
 * splits its text at the first newline into summary and details, then shows the bar. The Details
 * button's toggled signal reaches toggleDetails, which shows or hides the details label. Dismiss
 * only hides the widget, so the next showWarnings call shows the bar again.
 */
#include "ui/document/read_warning_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvellite::ui {

ReadWarningBar::ReadWarningBar(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("read-warning-bar"));
    setAccessibleName(QStringLiteral("Read warnings"));
    setFrameShape(QFrame::StyledPanel);
    // Without auto-fill the frame would not paint the Window colour set in its palette below, and
    // the bar would show its parent's background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    p.setColor(QPalette::WindowText, QColor(0x3B, 0x2F, 0x00));
    setPalette(p);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("read-warning-summary"));
    summary_->setWordWrap(true);
    // Plain text keeps a file name or warning that looks like markup from being drawn as rich
    // text.
    summary_->setTextFormat(Qt::PlainText);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("read-warning-details"));
    details_->setWordWrap(true);
    details_->setTextFormat(Qt::PlainText);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->hide();
    detailsButton_ = new QPushButton(QStringLiteral("Details"), this);
    detailsButton_->setAccessibleName(QStringLiteral("Details"));
    detailsButton_->setCheckable(true);
    // Tab focus only, so clicking a button does not take the keyboard focus from the document's
    // text.
    detailsButton_->setFocusPolicy(Qt::TabFocus);
    dismissButton_ = new QPushButton(QStringLiteral("Dismiss"), this);
    dismissButton_->setAccessibleName(QStringLiteral("Dismiss"));
    dismissButton_->setFocusPolicy(Qt::TabFocus);
    connect(detailsButton_, &QPushButton::toggled, this, &ReadWarningBar::toggleDetails);
    // Dismiss only hides the bar; warnings_ keeps the text, so text() still answers after a
    // dismissal.
    connect(dismissButton_, &QPushButton::clicked, this, &QWidget::hide);

    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(summary_, 1);
    row->addWidget(detailsButton_, 0, Qt::AlignTop);
    row->addWidget(dismissButton_, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 3, 6, 3);
    column->addLayout(row);
    column->addWidget(details_);
    // The bar stays hidden until showWarnings gives it text.
    hide();
}

void ReadWarningBar::showWarnings(const QString &warnings) {
    // The text is stored before the empty check, so after an empty call text() returns empty too.
    warnings_ = warnings;
    if (warnings.isEmpty()) {
        hide();
        return;
    }
    // For "Read a.rtf with changes\nPictures dropped\nFonts replaced" the first line is the
    // summary and the two after it are the details. With no newline the whole text is the summary,
    // the details are empty and the Details button is hidden.
    const qsizetype newline = warnings.indexOf(QLatin1Char('\n'));
    summary_->setText(newline < 0 ? warnings : warnings.left(newline));
    details_->setText(newline < 0 ? QString() : warnings.mid(newline + 1));
    detailsButton_->setVisible(newline >= 0);
    // Unchecking emits toggled when the button was checked, so the details collapse again for each
    // new set of warnings.
    detailsButton_->setChecked(false);
    setAccessibleDescription(warnings);
    show();
}

bool ReadWarningBar::detailsShown() const {
    // Reports the label's own visibility, which is false while the bar is hidden, even when
    // Details is still checked.
    return details_->isVisible();
}

void ReadWarningBar::toggleDetails() {
    details_->setVisible(detailsButton_->isChecked());
}

} // namespace tarvellite::ui
