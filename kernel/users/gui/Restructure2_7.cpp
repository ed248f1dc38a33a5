/*
 * Builds a small fixed-size modal form with two radio buttons and a single button, and returns the
 * choice as a bool. Execute creates the form on the stack, runs it and reads the radio button
 * afterwards. InstallRestructure2_7Dialog stores a lambda calling Execute in
 * UsersNameOrderQuestion, so the code that asks the question needs no link to this form.
 */
#include "kernel/users/gui/Restructure2_7.h"

#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/users/UsersFile.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int FormWidth = 340;
constexpr int FormHeight = 150;
constexpr int PanelHeight = 41;

} // namespace

TfrmRestructure2_7::TfrmRestructure2_7(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmRestructure2_7"));
    setWindowTitle(QStringLiteral("Restrukturalizace tabulky uživatelů"));
    // No border icons: the form is answered only by its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(FormWidth, FormHeight);

    Label1 = new QLabel(QStringLiteral("Vyberte dosavadní způsob zapsání jména v souboru uživatelů"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 10, FormWidth - 24, 17);
    rbFirstLast = new QRadioButton(QStringLiteral("Křestní Příjmení"), this);
    rbFirstLast->setObjectName(QStringLiteral("rbFirstLast"));
    rbFirstLast->setGeometry(24, 36, 200, 17);
    // One order is checked from the start, so Execute has a definite answer even if the user
    // touches nothing.
    rbFirstLast->setChecked(true);
    rbLastFirst = new QRadioButton(QStringLiteral("Příjmení Křestní"), this);
    rbLastFirst->setObjectName(QStringLiteral("rbLastFirst"));
    rbLastFirst->setGeometry(24, 60, 200, 17);
    auto* group = new QButtonGroup(this);
    group->addButton(rbFirstLast);
    group->addButton(rbLastFirst);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel fills the bottom strip: 150 - 41 puts its top at 109, below the second radio
    // button, which ends at 60 + 17 = 77.
    Panel1->setGeometry(0, FormHeight - PanelHeight, FormWidth, PanelHeight);
    btnRestructure = new QPushButton(QStringLiteral("Restrukturalizovat"), Panel1);
    btnRestructure->setObjectName(QStringLiteral("btnRestructure"));
    btnRestructure->setGeometry(FormWidth - 140, 8, 125, 25);
    btnRestructure->setDefault(true);
    connect(btnRestructure, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmRestructure2_7::Execute()
{
    TfrmRestructure2_7 form(DialogOwner());
    TAplikRes::ExecDialog(form);
    // The form is a local object and still exists here, so its button can be read after the dialog
    // has closed.
    return form.rbFirstLast->isChecked();
}

void InstallRestructure2_7Dialog()
{
    UsersNameOrderQuestion = [] { return TfrmRestructure2_7::Execute(); };
}
