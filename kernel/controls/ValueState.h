#pragma once
// The small round mark beside a setting that tells whether its value was
// changed by the user, equals the stored one, differs, or cannot be edited.
// A press on it toggles the changed mark.
#include <QWidget>
#include <functional>

// Scoped: the push buttons already use bsDisabled for their own state.
enum class TValueButtonState { bsDisabled, bsDifferent, bsEquivalent, bsChanged };

class TValueState : public QWidget
{
public:
    explicit TValueState(QWidget* Parent = nullptr);

    // The mark's own visibility and enabled state. The widget itself stays
    // visible and enabled, so that it keeps its place in the layout and
    // still receives the mouse.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value);
    bool Equivalent() const { return FEquivalent; }
    void SetEquivalent(bool Value);
    TValueButtonState ButtonState() const;

    std::function<void(QObject* Sender)> OnClick;

    // The name of the glyph picture of a state ("CHANGED", ...).
    static QString GlyphName(TValueButtonState State);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void toggle(QMouseEvent* e);

    bool FVisible = true;
    bool FEnabled = true;
    bool FChanged = false;
    bool FEquivalent = false;
};
