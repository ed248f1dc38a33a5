#include "kernel/display/MenuEdit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

void TMenuEdit::keyPressEvent(QKeyEvent* e)
{
    QLineEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        e->accept();
}

void DropDownMenu(QToolBar* Bar, QAction* Action, QMenu* Menu, bool Split)
{
    Action->setMenu(Menu);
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
    item->setDefaultWidget(box);
    Menu->addAction(item);
    return item;
}
