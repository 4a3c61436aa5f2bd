#include "ui/mainwindow/child_frame.h"

#include "core/app/messages.h"
#include "ui/document/document_saving.h"
#include "ui/document/read_warning_bar.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/document/view_host.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <utility>

namespace tarvellite::ui {

CChildFrame::CChildFrame(ViewHost *host, QWidget *parent)
    : QMdiSubWindow(parent), host_(host), doc_(new CTarvelLiteDoc(this)),
      view_(new CTarvelLiteView(doc_, host)) {
    setObjectName(QStringLiteral("childFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The view under the bar that tells what its file was not read exactly as written.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("childContent"));
    warningBar_ = new ReadWarningBar(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(warningBar_);
    layout->addWidget(view_, 1);
    content->setFocusProxy(view_);
    setWidget(content);
    // The text gets the keyboard whenever the window becomes the active one, unless the
    // keyboard is already on something inside it (the bar's buttons).
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates now) {
                if ((now & Qt::WindowActive) && view_ && !isAncestorOf(window()->focusWidget()))
                    view_->setFocus(Qt::OtherFocusReason);
            });
    // The window is titled as its view.
    connect(view_, &QWidget::windowTitleChanged, this, [this, content](const QString &title) {
        content->setWindowTitle(title);
        setWindowTitle(title);
    });
    connect(doc_, &CTarvelLiteDoc::titleChanged, view_, &CTarvelLiteView::UpdateStatusAndTitle);
    connect(doc_, &CTarvelLiteDoc::readWarningsChanged, warningBar_, &ReadWarningBar::showWarnings);
}

CChildFrame::~CChildFrame() {
    // The view reads its document and text until it is gone: it goes first, while both are
    // whole, and whatever watches it lets go as it starts to go.
    delete std::exchange(view_, nullptr);
}

void CChildFrame::closeEvent(QCloseEvent *event) {
    if (host_ && host_->printPreviewActive()) {
        event->ignore();
        return;
    }
    const bool confirmed = std::exchange(closeConfirmed_, false);
    if (!confirmed) {
        bool mayClose = false;
        if (closeQuestion) {
            mayClose = closeQuestion();
        } else {
            SaveEnvironment env;
            env.parent = this;
            env.settings = host_ ? &host_->settings() : nullptr;
            env.busy = host_ ? &host_->busyFlag() : nullptr;
            env.recovery = recovery_.get();
            mayClose = QuerySaveOnClose(*view_, env);
        }
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    doc_->fileHold().release();
    // Closed normally: its recovery copy is no longer needed.
    recovery_->discard();
    QMdiSubWindow::closeEvent(event);
}

} // namespace tarvellite::ui
