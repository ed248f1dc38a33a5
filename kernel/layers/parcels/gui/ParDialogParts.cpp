/*
 * Creates ready-made controls with object names and wires their clicks to the callbacks passed in.
 * The buttons and the action belong to their Qt parent, so callers keep plain pointers and do not
 * delete them.
 */
#include "kernel/layers/parcels/gui/ParDialogParts.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>

TcrComboEdit* ParAreaEdit(QWidget* Owner, std::function<void()> OnButton)
{
    auto* e = new TcrComboEdit(Owner);
    e->setObjectName(QStringLiteral("crcCad"));
    e->setToolTip(QStringLiteral("Katastr"));
    e->SetAllowUserInput(false);
    e->setMinimumWidth(220);
    // The callback must not be empty, since calling an empty std::function throws.
    e->OnButtonClick = [OnButton = std::move(OnButton)](QObject*) { OnButton(); };
    return e;
}

TcrNumericEdit* ParNumberEdit(QWidget* Owner, const char* Name, int Max, int Digits)
{
    auto* e = new TcrNumericEdit(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetNumberType(ntInteger);
    e->SetMinValue(0);
    e->SetMaxValue(Max);
    // With Digits at 0 or below no length is set here, and only the value range applies.
    if (Digits > 0)
        e->setMaxLength(Digits);
    e->SetValue(0);
    return e;
}

void ParDialogButtons(QDialog& Dialog, QGridLayout& Grid, int Row, QPushButton*& Ok, QPushButton*& Cancel,
                      std::function<void()> OnOk)
{
    Ok = new QPushButton(QStringLiteral("OK"), &Dialog);
    Ok->setObjectName(QStringLiteral("OkBtn"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Návrat"), &Dialog);
    Cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    // The row spans the columns the grid has at this moment, 3 for a three-column grid, so wider
    // rows must be added before this call.
    Grid.addLayout(buttons, Row, 0, 1, Grid.columnCount() > 0 ? Grid.columnCount() : 2);
    // OK does not close the dialog by itself; OnOk has to accept it.
    QObject::connect(Ok, &QPushButton::clicked, &Dialog, [OnOk = std::move(OnOk)] { OnOk(); });
    QObject::connect(Cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
    Grid.setSizeConstraint(QLayout::SetFixedSize);
}

QAction* ParToolAction(QToolBar* Bar, QObject* Owner, const char* Name, const QString& Hint)
{
    auto* a = new QAction(Hint, Owner);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint);
    // The tool bar does not take ownership of the action; Owner does.
    Bar->addAction(a);
    return a;
}
