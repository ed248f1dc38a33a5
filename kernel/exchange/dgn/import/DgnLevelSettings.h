#pragma once
// What the two design-file wizards share of their level settings files: the
// file dialogs ("Uložit", "Načíst") and the writing and reading of the file
// (a configuration store written to a text file) with their messages. What
// the keys are is each wizard's own.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/exchange/dgn/DgnSettings.h"

#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <functional>

class QPlainTextEdit;
class TcrTreeView;
class QWidget;

// The settings file chosen for saving or loading; empty when cancelled.
// Seam, when set, answers instead of the dialog, with the dialog's title.
QString AskDgnLevelSettingsFile(QWidget* Parent, bool Save, const std::function<QString(const QString&)>& Seam);
// Writes Cfg to FileName; false with the error shown when it cannot.
bool SaveDgnLevelSettings(const IMapCfgStoragePtr& Cfg, const QString& FileName);
// The store read from FileName when its section Section holds "Version" 1;
// null, with the error or the warning shown, otherwise.
IMapCfgStoragePtr LoadDgnLevelSettings(const QString& FileName, const QString& Section);

// Adds a column per caption to the wizard's level or kind tree, each wide
// enough for its caption and for the level and kind names under it.
void AddDgnTreeColumns(TcrTreeView& Tree, const QStringList& Captions);

// A number typed with a decimal point or comma; Default when it is none.
double DgnWizardNumber(const QString& Text, double Default);
// The extent read-out of the wizards: Rect mapped by the shift (MoveY,
// MoveX) and the scale Zoom, negated for the third quadrant, in two lines
// "[y, x]" of the user's coordinate format; the text black when the mapped
// extent lies wholly inside the working rectangle, red otherwise. Answers
// whether it does.
bool ShowDgnImportExtent(QPlainTextEdit& Memo, const TMapRectF& Rect, double MoveY, double MoveX, double Zoom,
                         bool Negative);

// The geometry and text page of the wizards, and its values to and from a
// controller: the shift, scale and quadrant, the working-territory test, the
// text factors shown in percent and the code page (item 0 for 2, item 1 for
// 4). The read-out is the wizard's to refresh afterwards.
struct TDgnGeometryControls
{
    TcrEdit* HeightKoefTxt = nullptr;
    TcrEdit* WidthKoefTxt = nullptr;
    TcrEdit* MoveYKoefTxt = nullptr;
    TcrEdit* MoveXKoefTxt = nullptr;
    TcrEdit* Zoom = nullptr;
    TcrEdit* MoveY = nullptr;
    TcrEdit* MoveX = nullptr;
    TcrComboBox* TextEncoding = nullptr;
    TcrCheckBox* TestWorkingRect = nullptr;
    TcrRadioButton* Positive = nullptr;
    TcrRadioButton* Negative = nullptr;
};

inline QString DgnWizardNumberText(double Value) { return QString::number(Value, 'g', 12); }

template <class TController>
void LoadDgnGeometry(const TDgnGeometryControls& C, const TController& Ctl)
{
    const QSignalBlocker b1(C.Zoom), b2(C.MoveY), b3(C.MoveX), b4(C.Positive);
    C.MoveY->setText(DgnWizardNumberText(Ctl.GetMove().Y));
    C.MoveX->setText(DgnWizardNumberText(Ctl.GetMove().X));
    C.Zoom->setText(DgnWizardNumberText(Ctl.GetZoom()));
    (Ctl.GetCoordKind() == ckNegative ? C.Negative : C.Positive)->setChecked(true);
    C.TestWorkingRect->setChecked(Ctl.GetTestWorkingRect());
    C.HeightKoefTxt->setText(DgnWizardNumberText(Ctl.GetHeightKoefTxt() * 100));
    C.WidthKoefTxt->setText(DgnWizardNumberText(Ctl.GetWidthKoefTxt() * 100));
    C.MoveYKoefTxt->setText(DgnWizardNumberText(Ctl.GetMoveYKoefTxt() * 100));
    C.MoveXKoefTxt->setText(DgnWizardNumberText(Ctl.GetMoveXKoefTxt() * 100));
    C.TextEncoding->setCurrentIndex(Ctl.GetTextEncoding() == 4 ? 1 : 0);
}

template <class TController>
void SaveDgnGeometry(const TDgnGeometryControls& C, TController& Ctl)
{
    Ctl.SetMove(TMapCoordF(DgnWizardNumber(C.MoveY->text(), 0), DgnWizardNumber(C.MoveX->text(), 0)));
    Ctl.SetZoom(DgnWizardNumber(C.Zoom->text(), 1.0));
    Ctl.SetCoordKind(C.Negative->isChecked() ? ckNegative : ckPositive);
    Ctl.SetTestWorkingRect(C.TestWorkingRect->isChecked());
    Ctl.SetHeightKoefTxt(DgnWizardNumber(C.HeightKoefTxt->text(), 75) / 100);
    Ctl.SetWidthKoefTxt(DgnWizardNumber(C.WidthKoefTxt->text(), 50) / 100);
    Ctl.SetMoveYKoefTxt(DgnWizardNumber(C.MoveYKoefTxt->text(), 10) / 100);
    Ctl.SetMoveXKoefTxt(DgnWizardNumber(C.MoveXKoefTxt->text(), 10) / 100);
    // Nothing chosen changes nothing.
    if (C.TextEncoding->currentIndex() >= 0)
        Ctl.SetTextEncoding(C.TextEncoding->currentIndex() == 1 ? 4 : 2);
}
