#pragma once
// The drop-down pieces of the view and cut-out tool bars: a menu under a
// bar's button and a captioned line edit inside such a menu.
#include <QLineEdit>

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
