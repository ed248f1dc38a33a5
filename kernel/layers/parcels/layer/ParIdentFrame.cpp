/*
 * Shows the identified parcel or building in the ident window and lets the user add the parcel to
 * the selection or take it out. Update receives the map object, fills the plain object page and
 * hands over to UpdateParcel or UpdateBuilding by level. Those two share widgets, so each must set
 * what the other changes. The ISKN id found on the way is kept in FISKN, which drives the buttons,
 * the selection calls and the record page. ShowIsknInfo loads that page on demand from a table
 * that stays open until the frame is hidden.
 */
#include "kernel/layers/parcels/layer/ParIdentFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolBar>

// The same right as the parcel actions' Tools\Par\Select, with one list element for each part of
// the path.
const QStringList TParIdentFrame::SelectRight = {QStringLiteral("Tools"), QStringLiteral("Par"),
                                                 QStringLiteral("Select")};

namespace {

// Update tests LevelNumbers to LevelAreas as one inclusive range, so the parcel levels must stay
// in this order, with buildings outside the range.
constexpr uint16_t LevelNumbers = TLayerPar::LevelNumbers;
constexpr uint16_t LevelAreas = TLayerPar::LevelAreas;
constexpr uint16_t LevelBuildings = TLayerPar::LevelBuildings;

using parregistry::ParLayer;

// Tells a missing item from one that is present but empty. The whole text before the first "=" is
// compared, so "LevelName=x" is no match for "Level", while "level=" is.
bool hasItem(const IGrfObject& Obj, const QString& Name)
{
    for (int i = 0; i < Obj.GetAppDataCount(); ++i) {
        const QString item = Obj.GetAppDataFromIndex(i);
        if (item.section(u'=', 0, 0).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A number of the object's data; 0 when missing or not a number.
int64_t itemNumber(const IGrfObject& Obj, const QString& Name)
{
    bool ok = false;
    const qlonglong v = Obj.GetAppData(Name).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QLabel* label(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

bool hasSelectRight()
{
    // The right is registered by the parcel actions; without them it does
    // not exist, and asking for it would only show an error.
    if (!IsClassRegistered(TLayerPar::ActionModuleClass))
        return false;
    // Without a map or its administration there is no rights manager; the answer is then no, and
    // UpdateParcel hides both selection buttons.
    const IRightsMgrPtr rights = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->Rights() : nullptr;
    return rights && rights->HasRight(TParIdentFrame::SelectRight);
}

} // namespace

// Builds three pages: the parcel or building, its ISKN record, and a plain object page for parcel
// levels without parcel data. The last two start with hidden tabs, and Update decides for each
// object which are shown.
TParIdentFrame::TParIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    // Relies on the base frame having a QVBoxLayout whose last item is the stretch. takeAt hands
    // over ownership of the item, hence the delete.
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The pages take the room of the base's stretch under its head.
    delete box->takeAt(box->count() - 1);
    pgcPar = new TcrPageControl(this);
    pgcPar->setObjectName(QStringLiteral("pgcPar"));
    box->addWidget(pgcPar, 1);

    sbxObjekt = IdentFramePage(pgcPar, "sbxObjekt");
    sbxObjekt->SetCaption(QStringLiteral("Parcela"));
    QWidget* obj = sbxObjekt->widget();
    auto* objBox = new QVBoxLayout(obj);
    auto* grid = new QGridLayout;
    lblKat = label(obj, "lblKat", QStringLiteral("Katastr"));
    lblPar = label(obj, "lblPar", QStringLiteral("Parcela "));
    lblVyuziti = label(obj, "lblVyuziti", QStringLiteral("Využití"));
    edtCadName = IdentFrameField(obj, "edtCadName");
    edtParNum = IdentFrameField(obj, "edtParNum");
    edtVyuziti = IdentFrameField(obj, "edtVyuziti");
    grid->addWidget(lblKat, 0, 0);
    grid->addWidget(edtCadName, 0, 1);
    grid->addWidget(lblPar, 1, 0);
    grid->addWidget(edtParNum, 1, 1);
    grid->addWidget(lblVyuziti, 2, 0);
    grid->addWidget(edtVyuziti, 2, 1);
    // Hidden until ShowUtilization finds a use in the object's data.
    lblVyuziti->hide();
    edtVyuziti->hide();
    objBox->addLayout(grid);
    objBox->addStretch();
    pnlBtn = new QWidget(obj);
    pnlBtn->setObjectName(QStringLiteral("pnlBtn"));
    pnlBtn->setFocusPolicy(Qt::StrongFocus);
    auto* btnBox = new QHBoxLayout(pnlBtn);
    btnBox->setContentsMargins(0, 0, 0, 0);
    tlbPar = new QToolBar(pnlBtn);
    tlbPar->setObjectName(QStringLiteral("tlbPar"));
    btnBox->addWidget(tlbPar);
    btnBox->addStretch();
    objBox->addWidget(pnlBtn);
    mniPar = tlbPar->addAction(QStringLiteral("Informace"));
    mniPar->setObjectName(QStringLiteral("mniPar"));
    mniPar->setToolTip(QStringLiteral("Informace o parcele z katastru nemovitostí"));
    tbxSeleSepar = tlbPar->addSeparator();
    tbxSeleSepar->setObjectName(QStringLiteral("tbxSeleSepar"));
    tbxSeleOn = tlbPar->addAction(QStringLiteral("Přidat"));
    tbxSeleOn->setObjectName(QStringLiteral("tbxSeleOn"));
    tbxSeleOn->setToolTip(QStringLiteral("Přidat parcelu do výběru"));
    tbxSeleOff = tlbPar->addAction(QStringLiteral("Odebrat"));
    tbxSeleOff->setObjectName(QStringLiteral("tbxSeleOff"));
    tbxSeleOff->setToolTip(QStringLiteral("Odebrat parcelu z výběru"));
    connect(mniPar, &QAction::triggered, this, [this] { mniParClick(); });
    connect(tbxSeleOn, &QAction::triggered, this, [this] { tbxSeleOnClick(); });
    connect(tbxSeleOff, &QAction::triggered, this, [this] { tbxSeleOffClick(); });

    sbxIskn = IdentFramePage(pgcPar, "sbxIskn");
    sbxIskn->SetCaption(QStringLiteral("Informace"));
    auto* isknBox = new QVBoxLayout(sbxIskn->widget());
    isknBox->setContentsMargins(0, 0, 0, 0);
    frIsknIdent = new TfrIskn(sbxIskn->widget());
    frIsknIdent->setObjectName(QStringLiteral("frIsknIdent"));
    isknBox->addWidget(frIsknIdent);
    // The head line, the territory panel and the buttons of the embedded frame are not wanted
    // here. Its date label is, so PlaceIsknDate moves it out of the hidden part.
    if (auto* top = frIsknIdent->findChild<QWidget*>(QStringLiteral("pnlTop")))
        top->hide();
    frIsknIdent->pnlUzemi->hide();
    frIsknIdent->pnlButtons->hide();
    frIsknIdent->sbtLVPar->hide();
    frIsknIdent->sbtLVBud->hide();
    frIsknIdent->pgcData->setTabPosition(QTabWidget::South);
    PlaceIsknDate();
    sbxIskn->SetTabVisible(false);

    sbxParcela = IdentFramePage(pgcPar, "sbxParcela");
    sbxParcela->SetCaption(QStringLiteral("Objekt"));
    QWidget* par = sbxParcela->widget();
    auto* parGrid = new QGridLayout(par);
    edtLevel = IdentFrameField(par, "edtLevel");
    edtLevelName = IdentFrameField(par, "edtLevelName");
    edtElement = IdentFrameField(par, "edtElement");
    edtDigID = IdentFrameField(par, "edtDigID");
    parGrid->addWidget(label(par, "lblLevel", QStringLiteral("Vrstva")), 0, 0);
    parGrid->addWidget(edtLevel, 0, 1);
    parGrid->addWidget(edtLevelName, 0, 2);
    parGrid->addWidget(label(par, "lblElement", QStringLiteral("Druh")), 1, 0);
    parGrid->addWidget(edtElement, 1, 1, 1, 2);
    parGrid->addWidget(label(par, "lblDigID", QStringLiteral("Číslo")), 2, 0);
    parGrid->addWidget(edtDigID, 2, 1);
    parGrid->setRowStretch(3, 1);
    sbxParcela->SetTabVisible(false);

    // Connected last, so that building the pages cannot trigger it. FSwitching filters out page
    // changes made by the code itself, which leaves pgcParChange with those the user makes.
    pgcPar->OnChange = [this](QObject*) {
        if (!FSwitching)
            pgcParChange();
    };
}

TParIdentFrame::~TParIdentFrame()
{
    // Still open only if the frame goes away without DoOnIdentHide having run after the last use
    // of the table.
    if (FIsknTbl)
        FIsknTbl->Close();
}

void TParIdentFrame::PlaceIsknDate()
{
    // The date goes onto the line of the owner count of the parcel page,
    // where the hidden head line had it.
    QLabel* count = frIsknIdent->lblPocVlPar;
    QLabel* date = frIsknIdent->lblDataKeDni;
    QWidget* page = count->parentWidget();
    QLayout* pageLayout = page ? page->layout() : nullptr;
    if (!pageLayout)
        return;
    // Looks for the box row that directly holds the count label; plain widgets and other layouts
    // give a null row and are passed over. If no row matches, the date stays where it was.
    for (int i = 0; i < pageLayout->count(); ++i) {
        auto* row = qobject_cast<QBoxLayout*>(pageLayout->itemAt(i)->layout());
        const int at = row ? row->indexOf(count) : -1;
        if (at < 0)
            continue;
        FDateCaption = label(page, "lblDataKeDniCaption", QStringLiteral("Data ke dni :"));
        // Changing the parent hides a widget, so show() is needed further down. With the count at
        // index 1 of its row, the caption goes to 2 and the date to 3.
        date->setParent(page);
        row->insertWidget(at + 1, FDateCaption);
        row->insertWidget(at + 2, date);
        FDateCaption->show();
        date->show();
        return;
    }
}

// Records where the two fields stand before UpdateBuilding first shifts them. UpdateParcel and
// UpdateBuilding both place them from these values.
void TParIdentFrame::Activate()
{
    TIdentFrame::Activate();
    EdtParLeft = edtParNum->x();
    EdtCadLeft = edtCadName->x();
    EdtCadW = edtCadName->width();
    BindIdentCopy(tlbPar, mniPar, CopyBtn);
}

// The map's own cadastre list goes first if its data file exists; otherwise the codebook answers.
// An empty result matters to UpdateParcel, which then treats the cadastre as unknown.
QString TParIdentFrame::CadName(int32_t Number) const
{
    if (Number == 0)
        return QString();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto cad = layers ? layers->GetCad() : nullptr;
    if (cad && cad->ExistsDataFile())
        return cad->GetName(Number, QString());
    return tIsknCodebook::GetText(btKATUZE, nullptr, Number, QString());
}

// Reads the number back from the field Update filled. Text that does not fit an int, such as
// "2147483648", gives 0, and the selection buttons then redraw by FISKN instead.
int32_t TParIdentFrame::DigID() const
{
    bool ok = false;
    const int v = edtDigID->text().toInt(&ok);
    return ok ? v : 0;
}

bool TParIdentFrame::IsknVisibleAndActive() const
{
    return sbxIskn->TabVisible() && pgcPar->ActivePage() == sbxIskn;
}

void TParIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    if (HeadPnl)
        HeadPnl->setText(IdentElementCaption(ltPar));
    // Holds until every return, the early one included, so tabs and pages switched from here on do
    // not count as the user's choice.
    const QScopedValueRollback<bool> switching(FSwitching, true);
    mniPar->setVisible(true);
    sbxIskn->SetTabVisible(true);
    // For anything but a graphic object FObj becomes null, which SetSeleButtons, ShowUtilization
    // and pgcParChange check before using it.
    FObj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    if (!FObj)
        return;
    const IGrfObject& obj = *FObj;
    const uint16_t level = MapObject->GetLevel();
    // Values carried in the object's data go before those worked out from the object; the same
    // holds for the name, the kind and the number below.
    edtLevel->setText(hasItem(obj, QStringLiteral("Level")) ? obj.GetAppData(QStringLiteral("Level"))
                                                            : QString::number(level));
    edtLevelName->setText(hasItem(obj, QStringLiteral("LevelName")) ? obj.GetAppData(QStringLiteral("LevelName"))
                                                                    : ParGraphicTypeToStr(level));
    edtElement->setText(hasItem(obj, QStringLiteral("ElementName")) ? obj.GetAppData(QStringLiteral("ElementName"))
                                                                    : MapObject->GetObjectName());
    if (hasItem(obj, QStringLiteral("DigId")))
        edtDigID->setText(obj.GetAppData(QStringLiteral("DigId")));
    else if (hasItem(obj, QStringLiteral("ISKN_ID")))
        edtDigID->setText(obj.GetAppData(QStringLiteral("ISKN_ID")));
    else
        edtDigID->setText(QString::number(MapObject->GetNumber()));
    // May be empty here. UpdateParcel then tries to find the id from the cadastre and the parcel
    // number.
    FISKN = obj.GetAppData(QStringLiteral("ISKN_ID")).trimmed();
    sbxObjekt->SetTabVisible(true);

    // "Tribe" decides whether an object on a parcel level is described as a parcel. Without it
    // only the plain object page is left. Other levels, apart from buildings, keep the pages as
    // set above.
    if (level >= LevelNumbers && level <= LevelAreas) {
        if (hasItem(obj, QStringLiteral("Tribe")))
            UpdateParcel(obj);
        else {
            sbxParcela->SetTabVisible(true);
            sbxObjekt->SetTabVisible(false);
            sbxIskn->SetTabVisible(false);
            pgcPar->SetActivePage(sbxParcela);
        }
    } else if (level == LevelBuildings)
        UpdateBuilding(obj);
}

// First undoes what UpdateBuilding hid, moved and renamed, then puts together the parcel's
// identity, and last decides whether the record page can be offered.
void TParIdentFrame::UpdateParcel(const IGrfObject& Obj)
{
    pnlBtn->show();
    lblPar->show();
    tlbPar->show();
    tbxSeleSepar->setVisible(true);
    const bool rights = hasSelectRight();
    tbxSeleOn->setVisible(rights);
    tbxSeleOff->setVisible(rights);
    edtParNum->show();
    lblKat->show();
    edtCadName->show();
    edtParNum->move(EdtParLeft, edtParNum->y());
    edtCadName->setGeometry(EdtCadLeft, edtCadName->y(), EdtCadW, edtCadName->height());
    lblPar->setText(QStringLiteral("Parcela"));
    sbxObjekt->SetCaption(QStringLiteral("Parcela"));

    // Starts from a fresh value, so an object without "Sap" or "Part" does not take them over from
    // the parcel shown before.
    FPlotID = tPlotID();
    FPlotID.CadNumber = int32_t(itemNumber(Obj, QStringLiteral("CadNumber")));
    FPlotID.PlotNumber.Tribe = uint32_t(itemNumber(Obj, QStringLiteral("Tribe")));
    if (hasItem(Obj, QStringLiteral("Sap")))
        FPlotID.PlotNumber.Sap = uint16_t(itemNumber(Obj, QStringLiteral("Sap")));
    if (hasItem(Obj, QStringLiteral("Part")))
        FPlotID.PlotNumber.Part = uint8_t(itemNumber(Obj, QStringLiteral("Part")));
    // The kind of numbering is needed only to look up a missing id, so it is not read when the
    // object brought one.
    FKindNum = dcPozemkova;
    if (FISKN.isEmpty() && hasItem(Obj, QStringLiteral("KindNumber"))) {
        const int64_t kind = itemNumber(Obj, QStringLiteral("KindNumber"));
        // Tested before the cast: 0 to 2 are taken as they are, while 3 or -1 becomes dcNone.
        FKindNum = kind > 2 || kind < 0 ? dcNone : tDruhCislovaniPar(kind);
    }
    const QString name = CadName(FPlotID.CadNumber);
    edtCadName->setText(name);
    // A cadastre without a name counts as unknown. With the number at 0 the lookup below is
    // skipped, so an object without its own id ends with the information button off and the record
    // tab hidden.
    if (name.isEmpty())
        FPlotID.CadNumber = 0;
    edtParNum->setText(PlotNumberToStr(FPlotID.PlotNumber));

    const ILayerParPtr layer = ParLayer();
    const auto cfg = layer ? layer->GetCfg() : nullptr;
    // With siNONE as the source the button stays off even if the object carries an id.
    if (cfg && cfg->GetSourceInfoPar() != siNONE) {
        if (FISKN.isEmpty())
            FISKN = FPlotID.CadNumber != 0 ? layer->GetISKNPlotID(FPlotID, FKindNum) : QString();
        mniPar->setEnabled(!FISKN.isEmpty());
    } else
        mniPar->setEnabled(false);
    // From here the button's state stands for "a source is set and the id is known", and the
    // selection buttons and the record tab follow it.
    if (mniPar->isEnabled()) {
        SetSeleButtons();
        sbxIskn->SetTabVisible(true);
    } else {
        tbxSeleOn->setEnabled(false);
        tbxSeleOff->setEnabled(false);
        sbxIskn->SetTabVisible(false);
    }
    ShowUtilization();
    // FPlotInfo remembers that the user was on the record page, so the next parcel opens there
    // too. The record is loaded by hand because FSwitching keeps OnChange quiet.
    if (FPlotInfo && sbxIskn->TabVisible()) {
        pgcPar->SetActivePage(sbxIskn);
        ShowIsknInfo();
    } else if (pgcPar->ActivePage() != sbxObjekt)
        pgcPar->SetActivePage(sbxObjekt);
}

void TParIdentFrame::UpdateBuilding(const IGrfObject& Obj)
{
    // Leaves the record page before its tab is hidden, so the page being hidden is not the active
    // one.
    pgcPar->SetActivePage(sbxObjekt);
    sbxIskn->SetTabVisible(false);
    tbxSeleSepar->setVisible(false);
    tbxSeleOn->setVisible(false);
    tbxSeleOff->setVisible(false);
    tlbPar->hide();
    lblVyuziti->hide();
    edtVyuziti->hide();
    edtCadName->clear();
    sbxObjekt->SetCaption(QStringLiteral("Budova"));
    // Reckoned from the stored positions, so several buildings in a row do not drift. With a left
    // edge of 80 and a width of 200 the field goes to 90 and 190, and its right edge stays at 280.
    edtCadName->setGeometry(EdtCadLeft + 10, edtCadName->y(), EdtCadW - 10, edtCadName->height());
    FPlotID = tPlotID();
    FPlotID.CadNumber = int32_t(itemNumber(Obj, QStringLiteral("CadNumber")));
    if (FPlotID.CadNumber > 0)
        edtCadName->setText(CadName(FPlotID.CadNumber));
    lblPar->setText(QStringLiteral("Č.popisné"));
    edtParNum->move(EdtParLeft + 10, edtParNum->y());
    const QString house = Obj.GetAppData(QStringLiteral("Descriptive"));
    // A house number of "0" is shown as an empty field.
    edtParNum->setText(house == QStringLiteral("0") ? QString() : house);
}

// For a parcel area exactly one of the two buttons is enabled, depending on whether FISKN is in
// the selection; for other levels, or without a selection file, neither is. Both callers make sure
// that FISKN is not empty.
void TParIdentFrame::SetSeleButtons()
{
    const ILayerParPtr layer = ParLayer();
    const auto sele = layer ? layer->SelectPlotFile() : nullptr;
    if (FObj && FObj->GetLevel() == LevelAreas && sele) {
        const bool selected = sele->Exists(FISKN);
        tbxSeleOff->setEnabled(selected);
        tbxSeleOn->setEnabled(!selected);
    } else {
        tbxSeleOn->setEnabled(false);
        tbxSeleOff->setEnabled(false);
    }
}

void TParIdentFrame::ShowUtilization()
{
    if (!FObj || !hasItem(*FObj, QStringLiteral("Utilization"))) {
        lblVyuziti->hide();
        edtVyuziti->hide();
        return;
    }
    bool ok = false;
    const int use = FObj->GetAppData(QStringLiteral("Utilization")).trimmed().toInt(&ok);
    edtVyuziti->setText(ok && use >= 0 && use < ParLandUseCount ? ParLandUseCaptions[size_t(use)]
                                                                : QStringLiteral(" ???"));
    lblVyuziti->show();
    edtVyuziti->show();
}

void TParIdentFrame::UpdateControls()
{
    TIdentFrame::UpdateControls();
    // Asks the selection again, so the buttons also follow changes made outside this frame.
    if (!FISKN.isEmpty())
        SetSeleButtons();
}

void TParIdentFrame::mniParClick()
{
    // FISKN goes on unchecked, because UpdateParcel enables the button only when it is not empty.
    if (const ILayerParPtr layer = ParLayer())
        layer->ShowParInfo(FISKN);
}

void TParIdentFrame::tbxSeleOnClick()
{
    const ILayerParPtr layer = ParLayer();
    const auto sele = layer ? layer->SelectPlotFile() : nullptr;
    if (!sele || FISKN.isEmpty())
        return;
    // Inserted before anything is redrawn: if it fails, the buttons and the map stay as they were
    // and the selection's own message is shown.
    if (!sele->Insert(FISKN)) {
        MessageWarning(sele->LastError());
        return;
    }
    tbxSeleOn->setEnabled(false);
    tbxSeleOff->setEnabled(true);
    const int32_t number = DigID();
    // A positive number draws the object directly; otherwise the parcel is addressed by its ISKN
    // id. tbxSeleOffClick makes the same choice when erasing.
    if (number <= 0)
        layer->DrawSelePlot(FISKN, dmNormal);
    else
        layer->DrawSelePlot(number, dmNormal);
}

void TParIdentFrame::tbxSeleOffClick()
{
    const ILayerParPtr layer = ParLayer();
    const auto sele = layer ? layer->SelectPlotFile() : nullptr;
    if (!sele || FISKN.isEmpty())
        return;
    sele->Delete(FISKN);
    tbxSeleOn->setEnabled(true);
    tbxSeleOff->setEnabled(false);
    const int32_t number = DigID();
    if (number < 1)
        layer->DrawSelePlot(FISKN, dmErase);
    else
        layer->DrawSelePlot(number, dmErase);
}

void TParIdentFrame::pgcParChange()
{
    if (QApplication::closingDown())
        return;
    // Stored for the next object as well: UpdateParcel reopens the record page while this is true.
    FPlotInfo = IsknVisibleAndActive();
    if (FPlotInfo) {
        ShowIsknInfo();
        return;
    }
    if (TcrPage* page = pgcPar->ActivePage())
        page->update();
    // Focus is moved only while the frame is visible and a parcel is on its page, so that a hidden
    // frame does not ask for it.
    if (parentWidget() && isVisible() && pgcPar->ActivePage() == sbxObjekt && FObj &&
        (FObj->GetLevel() == LevelNumbers || FObj->GetLevel() == LevelAreas))
        pnlBtn->setFocus();
}

// Opens the table on first need and keeps it for the following parcels, until DoOnIdentHide or the
// destructor closes it. Returns null when there is no database path or the opening fails.
IIsknParFilePtr TParIdentFrame::GetIsknTbl()
{
    if (!FIsknTbl) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        const QString db = asc ? asc->GetDbProxy(ltPar) : QString();
        IIsknParFilePtr file = db.isEmpty() ? nullptr : TIsknParFile::Open3(db);
        // Kept only with a data source, which ShowIsknInfo needs for its record buffer. Otherwise
        // the next call tries again.
        if (file && file->GetDataSource())
            FIsknTbl = file;
    }
    return FIsknTbl;
}

void TParIdentFrame::ShowIsknInfo()
{
    QString shown;
    frIsknIdent->GetId(shown);
    // The record already on show is not read again, so moving between the pages of one parcel
    // costs no lookup.
    if (!FISKN.isEmpty() && shown == FISKN)
        return;
    const IIsknParFilePtr tbl = GetIsknTbl();
    if (!tbl) {
        MessageWarning(QStringLiteral("Chyba otevření souboru parcel !"));
        return;
    }
    // The buffer lives only in this call. FInPar merely points into it, so it must be set before
    // DoOnShowFrame and cleared before the buffer goes.
    TidaRecordBuffer rec(tbl->GetDataSource());
    if (!GetParBufById(FISKN, rec.Data())) {
        MessageWarning(QStringLiteral("Záznam parcely nebyl nalezen !"));
        return;
    }
    frIsknIdent->FInPar = rec.Data();
    frIsknIdent->lblDataKeDni->setText(GetIsknDataDate());
    frIsknIdent->DoOnShowFrame();
    // The frame has copied the record.
    frIsknIdent->FInPar = nullptr;
}

void TParIdentFrame::DoOnShow()
{
    TIdentFrame::DoOnShow();
    if (IsknVisibleAndActive())
        ShowIsknInfo();
    FrVisible = true;
}

void TParIdentFrame::DoOnIdentHide()
{
    TIdentFrame::DoOnIdentHide();
    // The return to the parcel page below must not reach pgcParChange, as the frame is on its way
    // out.
    const QScopedValueRollback<bool> switching(FSwitching, true);
    // Forgets the user's choice, so the first parcel after the window is shown again opens on its
    // own page.
    FPlotInfo = false;
    FrVisible = false;
    if (FIsknTbl) {
        FIsknTbl->Close();
        FIsknTbl.reset();
    }
    // The tab is hidden for an object without parcel data; the active page is then left alone.
    if (sbxObjekt->TabVisible())
        pgcPar->SetActivePage(sbxObjekt);
    frIsknIdent->DoOnHideFrame();
}

// Registers a creator that puts this frame into the ident window for the parcel layer. It makes
// nothing itself and returns false if there is no window or another layer is asked for.
void RegisterParIdentFrameClass()
{
    RegisterClassCreator(TParIdentFrame::ClassName, [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        // A missing "LayerType" counts as the parcel layer.
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltPar)).toInt());
        if (!window || layer != ltPar)
            return false;
        window->SetLayerFrame(ltPar, IdentFrameClassOf<TParIdentFrame>());
        return true;
    });
}
