/*
 * Pushes every menu choice and typed value straight to the cut-out mode and reads the mode back in
 * UpdateControls to caption the two drop-downs. The mode is looked up anew at each use, so a
 * choice made while it is not running has no effect on it. Activate looks up the application's
 * commands by name, and their enabled state then limits the bar's own three items. The item arrays
 * here and FBound share one order: clear, accept, cancel.
 */
#include "kernel/display/TbCutOut.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/display/MenuEdit.h"
#include "kernel/display/OmCutOut.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cmath>
#include <numbers>

namespace {

// Null while there is no Map; both mode look-ups below test for that.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

} // namespace

const QString TtbCutOut::Category = QStringLiteral("Režimy\\Výřez");

TtbCutOut::TtbCutOut(QWidget* Owner) : TMapToolBar(Owner)
{
    A_CutOutScale = NewItem(TBActions, "A_CutOutScale", QStringLiteral("Měřítko výřezu"), QString(), 392);
    A_CutOutScale->setProperty("Category", Category);
    mnScale = new QMenu(ToolBar());
    mnScale->setObjectName(QStringLiteral("mnScale"));
    // Running() is static, so the callback needs no capture, and it finds the mode that runs at
    // the click, not one kept from construction.
    AddScaleItems(this, mnScale, ScaleItems, [](int Scale) {
        if (const std::shared_ptr<TOmCutOut> mode = Running())
            mode->SetScale(Scale);
    });
    TBEditItem1 = AddMenuEdit(mnScale, "TBEditItem1", QString(), ScaleEdit);
    // Qt sends editingFinished on Enter and also when the edit loses focus, so leaving the edit
    // takes over the typed scale too.
    connect(ScaleEdit, &QLineEdit::editingFinished, this, [this] { ScaleEditAccept(); });

    A_CutOutRotation = NewItem(TBActions, "A_CutOutRotation", QStringLiteral("Natočení  výřezu"), QString(), 27);
    A_CutOutRotation->setProperty("Category", Category);
    TBSubmenuItem1 = new QMenu(ToolBar());
    TBSubmenuItem1->setObjectName(QStringLiteral("TBSubmenuItem1"));
    AddTurnItems(this, TBSubmenuItem1, R, [](double Turn) {
        if (const std::shared_ptr<TOmCutOut> mode = Running())
            mode->SetRotation(float(Turn));
    });
    TBEditItem2 =
        AddMenuEdit(TBSubmenuItem1, "TBEditItem2", QStringLiteral("Natočit mapu podle zadaného úhlu"), RotationEdit);
    connect(RotationEdit, &QLineEdit::editingFinished, this, [this] { RotationEditAccept(); });
    // FRotationText and the edit start with the same text, so a first entry that is rejected has
    // something to fall back to.
    FRotationText = RotationText(0);
    RotationEdit->setText(FRotationText);

    // Items, not registered actions: the application's commands take them
    // over when the bar activates.
    ClearBtn = NewItem(this, "ClearBtn", QStringLiteral("Nastavení tiskového výřezu podle pohledu"),
                         QStringLiteral("Nastavení výřezu podle pohledu"), 39);
    // Enter reaches the item through the bound accept command, whose key it
    // is: the item holding it too would leave the key to neither.
    AcceptBtn = NewItem(this, "AcceptBtn", QStringLiteral("Tisk"), QStringLiteral("Provést"), 1);
    CancelBtn = NewItem(this, "CancelBtn", QStringLiteral("Zrušit"), QStringLiteral("Zrušit"), -1);
    // Until an application command is bound, each item does the command's
    // work itself.
    ConnectModeCommandItems(this, {ClearBtn, AcceptBtn, CancelBtn}, FBound, omCutOut);

    // The order of these calls is the order of the items on the bar.
    ToolBar()->addAction(A_CutOutScale);
    DropDownMenu(ToolBar(), A_CutOutScale, mnScale);
    ToolBar()->addAction(A_CutOutRotation);
    DropDownMenu(ToolBar(), A_CutOutRotation, TBSubmenuItem1);
    ToolBar()->addSeparator();
    ToolBar()->addAction(ClearBtn);
    ToolBar()->addAction(AcceptBtn);
    ToolBar()->addAction(CancelBtn);
}

void TtbCutOut::SetProperties()
{
    // The base runs first, so the values set below are the ones that stay.
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Mapový výřez"));
    FDockPos = 0;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omCutOut};
}

void TtbCutOut::Activate()
{
    TMapToolBar::Activate();
    // The two arrays run in parallel, and k is also the slot in FBound. UpdateControls and the
    // list given to ConnectModeCommandItems use the same order, so a change to one must be made in
    // all of them.
    const std::array<QAction*, 3> items = {ClearBtn, AcceptBtn, CancelBtn};
    const std::array<QString, 3> names = {QStringLiteral("A_ClearMode"), QStringLiteral("A_AcceptMode"),
                                          QStringLiteral("A_CancelMode")};
    for (size_t k = 0; k < items.size(); ++k) {
        // FBound holds QPointers: a slot is null when no command is found and becomes null again
        // if the command's action is destroyed.
        FBound[k] = AppAction(names[k]);
        // The command's image; the bar's own texts, whatever the command
        // calls itself.
        if (FBound[k])
            items[k]->setIcon(FBound[k]->icon());
    }
}

void TtbCutOut::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // Set after the base has loaded, so these two places hold whatever the base did with the
    // configuration.
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
}

std::shared_ptr<TOmCutOut> TtbCutOut::Running()
{
    // The cast of a null mode is null as well, so callers have one test for no Map, no running
    // mode and a mode of another class.
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<TOmCutOut>(omd->GetRunningMode(omCutOut)) : nullptr;
}

std::shared_ptr<TOmCutOut> TtbCutOut::OnTop()
{
    // Looks at the active mode whatever its kind; the cast gives null when another mode lies over
    // a cut-out mode that Running() still finds.
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<TOmCutOut>(omd->RunningActiveMode()) : nullptr;
}

// One decimal in radians would mean steps of 0.1, about 5.7 degrees; three decimals give steps of
// 0.001, about 0.06 degree.
int TtbCutOut::AngleDecimals(TMapAngleFormat Format)
{
    // A tenth of a degree or a grad, a thousandth of a radian: about the
    // same turn, finer than a frame can be placed by hand.
    return Format == afRad ? 3 : 1;
}

QString TtbCutOut::RotationText(double Angle) const
{
    return FormatAngle(AngleFormat(), AngleDecimals(AngleFormat()), false, Angle);
}

void TtbCutOut::UpdateControls()
{
    TMapToolBar::UpdateControls();
    // An item needs the mode on top and, if it is bound, an enabled command. With the mode on top,
    // an unbound item is enabled, while one bound to a disabled command is not.
    const bool onTop = OnTop() != nullptr;
    const std::array<QAction*, 3> items = {ClearBtn, AcceptBtn, CancelBtn};
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setEnabled(onTop && (!FBound[k] || FBound[k]->isEnabled()));
    const std::shared_ptr<TOmCutOut> mode = Running();
    const bool usable = HasActiveMapWindow() && !IsAppState(asProcess) && onTop && mode;
    A_CutOutScale->setEnabled(usable);
    A_CutOutRotation->setEnabled(usable);
    // Without a running mode the captions fall back to the default scale and a turn of 0, so the
    // disabled buttons still show a text.
    const QString scale = ScaleToStr(mode ? mode->GetScale() : TOmCutOut::DefaultScale);
    A_CutOutScale->setText(scale);
    A_CutOutScale->setToolTip(QStringLiteral("Výřez v měřítku ") + scale);
    A_CutOutScale->setStatusTip(A_CutOutScale->toolTip());
    // The caption has one decimal in every format; the edit uses AngleDecimals and so has three in
    // radians.
    const QString rotation = FormatAngle(AngleFormat(), 1, true, mode ? NormalizeAngle(mode->GetRotation()) : 0);
    A_CutOutRotation->setText(rotation);
    A_CutOutRotation->setToolTip(QStringLiteral("Natočit výřez o ") + rotation);
    A_CutOutRotation->setStatusTip(A_CutOutRotation->toolTip());
}

void TtbCutOut::AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New)
{
    (void)Old;
    ShowTurnItems(R, New);
    const std::shared_ptr<TOmCutOut> mode = Running();
    // Formatted with New directly, not through RotationText, so the result does not depend on
    // whether AngleFormat() already returns the new format.
    FRotationText = FormatAngle(New, AngleDecimals(New), false, mode ? NormalizeAngle(mode->GetRotation()) : 0);
    // setText does not send editingFinished, so refilling the edit does not write the angle back
    // to the mode.
    RotationEdit->setText(FRotationText);
}

void TtbCutOut::ScaleEditAccept()
{
    double value = 0;
    // Rejected text ends here, before the mode is touched, so the frame keeps its scale.
    if (!AcceptScaleEdit(ScaleEdit, FScaleText, true, value))
        return;
    if (const std::shared_ptr<TOmCutOut> mode = Running())
        mode->SetScale(value);
}

void TtbCutOut::RotationEditAccept()
{
    double angle = 0;
    // The text is read in the bar's current format and with the decimals RotationText writes, so
    // the edit's own text and a typed one are treated alike.
    if (!AcceptAngleEdit(RotationEdit, FRotationText, AngleFormat(), AngleDecimals(AngleFormat()), angle))
        return;
    if (const std::shared_ptr<TOmCutOut> mode = Running())
        mode->SetRotation(float(angle));
}
