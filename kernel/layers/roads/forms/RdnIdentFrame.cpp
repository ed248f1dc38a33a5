/*
 * Builds an identification frame with a page each for laps, roads and junctions, and fills the one
 * that fits the identified object. Update stores the object's identity and picks the page by its
 * level; the matching Show method keeps the record's key in FLap, FRoad or FJunction and fills the
 * edits from the object's application data and from the layer. The button handlers act later on
 * these stored values, not on the text in the edits, so Update has to run before a click can open
 * the right record.
 */
#include "kernel/layers/roads/forms/RdnIdentFrame.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include <cmath>

namespace {

using netlayers::RdnLayer;

// The caption of a class or character; empty for one outside the table.
template <size_t N>
QString CaptionOf(const std::array<QString, N>& Names, int32_t Value)
{
    // The sign is tested before the cast, because -1 as size_t would be a huge number. Both -1 and
    // a value equal to N give an empty caption, the last valid index being N - 1.
    return Value >= 0 && size_t(Value) < N ? Names[size_t(Value)] : QString();
}

} // namespace

TRdnIdentFrame::TRdnIdentFrame(QWidget* Owner) : TNetIdentFrame(Owner, ltRdn, QStringLiteral("Rdn"), DocumentTable, eoHidden)
{
    HeadPnl->setText(QStringLiteral("Silniční síť"));

    {
        // Receives the addresses of the edit members and fills them in, so it has to run before
        // the edits are put into the grid.
        QGridLayout* grid = AddFieldPage(LapSht, "LapSht",
                                         {{&RoadLapNameEdi, "RoadLapNameEdi"},
                                          {&Junction1Edi, "Junction1Edi"},
                                          {&Junction2Edi, "Junction2Edi"},
                                          {&RoadLapClassEdi, "RoadLapClassEdi"},
                                          {&LapLengthEdi, "LapLengthEdi"}});
        QWidget* p = LapSht->widget();
        grid->addWidget(new QLabel(QStringLiteral("Úsek"), p), 0, 0);
        // Spans columns 1 to 3, the width of the two junction edits and the dot between them in
        // the row below.
        grid->addWidget(RoadLapNameEdi, 0, 1, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Číslo"), p), 1, 0);
        grid->addWidget(Junction1Edi, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("•"), p), 1, 2);
        grid->addWidget(Junction2Edi, 1, 3);
        // Rows 0 and 1 are already taken by hand, so AddRows continues from 2. The two calls are
        // separate because only the length carries a unit.
        int row = 2;
        AddRows(grid, p, row, {{"Třída silnice", RoadLapClassEdi}}, QString());
        AddRows(grid, p, row, {{"Délka úseku", LapLengthEdi}}, QStringLiteral("[m]"));
        // The empty row after the last field takes the spare height, which keeps the fields
        // together at the top.
        grid->setRowStretch(row, 1);
    }
    {
        QGridLayout* grid = AddFieldPage(RoadSht, "RoadSht",
                                         {{&RoadNumberEdi, "RoadNumberEdi"},
                                          {&RoadClassEdi, "RoadClassEdi"},
                                          {&RoadLengthStatEdi, "RoadLengthStatEdi"},
                                          {&RoadLengthTotalEdi, "RoadLengthTotalEdi"},
                                          {&RoadLengthMapEdi, "RoadLengthMapEdi"}});
        QWidget* p = RoadSht->widget();
        int row = 0;
        AddRows(grid, p, row, {{"Silnice", RoadNumberEdi}, {"Třída silnice", RoadClassEdi}}, QString());
        AddRows(grid, p, row,
             {{"Délka staničení", RoadLengthStatEdi},
              {"Celková délka", RoadLengthTotalEdi},
              {"Mapová délka", RoadLengthMapEdi}},
             QStringLiteral("[m]"));
        grid->setRowStretch(row, 1);
    }
    {
        QGridLayout* grid = AddFieldPage(JunctionSht, "JunctionSht",
                                         {{&JunctionNumberEdi, "JunctionNumberEdi"},
                                          {&JunctionCharacterEdi, "JunctionCharacterEdi"}});
        QWidget* p = JunctionSht->widget();
        int row = 0;
        AddRows(grid, p, row, {{"Uzel", JunctionNumberEdi}, {"Charakter", JunctionCharacterEdi}}, QString());
        grid->setRowStretch(row, 1);
    }

    // Has to precede the buttons and separators, which go into ToolBar in the order of the calls
    // below.
    MakeToolBar();
    AddCopyPlace();
    ShowBtn = AddButton("ShowBtn", QStringLiteral("Prohlížení databáze"), [this] { ShowBtnClick(); });
    EditBtn = AddButton("EditBtn", QStringLiteral("Editace databáze"), [this] { EditBtnClick(); });
    ToolBar->addSeparator();
    DocumentsShowBtn =
        AddButton("DocumentsShowBtn", QStringLiteral("Prohlížení dokumentace"), [this] { DocumentsShowBtnClick(); });
    ToolBar->addSeparator();
    DocumentsEditBtn =
        AddButton("DocumentsEditBtn", QStringLiteral("Editace dokumentace"), [this] { DocumentsEditBtnClick(); });
    FinishLayout();
}

void TRdnIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    // A null object leaves the frame showing what it showed before, with the stored keys
    // unchanged.
    if (!MapObject)
        return;
    // Stored before the level is checked. For a level such as 4 the identity is replaced but the
    // page and keys stay, and EditRecord then does nothing for that level.
    FIdt = MapObject->GetIdt();
    switch (MapObject->GetLevel()) {
    case 1:
        ShowLap(*MapObject);
        break;
    case 2:
        ShowRoad(*MapObject);
        break;
    case 3:
        ShowJunction(*MapObject);
        break;
    default:
        WriteLogLine(mtErr, QStringLiteral("TRdnIdentFrame: Unexcepted level"));
        return;
    }
    // Reached for levels 1 to 3, once the Show method has chosen the page and filled its fields.
    BindCopy();
    ShowDocumentsButton();
    ShowEditButton(DocumentsEditBtn, QStringLiteral("DocumentsEdit"));
}

void TRdnIdentFrame::ShowLap(const IMapObject& Obj)
{
    const auto* grf = dynamic_cast<const IGrfObject*>(&Obj);
    // An object that is not an IGrfObject yields empty text for every name, so the numeric
    // conversions below fall back to their default 0.
    const auto data = [grf](const char* Name) { return grf ? grf->GetAppData(QString::fromLatin1(Name)) : QString(); };
    HeadPnl->setText(QStringLiteral("Úsek silniční sítě"));
    PageControl->SetActivePage(LapSht);
    // The lap's key is its pair of junction numbers, parsed here for later use by the buttons. The
    // two junction edits show the stored text itself, not these parsed numbers.
    FLap = MakeRoadLap(StrToIntDefDec(data("Junction1"), 0), StrToIntDefDec(data("Junction2"), 0));
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    RoadLapNameEdi->setText(rdn ? rdn->RoadlapName(FLap, true) : QString());
    Junction1Edi->setText(data("Junction1"));
    Junction2Edi->setText(data("Junction2"));
    RoadLapClassEdi->setText(CaptionOf(RdnRoadClassNames, StrToIntDefDec(data("RoadClass"), 0)));
    // LineLength is called through a non-const pointer, while the object arrives as const. A null
    // grf stays null through the cast and gives length 0.
    auto* line = const_cast<IGrfObject*>(grf);
    LapLengthEdi->setText(Metres(line ? line->LineLength() : 0));
    ShowRecordButtons(QStringLiteral("ShowRoadLap"), QStringLiteral("EditRoadLap"));
}

void TRdnIdentFrame::ShowRoad(const IMapObject& Obj)
{
    const auto* grf = dynamic_cast<const IGrfObject*>(&Obj);
    HeadPnl->setText(QStringLiteral("Silnice"));
    PageControl->SetActivePage(RoadSht);
    FRoad = grf ? grf->GetAppData(QStringLiteral("RoadNumber")) : QString();
    RoadNumberEdi->setText(FRoad);
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    // Without a layer the record stays as constructed, and the class caption is taken from that
    // default.
    TRoadRec rec;
    if (rdn)
        rdn->RoadRec(FRoad, rec);
    RoadClassEdi->setText(CaptionOf(RdnRoadClassNames, int32_t(rec.RoadClass)));
    RoadLengthStatEdi->setText(Metres(rdn ? rdn->RoadLength(FRoad, rlStationing) : 0));
    RoadLengthTotalEdi->setText(Metres(rdn ? rdn->RoadLength(FRoad, rlTotal) : 0));
    RoadLengthMapEdi->setText(Metres(rdn ? rdn->RoadLength(FRoad, rlMap) : 0));
    ShowRecordButtons(QStringLiteral("ShowRoad"), QStringLiteral("EditRoad"));
}

void TRdnIdentFrame::ShowJunction(const IMapObject& Obj)
{
    const auto* grf = dynamic_cast<const IGrfObject*>(&Obj);
    HeadPnl->setText(QStringLiteral("Uzel silniční sítě"));
    PageControl->SetActivePage(JunctionSht);
    FJunction = grf ? StrToIntDefDec(grf->GetAppData(QStringLiteral("JunctionNumber")), 0) : 0;
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    // Without a layer the bare number stands in for the name, so the junction can still be
    // recognised.
    JunctionNumberEdi->setText(rdn ? rdn->JunctionName(FJunction, true) : QString::number(FJunction));
    // A character that is no number is not shown as some other one.
    const int32_t character = RoadDataInt(grf ? grf->GetAppData(QStringLiteral("JunctionCharacter")) : QString());
    JunctionCharacterEdi->setText(CaptionOf(JunctionCharacterNames, character));
    ShowRecordButtons(QStringLiteral("ShowJunction"), QStringLiteral("EditJunction"));
}

namespace {

// Opens the record for the stored level and uses just the one key that belongs to it. The other
// keys may be left from earlier objects: after a lap and then a road, Lap still holds the old lap,
// but level 2 reads Road alone. Edit tells viewing (false) from editing (true).
void EditRecord(const TGrfIdt& Idt, const TRoadLap& Lap, const QString& Road, int32_t Junction, bool Edit)
{
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    if (!rdn)
        return;
    switch (Idt.Level) {
    case 1:
        rdn->EditRoadLap(Lap, Edit);
        break;
    case 2:
        rdn->EditRoad(Road, Edit);
        break;
    case 3:
        rdn->EditJunction(Junction, Edit);
        break;
    default:
        break;
    }
}

} // namespace

void TRdnIdentFrame::ShowBtnClick()
{
    EditRecord(FIdt, FLap, FRoad, FJunction, false);
}

void TRdnIdentFrame::EditBtnClick()
{
    EditRecord(FIdt, FLap, FRoad, FJunction, true);
}

// Works from the object's identity and not from a record key, so laps, roads and junctions need no
// separate branches.
void TRdnIdentFrame::EditDocuments(const TGrfIdt& Idt, bool Edit)
{
    if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer())
        rdn->DocumentsEdit(Idt, Edit);
}

void RegisterRdnIdentFrame()
{
    // Registers under the same layer type, ltRdn, that the constructor hands to its base; the two
    // have to agree.
    RegisterNetIdentFrame<TRdnIdentFrame>(TRdnIdentFrame::ClassName, ltRdn);
}
