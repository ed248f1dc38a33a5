#pragma once
// The question of the users' table upgrade: how the single name of an older
// table was written, so that it can be split into first and last name.
#include "kernel/forms/BaseForm.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TfrmRestructure2_7 : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmRestructure2_7(QWidget* Owner = nullptr);

    // Shows the form centred on the active window; true when "Křestní
    // Příjmení" was checked, however the form was closed.
    static bool Execute();

    QLabel* Label1;
    QRadioButton* rbFirstLast;
    QRadioButton* rbLastFirst;
    QFrame* Panel1;
    QPushButton* btnRestructure;
};

// Makes the upgrade of the users' table ask through the form.
void InstallRestructure2_7Dialog();
