/*
 * Collects the archived states of one object's database record, adds the current one and shows
 * them as a table in a modal dialog. Execute sets the identifier, and Load opens the files, makes
 * one grid row per data field and then appends the states oldest first. FHeader, the Values of
 * each grid row and FCol grow together, one step per state, and must stay equally long. ShowGrid
 * builds the columns last, in reverse order of the states. The tree holds just row numbers; its
 * callbacks fetch texts and change marks from the grid while it paints.
 */
#include "kernel/tools/DbHistory.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/ArchiveFiles.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

const QString Caption = QStringLiteral("Historie databáze");
// Passed to ShowOptionalQuestion both as its first argument and as the wording, so editing the
// text changes both.
const QString ServerQuestion = QStringLiteral("Hledat změny i v archivu hlavního synchronizačního serveru?");

// The pictures of the archive states: none, created, deleted, edited.
constexpr int StateImages[ArchiveStateCount] = {-1, 6, 7, 8};

constexpr int CaptionWidth = 200;
constexpr int StateWidth = 150;

// Gives an empty name when there is no map or no administration service, so a state can still be
// shown without its user.
QString UserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

} // namespace

TDbHistoryDlg::TDbHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DbHistoryDlg"));
    setWindowTitle(Caption);
    FormStorage.Section = QStringLiteral("DbHistoryDlg");
    CreateLayout();
}

// The database is a member opened early in Load and needed by AddState, so it is closed here; that
// also covers the exits where Load gives up after opening it.
TDbHistoryDlg::~TDbHistoryDlg()
{
    if (FDb)
        FDb->Close();
}

void TDbHistoryDlg::CreateLayout()
{
    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    TStringTreeOptions& options = Tree->TreeOptions();
    // The option sets are fetched as local copies, so each change takes effect when the set is
    // handed back.
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowHorzGridLines);
    paint.Include(toShowVertGridLines);
    options.SetPaintOptions(paint);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    options.SetMiscOptions(misc);
    TVTHeaderOptions header = Tree->Header().Options();
    header.Include(hoVisible);
    header.Include(hoShowImages);
    Tree->Header().SetOptions(header);
    // The node's data is the row number ShowGrid stored in it. The text is made on request, so the
    // grid must outlive the painting and is not copied into the tree.
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        if (const int* row = Tree->GetNodeData<int>(Node))
            Text = CellText(*row, Column);
    };
    Tree->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                               TVSTTextType) {
        const int* row = Tree->GetNodeData<int>(Node);
        if (!row)
            return;
        QFont font = Canvas.font();
        // The caption column and the two head rows are bold, the head rows also blue. They are
        // tested first, so the red mark of a change is left to field values.
        if (Column == 0 || *row < FirstFieldRow) {
            font.setBold(true);
            if (*row < FirstFieldRow)
                Canvas.setPen(QColor(Qt::darkBlue));
        } else if (CellChanged(*row, Column)) {
            font.setBold(true);
            Canvas.setPen(QColor(Qt::red));
        }
        Canvas.setFont(font);
    };

    ReportBtn = new QPushButton(QStringLiteral("Report"), this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    ReportBtn->setToolTip(QStringLiteral("Výpis historie"));
    // In a Qt dialog a focused auto-default button takes Enter; with this off, Enter goes to the
    // default button, Zavřít.
    ReportBtn->setAutoDefault(false);
    CloseBtn = new QPushButton(QStringLiteral("Zavřít"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(ReportBtn, &QPushButton::clicked, this, [this] {
        // Nothing may leave a slot: what the report raises is shown here.
        try {
            ReportBtnClick();
        } catch (const Exception& e) {
            ShowDialogException(e, QStringLiteral("TDbHistoryDlg"));
        }
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ReportBtn);
    bottom->addStretch(1);
    bottom->addWidget(CloseBtn);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(Tree, 1);
    main->addLayout(bottom);
    setMinimumSize(400, 250);
    resize(588, 387);
}

// ---------------------------------------------------------------- running

bool TDbHistoryDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// The answer says whether the dialog was shown, not how it was closed: the result of DoExecute is
// dropped. The identifier must be set before Load, which reads everything by it.
bool TDbHistoryDlg::Execute(const TGrfIdt& Idt)
{
    std::unique_ptr<TDbHistoryDlg> dialog(new TDbHistoryDlg());
    dialog->FIdt = Idt;
    if (!dialog->Load())
        return false;
    dialog->DoExecute();
    return true;
}

void TDbHistoryDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TDbHistoryDlg"), [](QVariantMap& Params) {
        const QVariantList idt = Params.value(QStringLiteral("Idt")).toList();
        // A list of any other length is refused before a file is opened.
        if (idt.size() != 4)
            return false;
        return Execute(TGrfIdt::Make(uint8_t(idt[0].toUInt()), uint16_t(idt[1].toUInt()), idt[2].toInt(),
                                     idt[3].toInt()));
    });
}

// On false the dialog must not be shown, since the grid may be partly filled. The work file and
// both archive files are closed by guards on each way out, exceptions included, in the reverse
// order of opening.
bool TDbHistoryDlg::Load()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    FDb = app ? app->PrimaryWorkDatabase(FIdt.Level, false, true) : nullptr;
    const IidaDataSourcePtr source = FDb ? FDb->GetDataSource() : nullptr;
    if (!source)
        return false;
    IGrfFilePtr work = layer->WorkFile(true);
    if (!work)
        return false;
    const auto closeWork = qScopeGuard([&work] { work->Close(); });

    // The fields shown: the data fields, in field order.
    const TidaFields fields = source->GetFieldList();
    // FieldIndex keeps the position in the data source, because the rows skip other fields. If
    // just fields 1 and 3 of four are data fields, rows 0 and 1 carry the indexes 1 and 3.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Mode == fmData)
            FGrid << TGridRow{source->GetFieldCaption(i), i, {}};

    // The identifiers searched: the object's earlier ones and its own.
    TGrfIdts idts;
    QString caption = Caption;
    const IGrfObjectPtr obj = work->ObjectExists(FIdt)
                                  ? std::dynamic_pointer_cast<IGrfObject>(work->ObjectRead(FIdt))
                                  : nullptr;
    // Without the object just the given identifier is searched, so the archived changes of an
    // object no longer in the work file can still be shown.
    if (obj) {
        caption += u' ' + layer->ObjectName(obj);
        idts = obj->GetIdtHistory();
    } else {
        caption += u' ' + GrfIdtToStr(FIdt) + QStringLiteral(" - objekt neexistuje");
    }
    if (!idts.contains(FIdt))
        idts << FIdt;

    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const IAscPtr asc = Map->GetAsc();
    if (!session || !asc)
        return false;
    const QString database = work->GetDatabaseName();
    const IArchiveActFilePtr acts =
        TArchiveActFile::Open(session, database, cArchiveActTable, asc->GetAppName(), asc->GetAppOwner(), true);
    if (!acts)
        return false;
    const auto closeActs = qScopeGuard([&acts] { acts->Close(); });
    const IArchiveDbFilePtr recs =
        TArchiveDbFile::Open(session, database, cArchiveDbTable, asc->GetAppName(), asc->GetAppOwner(), true);
    if (!recs)
        return false;
    const auto closeRecs = qScopeGuard([&recs] { recs->Close(); });
    // The record file finds the entries for the identifiers and this table; the action file turns
    // them into the history.
    TArchiveDbHistoryRecs history = acts->DbHistory(recs->DbHistory(idts, FDb->GetTableName()));

    if (ShowOptionalQuestion(ServerQuestion, ServerQuestion, false)) {
        TArchiveDbHistoryRecs server;
        TMsgType type = mtErr;
        QString message;
        // If the server cannot answer, its message is shown and the local history is used alone.
        if (!asc->SyncDbHistory(idts, FDb->GetTableName(), server, type, message)) {
            MessageErrorFmt(QStringLiteral("%s"), {message.toHtmlEscaped()}, 0);
        } else {
            // An action the server has from this store is already here.
            std::set<std::pair<uint32_t, int32_t>> known;
            for (const TArchiveDbHistoryRec& h : history)
                known.insert({h.OriginalServerId, h.OriginalId});
            // Insert tells whether the pair of server and action numbers is new, which also drops
            // repeats within the server's own list. With (1,10) known, the answers (1,10), (2,4),
            // (2,4) add one entry.
            for (const TArchiveDbHistoryRec& h : server)
                if (known.insert({h.OriginalServerId, h.OriginalId}).second)
                    history << h;
        }
    }
    // The order decides what is compared with what, so it must be oldest first. The sort is
    // stable: entries of equal time keep their order, local ones before those of the server.
    std::stable_sort(history.begin(), history.end(),
                     [](const TArchiveDbHistoryRec& A, const TArchiveDbHistoryRec& B) {
                         return A.UpdateTime < B.UpdateTime;
                     });
    // Just the first entry contributes its old record, as the hidden state. Three entries with all
    // records present and a current record give states 0 to 4: column 1 shows state 4 and column
    // 5, state 0, is hidden.
    for (int i = 0; i < history.size(); ++i) {
        const TArchiveDbHistoryRec& h = history[i];
        if (i == 0 && !h.OldRec.isEmpty())
            AddState(&h, h.OldRec, false);
        if (!h.NewRec.isEmpty())
            AddState(&h, h.NewRec, true);
    }

    TidaRecordBuffer current(source);
    if (FDb->Read(FIdt, current.Data(), true)) {
        const ISysAdminMgrPtr admin = Map->GetSysAdmin();
        // The current state bears the active user and the time of loading, not the author and time
        // of the last change.
        THeader header{QStringLiteral("Aktuální stav"), admin ? UserName(admin->ActiveUser()) : QString(),
                       DateTimeToStr(Now()), asNone, true};
        FHeader << header;
        for (TGridRow& row : FGrid)
            row.Values << source->GetValueAsString(current.Data(), row.FieldIndex);
        ++FCol;
    } else {
        caption += QStringLiteral(" (databáze neexistuje)");
    }
    setWindowTitle(caption);
    ShowGrid();
    return true;
}

// Entry must not be null, and the grid rows must exist already. A record that cannot be parsed
// still takes its place with empty values, so that the headers and values stay aligned.
void TDbHistoryDlg::AddState(const TArchiveDbHistoryRec* Entry, const QString& Record, bool Shown)
{
    const IidaDataSourcePtr source = FDb->GetDataSource();
    TidaRecordBuffer rec(source);
    const IXmlDocumentPtr xml = TXmlDocument::CreateFromXml(Record);
    const bool parsed = xml && xml->DocumentElement();
    if (parsed)
        source->RecordFromXML(rec.Data(), xml);
    else
        WriteLogLine(mtWrn, QStringLiteral("Historie databáze: záznam akce ") + Entry->GroupName +
                                QStringLiteral(" nelze přečíst"));
    FHeader << THeader{Entry->GroupName, UserName(Entry->User), DateTimeToStr(Entry->UpdateTime), Entry->State, Shown};
    for (TGridRow& row : FGrid)
        row.Values << (parsed ? source->GetValueAsString(rec.Data(), row.FieldIndex) : QString());
    ++FCol;
}

// ---------------------------------------------------------------- showing

bool TDbHistoryDlg::ColumnShown(int Column) const
{
    if (Column == 0)
        return true;
    const int state = StateOfColumn(Column);
    return state >= 0 && state < FHeader.size() && FHeader[state].Shown;
}

QString TDbHistoryDlg::CellText(int Row, int Column) const
{
    if (Column == 0) {
        if (Row == rowUser)
            return QStringLiteral("Uživatel");
        if (Row == rowDate)
            return QStringLiteral("Datum");
        return Row - FirstFieldRow < FGrid.size() ? FGrid[Row - FirstFieldRow].Caption : QString();
    }
    const int state = StateOfColumn(Column);
    if (state < 0 || state >= FHeader.size())
        return QString();
    if (Row == rowUser)
        return FHeader[state].User;
    if (Row == rowDate)
        return FHeader[state].Date;
    // Asking past the stored values gives an empty text, not an error.
    const int field = Row - FirstFieldRow;
    return field < FGrid.size() ? FGrid[field].Values.value(state) : QString();
}

bool TDbHistoryDlg::CellChanged(int Row, int Column) const
{
    const int field = Row - FirstFieldRow;
    const int state = StateOfColumn(Column);
    // State 0 has nothing older to compare with and is never marked. For the values A, A, B,
    // column 1 is marked and columns 2 and 3 are not.
    if (Column == 0 || field < 0 || field >= FGrid.size() || state <= 0 || state >= FHeader.size())
        return false;
    const QStringList& values = FGrid[field].Values;
    return values.value(state) != values.value(state - 1);
}

void TDbHistoryDlg::ShowGrid()
{
    TVTHeader& header = Tree->Header();
    header.Columns().Clear();
    TVirtualTreeColumn* captions = header.Columns().Add();
    captions->SetText(QString());
    captions->SetWidth(CaptionWidth);
    for (int column = 1; column <= FCol; ++column) {
        const THeader& h = FHeader[StateOfColumn(column)];
        TVirtualTreeColumn* c = header.Columns().Add();
        c->SetText(h.Action);
        c->SetWidth(StateWidth);
        c->SetImageIndex(StateImages[h.State]);
        // The hidden state keeps its column and is just made invisible, so column numbers still
        // match StateOfColumn.
        if (!h.Shown)
            c->SetOptions(c->Options() - TVTColumnOptions{coVisible});
    }
    Tree->BeginUpdate();
    // The guard ends the update even if adding a row throws; otherwise the tree would stay frozen.
    const auto end = qScopeGuard([this] { Tree->EndUpdate(); });
    Tree->Clear();
    for (int row = 0; row < RowCount(); ++row)
        Tree->AddChild(Tree->RootNode())->Data = row;
}

void TDbHistoryDlg::FillReport(THtmlReport& Report)
{
    // The heading is the window title Load composed, escaped because object names may contain HTML
    // characters.
    Report.Add(QStringLiteral("<h1>") + windowTitle().toHtmlEscaped() + QStringLiteral("</h1>"));
    Report.AddTreeTable(*Tree);
}

void TDbHistoryDlg::ReportBtnClick()
{
    THtmlReport report(windowTitle());
    FillReport(report);
    report.Show();
}
