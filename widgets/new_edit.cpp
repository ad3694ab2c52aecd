/*
 * Adds two picture buttons, state-dependent colours and stricter read-only handling to QLineEdit.
 * The colour setters and a change of the enabled state all lead to ApplyLook, which rebuilds the
 * style sheet from the stored colours.
 */
#include "widgets/new_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

TNewCustomEdit::TNewCustomEdit(QWidget* Parent) : QLineEdit(Parent) {
    FLeftButton = addAction(QIcon(), QLineEdit::LeadingPosition);
    FRightButton = addAction(QIcon(), QLineEdit::TrailingPosition);
    FLeftButton->setVisible(false);
    FRightButton->setVisible(false);
    connect(FLeftButton, &QAction::triggered, this, &TNewCustomEdit::LeftButtonClick);
    connect(FRightButton, &QAction::triggered, this, &TNewCustomEdit::RightButtonClick);
    ApplyLook();
}

void TNewCustomEdit::SetNormalColor(const QColor& Value) {
    FNormalColor = Value;
    ApplyLook();
}

void TNewCustomEdit::SetDisabledColor(const QColor& Value) {
    FDisabledColor = Value;
    ApplyLook();
}

void TNewCustomEdit::SetBorderColor(const QColor& Value) {
    FBorderColor = Value;
    ApplyLook();
}

void TNewCustomEdit::SetButtonPicture(bool IsRight, const QPixmap& Picture) {
    QAction* Button = IsRight ? FRightButton : FLeftButton;
    Button->setIcon(QIcon(Picture));
    // A null picture hides the button again, so passing one is the way to remove it.
    Button->setVisible(!Picture.isNull());
}

void TNewCustomEdit::ApplyLook() {
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; background: %2; padding: 1px 2px; }")
                      .arg(FBorderColor.name(), (isEnabled() ? FNormalColor : FDisabledColor).name()));
}

void TNewCustomEdit::changeEvent(QEvent* Event) {
    // The style sheet holds a single background colour chosen when it was built, so it must be
    // rebuilt when the edit is enabled or disabled.
    if (Event->type() == QEvent::EnabledChange) ApplyLook();
    QLineEdit::changeEvent(Event);
}

void TNewCustomEdit::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    if (isReadOnly()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // After the click that brought the focus has placed the caret.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires. With the edit as context object, the
        // call is dropped if the edit is destroyed first.
        if (hasFocus()) selectAll();
    });
}

void TNewCustomEdit::keyPressEvent(QKeyEvent* Event) {
    if (isReadOnly() && (Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut))) {
        // Accepted so that the key does not travel on to the parent widget.
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

QMenu* TNewCustomEdit::CreateMenu() {
    QMenu* Menu = createStandardContextMenu();
    if (isReadOnly()) {
        for (QAction* Action : Menu->actions()) {
            const QString Name = Action->objectName();
            // Qt gives its standard actions these object names; unlike the captions they do not
            // change with the language.
            if (Name == QLatin1String("edit-paste") || Name == QLatin1String("edit-cut")) {
                Action->setEnabled(false);
                // Triggered anyway (by automation), it must not reach the edit.
                Action->disconnect();
            }
        }
    }
    return Menu;
}

void TNewCustomEdit::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu* Menu = CreateMenu();
    // popup returns at once, so the menu has to free itself when it closes.
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    Menu->popup(Event->globalPos());
}
