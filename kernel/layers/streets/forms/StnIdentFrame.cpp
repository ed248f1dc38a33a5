/*
 * Shows a lap, street or crossing on its own page and runs the tool bar's commands on it. Update
 * stores the object's identifier in FIdt, and its level (1 lap, 2 street, 3 crossing) picks the
 * page and the method that fills it. FLap holds the lap's two crossings, or a crossing's number in
 * Crossing2. The click handlers work from these two fields, not from the object, so Update has to
 * come before any click. The layer is fetched anew for each operation, and its absence leaves
 * layer data empty or zero and the record commands without effect.
 */
#include "kernel/layers/streets/forms/StnIdentFrame.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFAutoCreate.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include <cmath>

namespace {

using netlayers::StnLayer;

// The integer of an application datum. A datum that is no integer must not
// stop the identification window's refresh: it counts as 0 and the log
// names it.
int32_t AppInt(const IGrfObject* Obj, const QString& Name)
{
    if (!Obj)
        return 0;
    // Trimming lets a padded datum such as " 15 " read as 15. An absent or blank datum is taken as
    // 0 without a log entry, since only a text that is present but unreadable deserves a warning.
    const QString text = Obj->GetAppData(Name).trimmed();
    if (text.isEmpty())
        return 0;
    // Both "12a" and a number beyond 32 bits such as "3000000000" fail the conversion, are logged
    // and give 0.
    bool ok = false;
    const int32_t value = text.toInt(&ok);
    if (!ok)
        WriteLogLineFmt(mtWrn, QStringLiteral("TStnIdentFrame: the datum %s \"%s\" is no integer, read as 0"),
                        {Name, text});
    return ok ? value : 0;
}

QString CrossingTypeText(int Type)
{
    switch (Type) {
    case 0:
        return QStringLiteral("Křižovatka");
    case 1:
        return QStringLiteral("Vložený bod");
    default:
        // A type the frame has no caption for shows its code.
        return QString::number(Type);
    }
}

QLabel* Caption(QWidget* Parent, const QString& Text)
{
    return new QLabel(Text, Parent);
}

} // namespace

// Builds three pages and the tool bar once; Update later only changes texts and button states.
// AddFieldPage receives the addresses of the edit members and has to come before the grid code
// that uses those members, which start as null.
TStnIdentFrame::TStnIdentFrame(QWidget* Owner) : TNetIdentFrame(Owner, ltStn, QStringLiteral("Stn"), DocumentTable, eoGreyed)
{
    // The lap.
    QGridLayout* lapGrid = AddFieldPage(StreetLapSht, "StreetLapSht",
                                        {{&Crossing1Edi, "Crossing1Edi"},
                                         {&Crossing2Edi, "Crossing2Edi"},
                                         {&StreetLapNameEdi, "StreetLapNameEdi"},
                                         {&GidEdi, "GidEdi"},
                                         {&CommunicationClassEdi, "CommunicationClassEdi"},
                                         {&CategoryEdi, "CategoryEdi"},
                                         {&CommunicationNumberEdi, "CommunicationNumberEdi"},
                                         {&FunctionalClassEdi, "FunctionalClassEdi"},
                                         {&edtRoadMgr, "edtRoadMgr"},
                                         {&LengthEdi, "LengthEdi"},
                                         {&edtInfo, "edtInfo"}});
    QWidget* lap = StreetLapSht->widget();
    lapGrid->addWidget(Caption(lap, QStringLiteral("Číslo")), 0, 0);
    lapGrid->addWidget(Crossing1Edi, 0, 1);
    lapGrid->addWidget(Crossing2Edi, 0, 2);
    // The array copies the edit pointers, so it may be built only after AddFieldPage has set them.
    const std::pair<QString, TcrEdit*> lapRows[] = {
        {QStringLiteral("Název"), StreetLapNameEdi},
        {QStringLiteral("ID "), GidEdi},
        {QStringLiteral("Třída komunikace"), CommunicationClassEdi},
        {QStringLiteral("Kategorie"), CategoryEdi},
        {QStringLiteral("Číslo silnice / komunikace"), CommunicationNumberEdi},
        {QStringLiteral("Funkční třída"), FunctionalClassEdi},
        {QStringLiteral("Správce vozovky"), edtRoadMgr},
    };
    // Row 0 already holds the two crossing numbers. The seven captioned rows take 1 to 7, the
    // length 8, the separator 9, the information caption 10 and its text 11; the stretch then
    // falls on the empty row 12 and keeps the fields at the top. A row added to lapRows shifts the
    // rest by itself.
    int row = 1;
    for (const auto& [caption, edit] : lapRows) {
        lapGrid->addWidget(Caption(lap, caption), row, 0);
        lapGrid->addWidget(edit, row++, 1, 1, 2);
    }
    lapGrid->addWidget(Caption(lap, QStringLiteral("Délka úseku")), row, 0);
    lapGrid->addWidget(LengthEdi, row, 1);
    lapGrid->addWidget(Caption(lap, QStringLiteral("m")), row++, 2);
    // The local variable keeps the QFrame type for setFrameShape, as the member sepInfo is a plain
    // QWidget pointer.
    auto* separator = new QFrame(lap);
    separator->setObjectName(QStringLiteral("sepInfo"));
    separator->setFrameShape(QFrame::HLine);
    sepInfo = separator;
    lblInfo = Caption(lap, QStringLiteral("Informace k edici vrstvy"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lapGrid->addWidget(sepInfo, row++, 0, 1, 3);
    lapGrid->addWidget(lblInfo, row++, 0, 1, 3);
    lapGrid->addWidget(edtInfo, row++, 0, 1, 3);
    lapGrid->setRowStretch(row, 1);

    // The crossing.
    QGridLayout* crossingGrid = AddFieldPage(
        CrossingSht, "CrossingSht",
        {{&CrossingNumberEdi, "CrossingNumberEdi"}, {&CrossingNameEdi, "CrossingNameEdi"}, {&TypEdi, "TypEdi"}});
    QWidget* crossing = CrossingSht->widget();
    row = 0;
    AddRows(crossingGrid, crossing, row,
            {{"Číslo křižovatky", CrossingNumberEdi}, {"Název", CrossingNameEdi}, {"Typ", TypEdi}}, QString());
    crossingGrid->setRowStretch(row, 1);

    // The street.
    QGridLayout* streetGrid = AddFieldPage(StreetSht, "StreetSht",
                                           {{&StreetNameEdi, "StreetNameEdi"},
                                            {&StreetNumberEdi, "StreetNumberEdi"},
                                            {&StreetInventoryLengthEdi, "StreetInventoryLengthEdi"},
                                            {&StreetTotalLengthEdi, "StreetTotalLengthEdi"},
                                            {&StreetMapLengthEdi, "StreetMapLengthEdi"}});
    QWidget* street = StreetSht->widget();
    streetGrid->addWidget(Caption(street, QStringLiteral("Název")), 0, 0);
    streetGrid->addWidget(StreetNameEdi, 0, 1, 1, 2);
    streetGrid->addWidget(Caption(street, QStringLiteral("Číslo")), 1, 0);
    streetGrid->addWidget(StreetNumberEdi, 1, 1, 1, 2);
    // The name and the number fill rows 0 and 1 across two columns, so the lengths with their unit
    // start at row 2.
    row = 2;
    AddRows(streetGrid, street, row,
            {{"Inventární délka", StreetInventoryLengthEdi},
             {"Celková délka", StreetTotalLengthEdi},
             {"Mapová délka", StreetMapLengthEdi}},
            QStringLiteral("[m]"));
    streetGrid->setRowStretch(row, 1);

    // The tool bar.
    MakeToolBar();
    SelectBtn =
        AddButton("SelectBtn", QStringLiteral("Přidat/vyjmout objekt z/do výběru"), [this] { SelectBtnClick(); });
    // Being checkable, the action flips its check before its click handler runs, and
    // SelectBtnClick counts on that when it chooses the image.
    SelectBtn->setCheckable(true);
    SetActionImage(SelectBtn, UnselectedImage);
    AddCopyPlace();
    ShowBtn = AddButton("ShowBtn", QStringLiteral("Prohlížení databáze"), [this] { ShowBtnClick(); });
    EditBtn = AddButton("EditBtn", QStringLiteral("Editace databáze"), [this] { EditBtnClick(); });
    DocumentsShowBtn = AddButton("DocumentsShowBtn", QStringLiteral("Prohlížení dokumentace úseku"),
                                 [this] { DocumentsShowBtnClick(); });
    DocumentsEditBtn =
        AddButton("DocumentsEditBtn", QStringLiteral("Editace dokumentace"), [this] { DocumentsEditBtnClick(); });
    DocStreetBtn =
        AddButton("DocStreetBtn", QStringLiteral("Prohlížení dokumentace ulice"), [this] { DocStreetBtnClick(); });
    AutoCreateBtn = AddButton("AutoCreateBtn", AutoCreateHint, [this] { AutoCreateBtnClick(); });
    FinishLayout();
}

// Goes through two tables: the class gives a category and the category gives the caption.
QString TStnIdentFrame::CategoryOf(int CommunicationClass)
{
    // The range is tested on the int, before the cast to uint8_t. Tested afterwards, 256 would
    // have become 0 and passed as a valid class.
    if (CommunicationClass < 0 || CommunicationClass >= RoadClassCount)
        return QString();
    return RoadCategoryNames[RoadClassCategory(uint8_t(CommunicationClass))];
}

// Used both to enable DocStreetBtn and to open the documents, so the button is enabled for exactly
// the documents its click shows.
TGrfIdt TStnIdentFrame::StreetDocIdt(int32_t StreetNumber)
{
    return TGrfIdt::Make(2, 2, 0, StreetNumber);
}

// A null object leaves the frame as it was. At an unknown level the page is not refilled, only a
// log entry is written, and the click handlers for selection and records ignore such a level.
void TStnIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    if (!MapObject)
        return;
    FIdt = MapObject->GetIdt();
    // The cast gives null for an object that is no graphic object; ShowLap and ShowCrossing accept
    // that and read zeros and empty texts. ShowStreet gets the map object itself, because it needs
    // GetNumber.
    const auto* obj = dynamic_cast<const IGrfObject*>(MapObject.get());
    switch (MapObject->GetLevel()) {
    case 1:
        ShowLap(obj);
        break;
    case 2:
        ShowStreet(*MapObject);
        break;
    case 3:
        ShowCrossing(obj);
        break;
    default:
        WriteLogLine(mtErr, QStringLiteral("TStnIdentFrame: Unexcepted level"));
        break;
    }
    // Must follow the switch: the Show method has just set the check from the layer's selection,
    // and this call brings the image into line with it.
    ShowSelected(SelectBtn->isChecked());
    BindCopy();
    ShowDocumentsButton();
    ShowEditButton(DocumentsEditBtn, QStringLiteral("DocumentsEdit"));
}

// Combines three sources: the object's application data, the lap record from the layer, and the
// graphic-file layer that decides about the automatic creation.
void TStnIdentFrame::ShowLap(const IGrfObject* Obj)
{
    HeadPnl->setText(QStringLiteral("Úsek uliční sítě"));
    PageControl->SetActivePage(StreetLapSht);
    // The pair of crossings is the key for every layer query below and for later clicks, so it is
    // set before any of them. Without a graphic object it becomes {0, 0}.
    FLap = {AppInt(Obj, QStringLiteral("Crossing1")), AppInt(Obj, QStringLiteral("Crossing2"))};
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    QString name;
    if (stn)
        stn->StreetLapName(FLap, true, name);
    StreetLapNameEdi->setText(name);
    Crossing1Edi->setText(QString::number(FLap.Crossing1));
    Crossing2Edi->setText(QString::number(FLap.Crossing2));
    GidEdi->setText(QString::number(Obj ? Obj->GetGid() : 0));
    const int32_t cls = AppInt(Obj, QStringLiteral("CommunicationClass"));
    // The class indexes RoadClassNames directly, so it has to be checked against the table size
    // first; an unknown class shows an empty caption.
    const bool known = cls >= 0 && cls < RoadClassCount;
    CommunicationClassEdi->setText(known ? RoadClassNames[cls] : QString());
    if (known)
        CategoryEdi->setText(CategoryOf(cls));
    CommunicationNumberEdi->setText(Obj ? Obj->GetAppData(QStringLiteral("CommunicationNumber")) : QString());
    TStreetLapRec rec;
    if (stn)
        stn->StreetLapRec(FLap, rec);
    QString manager;
    if (stn)
        stn->Provider(rec.Provider.Drive, QString(), manager);
    edtRoadMgr->setText(manager);
    // A functional class at or past the end of the name table shows an empty field instead of
    // reading beyond the table.
    FunctionalClassEdi->setText(rec.FunctionalClass < FunctionalClassCount ? FunctionalClassNames[rec.FunctionalClass]
                                                                           : QString());
    // LineLength needs a non-const object. Removing const is defined here because Update, the only
    // caller, got the pointer from a non-const map object.
    LengthEdi->setText(Metres(Obj ? const_cast<IGrfObject*>(Obj)->LineLength() : 0));

    ShowRecordButtons(stn && stn->StreetLapIsSelected(FLap), QStringLiteral("ShowStreetlap"),
                      QStringLiteral("EditStreetlap"));

    const bool docStreet = HasRight(QStringLiteral("DocumentsShow"));
    DocStreetBtn->setVisible(docStreet);
    // The street is looked up only if the user may see the button. Number 0 means the lap has no
    // street, so the button then stays visible but disabled, as it does for a street without
    // documents.
    if (docStreet) {
        const int32_t street = stn ? stn->StreetNumber(FLap) : 0;
        DocStreetBtn->setEnabled(street != 0 && HasDocuments(StreetDocIdt(street)));
    }

    QString info;
    if (stn)
        if (const std::shared_ptr<IStreetLapFile> laps = stn->StreetLapFile(false)) {
            // The layer hands out a table of our own.
            info = laps->GetTableInfo().Comment;
            laps->Close();
        }
    edtInfo->setText(info);
    // The separator, caption and text appear or vanish together, so a lap table without a comment
    // leaves no empty block. The casts give the braced list the single element type that its
    // deduction requires.
    for (QWidget* w : {sepInfo, static_cast<QWidget*>(lblInfo), static_cast<QWidget*>(edtInfo)})
        w->setVisible(!info.isEmpty());

    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // Visibility follows the application's permission, while enabling depends on an active file
    // and on the layer's ability to create.
    AutoCreateBtn->setVisible(grf && app && app->GetActionPermited(dbaAutoCreate));
    // A graphic-file layer without the creation along laps leaves the
    // button disabled, its hint saying why.
    const bool creates = dynamic_cast<ILayerGrfAutoCreation*>(grf.get()) != nullptr;
    AutoCreateBtn->setEnabled(grf && grf->IsActiveFile() && creates);
    // Without a graphic-file layer the plain hint stays, since the added text speaks about what an
    // existing layer lacks.
    AutoCreateBtn->setToolTip(creates || !grf ? AutoCreateHint : AutoCreateHint + AutoCreateMissing);
}

// Leaves FLap untouched, so it may still hold an earlier lap or crossing. Commands on a street
// must therefore take the number from FIdt.
void TStnIdentFrame::ShowStreet(const IMapObject& Obj)
{
    HeadPnl->setText(QStringLiteral("Ulice"));
    PageControl->SetActivePage(StreetSht);
    const auto* grf = dynamic_cast<const IGrfObject*>(&Obj);
    StreetNameEdi->setText(grf ? grf->GetLabelText(0) : QString());
    const int32_t number = Obj.GetNumber();
    StreetNumberEdi->setText(QString::number(number));
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    // The three lengths are separate queries for the same street number, and each shows the text
    // for 0 when there is no layer.
    StreetInventoryLengthEdi->setText(Metres(stn ? stn->StreetLength(number, slInventory) : 0));
    StreetTotalLengthEdi->setText(Metres(stn ? stn->StreetLength(number, slTotal) : 0));
    StreetMapLengthEdi->setText(Metres(stn ? stn->StreetLength(number, slMap) : 0));
    ShowRecordButtons(stn && stn->StreetIsSelected(number), QStringLiteral("ShowStreet"),
                      QStringLiteral("EditStreet"));
    HideLapButtons();
}

// Takes the crossing's number from its application datum, not from the identifier, and uses it for
// the record, the name and the selection.
void TStnIdentFrame::ShowCrossing(const IGrfObject* Obj)
{
    HeadPnl->setText(QStringLiteral("Křižovatka uliční sítě"));
    PageControl->SetActivePage(CrossingSht);
    // The number is parked in Crossing2 for the click handlers. Crossing 57 gives {0, 57}, and a
    // click on the selection button then asks the layer about crossing 57.
    FLap = {0, AppInt(Obj, QStringLiteral("CrossingNumber"))};
    const int32_t number = FLap.Crossing2;
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    TCrossingRec rec;
    if (stn)
        stn->CrossingRec(number, rec);
    TypEdi->setText(CrossingTypeText(int(rec.CrossingType)));
    QString name;
    if (stn)
        stn->CrossingName(number, cncBoth, name);
    CrossingNameEdi->setText(name);
    CrossingNumberEdi->setText(QString::number(number));
    ShowRecordButtons(stn && stn->CrossingIsSelected(number), QStringLiteral("ShowCrossing"),
                      QStringLiteral("EditCrossing"));
    HideLapButtons();
}

// Hides the base method of the same name, which is why the call below is qualified. The check set
// here is what Update reads afterwards to choose the image.
void TStnIdentFrame::ShowRecordButtons(bool Selected, const QString& ShowRight, const QString& EditRight)
{
    SelectBtn->setVisible(true);
    SelectBtn->setChecked(Selected);
    TNetIdentFrame::ShowRecordButtons(ShowRight, EditRight);
}

// The same frame serves one object after another, so buttons left over from an earlier lap have to
// be withdrawn when a street or a crossing is shown.
void TStnIdentFrame::HideLapButtons()
{
    DocStreetBtn->setVisible(false);
    AutoCreateBtn->setVisible(false);
    AutoCreateBtn->setEnabled(false);
}

// Sets check and image together; code that changes only the check must call this afterwards, or
// the image stays behind.
void TStnIdentFrame::ShowSelected(bool Selected)
{
    SelectBtn->setChecked(Selected);
    SetActionImage(SelectBtn, Selected ? SelectedImage : UnselectedImage);
}

// The layer's own state decides between selecting and deselecting, not the button's check. For a
// lap not yet selected, the click has checked the button, StreetLapIsSelected gives false, the lap
// is selected and the image becomes SelectedImage.
void TStnIdentFrame::SelectBtnClick()
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!stn)
        return;
    switch (FIdt.Level) {
    case 1:
        if (stn->StreetLapIsSelected(FLap))
            stn->StreetLapDeselect(FLap);
        else
            stn->StreetLapSelect(FLap);
        break;
    case 2:
        if (stn->StreetIsSelected(FIdt.Number))
            stn->StreetDeselect(FIdt.Number);
        else
            stn->StreetSelect(FIdt.Number);
        break;
    case 3:
        if (stn->CrossingIsSelected(FLap.Crossing2))
            stn->CrossingDeselect(FLap.Crossing2);
        else
            stn->CrossingSelect(FLap.Crossing2);
        break;
    default:
        return;
    }
    // The action flipped its check on the click; the image follows it.
    ShowSelected(SelectBtn->isChecked());
}

namespace {

// Shared by viewing and editing, which differ only in Edit. The key depends on the level: the
// whole pair for a lap, Idt.Number for a street and Lap.Crossing2 for a crossing, just as in
// SelectBtnClick.
void EditRecord(const TGrfIdt& Idt, const TStreetLap& Lap, bool Edit)
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!stn)
        return;
    switch (Idt.Level) {
    case 1:
        stn->EditStreetLap(Lap, Edit);
        break;
    case 2:
        stn->EditStreet(Idt.Number, Edit);
        break;
    case 3:
        stn->EditCrossing(Lap.Crossing2, Edit);
        break;
    default:
        break;
    }
}

} // namespace

void TStnIdentFrame::ShowBtnClick()
{
    EditRecord(FIdt, FLap, false);
}

void TStnIdentFrame::EditBtnClick()
{
    EditRecord(FIdt, FLap, true);
}

// Overrides the base frame's method, so that document editing goes to the street-network layer.
void TStnIdentFrame::EditDocuments(const TGrfIdt& Idt, bool Edit)
{
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->DocumentsEdit(Idt, Edit);
}

// Finds the street again from FLap and opens its documents for viewing only. The number is not
// tested for 0 here; ShowLap keeps the button disabled in that case.
void TStnIdentFrame::DocStreetBtnClick()
{
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->DocumentsEdit(StreetDocIdt(stn->StreetNumber(FLap)), false);
}

// Ends the interactive modes that may be interrupted, then asks the graphic-file layer to create
// along the shown lap.
void TStnIdentFrame::AutoCreateBtnClick()
{
    static const TOperatingModeTypes stoppable{omGrfSelect,       omZoom,   omMoveView,      omRotateView, omScaleView,
                                               omSkewView,        omMeasureDistance, omIdent, omFollowContour,
                                               omGeodetic,        omGrfTran, omGrfAlign,     omVideo};
    // ActiveMode is read again after each deactivation because another mode may then be active: if
    // omIdent follows omZoom, both are ended. The loop stops at omNone or at a mode outside the
    // set, and the break on a refused deactivation keeps it from trying the same mode for ever.
    if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr)
        for (TOperatingModeType top = omd->ActiveMode(); top != omNone && stoppable.Contains(top);
             top = omd->ActiveMode())
            if (!omd->ModeDeactivate(top))
                break;
    // A layer without the creation interface gives null and nothing happens, which matches the
    // disabled button in ShowLap.
    if (auto* creation = dynamic_cast<ILayerGrfAutoCreation*>(GrfLayer().get()))
        creation->AutoCreationByStn(FLap);
}

// Uses the same ltStn that the constructor passes to its base, so the frame is registered for the
// layer it is built for.
void RegisterStnIdentFrame()
{
    RegisterNetIdentFrame<TStnIdentFrame>(TStnIdentFrame::ClassName, ltStn);
}
