/*
 * Routes the whole application's keyboard input to the translation engine. As an application-wide
 * event filter, it sees every key press, key release and shortcut override, and works out which
 * widget each key is addressed to. Registered document editors, CKbdEdit fields and CKbdCombo
 * boxes set the engine's target of their kind before a key is translated; other widgets of the
 * main window get only the F2–F4 keys and the Shift and Control downs. Shift, Ctrl and Caps Lock
 * state lives in the context's ModifierState and in capsLockKeyDown_, and is re-read from the
 * window system whenever focus or activation comes back. While print preview is active, keys in
 * the main window are swallowed.
 */
#include "ui/input/input_router.h"

#include "ui/input/caps_lock.h"
#include "ui/input/kbd_fields.h"
#include "ui/input/key_messages.h"
#include "ui/input/text_targets.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextEdit>

namespace tarvellite {

namespace {

// The combo box a widget belongs to (the combo itself or its edit part), or null.
CKbdCombo *comboOf(QWidget *widget) {
    // Either a CKbdCombo itself or a QLineEdit directly inside one; a line edit anywhere else
    // gives null.
    if (auto *combo = qobject_cast<CKbdCombo *>(widget))
        return combo;
    if (qobject_cast<QLineEdit *>(widget))
        return qobject_cast<CKbdCombo *>(widget->parentWidget());
    return nullptr;
}

// Ctrl+I, Ctrl+T and the virtual keys 1, F and H are the ones documentKeys claims, so their
// shortcut overrides are taken for documents.
bool isShortcutOfView(const QKeyEvent &event, std::uint32_t key) {
    return event.key() == Qt::Key_I || event.key() == Qt::Key_T || key == '1' || key == 'F' ||
           key == 'H';
}

} // namespace

InputRouter::InputRouter(InputContext &context, TranslationEngine &engine, QObject *parent)
    : QObject(parent), context_(context), engine_(engine) {
    // Without an application object no filter is installed, and the router never sees any key.
    if (qApp)
        qApp->installEventFilter(this);
}

InputRouter::~InputRouter() {
    // Clears all three engine targets, so the engine keeps no target pointer once the router is
    // gone.
    engine_.setTarget(TargetKind::TargetDocument, nullptr);
    engine_.setTarget(TargetKind::TargetEdit, nullptr);
    engine_.setTarget(TargetKind::TargetCombo, nullptr);
}

void InputRouter::attachDocument(QTextEdit *edit, DocumentKeyHooks *hooks) {
    if (!edit)
        return;
    // Input methods are turned off for the editor, so its typing arrives as key events that this
    // filter sees.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Attaching the same editor again replaces its target and its hooks.
    Document &doc = documents_[edit];
    doc.target = std::make_unique<DocumentTarget>(edit);
    doc.hooks = hooks;
    if (hooks) {
        // The hooks run on each delivery and around each keystroke; without hooks the target works
        // alone.
        doc.target->setDeliveredHook([hooks] { hooks->lookAheadUpdate(); });
        doc.target->setKeystrokeHook(
            [hooks](bool begins) { begins ? hooks->keystrokeBegins() : hooks->keystrokeEnds(); });
    }
    // When the editor is destroyed its entry goes. The engine's document target is cleared only
    // when it is this editor's, so another document's target stays in place.
    connect(edit, &QObject::destroyed, this, [this, edit] {
        auto it = documents_.find(edit);
        if (it == documents_.end())
            return;
        if (engine_.target(TargetKind::TargetDocument) == it->second.target.get())
            engine_.setTarget(TargetKind::TargetDocument, nullptr);
        documents_.erase(it);
    });
}

DocumentTarget *InputRouter::documentTarget(QTextEdit *edit) const {
    auto it = documents_.find(edit);
    return it == documents_.end() ? nullptr : it->second.target.get();
}

InputRouter::Document *InputRouter::documentOf(QWidget *widget) {
    auto *edit = qobject_cast<QTextEdit *>(widget);
    if (!edit)
        return nullptr;
    auto it = documents_.find(edit);
    return it == documents_.end() ? nullptr : &it->second;
}

bool InputRouter::inMainWindow(QWidget *widget) const {
    // With no main window set, every widget counts as being inside it.
    return !mainWindow_ || widget->window() == mainWindow_;
}

void InputRouter::updateCapsLock(QKeyEvent *event) {
    // Only the Caps Lock key itself changes the held flag: a press sets it and a release clears
    // it. The lock state is read from the event.
    if (event->key() == Qt::Key_CapsLock)
        capsLockKeyDown_ = event->type() == QEvent::KeyPress;
    engine_.setCapsLock(CapsLock::isOn(*event), capsLockKeyDown_);
}

bool InputRouter::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        // A key released while another window had the keyboard (or was blocked by a dialog)
        // never comes here: the state is read again whenever the keyboard comes back.
        if (type == QEvent::FocusIn || type == QEvent::ApplicationActivate ||
            (type == QEvent::WindowActivate && watched->isWidgetType() &&
             static_cast<QWidget *>(watched)->isWindow()))
            syncModifiers();
        // A click anywhere except in a window flagged tarvelliteLookupWindow hides the look-ahead
        // of every attached document that has hooks.
        if (type == QEvent::MouseButtonPress && !printPreviewActive_) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && !widget->window()->property("tarvelliteLookupWindow").toBool())
                for (auto &[edit, doc] : documents_)
                    if (doc.hooks)
                        doc.hooks->hideLookAhead();
        }
        return false;
    }
    // A key reaches the filter once for the window and once for each widget it is sent or
    // propagated to: take it where it is addressed, at the focus widget or one of our fields.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // The window or widget the key only passes through is skipped; the key is handled at the focus
    // widget or at one of the router's own fields.
    if (!widget->hasFocus() && !documentOf(widget) && !qobject_cast<CKbdEdit *>(widget) &&
        !comboOf(widget))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (type) {
    case QEvent::ShortcutOverride: return shortcutOverride(widget, key);
    case QEvent::KeyPress: return keyPress(widget, key);
    // KeyRelease is the only type left at this point.
    default: return keyRelease(widget, key);
    }
}

void InputRouter::setModifierQuery(std::function<Qt::KeyboardModifiers()> query) {
    modifierQuery_ = std::move(query);
}

void InputRouter::syncModifiers() {
    ModifierState &m = context_.modifiers();
    // The window system is asked only when a key is remembered as held.
    const Qt::KeyboardModifiers now = !m.ctrlKeyDown && !m.shiftKeyDown ? Qt::KeyboardModifiers()
                                      : modifierQuery_                  ? modifierQuery_()
                                                       : QGuiApplication::queryKeyboardModifiers();
    bool changed = false;
    // A modifier remembered as held but no longer down is cleared together with its latch, e.g.
    // Ctrl released while another window had the keyboard.
    if (m.ctrlKeyDown && !(now & Qt::ControlModifier)) {
        m.ctrlKeyDown = 0;
        m.ctrlLatch = 0;
        changed = true;
    }
    if (m.shiftKeyDown && !(now & Qt::ShiftModifier)) {
        m.shiftKeyDown = 0;
        m.shiftLatch = 0;
        changed = true;
    }
    // The held flag for Caps Lock is always dropped on resync, since its release may have gone
    // elsewhere; the lock state itself is read again below.
    if (capsLockKeyDown_) {
        capsLockKeyDown_ = false;
        changed = true;
    }
    engine_.setCapsLock(CapsLock::isOn(), capsLockKeyDown_);
    // The on-screen modifier buttons and captions are redrawn only when something was cleared.
    if (changed) {
        context_.showModifierButtons(m.shiftLatch != 0, m.ctrlLatch != 0);
        context_.showCaptionsFor(m.shiftLatch != 0, m.ctrlLatch != 0);
    }
}

bool InputRouter::shortcutOverride(QWidget *widget, QKeyEvent *event) {
    // Without Ctrl nothing is taken, and Qt goes on with its own shortcut handling.
    if (!ctrlHeld(*event))
        return false;
    const std::uint32_t key = virtualKeyOf(*event);
    const bool document = documentOf(widget) != nullptr;
    bool take = document && isShortcutOfView(*event, key);
    // The engine's Ctrl layer claims keys only in documents and the router's own fields; e.g.
    // Ctrl+F in any other focused widget stays a Qt shortcut.
    if (document || qobject_cast<CKbdEdit *>(widget) || comboOf(widget))
        take = take || engine_.ctrlLayerTypes(key);
    if (!take)
        return false;
    // An accepted override makes Qt deliver the key as a KeyPress instead of firing a shortcut.
    event->accept();
    return true;
}

bool InputRouter::keyPress(QWidget *widget, QKeyEvent *event) {
    updateCapsLock(event);
    // Registered editors take the document path, which has its own shortcuts, popup keys and
    // backspace.
    if (auto *edit = qobject_cast<QTextEdit *>(widget); edit && documentOf(widget))
        return documentKeys(edit, *documentOf(widget), event);

    const std::uint32_t key = virtualKeyOf(*event);
    const std::uint32_t ch = characterOf(*event);
    CKbdEdit *edit = qobject_cast<CKbdEdit *>(widget);
    CKbdCombo *combo = edit ? nullptr : comboOf(widget);
    if (!edit && !combo) {
        // Any other widget of the main window: the language keys and the modifier state only.
        if (!inMainWindow(widget))
            return false;
        // Shift and Control reach the engine as key-downs from any main-window widget; passing key
        // 0 to frameKeys then limits it to the F2–F4 keys.
        if (key == vk::Shift || key == vk::Control)
            engine_.TranslateKeyMessage(KeyMessage::keyDown(key, ctrlHeld(*event)),
                                        TargetKind::TargetEdit);
        return frameKeys(widget, event, TargetKind::TargetEdit, 0);
    }

    const TargetKind kind = edit ? TargetKind::TargetEdit : TargetKind::TargetCombo;
    // The engine is pointed at this field before anything is translated, because delivery goes to
    // the target of the kind passed with each message.
    engine_.setTarget(kind, edit ? &edit->target() : &combo->target());
    ModifierState &m = context_.modifiers();
    // Shift pressed, or any key with Shift held, marks Shift as down and latched; the captions
    // switch only for the Shift key itself.
    if (event->key() == Qt::Key_Shift || (event->modifiers() & Qt::ShiftModifier)) {
        if (event->key() == Qt::Key_Shift)
            context_.showCaptionsFor(true, false);
        m.shiftKeyDown = 1;
        m.shiftLatch = 1;
    }
    // The combo's edit selection is saved here and restored just before a character is translated,
    // so the character lands on the selection the key found.
    if (combo)
        combo->saveEditSelection();
    if (frameKeys(widget, event, kind, key))
        return true;
    // Keys with no character, such as arrows or Home, are left to the widget.
    if (ch == 0)
        return false;
    if (combo)
        combo->restoreEditSelection();
    if (engine_.TranslateKeyMessage(KeyMessage::character(ch), kind)) {
        if (combo)
            combo->saveEditSelection();
        return true;
    }
    // A backspace the engine did not take is done directly on the combo's line edit, and the new
    // selection is saved.
    if (combo && ch == 8) {
        combo->lineEdit()->backspace();
        combo->saveEditSelection();
        return true;
    }
    return false;
}

bool InputRouter::documentKeys(QTextEdit *edit, Document &doc, QKeyEvent *event) {
    // While print preview is active, every key sent to a document is swallowed.
    if (printPreviewActive_)
        return true;
    engine_.setTarget(TargetKind::TargetDocument, doc.target.get());
    const std::uint32_t key = virtualKeyOf(*event);
    const std::uint32_t ch = characterOf(*event);

    // Only Ctrl without Alt reaches these document shortcuts; Ctrl+Alt combinations go on to
    // translation.
    if (ctrlHeld(*event) && !(event->modifiers() & Qt::AltModifier)) {
        if (event->key() == Qt::Key_I || event->key() == Qt::Key_T) {
            if (doc.hooks)
                event->key() == Qt::Key_I ? doc.hooks->toggleItalic() : doc.hooks->toggleBullets();
            return true;
        }
        if (key == '1' || key == 'F' || key == 'H') {
            // The document's own Ctrl-layer keys: never Qt's shortcuts while a document has
            // the focus, even when the layout gives them nothing.
            std::array<char16_t, 4> out{};
            doc.target->beginKeystroke();
            const int n = engine_.TranslateCharacter(TranslationEngine::ctrlCharacterOf(key),
                                                     engine_.shifted(), true, out,
                                                     TargetKind::TargetDocument);
            engine_.deliver(out, n, TargetKind::TargetDocument);
            context_.ReleaseStickyModifiers();
            doc.target->endKeystroke();
            return true;
        }
    }
    // Popup keys are offered to the hooks before any translation.
    if (doc.hooks && doc.hooks->handlePopupKey(*event))
        return true;
    if (frameKeys(edit, event, TargetKind::TargetDocument, key))
        return true;
    if (ch == 0)
        return false;
    if (engine_.TranslateKeyMessage(KeyMessage::character(ch), TargetKind::TargetDocument))
        return true;
    if (ch == 8) {
        // Backspace takes one character (code point) back, not a whole cluster, so that a
        // vowel sign can be corrected without retyping its consonant.
        DocumentTarget &t = *doc.target;
        t.beginKeystroke();
        const auto [start, end] = t.GetSelection();
        if (start != end) {
            t.DeleteRange(start, end);
        } else if (start > 0) {
            // Reads up to two units before the caret. A high surrogate followed by a low one is
            // one code point, and both go: e.g. with the caret at 5 after such a pair, units 3 … 5
            // are deleted. Otherwise one unit goes, as always happens at caret 1.
            const std::u16string before = t.ReadRange(std::max(0, start - 2), start);
            const bool pair = before.size() == 2 && QChar::isLowSurrogate(before[1]) &&
                              QChar::isHighSurrogate(before[0]);
            t.DeleteRange(start - (pair ? 2 : 1), start);
        }
        t.endKeystroke();
        // The look-ahead is refreshed after the deletion, as after a delivered character.
        if (doc.hooks)
            doc.hooks->lookAheadUpdate();
        return true;
    }
    return false;
}

bool InputRouter::frameKeys(QWidget *widget, QKeyEvent *event, TargetKind kind, std::uint32_t key) {
    // While print preview is active, keys to main-window widgets are swallowed here too.
    if (printPreviewActive_ && inMainWindow(widget))
        return true;
    const std::uint32_t vkey = key ? key : virtualKeyOf(*event);
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // F2, F3 and F4 without Ctrl or Alt work in any main-window widget, before any translation.
    if (plain && inMainWindow(widget) && (vkey == vk::F2 || vkey == vk::F3 || vkey == vk::F4)) {
        if (vkey == vk::F2)
            context_.cycleLanguage();
        else if (vkey == vk::F3)
            context_.cycleKeyboard();
        else
            context_.togglePreviousLanguage();
        emit inputSelectionCycled();
        return true;
    }
    // key 0 means the caller wants only the function keys handled here.
    if (key == 0)
        return false;
    return engine_.TranslateKeyMessage(KeyMessage::keyDown(key, ctrlHeld(*event)), kind);
}

bool InputRouter::keyRelease(QWidget *widget, QKeyEvent *event) {
    updateCapsLock(event);
    if (printPreviewActive_ && inMainWindow(widget))
        return true;
    const std::uint32_t key = virtualKeyOf(*event);
    CKbdEdit *edit = qobject_cast<CKbdEdit *>(widget);
    CKbdCombo *combo = edit ? nullptr : comboOf(widget);
    if (edit || combo) {
        ModifierState &m = context_.modifiers();
        // A key release in a field clears all modifier state; the captions go back only when Shift
        // was released or a latch was set.
        const bool hadLatch = m.shiftLatch || m.ctrlLatch;
        m = ModifierState{};
        if (event->key() == Qt::Key_Shift || hadLatch)
            context_.showCaptionsFor(false, false);
        // Every key that moved the caret (arrows, Home, End, Shift+arrows) is remembered.
        if (combo)
            combo->saveEditSelection();
    }
    // Every release that has a virtual key is reported to the engine as a document key-up,
    // whatever widget got it, and the release is still passed on to the widget.
    if (key)
        engine_.TranslateKeyMessage(KeyMessage::keyUp(key, ctrlHeld(*event)),
                                    TargetKind::TargetDocument);
    return false;
}

} // namespace tarvellite
