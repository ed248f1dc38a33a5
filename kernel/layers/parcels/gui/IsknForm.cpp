/*
 * Wraps the TfrIskn frame in a dialog that shows one parcel record. Execute hands the record
 * pointer and settings to the frame, BeforeExecute runs the frame's show step, and done runs its
 * hide step. The frame's layout is loaded and saved from the form's placement events, under the
 * form's own section.
 */
#include "kernel/layers/parcels/gui/IsknForm.h"

#include "kernel/base/MapServices.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

IMapCfgStoragePtr KernelCfg()
{
    // Null without a map or a configuration manager; the frame's load and save are handed that
    // null as it is.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

} // namespace

TfrmIskn::TfrmIskn(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmIskn"));
    setWindowTitle(QString::fromUtf8("Výpis parcely z ISKN"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frIskn = new TfrIskn(this);
    layout->addWidget(frIskn);
    resize(900, 600);
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = QStringLiteral("frmIskn");
    FormStorage.OnRestorePlacement = [this](TCustomIniFile&, const QString&) {
        frIskn->LoadConfiguration(KernelCfg(), FormStorage.Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile&, const QString&) {
        frIskn->SaveConfiguration(KernelCfg(), FormStorage.Section);
    };
    // The dialog's own handler of the parcel sheet's button.
    disconnect(frIskn->sbtLVPar, &QPushButton::clicked, nullptr, nullptr);
    // Earlier connections of the button's click are dropped first; otherwise one click would run
    // them as well as this handler.
    connect(frIskn->sbtLVPar, &QPushButton::clicked, this, [this] { frIsknsbtLVParClick(); });
}

TfrmIskn::~TfrmIskn() = default;

void TfrmIskn::Execute(const void* aPar, const QString& DateDat, bool EnabledLV)
{
    ExecuteWith<TfrmIskn>(
        [&](TfrmIskn& D) {
            D.frIskn->FInPar = aPar;
            D.frIskn->sbtLVPar->setEnabled(EnabledLV);
            D.frIskn->sbtLVBud->setEnabled(EnabledLV);
            D.frIskn->lblDataKeDni->setText(DateDat);
        },
        [](TfrmIskn&) {});
}

void TfrmIskn::NaplnitVlastniky(QTextEdit* RichEdt, const tVlaIds& Ids)
{
    TfrIskn frame;
    uint16_t count = 0;
    frame.NaplnitVlastniky(RichEdt, Ids, count);
}

void TfrmIskn::BeforeExecute() { frIskn->DoOnShowFrame(); }

void TfrmIskn::frIsknsbtLVParClick() { frIskn->sbtLVBud1Click(1); }

void TfrmIskn::keyPressEvent(QKeyEvent* e)
{
    // Ends with result 2, where QDialog's own Escape handling would reject with 0.
    if (e->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    TxForm::keyPressEvent(e);
}

// QDialog's accept and reject call done as well, so the frame's hide step also runs when the
// dialog is closed by those.
void TfrmIskn::done(int r)
{
    TxForm::done(r);
    frIskn->DoOnHideFrame();
}
