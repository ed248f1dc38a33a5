#pragma once
// The one modal dialog of every error, warning, information and question:
// a small looping animation of the kind, the message in the HTML-like
// mark-up, up to three buttons, an optional "Příště nezobrazovat" box and a
// count-down after which it closes by itself.
#include "kernel/base/Messages.h"

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <functional>

class QCheckBox;
class QStackedWidget;
class QLabel;
class QPushButton;

// How the dialog sounds when it opens.
enum TSndType { stNone, stWindows, stResource, stBeep };

// Modal results of the dialog's buttons.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The sound of every new dialog; stNone at start. The sound service sets it
// from its "DialogSound" value.
TSndType AniDialogSoundType();
void SetAniDialogSoundType(TSndType Value);
// Plays the sound of a dialog; the default beeps through Qt for stWindows and
// plays the two-tone signal for stBeep. There are no sound resources, so
// stResource is silent.
extern std::function<void(TSndType, TAniDialogType)> AniDialogSoundPlayer;

class TAniDialog : public QDialog
{
    Q_OBJECT

public:
    TAniDialog();
    ~TAniDialog() override;

    bool Execute(TAniDialogType Kind, const QString& Caption, const QString& Msg, TMsgAlign Align, int CountDown,
                 bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked);

    // Called once the dialog is on screen (tests answer through it).
    static std::function<void(TAniDialog&)> OnShown;

    QPushButton* OKBtn = nullptr;
    QPushButton* NoBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QCheckBox* chbShowNext = nullptr;
    QWidget* PaintBox = nullptr;
    QLabel* Animation = nullptr;
    QTimer CountDownTimer;

    int ModalResult() const { return FModalResult; }
    int CountDownLeft() const { return FCountDown; }
    int AnimationFrameCount() const { return FFrameCount; }
    int TextOffset() const { return FTextOffset; }
    TSndType SoundType = stNone;

    // The default caption of a kind ("Chyba", "Varování", ...).
    static QString DefaultCaption(TAniDialogType Kind);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    class TPaintBox;
    void finish(int Result);
    void layoutText();
    void paintText(QPainter& p);
    QFont textFont() const;
    void countDownTick();
    void animationTick();
    void updateCancelEnabled();

    QStackedWidget* FNotebook = nullptr;
    TAniDialogType FKind = dtINF;
    TMsgAlign FAlign = maLeft;
    QString FMsg;
    int FCountDown = 0;
    int FTextOffset = 0;
    bool FDisableNoWhenChecked = false;
    int FModalResult = mrNone;
    QString FVerdanaName;
    QString FTahomaName;
    QPixmap FAnimation;
    int FFrameCount = 0;
    int FFrame = 0;
    QTimer FAnimationTimer;
};

// Shows the dialog. True unless it ended with Cancel ("Zrušit", "Ne" of a
// Yes/No question, Escape, the count-down or the close box). An empty Msg
// shows nothing and returns false.
bool AniMessageDlg(TAniDialogType Kind, TMsgAlign Align, const QString& Caption, const QString& Msg, int CountDown,
                   bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked);

// Makes the message routines show their messages in this dialog.
void InstallAniMessageDlg();
