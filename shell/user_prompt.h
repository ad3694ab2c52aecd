#pragma once

#include <QString>

class QWidget;

// The questions and boxes the shell shows, injected so tests answer them. Quiet runs never reach a box (their text goes
// to standard error).
class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;
    // Yes (true) or No.
    virtual bool Confirm(const QString& Text) = 0;
    virtual void ShowMessage(const QString& Text) = 0;
};

// In-window dialogs over the given window.
class TDialogPrompt : public IUserPrompt {
public:
    explicit TDialogPrompt(QWidget* Parent = nullptr) : FParent(Parent) {}
    void SetParent(QWidget* Parent) { FParent = Parent; }
    bool Confirm(const QString& Text) override;
    void ShowMessage(const QString& Text) override;

private:
    QWidget* FParent;
};
