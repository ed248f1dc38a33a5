/*
 * Fills the tool bars' drop-down menus with scale items, turn items and an edit for a typed value,
 * checks what is typed there, and routes a mode's clear, accept and cancel items. No state stays
 * here between calls: the caller holds the item arrays, the bound commands and the last accepted
 * text, to which a refused entry returns. AddTurnItems fills its array in the order ShowTurnItems
 * relies on when it captions the items again. The services come through the global Map at the time
 * of use, and a missing one is skipped.
 */
#include "kernel/display/MenuEdit.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cmath>
#include <numbers>

void TMenuEdit::keyPressEvent(QKeyEvent* e)
{
    // The base class goes first so that Enter still emits returnPressed; it then leaves the event
    // ignored, and without the accept below it would go on to the menu.
    QLineEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        e->accept();
}

void DropDownMenu(QToolBar* Bar, QAction* Action, QMenu* Menu, bool Split)
{
    Action->setMenu(Menu);
    // Action must already be on Bar: otherwise there is no button to find, and the popup mode
    // stays as it was.
    if (auto* button = qobject_cast<QToolButton*>(Bar->widgetForAction(Action)))
        button->setPopupMode(Split ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
}

QWidgetAction* AddMenuEdit(QMenu* Menu, const char* Name, const QString& Hint, QLineEdit*& Edit)
{
    Menu->addSeparator();
    auto* item = new QWidgetAction(Menu);
    item->setObjectName(QString::fromLatin1(Name));
    item->setText(QStringLiteral("Vlastní"));
    item->setToolTip(Hint);
    auto* box = new QWidget(Menu);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Vlastní"), box));
    Edit = new TMenuEdit(box);
    Edit->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Edit"));
    Edit->setToolTip(Hint);
    layout->addWidget(Edit);
    // The item now owns box and with it the edit, so the pointer given out in Edit is valid no
    // longer than the item.
    item->setDefaultWidget(box);
    Menu->addAction(item);
    return item;
}

namespace {

void ErrorBeep()
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(btError);
}

} // namespace

bool AcceptScaleEdit(QLineEdit* Edit, QString& Kept, bool RefuseBeforeLimit, double& Value)
{
    double value = 0;
    // Without RefuseBeforeLimit a number of 0 or less still goes to the limit: with a range
    // starting at 50, a typed -5 can come back as 50 and be accepted.
    bool ok = TryTextToFloat(Edit->text(), value, QLatin1Char(',')) && std::isfinite(value) &&
              (!RefuseBeforeLimit || value > 0);
    // Without a view control the number stays unlimited, so the test for a positive value has to
    // follow this step.
    if (ok)
        if (const IViewControlMgrPtr view = Map ? Map->GetViewControl() : nullptr)
            value = LimitToScaleRange(view->GetZoomScaleRange(), value);
    // A scale of 0 or less would collapse what it sizes to a point.
    if (!ok || !(value > 0)) {
        ErrorBeep();
        Edit->setText(Kept);
        return false;
    }
    // Kept takes the limited value, not the typed text, so a later refusal brings back the scale
    // really in use. Value is written on this path alone.
    Kept = FloatToStr(value);
    Edit->setText(Kept);
    Value = value;
    return true;
}

bool AcceptAngleEdit(QLineEdit* Edit, QString& Kept, TMapAngleFormat Format, int Decimals, double& Angle)
{
    double value = 0;
    if (!TryTextToFloat(Edit->text(), value, QLatin1Char(',')) || !std::isfinite(value)) {
        ErrorBeep();
        Edit->setText(Kept);
        return false;
    }
    // The turn is normalised before it is formatted, so the edit shows the result: 450 typed in
    // degrees becomes 90. Angle keeps the full precision while Kept is rounded: 33.333 with
    // Decimals 0 shows 33.
    Angle = NormalizeAngle(AngleFormatToRad(Format, value));
    Kept = FormatAngle(Format, Decimals, false, Angle);
    Edit->setText(Kept);
    return true;
}

void ShowTurnItems(const std::array<QAction*, 8>& Items, TMapAngleFormat Format)
{
    for (size_t i = 0; i < Items.size(); ++i) {
        // The turn follows from the place in the array, not from the item's Tag: item 3 is 3π/4,
        // or 135°.
        const QString text = FormatAngle(Format, 1, true, double(i) * std::numbers::pi / 4);
        Items[i]->setText(text);
        Items[i]->setToolTip(QStringLiteral("Natočit mapu o ") + text);
        Items[i]->setStatusTip(Items[i]->toolTip());
    }
}

void ConnectModeCommandItems(QObject* Context, const std::array<QAction*, 3>& Items,
                             const std::array<QPointer<QAction>, 3>& Bound, TOperatingModeType Mode)
{
    // The lambdas hold Bound by reference and read it at the click, so a command may be bound
    // after this call, but the array must live as long as Context and the items. A deleted command
    // turns its QPointer null and the item's own work takes over; a disabled one does nothing when
    // triggered, and there is no fallback then.
    const auto omd = [] { return Map ? Map->GetOMD() : nullptr; };
    QObject::connect(Items[0], &QAction::triggered, Context, [&Bound, omd] {
        if (Bound[0])
            Bound[0]->trigger();
        else if (const IMapOMDPtr m = omd())
            m->Clear();
    });
    QObject::connect(Items[1], &QAction::triggered, Context, [&Bound, omd] {
        if (Bound[1])
            Bound[1]->trigger();
        else if (const IMapOMDPtr m = omd())
            m->Accept();
    });
    QObject::connect(Items[2], &QAction::triggered, Context, [&Bound, omd, Mode] {
        if (Bound[2]) {
            Bound[2]->trigger();
            return;
        }
        const IMapOMDPtr m = omd();
        // Cancel leaves the dispatcher alone when another mode is on top, so it cannot end a mode
        // that this tool bar does not serve.
        if (m && m->ActiveMode() == Mode)
            m->ModeDeactivate(Mode);
    });
}

void AddScaleItems(QObject* Context, QMenu* Menu, std::array<QAction*, 10>& Items,
                   const std::function<void(int Scale)>& OnScale)
{
    const QString hint = QStringLiteral("Tisk mapy v měřítku");
    for (size_t i = 0; i < ToolBarScales.size(); ++i) {
        const int scale = ToolBarScales[i];
        QAction* a = Menu->addAction(QStringLiteral("1:%1").arg(scale));
        a->setObjectName(QStringLiteral("mnScale%1").arg(scale));
        a->setProperty("Tag", scale);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        // OnScale and scale are copied into the lambda, as both are gone or changed by the time of
        // the click.
        QObject::connect(a, &QAction::triggered, Context, [OnScale, scale] { OnScale(scale); });
        Items[i] = a;
    }
}

void AddTurnItems(QObject* Context, QMenu* Menu, std::array<QAction*, 8>& Items,
                  const std::function<void(double Turn)>& OnTurn)
{
    for (int i = 0; i < int(Items.size()); ++i) {
        const QString degrees = QStringLiteral("%1°").arg(45 * i);
        QAction* a = Menu->addAction(degrees);
        a->setObjectName(QStringLiteral("R%1").arg(i));
        a->setProperty("Tag", 45 * i);
        a->setToolTip(QStringLiteral("Natočit mapu pod úhlem ") + degrees);
        a->setStatusTip(a->toolTip());
        // Tag carries degrees but OnTurn gets radians: item 2 has the Tag 90 and passes π/2.
        QObject::connect(a, &QAction::triggered, Context, [OnTurn, i] { OnTurn(i * std::numbers::pi / 4); });
        Items[size_t(i)] = a;
    }
}
