/*
 * Builds a tool bar that shows the address held by the running address connect mode and lets the
 * user replace it from the address list. Display goes one way: ShowMode asks Running for the mode,
 * takes its address number and ShowAddress turns it into texts. A choice goes the other way, from
 * A_AdrSelectExecute into the mode's SetAddressId. Mode and layers are looked up again on each of
 * these calls, so both may be missing and are tested before use.
 */
#include "kernel/layers/address/TbAdrConnect.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/address/OmAdrConnect.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace {

ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

} // namespace

TTBAdrConnect::TTBAdrConnect(QWidget* Owner) : TPointConnectBar(Owner, Caption, Image, omAdrConnect, dbaAdrConnect)
{
    // The constructor first creates the actions and controls and only then puts them on the bar,
    // so the order of the addAction and addWidget calls decides what the user sees from left to
    // right.
    QToolBar* bar = ToolBar();
    const QString connectCaption = QStringLiteral("Změna adresy");
    const QString connectHint = QStringLiteral("Připojit k jiné adrese");
    AdrConnectBtn = NewItem(this, "AdrConnectBtn", connectCaption, connectHint, -1);
    MakeConnectButton(AdrConnectBtn, connectCaption, connectHint);
    A_AdrSelect = NewItem(TBActions, "A_AdrSelect", QStringLiteral("Vyhledat adresu"),
                          QStringLiteral("Vyhledat adresu v seznamu"), -1);
    A_AdrSelect->setProperty("Category", Category);
    connect(A_AdrSelect, &QAction::triggered, this, [this] { A_AdrSelectExecute(); });
    // The three groups are the clear, accept and cancel commands, in that order. They have to
    // exist before AddModeItems is called at the end of the constructor.
    MakeModeItems({QStringLiteral("Vymazat připojení k úseku"), QStringLiteral("Vymazat připojení k adrese"), -1},
                  {QStringLiteral("Potvrzení úseku"), QStringLiteral("Potvrzení adresy"), -1},
                  {QStringLiteral("Zrušit"), QStringLiteral("Zrušit režim připojení k adrese"), -1});

    TBXLabelItem3 = NewLabel(bar, "TBXLabelItem3", QStringLiteral(" Katastr"));
    CadasterEdi = NewEdit(bar, "CadasterEdi", 120);
    GIDLab = NewLabel(bar, "GIDLab", QStringLiteral(" č.p."), Qt::red);
    DescriptiveNumberEdi = NewEdit(bar, "DescriptiveNumberEdi", 50, QStringLiteral("Číslo popisné"), Qt::red);
    StreetLab = NewLabel(bar, "StreetLab", QStringLiteral(" Ulice"));
    StreetEdi = NewEdit(bar, "StreetEdi", 120);
    DotLab = NewLabel(bar, "DotLab", QStringLiteral(" č.o."), Qt::blue);
    OrientationNumberEdi = NewEdit(bar, "OrientationNumberEdi", 50, QStringLiteral("Číslo orientační"), Qt::blue);

    bar->addAction(AdrConnectBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem1"));
    // Labels and edits alternate here, so that a caption stands directly before its edit; a new
    // pair has to be inserted as two neighbours.
    for (QWidget* control : QList<QWidget*>{TBXLabelItem3, CadasterEdi, GIDLab, DescriptiveNumberEdi, StreetLab,
                                            StreetEdi, DotLab, OrientationNumberEdi})
        bar->addWidget(control);
    // The list command is not added to the bar directly but handed to AddModeItems, together with
    // the mode's own commands.
    AddModeItems(A_AdrSelect);
}

std::shared_ptr<TOMAdrConnect> TTBAdrConnect::Running()
{
    return RunningMode<TOMAdrConnect>(omAdrConnect);
}

void TTBAdrConnect::ShowAddress(int32_t AddressId)
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerAdr> adr = AdrLayerOf(layers);
    // No layer, number 0 and a record that comes back with ID 0 end the same way: the test below
    // relies on an empty record having ID 0.
    const TAddressRec rec = adr && AddressId != 0 ? adr->GetData(AddressId) : TAddressRec();
    if (rec.ID == 0) {
        // Clearing the edits keeps the previous address from staying visible when the mode has
        // none.
        for (QLineEdit* edit : {CadasterEdi, DescriptiveNumberEdi, StreetEdi, OrientationNumberEdi})
            edit->clear();
        return;
    }
    // Names come from their layers; without the layer the number stands.
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    // The number as text serves twice: as the second argument of StreetName and as the whole text
    // when there is no street layer. Street 215 without that layer therefore shows "215". The
    // cadastre below works the same way.
    const QString street = QString::number(rec.StreetNumber);
    StreetEdi->setText(stn ? stn->StreetName(rec.StreetNumber, street) : street);
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    const QString cadaster = QString::number(rec.CadNumber);
    CadasterEdi->setText(cad ? cad->GetName(rec.CadNumber, cadaster) : cadaster);
    // A number of 0 means that the address has none, and the edit stays empty instead of showing
    // "0". The suffixes follow without a space: orientation number 12 with the sequence letter "a"
    // gives "12a". A null sequence character is left out, since appending it would put an
    // invisible character into the text.
    const TAdrNumberRec& n = rec.Number;
    DescriptiveNumberEdi->setText(n.DescriptiveNumber != 0 ? QString::number(n.DescriptiveNumber) + n.DNSpecs
                                                           : QString());
    OrientationNumberEdi->setText(n.OrientationNumber != 0
                                      ? QString::number(n.OrientationNumber) +
                                            (n.ONSequence.isNull() ? QString() : QString(n.ONSequence))
                                      : QString());
}

void TTBAdrConnect::ShowMode(bool Editing)
{
    // Enabling follows the Editing argument, while the contents follow the mode actually found;
    // without a mode the address is 0 and the edits are emptied.
    for (QLineEdit* edit : {CadasterEdi, DescriptiveNumberEdi, StreetEdi, OrientationNumberEdi})
        edit->setEnabled(Editing);
    const std::shared_ptr<TOMAdrConnect> mode = Running();
    ShowAddress(mode ? mode->GetAddressId() : 0);
}

void TTBAdrConnect::A_AdrSelectExecute()
{
    const std::shared_ptr<TOMAdrConnect> mode = Running();
    const std::shared_ptr<ILayerAdr> adr = AdrLayerOf(Layers());
    if (!mode || !adr)
        return;
    // Select takes this variable as both input and output: it starts with the mode's current
    // number and holds the chosen one on success. When Select returns false the mode is not
    // touched, so cancelling keeps its address.
    int32_t address = mode->GetAddressId();
    if (adr->Select(address))
        mode->SetAddressId(address);
}

void RegisterAdrConnectToolBarClass()
{
    // The tool bar is not created here. The lambda is handed over and does its work when it is
    // called with the GUI.
    RegisterModeToolBarClass(QStringLiteral("TTBAdrConnect"), TTBAdrConnect::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBAdrConnect>(); });
}
