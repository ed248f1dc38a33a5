/*
 * Runs the wizard that sets up an export to a DGN file: one page for the source, then pages for
 * levels, parameters, linked databases and the destination. LoadOptions fills a page from the
 * controller when it opens, and SaveOptions writes its controls back and may refuse the move. The
 * order matters, because leaving the source page has the controller collect the level links that
 * the level tree shows next. Both trees work on copies held in their nodes, so edits reach the
 * controller only through SaveOptions. Level numbers are also kept in the user configuration, and
 * can be saved to and loaded from settings files.
 */
#include "kernel/exchange/dgn/export/ExportToDGNDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/ColorPickerButton.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

const QString TfrmExportToDGN::Caption = QStringLiteral("Export do souboru formátu DGN");
const QString TfrmExportToDGN::MsgOutOfRange = QStringLiteral("Vrstvy jsou mimo rozsah DGN (1..63)");
const QString TfrmExportToDGN::MsgOverwrite = QStringLiteral("Soubor %s již existuje.<BR>Chcete jej přepsat?");
// Prefix of a user configuration key; the source level number is appended, so level 12 is kept
// under DGNLevelNumber12.
const QString TfrmExportToDGN::LevelNumberKey = QStringLiteral("DGNLevelNumber");

namespace {

// Serves both as the object name and as the key under which the dialog is registered, so Register
// and Unregister must use the same text.
const QString ClassName = QStringLiteral("TfrmExportToDGN");
const QString keyVersion = QStringLiteral("Version");

// Null when there is no map or no configuration. Callers test for it and then work without
// remembered values.
IMapCfgStoragePtr userCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// This helper and the two below walk down from Map and test each step, so a missing link gives
// null to the caller instead of a null dereference here.
std::shared_ptr<ILayerGRF> grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

IGrfAppInterfacePtr app()
{
    const std::shared_ptr<ILayerGRF> grf = grfLayer();
    return grf ? grf->GetApp() : nullptr;
}

std::shared_ptr<IMapWindows> windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

QString levelText(uint16_t Number, const QString& Name) { return QString::number(Number) + u' ' + Name; }

// Group nodes from the "\" parts of Name under the tree's root; the parent
// of the leaf. A group is reused only when it is the current node's last
// child.
PVirtualNode groupParent(TcrTreeView& Tree, const QStringList& Groups, const std::function<std::any(const QString&)>& Make,
                         const std::function<QString(PVirtualNode)>& TextOf)
{
    // A null parent stands for the top level. With names in the order "A\x", "A\y", "B\z", the
    // second finds A as the last child and reuses it. Had "A\y" come after "B\z", a second group A
    // would be made, because only the last child is looked at. The tree thus keeps the order of
    // its source rows.
    PVirtualNode parent = nullptr;
    for (const QString& g : Groups) {
        const PVirtualNode last = Tree.GetLastChild(parent ? parent : Tree.RootNode());
        // TextOf gives a null string for a leaf, so a level that happens to bear the name of a
        // group is not taken as that group. The comparison ignores case.
        if (last && !TextOf(last).isNull() && TextOf(last).compare(g, Qt::CaseInsensitive) == 0) {
            parent = last;
            continue;
        }
        parent = Tree.AddChildren(parent, {Make(g)}).front();
    }
    return parent;
}

} // namespace

// Builds the controls and wires them up; stored settings come later, in InitOptions and
// LoadOptions. The base constructor must have run first, since the pages crPage1 and crPage2 and
// the destination controls used here come from it.
TfrmExportToDGN::TfrmExportToDGN(QWidget* Owner) : TfrmExport(Owner)
{
    setObjectName(ClassName);
    setWindowTitle(Caption);
    chbClearDestFile->setVisible(false);
    svdDestFile->SetFilter(QStringLiteral("Microstation CAD drawing file (*.dgn)|*.dgn|All files (*.*)|*.*"));
    svdDestFile->SetDefaultExt(QStringLiteral("*.dgn"));

    {
        // The cast gives null if the page has another kind of layout, and the check box is then
        // left unplaced. Otherwise it goes in just before the last item of the layout.
        auto* layout = qobject_cast<QVBoxLayout*>(crPage1->widget()->layout());
        chbDrawByWindow = new TcrCheckBox(QStringLiteral("podle aktivního mapového okna"), crPage1->widget());
        chbDrawByWindow->setObjectName(QStringLiteral("chbDrawByWindow"));
        chbDrawByWindow->setToolTip(QStringLiteral("Respektovat pořadí kresby, viditelnost vrstev, druhů a popisek\r\n"
                                                   "podle nastravení aktivního mapového okna."));
        if (layout)
            layout->insertWidget(layout->count() - 1, chbDrawByWindow);
    }

    // ---- levels ----
    crPage5 = AddPage(QStringLiteral("crPage5"));
    {
        QWidget* page = crPage5->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttLevels"), QStringLiteral("Nastavení vrstev"), page));
        trvLevelLinks = new TcrTreeView(page);
        trvLevelLinks->setObjectName(QStringLiteral("trvLevelLinks"));
        trvLevelLinks->SetName(QStringLiteral("trvLevelLinks"));
        trvLevelLinks->setToolTip(QStringLiteral("Pro změnu čísla vrstvy v DGN stisknout F2"));
        for (const QString& c : {QStringLiteral("Název vrstvy"), QStringLiteral("Počet obj."),
                                 QStringLiteral("Číslo vrstvy DGN")})
            trvLevelLinks->Header().Columns().Add()->SetText(c);
        trvLevelLinks->Header().SetOptions(trvLevelLinks->Header().Options() + hoVisible);
        trvLevelLinks->TreeOptions().SetSelectionOptions(trvLevelLinks->TreeOptions().SelectionOptions() +
                                                         toMultiSelect);
        trvLevelLinks->TreeOptions().SetMiscOptions(trvLevelLinks->TreeOptions().MiscOptions() + toEditable);
        // The tree holds no cell texts of its own: they are asked for at painting time, so
        // changing the node data and repainting is enough to show a new number.
        trvLevelLinks->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                          QString& CellText) { CellText = LevelCellText(Node, Column); };
        // Shows in red the numbers that SaveOptions will refuse, using the same range test, so the
        // user can find them before trying to go on.
        trvLevelLinks->OnPaintText = [](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node,
                                        int Column, TVSTTextType) {
            const auto* d = Sender->GetNodeData<TLevelLinkNodeData>(Node);
            if (d && d->Leaf && Column == 2 && OutOfDgnRange(d->Link.DGNLevelNumber))
                Canvas.setPen(Qt::red);
        };
        // A group node carries a copy of the link for which it was created, so its node name is
        // the full name of that level, while the text shown is the group's own part.
        trvLevelLinks->OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName) {
            if (const auto* d = Sender->GetNodeData<TLevelLinkNodeData>(Node))
                NodeName = d->Link.GrfLevel.Name;
        };
        // Only the DGN number of a leaf can be edited. The other cells get a link that does no
        // editing, as the tree as a whole is set editable.
        trvLevelLinks->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                               IVTEditLinkPtr& Link) {
            auto* d = Sender->GetNodeData<TLevelLinkNodeData>(Node);
            if (!d || !d->Leaf || Column != 2) {
                Link = std::make_shared<TExchangeNoEditLink>();
                return;
            }
            auto link = TcrVTEditorLink::Create(Sender, etSpin);
            link->SetPromptChangeValue(false);
            // The limits can be set only once the editor exists, hence in this callback.
            // EditLeafNumber checks the same range again on the text it receives.
            link->SetOnPrepareEditor([](IcrVTEditorLink& L, TCustomVirtualStringTree*, PVirtualNode, int) {
                if (auto* spin = dynamic_cast<TcrSpinEdit*>(L.Editor())) {
                    spin->SetMinValue(1);
                    spin->SetMaxValue(63);
                }
            });
            // The new number goes into the node data alone; the controller and the configuration
            // get it when the page is left.
            link->SetOnChangeEditedValue([this](IcrVTEditorLink&, TCustomVirtualStringTree* T, PVirtualNode Edited,
                                                int, const QVariant& Value) {
                if (auto* leaf = T->GetNodeData<TLevelLinkNodeData>(Edited))
                    EditLeafNumber(*leaf, Value.toString());
            });
            Link = link;
        };
        layout->addWidget(trvLevelLinks, 1);

        pmnLevelLinks = new QMenu(this);
        // Makes a menu entry tied to the level tree. It is generic in Slot so that each entry can
        // pass its own lambda.
        const auto action = [this](const QString& Caption, auto Slot) {
            return ExchangeTreeAction(this, pmnLevelLinks, trvLevelLinks, Caption, Slot);
        };
        mniSelectAll = action(QStringLiteral("Vybrat vše"), [this] { SelectAllLevels(); });
        mniClearSelection = action(QStringLiteral("Vyprázdnit výběr"), [this] { ClearLevelSelection(); });
        pmnLevelLinks->addSeparator();
        mniDefault = action(QStringLiteral("Výchozí nastavení všech vrstev"), [this] { DefaultLevels(); });
        mniSaveLevels = action(QStringLiteral("Uložit nastavení vrstev do souboru"), [this] { SaveLevelSettingsAsk(); });
        mniLoadLevels = action(QStringLiteral("Načíst nastavení vrstev ze souboru"), [this] { LoadLevelSettingsAsk(); });
        pmnLevelLinks->addSeparator();
        mniAscending = action(QStringLiteral("Vzestupné nastavení vybraných vrstev"), [this] { AscendingLevels(); });
        mniShift = action(QStringLiteral("Posunout čísla vybraných vrstev"), [this] { ShiftLevels(); });
        mniChange = action(QStringLiteral("Změnit vybrané vrstvy"), [this] { ChangeLevels(); });
        mniChange->setToolTip(QStringLiteral("Změnt cílovou vrstvu u všech vybraných"));
        mniChange->setShortcut(QKeySequence(Qt::Key_Space));
        ExchangeTreeContextMenu(this, trvLevelLinks, pmnLevelLinks, [] {});
    }

    // ---- parameters ----
    crPage3 = AddPage(QStringLiteral("crPage3"));
    {
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttParams"), QStringLiteral("Parametry exportu"), page));
        auto* grid = new QGridLayout;
        layout->addLayout(grid);
        int row = 0;
        const auto radio = [&](const char* Name, const QString& Text, const QString& Hint) {
            auto* r = new TcrRadioButton(Text, page);
            r->setObjectName(QString::fromLatin1(Name));
            r->setToolTip(Hint);
            return r;
        };
        // The button group is needed because all the radio buttons have the page as parent: Qt
        // would otherwise treat them as one exclusive set, and checking one would clear the
        // choices of the other pairs. The first button is the default, and row moves on for the
        // next line of the grid.
        const auto pair = [&](const QString& Label, TcrRadioButton* A, TcrRadioButton* B) {
            auto* g = new QButtonGroup(page);
            g->addButton(A);
            g->addButton(B);
            A->setChecked(true);
            grid->addWidget(new QLabel(Label, page), row, 0);
            grid->addWidget(A, row, 1);
            grid->addWidget(B, row, 2);
            ++row;
        };
        // Makes an integer field, so coefficients are shown as whole percentages; InitOptions
        // multiplies by 100 and SaveOptions divides by 100.
        const auto spin = [&](const char* Name, double Min, double Max, double Value, const QString& Hint) {
            auto* s = new TcrSpinEdit(page);
            s->setObjectName(QString::fromLatin1(Name));
            s->SetNumberType(ntInteger);
            s->SetMinValue(Min);
            s->SetMaxValue(Max);
            s->SetValue(Value);
            s->setToolTip(Hint);
            return s;
        };
        rbtPositiveCoordKind = radio("rbtPositiveCoordKind", QStringLiteral("První kvadrant (kladné souřadnice)"), {});
        rbtNegativeCoordKind = radio("rbtNegativeCoordKind", QStringLiteral("Třetí kvadrant (záporné souřadnice)"), {});
        pair(QStringLiteral("Kvadrant souřadného systému "), rbtPositiveCoordKind, rbtNegativeCoordKind);

        cmbScale = new TcrComboBox(page);
        cmbScale->setObjectName(QStringLiteral("cmbScale"));
        cmbScale->addItems({QStringLiteral("50000"), QStringLiteral("20000"), QStringLiteral("10000"),
                            QStringLiteral("5000"), QStringLiteral("2000"), QStringLiteral("1000"),
                            QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50")});
        edtScale = spin("edtScale", 1, 100000000, 200,
                        QStringLiteral("Měřítko ve kterém budou převedeny jednotky Pointy a Symblolic"));
        // activated is sent only for a choice made by the user, so the handler below can set the
        // index without starting a loop between the two controls.
        connect(cmbScale, &QComboBox::activated, this, [this](int i) { edtScale->SetValue(cmbScale->itemText(i).toInt()); });
        // The list opens on the item of the scale typed, when it has one.
        connect(edtScale, &QLineEdit::textChanged, this, [this](const QString& Text) {
            // findText gives -1 for a scale that is not listed, which leaves the list with no
            // current item: 500 selects the item at index 6, while 300 selects none.
            cmbScale->setCurrentIndex(cmbScale->findText(Text.trimmed()));
        });
        // Of this button and the next, InitOptions shows at most one, depending on the number of
        // map windows. The window to read is kept in the property "tag" and looked up at the
        // click, so the connection made here stays valid when the active window changes.
        mniActiveMapWindowScale = new QToolButton(page);
        mniActiveMapWindowScale->setObjectName(QStringLiteral("mniActiveMapWindowScale"));
        mniActiveMapWindowScale->setToolTip(QStringLiteral("Načte měřítko aktivního okna"));
        mniActiveMapWindowScale->setVisible(false);
        connect(mniActiveMapWindowScale, &QToolButton::clicked, this,
                [this] { TakeWindowScale(mniActiveMapWindowScale->property("tag").toInt()); });
        msiActiveMapWindowScale = new QToolButton(page);
        msiActiveMapWindowScale->setObjectName(QStringLiteral("msiActiveMapWindowScale"));
        msiActiveMapWindowScale->setToolTip(QStringLiteral("Načte měřítko aktivního okna"));
        msiActiveMapWindowScale->setPopupMode(QToolButton::MenuButtonPopup);
        msiActiveMapWindowScale->setMenu(new QMenu(msiActiveMapWindowScale));
        msiActiveMapWindowScale->setVisible(false);
        connect(msiActiveMapWindowScale, &QToolButton::clicked, this,
                [this] { TakeWindowScale(msiActiveMapWindowScale->property("tag").toInt()); });
        grid->addWidget(new QLabel(QStringLiteral("Měřítko pro export"), page), row, 0);
        auto* scaleRow = new QHBoxLayout;
        scaleRow->addWidget(new QLabel(QStringLiteral("1:"), page));
        scaleRow->addWidget(edtScale);
        scaleRow->addWidget(cmbScale);
        scaleRow->addWidget(mniActiveMapWindowScale);
        scaleRow->addWidget(msiActiveMapWindowScale);
        grid->addLayout(scaleRow, row++, 1, 1, 2);

        cpbBackgroundColor = new TColorPickerButton(page);
        cpbBackgroundColor->setObjectName(QStringLiteral("cpbBackgroundColor"));
        cpbBackgroundColor->OnClick = [this](QObject*) { ChooseBackgroundColor(); };
        grid->addWidget(new QLabel(QStringLiteral("Barva pozadí"), page), row, 0);
        grid->addWidget(cpbBackgroundColor, row++, 1);

        edtHeightKoefTxt = spin("edtHeightKoefTxt", 1, 10000, 75, QStringLiteral("Zvětšení výšky fontu (doporučeno 75%)"));
        edtWidthKoefTxt = spin("edtWidthKoefTxt", 1, 10000, 50, QStringLiteral("Zvětššení šířky fontu (doporučeno 50%)"));
        grid->addWidget(new QLabel(QStringLiteral("Výškový a šířkový koef. textů"), page), row, 0);
        grid->addWidget(edtHeightKoefTxt, row, 1);
        grid->addWidget(edtWidthKoefTxt, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("%"), page), row++, 3);
        // Y is the horizontal shift and X the vertical one, as the hints say and as in the map's
        // Y, X order. Negative values are allowed here, unlike for the height and width.
        edtMoveYKoefTxt = spin("edtMoveYKoefTxt", -10000, 10000, 10,
                               QStringLiteral("Posun textu doprava  (doporučeno 10% velikosti znaku)"));
        edtMoveXKoefTxt = spin("edtMoveXKoefTxt", -10000, 10000, 10,
                               QStringLiteral("Posun textu nahoru (doporučeno 10% velikosti znaku)"));
        grid->addWidget(new QLabel(QStringLiteral("Posun textů"), page), row, 0);
        grid->addWidget(edtMoveYKoefTxt, row, 1);
        grid->addWidget(edtMoveXKoefTxt, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("%"), page), row++, 3);

        // Left empty here: InitOptions fills it, in the order of the font type's values.
        cmbFont = new TcrComboBox(page);
        cmbFont->setObjectName(QStringLiteral("cmbFont"));
        grid->addWidget(new QLabel(QStringLiteral("Font textových objektů"), page), row, 0);
        grid->addWidget(cmbFont, row++, 1);

        chbHatchToCell0 = radio("chbHatchToCell0", QStringLiteral("nepřevádět"),
                                QStringLiteral("Všechny systémové vzorky výplně budou zapsány jako solid\r\n"
                                               "Datově nenáročné"));
        chbHatchToCell1 = radio("chbHatchToCell1", QStringLiteral("graficky věrně"),
                                QStringLiteral("Systémové vzorky výplně bodou interpretovány jako skupina čar nebo "
                                               "ploch\r\nZůstane zachována vizáž šraf, datově náročnější"));
        pair(QStringLiteral("Systémový vzorek výplně"), chbHatchToCell0, chbHatchToCell1);
        chbDashToCell0 = radio("chbDashToCell0", QStringLiteral("nepřevádět"),
                               QStringLiteral("Všechny systémové vzorky čáry budou zapsány využitím stylů DGN a "
                                              "tloušťka přervedena na pixely\r\nDatově nenáročné"));
        chbDashToCell1 = radio("chbDashToCell1", QStringLiteral("graficky věrně"),
                               QStringLiteral("Čáry s metricou nebo dynamickou šířkou bodou interpretovány jako "
                                              "skupina ploch\r\nZůstane zachována vizáž čar, datově náročnější"));
        pair(QStringLiteral("Systémový vzorek čáry"), chbDashToCell0, chbDashToCell1);
        chbObjToCell0 = radio("chbObjToCell0", QStringLiteral("triviálně"),
                              QStringLiteral("Pro každý objekt v mapě se vytvoří jeden jednoduchý objekt v DGN\r\n"
                                             "Např: bod = instance, plocha = shape ...\r\n"
                                             "Vhodné pro další použití v GIS, datově nenáročné"));
        chbObjToCell1 = radio("chbObjToCell1", QStringLiteral("graficky věrně"),
                              QStringLiteral("Každý netriviální objekt v mapě bude reprezentován buňkou s větším "
                                             "množstvím triviálních objektů\r\nNapř: bod = cell, plocha s výplní= "
                                             "cell ...\r\nZůstane zachována vizáž objektů, datově náročnější"));
        pair(QStringLiteral("Objekty s definicemi"), chbObjToCell0, chbObjToCell1);
        chbPointToCell0 = radio("chbPointToCell0", QStringLiteral("jako instance"),
                                QStringLiteral("Bodové objekty budou převedený jako instance pokud neobsahují "
                                               "parametry nebo vlastní atributy "));
        chbPointToCell1 = radio("chbPointToCell1", QStringLiteral("jako skupina"),
                                QStringLiteral("Bodové objekty budou převáděny vždy jako skupina "));
        pair(QStringLiteral("Bodové objekty"), chbPointToCell0, chbPointToCell1);
        // clicked is not sent when code calls setChecked, so whoever sets these buttons in code
        // must call ObjToCellClick afterwards, as InitOptions does.
        for (TcrRadioButton* r : {chbObjToCell0, chbObjToCell1, chbPointToCell0, chbPointToCell1})
            connect(r, &QAbstractButton::clicked, this, [this] { ObjToCellClick(); });

        chbExportLabel = new TcrCheckBox(QStringLiteral("exportovat"), page);
        chbExportLabel->setObjectName(QStringLiteral("chbExportLabel"));
        chbExportLabel->setToolTip(QStringLiteral("Pokud objekt obsahuje textovou popisku, \r\nbude tato při exportu "
                                                  "uložena do textového prvku, \r\nketrý vytvoří Cell s objektem"));
        grid->addWidget(new QLabel(QStringLiteral("Textové popisky"), page), row, 0);
        grid->addWidget(chbExportLabel, row++, 1);
        chbWireframe = new TcrCheckBox(QStringLiteral("Drátový model"), page);
        chbWireframe->setObjectName(QStringLiteral("chbWireframe"));
        chbWireframe->setToolTip(QStringLiteral("Všechny objekty budou bez výplně a plné čáry šířky 1 pixel."));
        grid->addWidget(chbWireframe, row++, 1);
        layout->addStretch(1);
    }

    // ---- databases ----
    crPage4 = AddPage(QStringLiteral("crPage4"));
    {
        QWidget* page = crPage4->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttDatabases"), QStringLiteral("Nastavení připojených databází"), page));
        chbMakeDbLink = new TcrCheckBox(QStringLiteral("Exportovat databáze"), page);
        chbMakeDbLink->setObjectName(QStringLiteral("chbMakeDbLink"));
        chbMakeDbLink->setToolTip(QStringLiteral("Povolit / zakázat export připoojených databází"));
        chbMakeDbLink->setChecked(true);
        layout->addWidget(chbMakeDbLink);
        layout->addWidget(new QLabel(QStringLiteral("Podadresář pro databáze"), page));
        crSubDirDb = new TcrEdit(page);
        crSubDirDb->setObjectName(QStringLiteral("crSubDirDb"));
        // Only a starting value: LoadOptions replaces it with the controller's when the page
        // opens.
        crSubDirDb->setText(QStringLiteral("Database"));
        crSubDirDb->setMaxLength(12);
        crSubDirDb->setToolTip(QStringLiteral("Hodnota se zapíše do hlavičky souboru"));
        layout->addWidget(crSubDirDb);
        chbMakeIdxFile = new TcrCheckBox(QStringLiteral("Vytvářet indexové soubory"), page);
        chbMakeIdxFile->setObjectName(QStringLiteral("chbMakeIdxFile"));
        chbMakeIdxFile->setChecked(true);
        layout->addWidget(chbMakeIdxFile);
        trvMSCatlog = new TcrTreeView(page);
        trvMSCatlog->setObjectName(QStringLiteral("trvMSCatlog"));
        trvMSCatlog->SetName(QStringLiteral("trvMSCatlog"));
        for (const QString& c :
             {QStringLiteral("Název vrstvy"), QStringLiteral("Název cílové tabulky"), QStringLiteral("Identifikátor")})
            trvMSCatlog->Header().Columns().Add()->SetText(c);
        trvMSCatlog->Header().SetOptions(trvMSCatlog->Header().Options() + hoVisible);
        trvMSCatlog->TreeOptions().SetMiscOptions(trvMSCatlog->TreeOptions().MiscOptions() + toEditable);
        // Groups have text in the first column only. The row stored in a group node is a copy from
        // the first table beneath it and must not be shown as if it were the group's own.
        trvMSCatlog->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                    QString& CellText) {
            const auto* d = Sender->GetNodeData<TMSCatlogNodeData>(Node);
            if (!d)
                return;
            if (!d->Leaf) {
                CellText = Column == 0 ? d->Text : QString();
                return;
            }
            CellText = Column == 0   ? levelText(d->Row.LevelNumber, d->Text)
                       : Column == 1 ? d->Row.DbFileName
                                     : QString::number(d->Row.DbLink);
        };
        trvMSCatlog->OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName) {
            if (const auto* d = Sender->GetNodeData<TMSCatlogNodeData>(Node))
                NodeName = d->Leaf ? d->Row.LevelName : d->Text;
        };
        // The level name is fixed; the table name is edited as text and the identifier as a
        // number. As in the level tree, the changes stay in the node until the page is left.
        trvMSCatlog->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                             IVTEditLinkPtr& Link) {
            auto* d = Sender->GetNodeData<TMSCatlogNodeData>(Node);
            if (!d || !d->Leaf || Column == 0) {
                Link = std::make_shared<TExchangeNoEditLink>();
                return;
            }
            auto link = TcrVTEditorLink::Create(Sender, Column == 1 ? etEdit : etSpin);
            link->SetPromptChangeValue(false);
            link->SetOnChangeEditedValue([this](IcrVTEditorLink&, TCustomVirtualStringTree* T, PVirtualNode Edited,
                                                int C, const QVariant& Value) {
                if (auto* leaf = T->GetNodeData<TMSCatlogNodeData>(Edited))
                    EditCatlogRow(*leaf, C, Value.toString());
            });
            Link = link;
        };
        layout->addWidget(new QLabel(QStringLiteral("F2- změna tabulky / identifikátoru"), page));
        layout->addWidget(trvMSCatlog, 1);
        // toggled is also sent when LoadOptions changes the box, so the controls follow without
        // further calls. It is not sent when the state stays the same, which works because the box
        // starts checked and the controls start enabled.
        connect(chbMakeDbLink, &QAbstractButton::toggled, this, [this](bool On) {
            crSubDirDb->setEnabled(On);
            chbMakeIdxFile->setEnabled(On);
            trvMSCatlog->setEnabled(On);
        });
    }
    // The destination last.
    crPage2->SetPageIndex(pgcProcessingOptions->PageCount() - 1);

    // The column layout of both trees is kept with the placement of the form, under the same
    // section; the two handlers must cover the same trees.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->LoadHeaderLayout(&Ini, Section);
        trvMSCatlog->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->SaveHeaderLayout(&Ini, Section);
        trvMSCatlog->SaveHeaderLayout(&Ini, Section);
    };
    // FOverwritePrompt set means that the present name was picked through the button, and
    // SaveOptions then leaves out its own overwrite question. Comparing the text before and after
    // keeps a cancelled choice from setting the flag.
    cbeDestFileName->OnButtonClick = [this](QObject*) {
        const QString before = cbeDestFileName->text();
        DestFileNameButtonClick();
        if (cbeDestFileName->text() != before)
            FOverwritePrompt = true;
    };
    // textEdited is sent for typing but not for setText, so a name filled in by the button does
    // not clear the flag again, while a name changed by hand brings the question back.
    connect(cbeDestFileName, &QLineEdit::textEdited, this, [this] { FOverwritePrompt = false; });
}

TfrmExportToDGN::~TfrmExportToDGN() = default;

void TfrmExportToDGN::Register()
{
    RegisterExportDialog<TfrmExportToDGN>(ClassName, QStringLiteral("Tools\\Grf\\ActiveFile\\Export\\DGN"));
}

void TfrmExportToDGN::Unregister() { RegisterExchangeDialog(ClassName, nullptr); }

// The cast has to be dynamic, because the DGN interface derives virtually from the general one and
// a static cast cannot go down from a virtual base. The result is null when there is no controller
// or it is of another kind, so callers test it.
IExportDGNControllerPtr TfrmExportToDGN::DgnController() const
{
    return std::dynamic_pointer_cast<IExportDGNController>(Controller());
}

// Supplies the DGN controller on which the cast in DgnController relies; a controller without that
// interface would leave the pages without data.
IExportControllerPtr TfrmExportToDGN::CreateController(const QString& aDatabaseName, const QString& aTableName,
                                                       const QString& aPassword)
{
    return std::make_shared<TExportDGNController>(aDatabaseName, aTableName, aPassword);
}

// ---- pages ---------------------------------------------------------------------------

void TfrmExportToDGN::InitOptions()
{
    TfrmExport::InitOptions();
    // Cleared first so that a further call does not add the fonts twice.
    cmbFont->clear();
    // The index in this list is the value of tDgnFont, both when it is read below and when
    // SaveOptions casts it back. A changed order or a name put in between would select another
    // font.
    cmbFont->addItems({QStringLiteral("STANDARD"), QStringLiteral("WORKING"), QStringLiteral("FANCY"),
                       QStringLiteral("ENGINEERING")});
    // The map windows' scales.
    FScaleWindows.clear();
    // Both buttons, the menu and the window list start from nothing, so nothing remains from an
    // earlier set of windows.
    mniActiveMapWindowScale->setVisible(false);
    msiActiveMapWindowScale->setVisible(false);
    msiActiveMapWindowScale->menu()->clear();
    if (const std::shared_ptr<IMapWindows> ws = windows()) {
        const IMapWindowPtr active = ws->GetActiveWindow();
        if (active && ws->Count() > 0) {
            // Window numbers start at 0 here, while the hints shown to the user count from 1:
            // number 2 is window 3.
            const int number = active->GetWinID();
            // With a single window a plain button is enough. With more, the button takes the
            // active window's scale and its menu offers the others.
            QToolButton* button = ws->Count() == 1 ? mniActiveMapWindowScale : msiActiveMapWindowScale;
            button->setVisible(true);
            button->setProperty("tag", number);
            button->setProperty("glyph", 52 + number);
            for (int w = 0; w <= 3; ++w) {
                // The active window is left out of the menu because the button itself serves it.
                // Windows that do not exist or have no projection get no entry, as there is no
                // scale to show.
                const IMapWindowPtr win = w == number ? nullptr : ws->GetWindow(TWinID(w));
                if (!win || !win->GetProjection())
                    continue;
                // The text is the scale at the time the menu is filled. The action stores just the
                // window number and reads the scale again when chosen, so the value taken can
                // differ from the text.
                QAction* item = msiActiveMapWindowScale->menu()->addAction(ScaleToStr(win->GetProjection()->Scale()));
                item->setToolTip(Format(QStringLiteral("Načte měřítko mapového okna č. %d"), {w + 1}));
                item->setProperty("glyph", 52 + w);
                connect(item, &QAction::triggered, this, [this, w] { TakeWindowScale(w); });
                // Runs parallel to the menu: the entry at position i belongs to the window number
                // at position i.
                FScaleWindows.append(w);
            }
        }
    }
    const IExportDGNControllerPtr c = DgnController();
    if (!c)
        return;
    // The controller has red in the high colour byte and the button has it in the low one, without
    // alpha: 0xFF112233 becomes 0x332211. SaveOptions makes the reverse change and puts full alpha
    // back.
    cpbBackgroundColor->SetColor(TColor(SwapRedBlue(c->GetBackgroundColor()) & 0xFFFFFF));
    chbDrawByWindow->setChecked(c->GetDrawByWindow());
    (c->GetHatchToCell() ? chbHatchToCell1 : chbHatchToCell0)->setChecked(true);
    (c->GetDashToCell() ? chbDashToCell1 : chbDashToCell0)->setChecked(true);
    (c->GetObjToCell() ? chbObjToCell1 : chbObjToCell0)->setChecked(true);
    (c->GetPointToCell() ? chbPointToCell1 : chbPointToCell0)->setChecked(true);
    chbWireframe->setChecked(c->GetWireframe());
    chbExportLabel->setChecked(c->GetExportLabel());
    // The fields take whole numbers, so fractions are rounded, not cut. A coefficient of 0.29
    // times 100 is 28.999999999999996 in floating point and must show as 29. A scale of 200.4
    // shows as 200, and 200 is what SaveOptions stores.
    edtScale->SetValue(std::round(c->GetScale()));
    edtHeightKoefTxt->SetValue(std::round(c->GetHeightKoefTxt() * 100));
    edtWidthKoefTxt->SetValue(std::round(c->GetWidthKoefTxt() * 100));
    edtMoveYKoefTxt->SetValue(std::round(c->GetMoveYKoefTxt() * 100));
    edtMoveXKoefTxt->SetValue(std::round(c->GetMoveXKoefTxt() * 100));
    cmbFont->setCurrentIndex(int(c->GetFontTxt()));
    (c->GetCoordKind() == ckPositive ? rbtPositiveCoordKind : rbtNegativeCoordKind)->setChecked(true);
    // Must come after the radio buttons are set, since setting them does not send clicked. If the
    // objects are exported trivially, it also resets the point, hatch and line choices just
    // loaded.
    ObjToCellClick();
}

// The trivial choice forces the first option of the point, hatch and line pairs and locks them.
// Going back to the faithful choice unlocks them but does not bring back what was selected before.
void TfrmExportToDGN::ObjToCellClick()
{
    const bool trivial = chbObjToCell0->isChecked();
    if (trivial) {
        chbPointToCell0->setChecked(true);
        chbHatchToCell0->setChecked(true);
        chbDashToCell0->setChecked(true);
    }
    for (TcrRadioButton* r : {chbPointToCell0, chbPointToCell1, chbHatchToCell0, chbHatchToCell1, chbDashToCell0,
                              chbDashToCell1})
        r->setEnabled(!trivial);
}

// Pages are recognised by looking up their index, not by fixed numbers, because pages were added
// and the destination page was moved to the end. Pages not named here are left to the base class.
bool TfrmExportToDGN::LoadOptions(int PageIndex, bool& SkipPage)
{
    const int page = PageIndex;
    if (page == pgcProcessingOptions->IndexOfPage(crPage5)) {
        FillLevelTree();
        return true;
    }
    if (page == pgcProcessingOptions->IndexOfPage(crPage3))
        return true;
    if (page == pgcProcessingOptions->IndexOfPage(crPage4)) {
        // Without the application's database link the page is skipped with success. SaveOptions
        // tests the same condition, so the controls of a page never filled do not overwrite the
        // controller's settings.
        const IGrfAppInterfacePtr a = app();
        if (!a || !a->GetMakeDbLink()) {
            SkipPage = true;
            return true;
        }
        const IExportDGNControllerPtr c = DgnController();
        if (!c)
            return false;
        // The rows must be loaded before the tree is filled, because the tree reads them from the
        // controller. The result is held back so that the controls are filled even when loading
        // fails.
        const bool ok = c->LoadMsCatlog();
        FillCatlogTree();
        chbMakeDbLink->setChecked(c->GetMakeDbLink());
        crSubDirDb->setText(c->GetSubDirDb());
        chbMakeIdxFile->setChecked(c->GetMakeIdxFile());
        return ok;
    }
    return TfrmExport::LoadOptions(PageIndex, SkipPage);
}

// Stores the controls of the page being left; false refuses the move. Checks that could hold the
// user on a page apply only when going forward, apart from those the base class makes.
bool TfrmExportToDGN::SaveOptions(int PageIndex, bool GoForward)
{
    const IExportDGNControllerPtr c = DgnController();
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        if (!TfrmExport::SaveOptions(PageIndex, GoForward))
            return false;
        if (c)
            c->SetDrawByWindow(chbDrawByWindow->isChecked());
        // Going forward needs at least one level to export; LoadGrfLevels collects the links for
        // the level page and shows its own warning if there are none. Going back does not load
        // them, and a missing controller refuses the step forward.
        return !GoForward || (c && c->LoadGrfLevels());
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage5)) {
        TLevelLinks links;
        const IMapCfgStoragePtr cfg = userCfg();
        // The numbers are stored before the range is checked, so even an unfinished set is
        // remembered when the page is refused or left backwards. FillLevelTree reads them from the
        // configuration again, under the same keys.
        for (const TLevelLinkNodeData* leaf : LevelLeaves()) {
            links.append(leaf->Link);
            if (cfg)
                cfg->WriteWord(FormStorage.Section, LevelNumberKey + QString::number(leaf->Link.GrfLevel.Number),
                               leaf->Link.DGNLevelNumber);
        }
        if (c)
            c->SetLevelLinks(links);
        if (!GoForward)
            return true;
        // Only the range is checked, so several source levels may share one DGN level. The first
        // number outside it stops the loop, and one warning is shown however many there are.
        for (const TLevelLinkRec& l : links)
            if (OutOfDgnRange(l.DGNLevelNumber)) {
                MessageWarning(MsgOutOfRange);
                return false;
            }
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage3)) {
        if (!c)
            return true;
        // Reverses the conversion made in InitOptions: 0x332211 becomes 0xFF112233. The alpha has
        // to be added because the button's colour has none.
        c->SetBackgroundColor(SwapRedBlue(uint32_t(cpbBackgroundColor->Color())) | 0xFF000000u);
        c->SetObjToCell(chbObjToCell1->isChecked());
        c->SetPointToCell(chbPointToCell1->isChecked());
        c->SetDashToCell(chbDashToCell1->isChecked());
        c->SetHatchToCell(chbHatchToCell1->isChecked());
        c->SetWireframe(chbWireframe->isChecked());
        c->SetExportLabel(chbExportLabel->isChecked());
        c->SetScale(edtScale->Value().toDouble());
        // Percentages turn back into factors: 75 in the field is 0.75 in the controller.
        c->SetHeightKoeftxt(edtHeightKoefTxt->Value().toDouble() / 100);
        c->SetWidthKoeftxt(edtWidthKoefTxt->Value().toDouble() / 100);
        c->SetMoveYKoeftxt(edtMoveYKoefTxt->Value().toDouble() / 100);
        c->SetMoveXKoeftxt(edtMoveXKoefTxt->Value().toDouble() / 100);
        // A combo box without a current item has index -1, which the clamp turns into the first
        // font; the upper limit keeps the cast within the enumeration.
        c->SetFontTxt(tDgnFont(std::clamp(cmbFont->currentIndex(), 0, int(dfENGINEERING))));
        c->SetCoordKind(rbtPositiveCoordKind->isChecked() ? ckPositive : ckNegative);
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage4)) {
        const IGrfAppInterfacePtr a = app();
        if (!c || !a || !a->GetMakeDbLink())
            return true;
        c->SetMakeDbLink(chbMakeDbLink->isChecked());
        c->SetSubDirDb(crSubDirDb->text());
        c->SetMakeIdxFile(chbMakeIdxFile->isChecked());
        // The list is rebuilt from the leaves alone. Group nodes hold copies of rows too, and
        // taking them in would list some tables twice.
        TMSCatlog rows;
        for (const TMSCatlogNodeData* leaf : CatlogLeaves())
            rows.append(leaf->Row);
        c->SetMSCatlog(rows);
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
        if (!TfrmExport::SaveOptions(PageIndex, GoForward))
            return false;
        const QString name = cbeDestFileName->text();
        // Asks only on the way forward, for a name not picked through the button, and if a file of
        // that name exists; a directory does not count. The answer is the result, so a No keeps
        // the page from being left.
        if (GoForward && !FOverwritePrompt && QFileInfo(name).isFile())
            return MessageQuestionFmt(MsgOverwrite, {name});
        return true;
    }
    return TfrmExport::SaveOptions(PageIndex, GoForward);
}

// ---- the level tree ----------------------------------------------------------------------

void TfrmExportToDGN::FillLevelTree()
{
    // Cleared before the controller is tested, so without one the tree is empty and shows no
    // levels of an earlier source.
    trvLevelLinks->Clear();
    const IExportDGNControllerPtr c = DgnController();
    if (!c)
        return;
    const IMapCfgStoragePtr cfg = userCfg();
    // Gives a null string for leaves, which is how groupParent knows not to put nodes under them.
    const auto textOf = [this](PVirtualNode N) {
        const auto* d = trvLevelLinks->GetNodeData<TLevelLinkNodeData>(N);
        return d && !d->Leaf ? d->Text : QString();
    };
    for (const TLevelLinkRec& link : c->GetLevelLinks()) {
        TLevelLinkRec own = link;
        // The number that comes with the link is not used: the user's stored one wins, and the
        // source level number is the default. Level 12 with 5 stored shows 5, and with nothing
        // stored shows 12. Without a configuration, each refill therefore returns to the source
        // numbers. A source level 70 with nothing stored starts out of range and has to be changed
        // by the user.
        own.DGNLevelNumber = cfg ? cfg->ReadWord(FormStorage.Section,
                                                 LevelNumberKey + QString::number(link.GrfLevel.Number),
                                                 link.GrfLevel.Number)
                                 : link.GrfLevel.Number;
        // "A\B\C" gives the groups A and B and the leaf C. split returns at least one part, so
        // takeLast has something to take even for a name without a backslash, which becomes a leaf
        // at the top.
        QStringList parts = link.GrfLevel.Name.split(u'\\');
        const QString last = parts.takeLast();
        const PVirtualNode parent = groupParent(
            *trvLevelLinks, parts,
            [&](const QString& g) { return std::any(TLevelLinkNodeData{own, g, false}); }, textOf);
        trvLevelLinks->AddChildren(parent, {std::any(TLevelLinkNodeData{own, last, true})});
    }
    // Done after all nodes are in, so that the groups already have the children they are to show.
    for (PVirtualNode n : ExchangeTreeNodes(*trvLevelLinks))
        trvLevelLinks->SetExpanded(n, true);
}

void TfrmExportToDGN::FillCatlogTree()
{
    trvMSCatlog->Clear();
    const IExportDGNControllerPtr c = DgnController();
    if (!c)
        return;
    const IGrfAppInterfacePtr a = app();
    const auto textOf = [this](PVirtualNode N) {
        const auto* d = trvMSCatlog->GetNodeData<TMSCatlogNodeData>(N);
        return d && !d->Leaf ? d->Text : QString();
    };
    for (const TMSCatlogRec& row : c->GetMSCatlog()) {
        // The current name from the application is preferred, and the level is asked for only if
        // it exists. The name stored in the row stands in for a level that is gone or has no name.
        QString name = a && a->GetLevelExists(row.LevelNumber) ? a->GetLevel(row.LevelNumber).Name : QString();
        if (name.isEmpty())
            name = row.LevelName;
        QStringList parts = name.split(u'\\');
        const QString last = parts.takeLast();
        const PVirtualNode parent = groupParent(
            *trvMSCatlog, parts, [&](const QString& g) { return std::any(TMSCatlogNodeData{row, g, false}); },
            textOf);
        trvMSCatlog->AddChildren(parent, {std::any(TMSCatlogNodeData{row, last, true})});
    }
    for (PVirtualNode n : ExchangeTreeNodes(*trvMSCatlog))
        trvMSCatlog->SetExpanded(n, true);
}

// The pointers lead into the node data, so writing through them changes what the tree shows. They
// must not be kept past a refill, which clears the nodes. Groups are left out, as their link is
// just a copy.
QList<TfrmExportToDGN::TLevelLinkNodeData*> TfrmExportToDGN::LevelLeaves() const
{
    QList<TLevelLinkNodeData*> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvLevelLinks))
        if (auto* d = trvLevelLinks->GetNodeData<TLevelLinkNodeData>(n); d && d->Leaf)
            out << d;
    return out;
}

// As LevelLeaves, for the catalogue tree: tree order, groups left out, and pointers valid until
// the tree is refilled.
QList<TfrmExportToDGN::TMSCatlogNodeData*> TfrmExportToDGN::CatlogLeaves() const
{
    QList<TMSCatlogNodeData*> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvMSCatlog))
        if (auto* d = trvMSCatlog->GetNodeData<TMSCatlogNodeData>(n); d && d->Leaf)
            out << d;
    return out;
}

QString TfrmExportToDGN::LevelCellText(PVirtualNode Node, int Column) const
{
    const auto* d = trvLevelLinks->GetNodeData<TLevelLinkNodeData>(Node);
    if (!d)
        return QString();
    if (!d->Leaf)
        return Column == 0 ? d->Text : QString();
    switch (Column) {
    // The leaf's text is only the last part of the level name, so level 12 named "A\B\C" reads "12
    // C" beneath its groups.
    case 0: return levelText(d->Link.GrfLevel.Number, d->Text);
    case 1: return FloatToStrGrouped(0, false, d->Link.Count);
    default: return QString::number(d->Link.DGNLevelNumber);
    }
}

// A repaint is all that is needed after a change, since the texts and the red colour are worked
// out from the node data while painting. It does not store anything.
void TfrmExportToDGN::UpdateLevels() { trvLevelLinks->viewport()->update(); }

void TfrmExportToDGN::SelectAllLevels()
{
    // Group nodes are selected as well, which does no harm because selectedLeaves passes them
    // over. For the same reason, selecting just a group does not affect the levels under it.
    for (PVirtualNode n : ExchangeTreeNodes(*trvLevelLinks))
        trvLevelLinks->SetSelected(n, true);
}

void TfrmExportToDGN::ClearLevelSelection() { trvLevelLinks->ClearSelection(); }

// Works on all levels whatever the selection, and also replaces numbers remembered from earlier
// runs once the page is left.
void TfrmExportToDGN::DefaultLevels()
{
    for (TLevelLinkNodeData* leaf : LevelLeaves())
        leaf->Link.DGNLevelNumber = leaf->Link.GrfLevel.Number;
    UpdateLevels();
}

namespace {

// The selected leaves in tree order.
QList<TfrmExportToDGN::TLevelLinkNodeData*> selectedLeaves(TcrTreeView& Tree)
{
    // The order is that of the tree and not that in which the user clicked; SetAscending depends
    // on it for its numbering.
    QList<TfrmExportToDGN::TLevelLinkNodeData*> out;
    for (PVirtualNode n : ExchangeTreeNodes(Tree))
        if (auto* d = Tree.GetNodeData<TfrmExportToDGN::TLevelLinkNodeData>(n); d && d->Leaf && Tree.Selected(n))
            out << d;
    return out;
}

int smallestSelected(const QList<TfrmExportToDGN::TLevelLinkNodeData*>& Leaves)
{
    // Gives a start value that fits the dialogs' range of 1 to 63: from 70, 12 and 30 it is 12,
    // from 70 and 80 it is 63, and from 0 it is 1.
    int v = 63;
    for (const auto* l : Leaves)
        v = std::min<int>(v, l->Link.DGNLevelNumber);
    return std::min(std::max(v, 1), 63);
}

} // namespace

void TfrmExportToDGN::SetAscending(int Start)
{
    // The numbers are not stopped at 63: five levels from 60 on get 60 to 64, and the last one is
    // then shown in red and refused when the user goes forward.
    int n = Start;
    for (TLevelLinkNodeData* leaf : selectedLeaves(*trvLevelLinks))
        leaf->Link.DGNLevelNumber = uint16_t(n++);
    UpdateLevels();
}

void TfrmExportToDGN::Shift(int By)
{
    // The bounds are those of the 16-bit field and not the DGN range, so a shift may pass through
    // invalid numbers: 60 shifted by 5 gives 65, and 5 shifted by -9 gives 0. The range is judged
    // when the page is left.
    for (TLevelLinkNodeData* leaf : selectedLeaves(*trvLevelLinks))
        leaf->Link.DGNLevelNumber = uint16_t(std::clamp<int>(leaf->Link.DGNLevelNumber + By, 0, 0xFFFF));
    UpdateLevels();
}

// Gives all the selected levels the same number, which merges them on one DGN level in the export.
void TfrmExportToDGN::SetAll(int Value)
{
    for (TLevelLinkNodeData* leaf : selectedLeaves(*trvLevelLinks))
        leaf->Link.DGNLevelNumber = uint16_t(Value);
    UpdateLevels();
}

void TfrmExportToDGN::AscendingLevels()
{
    const QList<TLevelLinkNodeData*> leaves = selectedLeaves(*trvLevelLinks);
    if (leaves.isEmpty())
        return;
    // start is both the value first offered and the variable read after the dialog is confirmed;
    // on cancel the levels stay as they are.
    int32_t start = smallestSelected(leaves);
    TInputEditDlg dlg;
    dlg.AddInteger(QStringLiteral("od"), 80, start, 1, 63, 1, QString(), {});
    if (dlg.Execute(QStringLiteral("Vzestupně očíslovat vybrané vrstvy")))
        SetAscending(start);
}

void TfrmExportToDGN::ShiftLevels()
{
    if (selectedLeaves(*trvLevelLinks).isEmpty())
        return;
    // Starts at 0, which changes nothing if confirmed as it is. Negative shifts are allowed.
    int32_t by = 0;
    TInputEditDlg dlg;
    dlg.AddInteger(QStringLiteral("o"), 80, by, std::numeric_limits<int32_t>::min(),
                   std::numeric_limits<int32_t>::max(), 1, QString(), {});
    if (dlg.Execute(QStringLiteral("Posunout číslo vrstev")))
        Shift(by);
}

void TfrmExportToDGN::ChangeLevels()
{
    const QList<TLevelLinkNodeData*> leaves = selectedLeaves(*trvLevelLinks);
    if (leaves.isEmpty())
        return;
    int32_t value = smallestSelected(leaves);
    TInputEditDlg dlg;
    dlg.AddInteger(QStringLiteral("do vrstvy "), 80, value, 1, 63, 1, QString(), {});
    if (dlg.Execute(QStringLiteral("Exportovat vybrané vrstvy")))
        SetAll(value);
}

void TfrmExportToDGN::EditLeafNumber(TLevelLinkNodeData& Leaf, const QString& Text)
{
    // Text that is not a number, or a number outside 1 to 63, leaves the old value in place: " 7 "
    // is taken as 7, while "abc", "0" and "64" are ignored. The repaint follows in either case.
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    if (ok && v >= 1 && v <= 63)
        Leaf.Link.DGNLevelNumber = uint16_t(v);
    UpdateLevels();
}

void TfrmExportToDGN::EditCatlogRow(TMSCatlogNodeData& Leaf, int Column, const QString& Text)
{
    // The table name is taken as typed. The identifier changes only if the text is a whole number,
    // otherwise the old one stays.
    if (Column == 1) {
        Leaf.Row.DbFileName = Text;
    } else if (Column == 2) {
        bool ok = false;
        const int v = Text.trimmed().toInt(&ok);
        if (ok)
            Leaf.Row.DbLink = v;
    }
    trvMSCatlog->viewport()->update();
}

// ---- level-settings files -------------------------------------------------------------------

void TfrmExportToDGN::SaveLevelSettings(const QString& FileName)
{
    const QString section = FormStorage.Section;
    auto cfg = std::make_shared<TMapCfgStorage>();
    // What the file holds already stays beside the keys written here.
    if (QFileInfo(FileName).isFile()) {
        // A file that cannot be read does not stop the saving: the exception is dropped and the
        // keys below are written all the same.
        try {
            cfg->LoadFromFile(FileName);
        } catch (const std::exception&) {
        }
    }
    cfg->WriteInteger(section, keyVersion, 1);
    // The keys differ from those in the user configuration: level 12 is "LevelLinks\12" in the
    // file. LoadLevelSettings builds the same key, so the two must be changed together.
    for (const TLevelLinkNodeData* leaf : LevelLeaves())
        cfg->WriteWord(section, QStringLiteral("LevelLinks\\") + QString::number(leaf->Link.GrfLevel.Number),
                       leaf->Link.DGNLevelNumber);
    SaveDgnLevelSettings(cfg, FileName);
}

void TfrmExportToDGN::LoadLevelSettings(const QString& FileName)
{
    const QString section = FormStorage.Section;
    const IMapCfgStoragePtr cfg = LoadDgnLevelSettings(FileName, section);
    // Null means that no settings were obtained, and the numbers in the tree are left alone.
    if (!cfg)
        return;
    for (TLevelLinkNodeData* leaf : LevelLeaves()) {
        const QString key = QStringLiteral("LevelLinks\\") + QString::number(leaf->Link.GrfLevel.Number);
        // Only levels with a key in the file change, so a file made from another drawing can be
        // used for the levels both have in common. The number is taken without a range check; one
        // out of range shows in red and is caught when the page is left.
        if (cfg->KeyExists(section, key))
            leaf->Link.DGNLevelNumber = cfg->ReadWord(section, key, leaf->Link.DGNLevelNumber);
    }
    UpdateLevels();
}

void TfrmExportToDGN::SaveLevelSettingsAsk()
{
    // An empty name means that no file was chosen, and nothing is written. The hook passed along
    // lets a test take part in the choice of file.
    const QString file = AskDgnLevelSettingsFile(this, true, OnAskFileForTest);
    if (!file.isEmpty())
        SaveLevelSettings(file);
}

void TfrmExportToDGN::LoadLevelSettingsAsk()
{
    const QString file = AskDgnLevelSettingsFile(this, false, OnAskFileForTest);
    if (!file.isEmpty())
        LoadLevelSettings(file);
}

// ---- other controls -----------------------------------------------------------------------------

void TfrmExportToDGN::TakeWindowScale(int WinID)
{
    // The window is looked up at the click, since it may have been closed after the menu was
    // filled; the scale then stays as it was. The scale is rounded because the field takes whole
    // numbers.
    const std::shared_ptr<IMapWindows> ws = windows();
    const IMapWindowPtr win = ws ? ws->GetWindow(TWinID(WinID)) : nullptr;
    if (win && win->GetProjection())
        edtScale->SetValue(std::round(win->GetProjection()->Scale()));
}

void TfrmExportToDGN::ChooseBackgroundColor()
{
    const IMapCfgStoragePtr cfg = userCfg();
    const QString section = QStringLiteral("ColorDlg");
    const QString key = QStringLiteral("CustomColors");
    // The custom colours are a comma-separated list of hexadecimal numbers, kept in a section of
    // their own and not in that of this form.
    const QStringList custom =
        cfg ? cfg->ReadString(section, key, QString()).split(u',', Qt::SkipEmptyParts) : QStringList();
    // Entries beyond the slots the Qt dialog has are ignored. An unreadable entry is passed over
    // without moving the next ones: "FF0000,zz,00FF00" sets slots 0 and 2 and leaves slot 1 alone.
    for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i) {
        bool ok = false;
        const uint v = custom[i].trimmed().toUInt(&ok, 16);
        if (ok)
            QColorDialog::setCustomColor(i, QColor::fromRgb(QRgb(v)));
    }
    // Qt expects red in the high byte and an alpha value, hence the same conversion as in
    // SaveOptions.
    const uint32_t current = SwapRedBlue(uint32_t(cpbBackgroundColor->Color())) | 0xFF000000u;
    uint32_t chosen = current;
    bool ok = false;
    if (OnChooseColorForTest) {
        ok = OnChooseColorForTest(chosen);
    } else {
        // A cancelled dialog returns an invalid colour. chosen then holds no real choice, and ok
        // keeps it from being used below.
        const QColor c = QColorDialog::getColor(QColor::fromRgb(QRgb(current)), this);
        ok = c.isValid();
        chosen = c.rgb();
    }
    // The custom colours are written after a cancel too, since the user may have defined some
    // before closing the dialog.
    if (cfg) {
        QStringList out;
        // The alpha is masked off and no leading zeros are written: blue, 0x0000FF, is stored as
        // "FF" and reads back as the same value.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            out << QString::number(QColorDialog::customColor(i).rgb() & 0xFFFFFF, 16).toUpper();
        cfg->WriteString(section, key, out.join(u','));
    }
    if (ok)
        cpbBackgroundColor->SetColor(TColor(SwapRedBlue(chosen) & 0xFFFFFF));
}
