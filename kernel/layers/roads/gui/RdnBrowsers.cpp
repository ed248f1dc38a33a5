/*
 * Lists the roads, road laps and junctions of the road network, or lets the user pick one, in a
 * grid form with four extra buttons. The static Execute and Select methods go through the
 * templates Browse and Choose, which open the table, run the form on its data source and close the
 * table again. Within a form, a focus change leads to UpdateControls, which matches the buttons to
 * the rights, the mode and the selected record. A button click copies the selected record into a
 * buffer, and the subclass turns that into a key or identifier for the road-network layer.
 * RegisterRdnBrowsers makes the three forms reachable by class name, with the key passed in and
 * out through a parameter map.
 */
#include "kernel/layers/roads/gui/RdnBrowsers.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/networks/NetBrowser.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/roads/RdnDialogClasses.h"
#include "kernel/layers/roads/tables/JunctionFile.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"

#include <QPushButton>
#include <QToolBar>

namespace {

// Tooltip of the OK button for roads and road laps; the junction browser does not set it.
const QString cOkHint = QStringLiteral("Vybrat objekty podle vybraných úseků uliční sítě");

// A blank of Width pixels between tool items.
QWidget* Blank(QWidget* Parent, int Width)
{
    auto* w = new QWidget(Parent);
    w->setFixedWidth(Width);
    return w;
}

// Empty when there is no map or no Asc service. OpenTable passes the name on as it is, so a
// failure shows up there as an open error.
QString NetDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRdn) : QString();
}

} // namespace

TRdnBrowserDlg::TRdnBrowserDlg(QWidget* Owner) : TBrowserDlg(Owner)
{
    // The dialog is the parent of each action and so deletes it; the toolbar only displays it. The
    // order of the calls below is the order of the buttons.
    const auto tool = [&](const char* Name, const QString& Hint, int Image) {
        auto* a = new QAction(Hint, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        SetActionImage(a, Image);
        Toolbar->addAction(a);
        return a;
    };
    Toolbar->addWidget(Blank(Toolbar, 10));
    ShowBtn = tool("ShowBtn", QStringLiteral("Prohlížení databáze"), netnames::ShowImage);
    Toolbar->addWidget(Blank(Toolbar, 2));
    EditBtn = tool("EditBtn", QStringLiteral("Editace databáze"), netnames::EditImage);
    Toolbar->addWidget(Blank(Toolbar, 2));
    DocumentsShowBtn = tool("DocumentsShowBtn", QStringLiteral("Prohlížení dokumentace"), DocumentsImage);
    Toolbar->addWidget(Blank(Toolbar, 2));
    DocumentsEditBtn = tool("DocumentsEditBtn", QStringLiteral("Editace dokumentace"), netnames::DocumentsEditImage);
    connect(ShowBtn, &QAction::triggered, this, [this] { ShowBtnClick(); });
    connect(EditBtn, &QAction::triggered, this, [this] { EditBtnClick(); });
    connect(DocumentsShowBtn, &QAction::triggered, this, [this] { DocumentsShowBtnClick(); });
    connect(DocumentsEditBtn, &QAction::triggered, this, [this] { DocumentsEditBtnClick(); });

    // The base form's double click chooses; here it also opens the record.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { IdaBrowserDblClick(); });
    // FDocumentsColumn is still -1 at this point; FormShow looks up its index.
    netbrowser::ShowDocumentMarks(*IdaBrowser, FDocumentsColumn, DocumentsImage);
    // The documents button depends on the record's own count, so the buttons have to be worked out
    // again at each change of focus, not just when a selection appears or vanishes.
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        UpdateControls();
        IdaBrowserChange();
    };
}

TRdnBrowserDlg::~TRdnBrowserDlg() = default;

// May be null, so the callers test the pointer before they use it and otherwise do nothing.
std::shared_ptr<ILayerRdn> TRdnBrowserDlg::RdnLayer()
{
    return netlayers::RdnLayer();
}

// The cast also gives null when Open delivers a wrapper of another class, so that case is reported
// in the same way as a failed open. The template is defined in this source file, so only code in
// here can instantiate it.
template <class TFile>
std::shared_ptr<TFile> TRdnBrowserDlg::OpenTable(const QString& TableName)
{
    const QString database = NetDatabase();
    TIdaError error;
    const auto file = std::dynamic_pointer_cast<TFile>(TFile::Open(database, TableName, error));
    if (!file)
        MessageOpenTableError(database, TableName, error);
    return file;
}

template <class TForm, class TFile>
void TRdnBrowserDlg::Browse(const QString& TableName, bool OwnCursor, const TWizardFields& Wizards,
                            const QString& Name, const QString& Caption)
{
    const auto file = OpenTable<TFile>(TableName);
    if (!file)
        return;
    {
        // The inner block ends the form and this reference to the data source before Close runs on
        // the table. Moving Close into the block would close the table under a living form.
        const IidaDataSourcePtr source = OwnCursor ? file->GetDataSource()->Duplicate() : file->GetDataSource();
        TForm form;
        form.InternalExecute(source, Wizards, Name, Name, Caption);
    }
    file->Close();
}

// One record buffer serves both directions: Start fills it with the record to begin at, the form
// gets it for the selection, and Chosen reads the key from it. Chosen runs only after
// confirmation, so on cancel the caller's variable keeps whatever it held before. If the table
// can't be opened, neither callback runs and the answer is false.
template <class TForm, class TFile>
bool TRdnBrowserDlg::Choose(const QString& TableName, bool OwnCursor, const TWizardFields& Wizards,
                            const QString& Name, const QString& Caption,
                            const std::function<void(TFile&, void*)>& Start,
                            const std::function<void(IidaDataSource&, const void*)>& Chosen)
{
    const auto file = OpenTable<TFile>(TableName);
    if (!file)
        return false;
    bool confirmed = false;
    {
        const IidaDataSourcePtr source = OwnCursor ? file->GetDataSource()->Duplicate() : file->GetDataSource();
        // The buffer is laid out for this data source, so it must be created after the source and
        // is destroyed before it.
        TidaRecordBuffer rec(source);
        Start(*file, rec.Data());
        TForm form;
        confirmed = form.InternalSelect(source, Wizards, Name, Name, Caption, rec.Data());
        if (confirmed)
            Chosen(*source, rec.Data());
    }
    file->Close();
    return confirmed;
}

void TRdnBrowserDlg::FormShow()
{
    TBrowserDlg::FormShow();
    // Reset first, so that a grid without the column ends at -1 and not at an index from an
    // earlier showing. If the third wizard is named "Documents", the result is 2.
    FDocumentsColumn = -1;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i)
        if (wizards[i].Name == QStringLiteral("Documents"))
            FDocumentsColumn = i;
    UpdateControls();
    IdaBrowserChange();
}

// QVariant::toInt gives 0 for a value that is no number, so an empty field counts as no documents.
int TRdnBrowserDlg::DocumentsOf(const void* Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    return source && Rec ? source->GetValue(Rec, QStringLiteral("Documents")).toInt() : 0;
}

void TRdnBrowserDlg::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // The buttons don't exist until the constructor has made them; a call before that updates the
    // base form's controls only. ShowBtn stands for all four here.
    if (!ShowBtn)
        return;
    // Builds the full name of a right from its last word: for the road browser ShowRight gives
    // "ShowRoad", which makes "Tools\Rdn\ShowRoad". The two documents rights are the same for all
    // three browsers.
    const QString prefix = JoinPath({QStringLiteral("Tools"), QStringLiteral("Rdn")});
    const auto right = [&](const QString& Name) { return BrowserHasRight(JoinPath({prefix, Name})); };
    ShowBtn->setVisible(right(ShowRight()));
    EditBtn->setVisible(!FSelectMode && right(EditRight()));
    DocumentsShowBtn->setVisible(right(QStringLiteral("DocumentsShow")));
    DocumentsEditBtn->setVisible(!FSelectMode && right(QStringLiteral("DocumentsEdit")));
    // Rights and mode decide whether a button is visible, the selection whether it is enabled.
    // Viewing documents also needs a count other than 0, while editing them stays enabled at 0 so
    // that a first document can be added.
    const bool selected = IdaBrowser->IsSelected();
    ShowBtn->setEnabled(selected);
    EditBtn->setEnabled(selected);
    DocumentsEditBtn->setEnabled(selected);
    void* rec = nullptr;
    DocumentsShowBtn->setEnabled(selected && IdaBrowser->GetSelectedPointer(rec) && DocumentsOf(rec) != 0);
}

void TRdnBrowserDlg::IdaBrowserChange()
{
    UpdateControls();
}

// The tests run from left to right, so the grid is asked for the record only when it has a source
// and a selection. Rec must have been built for the grid's current data source.
bool TRdnBrowserDlg::Selected(TidaRecordBuffer& Rec)
{
    return IdaBrowser->DataSource() && IdaBrowser->IsSelected() && IdaBrowser->GetSelected(Rec.Data());
}

void TRdnBrowserDlg::IdaBrowserDblClick() { netbrowser::DoubleClick(*this, [this] { OkBtnClick(); }); }

void TRdnBrowserDlg::ShowBtnClick()
{
    // Tested before the buffer is built, because the buffer takes its layout from the data source.
    if (!IdaBrowser->DataSource())
        return;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (Selected(rec))
        RecordDialog(rec.Data(), false);
}

void TRdnBrowserDlg::EditBtnClick()
{
    if (!IdaBrowser->DataSource())
        return;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (!Selected(rec))
        return;
    RecordDialog(rec.Data(), true);
    // The dialog receives the record as const, so the buffer still holds what was read before the
    // edit. The grid has to read the row again to show what the layer has stored.
    IdaBrowser->RereadFromRecord(rec.Data());
    IdaBrowserChange();
}

void TRdnBrowserDlg::DocumentsShowBtnClick()
{
    if (!IdaBrowser->DataSource())
        return;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer(); rdn && Selected(rec))
        rdn->DocumentsEdit(RecordIdt(rec.Data()), false);
}

void TRdnBrowserDlg::DocumentsEditBtnClick()
{
    if (!IdaBrowser->DataSource())
        return;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer(); rdn && Selected(rec)) {
        rdn->DocumentsEdit(RecordIdt(rec.Data()), true);
        // Editing documents can change the record's count. If it went from 0 to 1, the row has to
        // be reread before IdaBrowserChange can enable the button for viewing them.
        IdaBrowser->RereadFromRecord(rec.Data());
        IdaBrowserChange();
    }
}

// --- roads ------------------------------------------------------------------------------------

TRoadBrw::TRoadBrw(QWidget* Owner) : TRdnBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("RoadBrw"));
    setWindowTitle(QStringLiteral("Seznam silnic"));
    OkBtn->setToolTip(cOkHint);
}

void TRoadBrw::Execute()
{
    Browse<TRoadBrw, TRoadFile>(RoadTableName, false, RoadWizards(), QStringLiteral("Road"),
                                QStringLiteral("Seznam silnic"));
}

// RoadNumber is both the start and the result. If no road has that number, the record buffer stays
// as it was created and the form opens without a given start record.
bool TRoadBrw::Select(QString& RoadNumber)
{
    return Choose<TRoadBrw, TRoadFile>(
        RoadTableName, false, RoadWizards(), QStringLiteral("Road"), QStringLiteral("Vyhledat vybranou silnici"),
        [&](TRoadFile& File, void* Rec) {
            TRoadRec road;
            if (File.ReadRoad(RoadNumber, road))
                File.RecToRecord(road, Rec);
        },
        [&](IidaDataSource& Source, const void* Rec) {
            RoadNumber = Source.GetTrueValue(Rec, QStringLiteral("RoadNumber")).toString();
        });
}

void TRoadBrw::RecordDialog(const void* Rec, bool Edit)
{
    if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer())
        rdn->EditRoad(IdaBrowser->DataSource()->GetTrueValue(Rec, QStringLiteral("RoadNumber")).toString(), Edit);
}

// The identifier is computed from the road number, whereas laps and junctions use the one stored
// in their record.
TGrfIdt TRoadBrw::RecordIdt(const void* Rec)
{
    return RoadNumberToIdt(IdaBrowser->DataSource()->GetTrueValue(Rec, QStringLiteral("RoadNumber")).toString());
}

// --- road laps -----------------------------------------------------------------------------------

TRoadLapBrw::TRoadLapBrw(QWidget* Owner) : TRdnBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("RoadLapBrw"));
    setWindowTitle(QStringLiteral("Seznam úseků silniční sítě"));
    OkBtn->setToolTip(cOkHint);
}

void TRoadLapBrw::Execute()
{
    if (RdnLayer())
        Browse<TRoadLapBrw, TRoadLapFile>(RoadLapTableName, false, RoadLapWizards(), QStringLiteral("RoadLap"),
                                          QStringLiteral("Seznam úseků silniční sítě"));
}

// A lap is identified by its two junctions, so both columns are read back and joined by
// MakeRoadLap. Without confirmation Lap keeps its value.
bool TRoadLapBrw::Select(TRoadLap& Lap)
{
    return Choose<TRoadLapBrw, TRoadLapFile>(
        RoadLapTableName, false, RoadLapWizards(), QStringLiteral("RoadLap"),
        QStringLiteral("Vyhledat vybrané úseky silniční sítě"),
        [&](TRoadLapFile& File, void* Rec) {
            TRoadLapRec lap;
            if (File.ReadRoadLap(Lap, lap))
                File.RecToRecord(lap, Rec);
        },
        [&](IidaDataSource& Source, const void* Rec) {
            Lap = MakeRoadLap(Source.GetTrueValue(Rec, QStringLiteral("Junction1")).toInt(),
                              Source.GetTrueValue(Rec, QStringLiteral("Junction2")).toInt());
        });
}

void TRoadLapBrw::RecordDialog(const void* Rec, bool Edit)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer())
        rdn->EditRoadLap(MakeRoadLap(source->GetTrueValue(Rec, QStringLiteral("Junction1")).toInt(),
                                     source->GetTrueValue(Rec, QStringLiteral("Junction2")).toInt()),
                         Edit);
}

TGrfIdt TRoadLapBrw::RecordIdt(const void* Rec)
{
    return netbrowser::StoredIdt(*IdaBrowser->DataSource(), Rec);
}

// --- junctions ------------------------------------------------------------------------------------

TJunctionBrw::TJunctionBrw(QWidget* Owner) : TRdnBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("JunctionBrw"));
    setWindowTitle(QStringLiteral("Křižovatky silniční sítě"));
}

void TJunctionBrw::Execute()
{
    // The grid gets a cursor of its own.
    Browse<TJunctionBrw, TJunctionFile>(JunctionTableName, true, JunctionWizards(), QStringLiteral("Junction"),
                                        QStringLiteral("Uzly silniční sítě"));
}

bool TJunctionBrw::Select(int32_t& Junction)
{
    // The start number must be saved before Junction is cleared, because the Start callback runs
    // later and needs it. Entering with 17 gives start = 17 and Junction = 0; cancelling returns
    // 0, confirming returns the number of the chosen row. A road or lap selection, in contrast,
    // keeps its input on cancel.
    const int32_t start = Junction;
    Junction = 0;
    return Choose<TJunctionBrw, TJunctionFile>(
        JunctionTableName, true, JunctionWizards(), QStringLiteral("Junction"),
        QStringLiteral("Vybrat uzly sliniční sítě"),
        [&](TJunctionFile& File, void* Rec) {
            TJunctionRec junction;
            if (File.ReadJunction(start, junction))
                File.RecToRecord(junction, Rec);
        },
        [&](IidaDataSource& Source, const void* Rec) {
            Junction = Source.GetTrueValue(Rec, QStringLiteral("JunctionNumber")).toInt();
        });
}

void TJunctionBrw::RecordDialog(const void* Rec, bool Edit)
{
    if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer())
        rdn->EditJunction(IdaBrowser->DataSource()->GetTrueValue(Rec, QStringLiteral("JunctionNumber")).toInt(), Edit);
}

TGrfIdt TJunctionBrw::RecordIdt(const void* Rec)
{
    return netbrowser::StoredIdt(*IdaBrowser->DataSource(), Rec);
}

// --- registration ------------------------------------------------------------------------------------

void RegisterRdnBrowsers()
{
    // The three creators share one convention. Without the select flag the list is only shown and
    // the answer is true, whatever happened in it. With the flag the key is read from Params, and
    // the answer tells whether the user confirmed.
    RegisterClassCreator(RoadBrwClass, [](QVariantMap& Params) {
        if (!Params.value(RdnParamSelect).toBool()) {
            TRoadBrw::Execute();
            return true;
        }
        QString road = Params.value(RdnParamRoadNumber).toString();
        const bool confirmed = TRoadBrw::Select(road);
        // Written back on cancel too, which is harmless here since Select then leaves the number
        // unchanged.
        Params[RdnParamRoadNumber] = road;
        return confirmed;
    });
    RegisterClassCreator(RoadLapBrwClass, [](QVariantMap& Params) {
        if (!Params.value(RdnParamSelect).toBool()) {
            TRoadLapBrw::Execute();
            return true;
        }
        // A missing parameter reads as 0, so a caller without a start lap may leave both junctions
        // out.
        TRoadLap lap = MakeRoadLap(Params.value(RdnParamJunction1).toInt(), Params.value(RdnParamJunction2).toInt());
        const bool confirmed = TRoadLapBrw::Select(lap);
        Params[RdnParamJunction1] = lap.Junction1;
        Params[RdnParamJunction2] = lap.Junction2;
        return confirmed;
    });
    RegisterClassCreator(JunctionBrwClass, [](QVariantMap& Params) {
        if (!Params.value(RdnParamSelect).toBool()) {
            TJunctionBrw::Execute();
            return true;
        }
        int32_t junction = Params.value(RdnParamJunctionNumber).toInt();
        const bool confirmed = TJunctionBrw::Select(junction);
        // After a cancel this stores 0, so the caller's start number is gone from Params; the
        // returned false marks the cancel.
        Params[RdnParamJunctionNumber] = junction;
        return confirmed;
    });
}
