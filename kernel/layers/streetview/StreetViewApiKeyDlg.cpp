/*
 * Edits the mode and the keys of web-map access in a modal dialog. BeforeExecute loads the stored
 * values into the controls, and ExecuteResult writes them back when the dialog ends with 1. The
 * mode numbers tie the two together: 0 is off, 1 the server key, 2 the application key and 3
 * unauthorised access. UseRule and ModeRule keep the controls in step with the choice in between.
 */
#include "kernel/layers/streetview/StreetViewApiKeyDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/forms/ClassCreators.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmStreetViewApiKey::TfrmStreetViewApiKey(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmStreetViewApiKey"));
    setWindowTitle(QStringLiteral("Nastavení Google API Key"));
    // Every control has the form as its parent, so Qt deletes them with it, and the three radio
    // buttons exclude one another as siblings.
    chbUse = new QCheckBox(QStringLiteral("Aktivovat"), this);
    chbUse->setObjectName(QStringLiteral("chbUse"));
    rbtUnAut = new QRadioButton(QStringLiteral("Neautorizovaný přístup"), this);
    rbtUnAut->setObjectName(QStringLiteral("rbtUnAut"));
    rbtSrv = new QRadioButton(QStringLiteral("Serverový klíč"), this);
    rbtSrv->setObjectName(QStringLiteral("rbtSrv"));
    edtSrv = new QLineEdit(this);
    edtSrv->setObjectName(QStringLiteral("edtSrv"));
    edtSrv->setToolTip(QStringLiteral("Klíč může být použit pro jakoukoliv aplikaci serveru"));
    rbtApp = new QRadioButton(QStringLiteral("Aplikační klíč"), this);
    rbtApp->setObjectName(QStringLiteral("rbtApp"));
    edtApp = new QLineEdit(this);
    edtApp->setObjectName(QStringLiteral("edtApp"));
    edtApp->setToolTip(QStringLiteral("Klíč je určen pro výhradní použití touto aplikací"));
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setDefault(true);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    // Gives the group a choice from the start; it also remains the choice when the stored mode is
    // 0, which selects no button.
    rbtUnAut->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    // Check boxes and radio buttons as wide as their captions: a click
    // beside a caption does not toggle it.
    layout->addWidget(chbUse, 0, Qt::AlignLeft);
    auto* grid = new QGridLayout;
    grid->addWidget(rbtUnAut, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(rbtSrv, 1, 0, Qt::AlignLeft);
    grid->addWidget(edtSrv, 1, 1);
    grid->addWidget(rbtApp, 2, 0, Qt::AlignLeft);
    grid->addWidget(edtApp, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());

    // The signal toggled also fires when code changes the box, while clicked comes only from the
    // user. A setChecked on a radio button therefore does not run ModeRule, and BeforeExecute has
    // to call it.
    connect(chbUse, &QCheckBox::toggled, this, [this] { UseRule(); });
    connect(rbtSrv, &QRadioButton::clicked, this, [this] { ModeRule(); });
    connect(rbtApp, &QRadioButton::clicked, this, [this] { ModeRule(); });
    connect(rbtUnAut, &QRadioButton::clicked, this, [this] { ModeRule(); });
    connect(sbtOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(0); });
    // No signal has fired yet, so both rules run once to match the controls to their initial
    // state.
    UseRule();
    ModeRule();
}

QString TfrmStreetViewApiKey::MaskKey(const QString& Key)
{
    if (Key.size() < 3)
        return Key;
    // A key of ten characters, ABCDEFGHIJ, has a third of 3 and becomes ABC...HIJ; one of three
    // characters, abc, becomes a...c.
    const qsizetype third = Key.size() / 3;
    return Key.left(third) + QStringLiteral("...") + Key.right(third);
}

// Only enables or disables: the texts and the chosen button survive switching the box off and on.
void TfrmStreetViewApiKey::UseRule()
{
    const bool on = chbUse->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(rbtUnAut), static_cast<QWidget*>(rbtSrv),
                       static_cast<QWidget*>(rbtApp), static_cast<QWidget*>(edtSrv), static_cast<QWidget*>(edtApp)})
        w->setEnabled(on);
}

// Works independently of UseRule: a key can be typed only when its field is enabled and its button
// is chosen. The other key stays visible but read-only.
void TfrmStreetViewApiKey::ModeRule()
{
    edtSrv->setReadOnly(!rbtSrv->isChecked());
    edtApp->setReadOnly(!rbtApp->isChecked());
}

void TfrmStreetViewApiKey::BeforeExecute()
{
    switch (GetApiKeyMode()) {
    case 0:
        chbUse->setChecked(false);
        break;
    case 1:
        chbUse->setChecked(true);
        rbtSrv->setChecked(true);
        break;
    case 2:
        chbUse->setChecked(true);
        rbtApp->setChecked(true);
        break;
    case 3:
        chbUse->setChecked(true);
        rbtUnAut->setChecked(true);
        break;
    // An unknown mode leaves the controls as they are.
    default:
        break;
    }
    UseRule();
    // The whole key is kept beside its masked text, because ExecuteResult needs it to tell whether
    // the user edited the field.
    FOrigSrvKey = ReadApiKey(aksServer);
    edtSrv->setText(MaskKey(FOrigSrvKey));
    edtApp->setText(ReadApiKey(aksClient));
    // Runs after the radio buttons are set, since it reads them.
    ModeRule();
}

bool TfrmStreetViewApiKey::ExecuteResult(int ModalResult)
{
    // Any result other than that of the OK button stores nothing.
    if (ModalResult != 1)
        return false;
    if (chbUse->isChecked()) {
        if (rbtSrv->isChecked()) {
            SetApiKeyMode(1);
            // The field holds the mask, not the key. Writing it back unchanged would replace a
            // stored ABCDEFGHIJ with the text ABC...HIJ, so only a text that differs from the mask
            // is written.
            if (edtSrv->text() != MaskKey(FOrigSrvKey))
                WriteApiKey(aksServer, edtSrv->text());
        } else if (rbtApp->isChecked()) {
            SetApiKeyMode(2);
            // This field was filled with the whole key, so its text can be written without a
            // comparison.
            WriteApiKey(aksClient, edtApp->text());
        } else {
            SetApiKeyMode(3);
        }
    } else {
        // Switching off changes the mode alone; both stored keys remain for the next activation.
        SetApiKeyMode(0);
    }
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
    return true;
}

void RegisterStreetViewApiKeyDlg()
{
    // The creator ignores its parameters and runs the dialog, passing on the result of Execute.
    RegisterClassCreator(TfrmStreetViewApiKey::ClassName,
                         [](QVariantMap&) { return TxForm::Execute<TfrmStreetViewApiKey>(); });
}
