/*
 * Shows which DSPS action an identified map object belongs to and offers commands for its record
 * and documents. Update takes the action number from the object, reads the record through the
 * layer and fills the read-only fields. The number is kept in FAction, from which the commands
 * work later, so they follow the latest Update. The registered creator sets this frame as the one
 * for the DSPS layer in the identification window.
 */
#include "kernel/layers/dsps/DspIdentFrame.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/EdDspsAction.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Stands in for an action name without a record and for a level that cannot be named.
const QString Unknown = QStringLiteral("???");
constexpr int DocumentsImage = 137;

// Null without a map, a layer manager or the DSPS layer; callers test it on each use.
std::shared_ptr<ILayerDsps> dspLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDsp() : nullptr;
}

// The path of the right comes from TLayerDspActions. A missing service means no right, which hides
// the command in Update.
bool hasRight(const char* Operation)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(TLayerDspActions::ActionRight(QString::fromLatin1(Operation)));
}

// Zero means that no date is set and gives an empty field instead of the date that stands for
// zero.
QString dateText(double Value)
{
    return Value == 0 ? QString() : DateToStr(Value);
}

} // namespace

TDspIdentFrame::TDspIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    setObjectName(QStringLiteral("DspIdentFrame"));
    setMinimumHeight(160);
    // The cast is unchecked, so the base must have installed a QVBoxLayout before this point.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    const auto command = [&](const char* Name, const QString& Hint, int Image) {
        auto* a = new QAction(Actions);
        a->setObjectName(QString::fromLatin1(Name));
        a->setText(Hint);
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        // A negative number leaves the action without an image, so the toolbar has its text to
        // show.
        if (Image >= 0)
            SetActionImage(a, Image);
        Toolbar->addAction(a);
        return a;
    };
    mniShowDat = command("mniShowDat", QStringLiteral("Prohlížet záznam akce DSPS"), -1);
    mniEditDat = command("mniEditDat", QStringLiteral("Editovat záznam akce DSPS"), -1);
    mniShowDoc = command("mniShowDoc", QStringLiteral("Prohlížet dokumentaci akce DSPS"), DocumentsImage);
    mniEditDoc = command("mniEditDoc", QStringLiteral("Editovat dokumentaci akce DSPS"), -1);
    connect(mniShowDat, &QAction::triggered, this, [this] { mniShowDatClick(); });
    connect(mniEditDat, &QAction::triggered, this, [this] { mniEditDatClick(); });
    connect(mniShowDoc, &QAction::triggered, this, [this] { mniShowDocClick(); });
    connect(mniEditDoc, &QAction::triggered, this, [this] { mniEditDocClick(); });

    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Puts the label in Col and the field in the column after it. EdiEc at 2, 2 has its label in
    // column 2 and its field in column 3; a span of 3 from column 0 fills columns 1 to 3. That is
    // why columns 1 and 3 are the ones that stretch.
    const auto row = [&](const char* Name, const QString& Caption, int Row, int Col, int Span = 1) {
        auto* edit = new QLineEdit(rows);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->setReadOnly(true);
        auto* label = new QLabel(Caption, rows);
        label->setBuddy(edit);
        grid->addWidget(label, Row, Col);
        grid->addWidget(edit, Row, Col + 1, 1, Span);
        return edit;
    };
    EdiLevel = row("EdiLevel", QStringLiteral("Vrstva"), 0, 0, 3);
    EdiKind = row("EdiKind", QStringLiteral("Druh"), 1, 0, 3);
    EdiAction = row("EdiAction", QStringLiteral("Číslo"), 2, 0);
    EdiEc = row("EdiEc", QStringLiteral("Evidenční číslo"), 2, 2);
    EdiNazev = row("EdiNazev", QStringLiteral("Název"), 3, 0, 3);
    EdiDatPrevzeti = row("EdiDatPrevzeti", QStringLiteral("Převzetí"), 4, 0);
    EdiDatRealizace = row("EdiDatRealizace", QStringLiteral("Realizace"), 4, 2);
    EdiInvestor = row("EdiInvestor", QStringLiteral("Investor "), 5, 0, 3);
    EdiRok = row("EdiRok", QStringLiteral("Rok"), 6, 0);
    EdiPorCis = row("EdiPorCis", QStringLiteral("Poř.č."), 6, 2);
    EdiArchCis = row("EdiArchCis", QStringLiteral("Arch.č."), 7, 0);
    // Both widgets go ahead of the layout's last item, which stays last. With two items the
    // toolbar lands at 1, the count grows to 3, and the rows land at 2, below the toolbar.
    layout->insertWidget(layout->count() - 1, Toolbar);
    layout->insertWidget(layout->count() - 1, rows);
}

void TDspIdentFrame::showRecord(const TDspsDatRec* Rec)
{
    EdiEc->setText(Rec ? Rec->Ec : QString());
    EdiNazev->setText(Rec ? Rec->Nazev : Unknown);
    EdiDatPrevzeti->setText(Rec ? dateText(Rec->DatumPrevzeti) : QString());
    EdiDatRealizace->setText(Rec ? dateText(Rec->DatumRealizace) : QString());
    EdiInvestor->setText(Rec ? Rec->Investor : QString());
    EdiRok->setText(QString::number(Rec ? Rec->Rok : 0));
    EdiPorCis->setText(QString::number(Rec ? Rec->PorCis : 0));
    EdiArchCis->setText(QString::number(Rec ? Rec->ArchCis : 0));
    mniShowDat->setEnabled(Rec != nullptr);
}

void TDspIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    HeadPnl->setText(QStringLiteral("Akce DSPS"));
    // An object that is not graphic gives null here, and the frame is then filled as for no
    // action.
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    bool number = false;
    // The number is stored as text. A missing or unreadable value gives 0, so FAction never keeps
    // the number of the previous object.
    FAction = obj ? obj->GetAppData(dspstables::ActionIdDatum).toInt(&number) : 0;
    if (!number)
        FAction = 0;
    EdiAction->setText(QString::number(FAction));
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    const std::shared_ptr<ILayerDspCfg> cfg = layer ? layer->GetCfg() : nullptr;
    const uint16_t level = obj ? obj->GetIdt().Level : 0;
    EdiLevel->setText(cfg ? cfg->LevelName(level, Unknown, QStringLiteral(" / "), true, true) : Unknown);
    EdiKind->setText(obj ? obj->GetAppData(QStringLiteral("KindName")) : QString());

    TDspsDatRec rec;
    // rec is meaningful only when the read succeeded, so its address is passed on only then.
    const bool found = layer && layer->ActionDatRead(FAction, rec);
    showRecord(found ? &rec : nullptr);

    TIdaError error;
    const IDocumentLinkFilePtr docs = TDocumentLinkFile::Open(QStringLiteral("applic"), DspsDatabase(),
                                                              dspstables::DocTable, QString(), false, error);
    // Enabled only when at least one document is linked to the action; if the link file cannot be
    // opened, it is disabled.
    mniShowDoc->setEnabled(docs && docs->CountDocs(dspstables::ActionDocIdt(FAction), AllDocumentTypes,
                                                   QStringLiteral("*")) > 0);

    // Rights decide whether a command is seen, while the data above decided whether the viewing
    // commands can be used; the two settings are independent.
    mniShowDat->setVisible(hasRight("ShowDat"));
    mniEditDat->setVisible(hasRight("EditDat"));
    mniShowDoc->setVisible(hasRight("ShowDoc"));
    mniEditDoc->setVisible(hasRight("EditDoc"));
}

void TDspIdentFrame::mniShowDatClick()
{
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    TDspsDatRec rec;
    // The record is read again by number and not taken from the fields, so the dialog shows its
    // present state.
    if (!layer || !layer->ActionDatRead(FAction, rec)) {
        MessageError(QStringLiteral("Záznam akce DSPS nenalezen!"));
        return;
    }
    TfrmDsps::Execute(rec, false);
}

void TDspIdentFrame::mniEditDatClick()
{
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    TDspsDatRec rec;
    if (!layer || !layer->ActionDatRead(FAction, rec)) {
        MessageError(QStringLiteral("Záznam akce DSPS nenalezen!"));
        return;
    }
    // A cancelled dialog ends here, with neither the table nor the fields touched.
    if (!TfrmDsps::Execute(rec, true))
        return;
    if (!layer->ActionDatWrite(rec)) {
        MessageError(QStringLiteral("Chyba zápisu záznamu akce Dsps !"));
        return;
    }
    // Reached only after a successful write, so the fields never show values that were not stored.
    showRecord(&rec);
}

void TDspIdentFrame::documents(bool Editable)
{
    ExecuteBrwDocumentLink(dspstables::ActionDocIdt(FAction), DspsDatabase(), DocumentSiteLocalBit, AllDocumentTypes,
                           ltDsp, Editable, QString(), dspstables::DocTable);
}

void TDspIdentFrame::mniShowDocClick()
{
    documents(false);
}

void TDspIdentFrame::mniEditDocClick()
{
    documents(true);
}

void RegisterDspIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TDspIdentFrame"), [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        // A missing LayerType counts as ltDsp, so callers may leave it out; any other layer is
        // refused with false.
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltDsp)).toInt());
        if (!window || layer != ltDsp)
            return false;
        // Hands over the frame's class and not an instance, so no frame is constructed here.
        window->SetLayerFrame(ltDsp, IdentFrameClassOf<TDspIdentFrame>());
        return true;
    });
}
