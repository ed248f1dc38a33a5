#pragma once
// The label tool bar ("Editace textové popisky"): starts and ends the label
// mode for the graphic-file layer's object in hand, and shows and edits the
// label of the running mode: its text (typed, or in a larger box behind the
// button), its offset dY and dX, its rotation in degrees and whether it is
// shown; it clears, accepts and cancels through the kernel's commands. It
// keeps no state of its own beyond the text it showed last: the values are
// read from and written to the running label mode, found through the
// dispatcher. Numbers are written and read in the Czech form. Main thread
// only.
#include "kernel/forms/MapToolBar.h"
#include "kernel/modes/EditToolBars.h"

#include <QString>

class QLineEdit;
class TOMGrfLabel;
class TcrComboEdit;
class TcrSpinEdit;

class TTBGrfLabel : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTBGrfLabel(QWidget* Owner);

    static const QString Category;
    static constexpr int Image = 151;

    QAction* A_GrfLabelShow = nullptr;
    QAction* PlaceLabelBtn = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    TcrComboEdit* TextCmb = nullptr;
    QLineEdit* DYEdi = nullptr;
    QLineEdit* DXEdi = nullptr;
    TcrSpinEdit* RotEdi = nullptr;

    void DoOnCreate() override;
    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RefreshCfg() override;

    // Ends the view and measuring modes on top, then ends a running label
    // mode (the button toggles) or has the layer start one.
    void A_GrfLabelExecute();
    void A_GrfLabelShowExecute();
    void A_GrfLabelClearExecute();
    // The text box's button: the text in a larger box.
    void TextCmbButtonClick();
    // A change of the text box's text by the user.
    void TextCmbChange(const QString& Text);
    // A typed offset; false (nothing changed, the shown value back) for a
    // text that is no number.
    bool DYEdiAcceptText(const QString& Text);
    bool DXEdiAcceptText(const QString& Text);
    // A rotation in degrees, normalised.
    void RotEdiValueChange(double Degrees);

    // The running label mode (on top or not); null without one.
    static TOMGrfLabel* Running();

protected:
    // Enter in an offset or the rotation confirms the value typed there,
    // rather than accepting the mode through the main window's command.
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    bool AcceptOffset(QLineEdit* Edit, const QString& Text, bool Y);

    // Set while UpdateControls writes the controls: their handlers then do
    // nothing.
    bool FUpdated = false;
    // The text the box showed before the last update.
    QString FShownText;
    // The kernel's commands behind AcceptBtn and CancelBtn (and the one
    // whose caption ClearBtn shows).
    TModeCommandItems FCommands;
};

// Registers the tool bar's class by its name: the graphic-file layer's
// activation then registers the bar with the application's GUI registry.
void RegisterGrfLabelToolBarClass();
