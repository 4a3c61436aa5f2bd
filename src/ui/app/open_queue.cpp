/*
 * Queues files and opens them from a single-shot timer, one per event-loop turn. openNext waits
 * retryMs while mustWait holds, opens one file and rearms at zero. Once the list runs empty after
 * an add, it raises the window.
 */
#include "ui/app/open_queue.h"

#include <QApplication>

namespace tarvellite::ui {

OpenQueue::OpenQueue(Actions actions, QObject *parent)
    : QObject(parent), actions_(std::move(actions)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &OpenQueue::openNext);
}

void OpenQueue::add(const QStringList &files) {
    files_ += files;
    raiseWhenDone_ = true;
    // An active timer, even a retry, is left running, so add never shortens a wait.
    if (!timer_.isActive())
        timer_.start(0);
}

bool OpenQueue::mustWait() const {
    return opening_ || QApplication::activeModalWidget() != nullptr ||
           (actions_.busy && actions_.busy());
}

void OpenQueue::openNext() {
    if (mustWait()) {
        timer_.start(retryMs);
        return;
    }
    if (!files_.isEmpty()) {
        const QString file = files_.takeFirst();
        // A nested event loop inside open may fire the timer; mustWait then sees opening_ and
        // defers.
        opening_ = true;
        if (actions_.open)
            actions_.open(file);
        opening_ = false;
        // The next file gets a turn of its own, after whatever the last one left to do.
        timer_.start(0);
        return;
    }
    if (raiseWhenDone_) {
        raiseWhenDone_ = false;
        if (actions_.raise)
            actions_.raise();
    }
}

} // namespace tarvellite::ui
