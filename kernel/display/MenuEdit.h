#pragma once
// The drop-down pieces of the view and cut-out tool bars: a menu under a
// bar's button and a captioned line edit inside such a menu.
#include "kernel/base/MapTypes.h"
#include "kernel/base/OperatingModeIntf.h"

#include <QLineEdit>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QToolBar;
class QWidgetAction;

// An edit of a drop-down menu: Enter ends the typing here and goes no
// further, where the menu would take it for a click on its current item.
class TMenuEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Puts Menu under the bar's button of Action, opened by a click on it; with
// Split the button's face runs Action's own command and only its arrow
// opens the menu.
void DropDownMenu(QToolBar* Bar, QAction* Action, QMenu* Menu, bool Split = false);

// A separator, then a "Vlastní" line edit with its caption as an item of
// Menu named Name; Edit gets the edit (named Name + "Edit").
QWidgetAction* AddMenuEdit(QMenu* Menu, const char* Name, const QString& Hint, QLineEdit*& Edit);

// A scale typed into Edit, limited to the view control's zoom scale range
// and written back. Text that is no number, or a scale of 0 or less
// (already before the limit with RefuseBeforeLimit), sounds the error beep,
// gets Kept back and answers false; Kept follows an accepted text.
bool AcceptScaleEdit(QLineEdit* Edit, QString& Kept, bool RefuseBeforeLimit, double& Value);
// A turn typed into Edit in Format: radians brought into 0 .. 2π, written
// back with Decimals. Text that is no number beeps, gets Kept back and
// answers false.
bool AcceptAngleEdit(QLineEdit* Edit, QString& Kept, TMapAngleFormat Format, int Decimals, double& Angle);
// The eight turn items of a drop-down (i × 45°) captioned in Format, with
// the hint "Natočit mapu o " and the caption.
void ShowTurnItems(const std::array<QAction*, 8>& Items, TMapAngleFormat Format);
// The clear, accept and cancel items of a mode's tool bar: each triggers
// its bound application command, and until one is bound does its work
// itself (the dispatcher's clear and accept; cancel ends Mode when it is on
// top).
void ConnectModeCommandItems(QObject* Context, const std::array<QAction*, 3>& Items,
                             const std::array<QPointer<QAction>, 3>& Bound, TOperatingModeType Mode);

// The scales of the tool bars' scale drop-downs, largest first.
inline constexpr std::array<int, 10> ToolBarScales = {20000, 10000, 5000, 2880, 2000, 1000, 500, 200, 100, 50};
// The items "1:20000" … "1:50" of ToolBarScales in Menu (named "mnScale"
// and the denominator, tagged with it, with the hint "Tisk mapy v
// měřítku"); OnScale gets the denominator of a chosen item.
void AddScaleItems(QObject* Context, QMenu* Menu, std::array<QAction*, 10>& Items,
                   const std::function<void(int Scale)>& OnScale);
// The turn items "0°" … "315°" in Menu (named "R0" … "R7", tagged with the
// degrees); OnTurn gets the turn of a chosen item in radians.
void AddTurnItems(QObject* Context, QMenu* Menu, std::array<QAction*, 8>& Items,
                  const std::function<void(double Turn)>& OnTurn);
