#pragma once

#include <QString>

// What the behaviour may do to the main window: texts, visibility, enabled state and focus of
// its controls (addressed by control id), its timers and its own state on the desktop.
class IDialerView {
  public:
    virtual ~IDialerView() = default;

    virtual QString Text(int controlId) const = 0;
    virtual void SetText(int controlId, const QString& text) = 0;
    virtual void SetEnabled(int controlId, bool enabled) = 0;
    virtual void SetVisible(int controlId, bool visible) = 0;
    virtual void SetFocus(int controlId) = 0;
    // Puts an edit's caret after its last character and scrolls it into view.
    virtual void PlaceCaretAtEnd(int controlId) = 0;
    // An edit's selection start, or its caret position when nothing is selected.
    virtual int SelectionStart(int controlId) const = 0;
    virtual void SetCaretPosition(int controlId, int position) = 0;

    // Window timers: starting a running timer restarts it. Returns the timer's identifier.
    virtual int StartTimer(int timerId, int milliseconds) = 0;
    virtual void StopTimer(int timerId) = 0;

    virtual void Flash() = 0;
    virtual void RestoreWindow() = 0;

    virtual void SetBarRange(int controlId, int minimum, int maximum) = 0;
    virtual void SetBarPosition(int controlId, int position) = 0;
};
