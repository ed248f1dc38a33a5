/*
 * Two modal forms pick objects of the active graphic file by their documents and write them into a
 * selection set with one INSERT ... SELECT. TSelectByDocuments filters by properties of the linked
 * documents, TSelectByDocLinks by the store the links point to or by having no link. In both,
 * Execute opens the tables and hands them over through SetFiles, the first show fills the trees
 * and loads their saved ticks, and OkBtnClick builds the statement, runs it and passes the set to
 * SelectResultStep. The free functions between the forms turn plain state into SQL text and touch
 * no widget. FRun marks that a form has been filled: it keeps filling from repeating and stops
 * programmatic edits from ticking most criteria.
 */
#include "kernel/attributes/SelectByDocuments.h"

#include "kernel/attributes/SelectBasic.h"
#include "kernel/attributes/SelectCombine.h"
#include "kernel/attributes/SelectResult.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "platform/engine/SqlLiterals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The session name under which the document and link tables are opened; the document picker gets
// the same one, while the selection statements run in the default session of the manager.
const QString Applic = QStringLiteral("applic");
const QString SqlErrorMsg = QStringLiteral("Chyba při vykonavání sql dotazu");
constexpr int QueryTimeout = 60000;
// The document type mask of every type.
constexpr uint32_t EveryDocumentType = 4095;
// Id of the root in the types tree. The site tree gives the same value to its local store node,
// which is why its own root needs a different id.
constexpr int32_t RootId = -1;
// Must differ from RootId: TickedSites drops the node with this id, and with equal values the
// local store would be dropped along with the root.
constexpr int32_t SiteRootId = -2;

// Yields null when there is no map or no configuration manager; callers then skip loading or
// saving tree layouts and the form works on with its default ticks.
IMapCfgStoragePtr DynCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// The pressed variant is the same tick while the mouse button is held, so it counts as ticked. A
// partly ticked parent does not count; Mixed covers that case.
bool FullyTicked(TCheckState State)
{
    return State == csCheckedNormal || State == csCheckedPressed;
}

bool Mixed(TCheckState State)
{
    return State == csMixedNormal || State == csMixedPressed;
}

// Gives one "and(...)" part, or nothing when the criterion is off, so parts can be appended in a
// row. With Before empty, "dam" on Caption gives and(Caption like 'dam%' ignore case), a start
// match; with Before "%" it gives '%dam%', a match anywhere.
QString LikePart(const QString& Field, const char* Before, const std::optional<QString>& Text)
{
    // An unset value and an empty one differ: a criterion that is on with no text still adds like
    // '%', which rows with a null in the column do not pass.
    if (!Text)
        return QString();
    // The user's "%" and "_" keep their meaning as wildcards; only the
    // apostrophes must not end the literal.
    return QStringLiteral("and(") + Field + QStringLiteral(" like '") + QLatin1String(Before) + SqlEscapeStr(*Text) +
           QStringLiteral("%' ignore case)");
}

// The operator comes from the code and the value is a number, so nothing needs escaping: ">=" with
// 100 gives and(Size>=100). An unset bound adds nothing.
QString SizePart(const char* Operator, const std::optional<qint64>& Value)
{
    if (!Value)
        return QString();
    return QStringLiteral("and(Size") + QLatin1String(Operator) + QString::number(*Value) + QLatin1Char(')');
}

// The selection set of the active graphic file that the statements fill.
TSelectFilePtr NewSet(ILayerGRF& Layer, const IidaManagerPtr& Ida)
{
    const TSelectFilePtr set = TSelectFile::Create();
    // The set belongs to the same database, password and default session that RunStatement uses,
    // so one statement can read the source tables and write the set.
    set->Assign(Ida->GetDefaultSession(), Layer.ActiveDatabaseName(), Layer.ActiveTableName(), Layer.ActivePassword(),
                true);
    return set;
}

// Runs Statement on the active database; an error is shown and the run goes on.
void RunStatement(ILayerGRF& Layer, const IidaManagerPtr& Ida, const QString& Statement)
{
    // ExecQuery is followed at once by GetLastError, because another call on the manager in
    // between could replace the error that belongs to this statement.
    const IidaQueryPtr q = Ida->ExecQuery(Ida->GetDefaultSession(), Layer.ActiveDatabaseName(), Layer.ActivePassword(),
                                          Statement, QueryTimeout);
    if (!q || Ida->GetLastError().Number != idaNone)
        MessageError(SqlErrorMsg);
}

// Derives the name of the documents' table from the graphic table, "Plan" to "Plan_Doc". Every
// place that opens, joins or browses that table goes through here, so the suffix is kept in one
// spot.
QString DocTableName(const QString& ActiveTable)
{
    return ActiveTable + QStringLiteral("_Doc");
}

// The link file of the active file's documents, or the open error shown.
IDocumentLinkFilePtr OpenLinks(ILayerGRF& Layer)
{
    // Open takes the name of the documents' table, not of the link table; the message below adds
    // the "X", so for "Plan" the user reads about "Plan_DocX".
    const QString base = DocTableName(Layer.ActiveTableName());
    TIdaError error;
    IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(Applic, Layer.ActiveDatabaseName(), base, Layer.ActivePassword(), false, error);
    if (!links)
        MessageOpenTableError(Layer.ActiveDatabaseName(), base + QStringLiteral("X"), error);
    return links;
}

void ExpandAll(TcrTreeView* Tree)
{
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        Tree->SetExpanded(n, true);
}

// Gives null for a null tree as well, so the callbacks and State need to test only the returned
// node data.
TDocumentTopicNode* TopicNode(const TcrTreeView* Tree, PVirtualNode N)
{
    return Tree ? Tree->GetNodeData<TDocumentTopicNode>(N) : nullptr;
}

QCheckBox* NewCheck(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* c = new QCheckBox(Caption, Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

} // namespace

// ---------------------------------------------------------------- conditions

bool SelectDocIdsList(const QString& Text, QString& Joined)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(-?\\d+)\\s*$"));
    QStringList out;
    for (const QString& item : Text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = number.match(item);
        bool ok = false;
        // The pattern admits any count of digits, so toInt has the last word on the range:
        // 3000000000 matches the pattern but does not fit 32 bits, and the list is refused.
        // Without a match ok stays false.
        const int32_t value = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
        if (!ok)
            return false;
        // Printing the parsed number instead of the typed text means that no character typed by
        // the user reaches the statement.
        out << QString::number(value);
    }
    Joined = out.join(QLatin1Char(','));
    return true;
}

// Builds the text that goes inside the WHERE brackets of SelectByDocumentsStatement. Returns
// false, leaving Condition as it was, only when the document numbers are not a valid list. A
// caller that joins the tables must pass the same DocTable here as to the statement, or the
// prefixed columns name a table that is not in it.
bool SelectByDocumentsCondition(const TSelectByDocumentsState& State, QString& Condition, const QString& DocTable)
{
    // The link table keeps a history of its own under the same names: the
    // documents' columns are named with their table where it is given.
    const QString history = DocTable.isEmpty() ? QString() : SqlQuotedIdent(DocTable) + QLatin1Char('.');
    // A constant true start lets every part begin with "and" and keeps the condition valid when no
    // criterion is on. Idts "3, 5" and SizeFrom 100 add to it and(DocId in (3,5))and(Size>=100).
    QString c = QStringLiteral("(True)");
    // A list of blanks counts as no list, so it leaves the documents unrestricted instead of
    // failing in SelectDocIdsList.
    if (!State.Idts.trimmed().isEmpty()) {
        // The numbers go into the statement as SQL: only whole numbers may.
        QString ids;
        if (!SelectDocIdsList(State.Idts, ids))
            return false;
        c += QStringLiteral("and(DocId in (") + ids + QStringLiteral("))");
    }
    c += SelectInPart(QStringLiteral("DocType"), State.Types);
    c += SizePart(">=", State.SizeFrom);
    c += SizePart("<=", State.SizeTo);
    c += LikePart(QStringLiteral("SourceName"), "", State.SourceNameStart);
    c += LikePart(QStringLiteral("SourceName"), "%", State.SourceNameContains);
    c += LikePart(QStringLiteral("Caption"), "", State.CaptionStart);
    c += LikePart(QStringLiteral("Caption"), "%", State.CaptionContains);
    c += SelectBoundPart(QStringLiteral("AcquisitionDate"), ">=", State.AcquisitionFrom);
    c += SelectBoundPart(QStringLiteral("AcquisitionDate"), "<=", State.AcquisitionTo);
    c += SelectInPart(QStringLiteral("Topic"), State.Topics);
    // From here on the columns carry the history prefix; the parts above use names that are left
    // unqualified.
    c += SelectBoundPart(history + QStringLiteral("CreationTime"), ">=", State.CreationFrom);
    c += SelectBoundPart(history + QStringLiteral("CreationTime"), "<=", State.CreationTo);
    c += SelectInPart(history + QStringLiteral("CreationUser"), State.CreationUsers);
    c += SelectBoundPart(history + QStringLiteral("UpdateTime"), ">=", State.UpdateFrom);
    c += SelectBoundPart(history + QStringLiteral("UpdateTime"), "<=", State.UpdateTo);
    c += SelectInPart(history + QStringLiteral("UpdateUser"), State.UpdateUsers);
    Condition = c;
    return true;
}

// Selects the objects whose links lead to documents matching the condition. An object may have
// several such documents, and GROUP BY over its four key columns reduces them to one row in the
// set.
QString SelectByDocumentsStatement(const QString& SetTable, const QString& LinkTable, const QString& DocTable,
                                   const QString& Condition)
{
    // The condition gets brackets of its own, so whatever operators it contains cannot change how
    // it combines with the DocSite test before it. Table names pass through SqlQuotedIdent;
    // Condition goes in as it is, so its builder is responsible for escaping.
    return QStringLiteral("INSERT INTO ") + SqlQuotedIdent(SetTable) +
           QStringLiteral(" SELECT 0, Kind, Level, Specif, Number, 1.0 FROM ") + SqlQuotedIdent(LinkTable) +
           QStringLiteral(" LEFT JOIN ") + SqlQuotedIdent(DocTable) +
           QStringLiteral(" USING(DocId) WHERE (DocSite='') and (") + Condition +
           QStringLiteral(")GROUP BY Kind, Level, Specif, Number");
}

// Joins one bracketed test per site with "or". The local store, marked by a negative Id, uses a
// fixed test and its Name is ignored; other sites are compared by quoted name. An empty list gives
// an empty text, which is no valid condition, so callers need at least one site.
QString SelectByDocLinksCondition(const QList<TSelectDocSite>& Sites)
{
    QStringList parts;
    for (const TSelectDocSite& s : Sites)
        parts << (s.Id < 0 ? QStringLiteral("(DocSite='')")
                           : QStringLiteral("(DocSite=") + SqlQuotedStr(s.Name) + QLatin1Char(')'));
    return parts.join(QStringLiteral("or"));
}

// Works on the link table alone, since the site is stored with each link. GROUP BY keeps an object
// linked several times down to one row, and the brackets hold the "or" chain together.
QString SelectByDocLinksStatement(const QString& SetTable, const QString& LinkTable, const QString& Condition)
{
    return QStringLiteral("INSERT INTO ") + SqlQuotedIdent(SetTable) +
           QStringLiteral(" SELECT 0, Kind, Level, Specif, Number, 1.0 FROM ") + SqlQuotedIdent(LinkTable) +
           QStringLiteral(" WHERE (") + Condition + QStringLiteral(")GROUP BY Kind, Level, Specif, Number");
}

// Finds objects with no link at all: the left join keeps every graphic row, and where no link
// matches, the link columns are null, so X.DocId is null singles those rows out. An object with
// even one link never passes. Kind is limited to 1 to 9, both ends included.
QString SelectWithoutDocumentsStatement(const QString& SetTable, const QString& GrfTable, const QString& LinkTable)
{
    return QStringLiteral("INSERT INTO ") + SqlQuotedIdent(SetTable) +
           QStringLiteral(" SELECT 0, Kind, Level, Specif, Number, 1.0 FROM ") + SqlQuotedIdent(GrfTable) +
           QStringLiteral(" LEFT JOIN ") + SqlQuotedIdent(LinkTable) +
           QStringLiteral(" as X USING(Kind, Level, Specif, Number) WHERE (X.DocId is null)AND(Kind>=") +
           QString::number(1) + QStringLiteral(")AND(Kind<=") + QString::number(9) + QLatin1Char(')');
}

// ---------------------------------------------------------------- TSelectByDocuments

TSelectByDocuments::TSelectByDocuments(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SelectByDocuments"));
    setWindowTitle(QStringLiteral("Základní výběr podle připojených dokumentů"));
    FormStorage.Section = QStringLiteral("TSelectByDocuments");
    resize(640, 460);
    auto* main = new QVBoxLayout(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // ---- "Základní": the types beside the criteria
    BasicSht = new QWidget(PageControl);
    BasicSht->setObjectName(QStringLiteral("BasicSht"));
    auto* basic = new QHBoxLayout(BasicSht);
    auto* splitter = new QSplitter(Qt::Horizontal, BasicSht);
    TypeTree = NewSelectTree(QStringLiteral("TypeTree"), splitter);
    TypeTree->setMinimumWidth(160);
    splitter->addWidget(TypeTree);
    Panel4 = new QWidget(splitter);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    splitter->addWidget(Panel4);
    basic->addWidget(splitter);
    auto* grid = new QGridLayout(Panel4);
    int row = 0;
    // Chk and Edi are references to the members, so the helper both creates the widgets and stores
    // them. The inner handler copies the pointer Chk, which is why the box must be created before
    // connect.
    const auto sizeRow = [&](const char* ChkName, const QString& Caption, const char* EdiName, QCheckBox*& Chk,
                             TcrNumericEdit*& Edi) {
        Chk = NewCheck(Panel4, ChkName, Caption);
        Edi = new TcrNumericEdit(Panel4);
        Edi->setObjectName(QLatin1String(EdiName));
        Edi->SetDecimal(0);
        Edi->SetMinValue(0);
        Edi->SetValue(0);
        grid->addWidget(Chk, row, 0);
        grid->addWidget(Edi, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("[b]"), Panel4), row, 2);
        ++row;
        // Typing a size switches its criterion on. Before FRun is set, changes come from the
        // program and leave the box alone.
        connect(Edi, &QLineEdit::textChanged, this, [this, Chk] {
            if (FRun)
                Chk->setChecked(true);
        });
    };
    sizeRow("SizeFromChk", QStringLiteral("velikost od"), "SizeFromEdi", SizeFromChk, SizeFromEdi);
    sizeRow("SizeToChk", QStringLiteral("velikost do"), "SizeToEdi", SizeToChk, SizeToEdi);
    const auto textRow = [&](const char* ChkName, const QString& Caption, const char* EdiName, QCheckBox*& Chk,
                             TcrEdit*& Edi) {
        Chk = NewCheck(Panel4, ChkName, Caption);
        Edi = new TcrEdit(Panel4);
        Edi->setObjectName(QLatin1String(EdiName));
        grid->addWidget(Chk, row, 0);
        grid->addWidget(Edi, row, 1, 1, 2);
        ++row;
        connect(Edi, &QLineEdit::textChanged, this, [this, Chk] {
            if (FRun)
                Chk->setChecked(true);
        });
    };
    textRow("SourceNameStartChk", QStringLiteral("název začíná"), "SourceNameStartEdi", SourceNameStartChk,
            SourceNameStartEdi);
    textRow("SourceNameContainsChk", QStringLiteral("název obsahuje"), "SourceNameContainsEdi",
            SourceNameContainsChk, SourceNameContainsEdi);
    textRow("CaptionStartChk", QStringLiteral("popis začíná"), "CaptionStartEdi", CaptionStartChk, CaptionStartEdi);
    textRow("CaptionContainsChk", QStringLiteral("popis obsahuje"), "CaptionContainsEdi", CaptionContainsChk,
            CaptionContainsEdi);

    // Passed as a function rather than a value: FRun is still false while the constructor runs,
    // and the date rows have to see its state at the time of an edit.
    const auto ticking = [this] { return FRun; };
    const auto dateRow = [&](QWidget* Panel, QVBoxLayout* Box, const char* ChkName, const QString& Caption,
                             const QString& DateName, const QString& TimeName, QCheckBox*& Chk, TcrDateEdit*& Date,
                             TcrTimeEdit*& Time) {
        const TSelectDateRow r =
            AddSelectDateRow(Panel, Box, QLatin1String(ChkName), Caption, DateName, TimeName, ticking);
        Chk = r.Check;
        Date = r.Date;
        Time = r.Time;
    };
    pnlAcquisitionDate = new QGroupBox(QStringLiteral("datum zpracování"), Panel4);
    pnlAcquisitionDate->setObjectName(QStringLiteral("pnlAcquisitionDate"));
    auto* acquisition = new QVBoxLayout(pnlAcquisitionDate);
    dateRow(pnlAcquisitionDate, acquisition, "chbAcquisitionDateFrom", QStringLiteral("od"),
            QStringLiteral("dedAcquisitionDateFrom"), QStringLiteral("tedAcquisitionDateFrom"),
            chbAcquisitionDateFrom, dedAcquisitionDateFrom, tedAcquisitionDateFrom);
    dateRow(pnlAcquisitionDate, acquisition, "chbAcquisitionDateTo", QStringLiteral("do"),
            QStringLiteral("dedAcquisitionDateTo"), QStringLiteral("tedAcquisitionDateTo"), chbAcquisitionDateTo,
            dedAcquisitionDateTo, tedAcquisitionDateTo);
    grid->addWidget(pnlAcquisitionDate, row++, 0, 1, 3);
    // The row index now points below the last used row; giving that empty row the stretch keeps
    // the criteria packed at the top.
    grid->setRowStretch(row, 1);

    // ---- "Téma"
    TopicSht = new QWidget(PageControl);
    TopicSht->setObjectName(QStringLiteral("TopicSht"));
    auto* topic = new QVBoxLayout(TopicSht);
    TopicTree = NewSelectTree(QStringLiteral("TopicTree"), TopicSht);
    // The topics carry the store's node data, not the selection trees'.
    TopicTree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode N, int, TVSTTextType, QString& Text) {
        if (const TDocumentTopicNode* node = TopicNode(TopicTree, N))
            Text = node->Name;
    };
    TopicTree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode N, QString& Name) {
        if (const TDocumentTopicNode* node = TopicNode(TopicTree, N))
            Name = QString::number(node->Code);
    };
    topic->addWidget(TopicTree);

    // ---- "Historie"
    HistorySht = new QWidget(PageControl);
    HistorySht->setObjectName(QStringLiteral("HistorySht"));
    auto* history = new QHBoxLayout(HistorySht);
    CreatePnl = NewSelectHistoryPanel(HistorySht, QStringLiteral("CreatePnl"), QStringLiteral("Založení dokumentu"),
                                      QStringLiteral("Creation"), ticking, CreationUsersTree, CreationFromChk,
                                      CreationDateFromEdi, CreationTimeFromEdi, CreationToChk, CreationDateToEdi,
                                      CreationTimeToEdi);
    UpdatePnl = NewSelectHistoryPanel(HistorySht, QStringLiteral("UpdatePnl"), QStringLiteral("Aktualizace dokumentu"),
                                      QStringLiteral("Update"), ticking, UpdateUsersTree, UpdateFromChk,
                                      UpdateDateFromEdi, UpdateTimeFromEdi, UpdateToChk, UpdateDateToEdi,
                                      UpdateTimeToEdi);
    history->addWidget(CreatePnl, 1);
    history->addWidget(UpdatePnl, 1);

    PageControl->addTab(BasicSht, QStringLiteral("Základní"));
    PageControl->addTab(TopicSht, QStringLiteral("Téma"));
    PageControl->addTab(HistorySht, QStringLiteral("Historie"));
    main->addWidget(PageControl, 1);

    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* idts = new QHBoxLayout(Panel5);
    idts->setContentsMargins(0, 0, 0, 0);
    IdtsChg = NewCheck(Panel5, "IdtsChg", QStringLiteral("vybrané dokumenty"));
    IdtsEdi = new TcrComboEdit(Panel5);
    IdtsEdi->setObjectName(QStringLiteral("IdtsEdi"));
    IdtsEdi->SetAllowUserInput(true);
    IdtsEdi->OnButtonClick = [this](QObject*) { IdtsEdiButtonClick(); };
    // Unlike the other criteria this one ignores FRun, so even a programmatic change of the text
    // ticks the box. That is why restoreControls has to set the boxes after the editors.
    connect(IdtsEdi, &QLineEdit::textChanged, this, [this] { IdtsChg->setChecked(true); });
    idts->addWidget(IdtsChg);
    idts->addWidget(IdtsEdi, 1);
    main->addWidget(Panel5);

    NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                           DisjunctionRad, ConjunctionRad);
    main->addWidget(Panel2);
    NewOkCancelPanel(*this, Panel1, OkBtn, CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, &TSelectByDocuments::OkBtnClick);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        restoreControls(Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) { saveControls(Ini, Section); };
}

TSelectByDocuments::~TSelectByDocuments() = default;

// Has to be called before the form is shown: FormShow reads the topics from DocSite, and
// OkBtnClick does nothing without DocLink. The form holds both pointers for its lifetime.
void TSelectByDocuments::SetFiles(const IDocumentSiteFilePtr& DocSite, const IDocumentLinkFilePtr& DocLink)
{
    FDocSite = DocSite;
    FDocLink = DocLink;
}

// Opens the documents' table first and the links second; if either fails, the error has been shown
// and the dialog does not appear. The pointers captured by the lambda reach the form through
// SetFiles before it runs.
bool TSelectByDocuments::Execute()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->ActiveFile(true))
        return false;
    const QString database = layer->ActiveDatabaseName();
    const QString table = DocTableName(layer->ActiveTableName());
    TIdaError error;
    const IDocumentSiteFilePtr site =
        TDocumentSiteFile::Open(Applic, database, table, layer->ActivePassword(), false, error);
    if (!site) {
        MessageOpenTableError(database, table, error);
        return false;
    }
    const IDocumentLinkFilePtr links = OpenLinks(*layer);
    if (!links)
        return false;
    return ExecuteWith<TSelectByDocuments>([&](TSelectByDocuments& F) { F.SetFiles(site, links); },
                                           [](TSelectByDocuments&) {});
}

// Makes the form available by its class name to RunClassCreator. The parameter map is ignored,
// since Execute takes what it needs from the active layer.
void TSelectByDocuments::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectByDocuments"), [](QVariantMap&) { return Execute(); });
}

bool TSelectByDocuments::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// FormShow and FormHide both walk this list, so a tree added here has its layout loaded and saved
// alike. TypeTree is recognised there by pointer, not by position.
QList<TcrTreeView*> TSelectByDocuments::trees() const
{
    return {TypeTree, TopicTree, CreationUsersTree, UpdateUsersTree};
}

// The tree layouts go to the dynamic configuration under the same section name that the form
// storage uses for the other controls.
QString TSelectByDocuments::configSection() const
{
    return FormStorage.Section;
}

void TSelectByDocuments::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // FRun stays set after the first show, so showing the form again keeps the current ticks
    // instead of refilling the trees.
    if (!FRun)
        FormShow();
}

void TSelectByDocuments::hideEvent(QHideEvent* e)
{
    // A form that has never been filled has empty trees, and saving those would overwrite the
    // stored layout.
    if (FRun)
        FormHide();
    TxForm::hideEvent(e);
}

void TSelectByDocuments::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    // The creation panel takes half of the history page; the criteria keep
    // the types tree its minimum width beside them.
    HistorySht->layout()->invalidate();
    // The minimum follows the criteria panel's size hint, which depends on font and captions; the
    // types tree starts at 160 and 24 is added for the surroundings.
    setMinimumWidth(TypeTree->minimumWidth() + Panel4->minimumSizeHint().width() + 24);
}

// Fills the trees, then applies the saved layout, then expands, then sets FRun. The layout refers
// to nodes, so they have to exist first, and expanding afterwards overrides any collapsed state
// that was loaded.
void TSelectByDocuments::FormShow()
{
    EnableSelectCombine(NewRad, DisjunctionRad, ConjunctionRad);
    PageControl->setCurrentWidget(BasicSht);

    TypeTree->Clear();
    PVirtualNode types = AddSelectNode(TypeTree, nullptr, QStringLiteral("Typ dokumentace"), RootId, false);
    const auto& names = DocumentTypeCaptions();
    // A type's id is its index in the caption list, so the third caption has id 2. These ids go
    // into the DocType test, so the order of the captions must agree with the stored values.
    for (size_t i = 0; i < names.size(); ++i)
        AddSelectNode(TypeTree, types, names[i], int32_t(i), false);
    TypeTree->SetExpanded(types, true);

    FillSelectUsers(CreationUsersTree);
    FillSelectUsers(UpdateUsersTree);

    LoadTopicTree(*TopicTree, FDocSite);
    // The topics come from the store's loader, so their check boxes are set up here. All start
    // ticked; a saved layout applied below may change that.
    for (PVirtualNode n = TopicTree->GetFirst(); n; n = TopicTree->GetNext(n)) {
        TopicTree->SetCheckType(n, ctTriStateCheckBox);
        TopicTree->SetCheckState(n, csCheckedNormal);
    }

    const IMapCfgStoragePtr dyn = DynCfg();
    for (TcrTreeView* tree : trees()) {
        if (dyn)
            tree->LoadBodyLayout(dyn->GetIniFileObject(), configSection(), true);
        // The types are shown in full, while the other trees open just their first level, as their
        // content may be long or deep.
        if (tree == TypeTree)
            ExpandAll(tree);
        else if (PVirtualNode first = tree->GetFirst())
            tree->SetExpanded(first, true);
    }
    // Last on purpose: everything the form changes while being filled still counts as programmatic
    // and ticks no criterion.
    FRun = true;
}

void TSelectByDocuments::FormHide()
{
    if (const IMapCfgStoragePtr dyn = DynCfg())
        for (TcrTreeView* tree : trees())
            tree->SaveBodyLayout(dyn->GetIniFileObject(), configSection(), true);
}

// Reads each control under its object name plus a suffix, for example "SizeFromEdi.Value". The
// current value is the default, so a key not yet stored leaves its control unchanged. Renaming a
// widget or a suffix loses the stored value.
void TSelectByDocuments::restoreControls(TCustomIniFile& Ini, const QString& Section)
{
    const auto date = [&](TcrDateEdit* E) {
        E->SetDate(Ini.ReadFloat(Section, E->objectName() + QStringLiteral(".Date"), E->Date()));
    };
    const auto time = [&](TcrTimeEdit* E) {
        E->SetTime(Ini.ReadFloat(Section, E->objectName() + QStringLiteral(".Time"), E->Time()));
    };
    const auto check = [&](QCheckBox* C) {
        C->setChecked(Ini.ReadBool(Section, C->objectName() + QStringLiteral(".Checked"), C->isChecked()));
    };
    const auto text = [&](QLineEdit* E) {
        E->setText(Ini.ReadString(Section, E->objectName() + QStringLiteral(".Text"), E->text()));
    };
    const auto value = [&](TcrNumericEdit* E) {
        E->SetValue(Ini.ReadFloat(Section, E->objectName() + QStringLiteral(".Value"), E->Value().toDouble()));
    };
    for (TcrDateEdit* e : {CreationDateFromEdi, CreationDateToEdi, UpdateDateFromEdi, UpdateDateToEdi,
                           dedAcquisitionDateFrom, dedAcquisitionDateTo})
        date(e);
    for (TcrTimeEdit* e : {CreationTimeFromEdi, CreationTimeToEdi, UpdateTimeFromEdi, UpdateTimeToEdi,
                           tedAcquisitionDateFrom, tedAcquisitionDateTo})
        time(e);
    for (TcrNumericEdit* e : {SizeFromEdi, SizeToEdi})
        value(e);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{SourceNameContainsEdi, SourceNameStartEdi,
                                                          CaptionContainsEdi, CaptionStartEdi, IdtsEdi})
        text(e);
    // The check boxes last: restoring an editor must not tick its box.
    for (QCheckBox* c : {CreationFromChk, CreationToChk, UpdateFromChk, UpdateToChk, SizeFromChk, SizeToChk,
                         SourceNameContainsChk, SourceNameStartChk, CaptionContainsChk, CaptionStartChk,
                         chbAcquisitionDateFrom, chbAcquisitionDateTo, IdtsChg})
        check(c);
}

// The mirror of restoreControls: lists, key suffixes and value types must stay the same in both.
// The order is free here, because reading the controls changes nothing.
void TSelectByDocuments::saveControls(TCustomIniFile& Ini, const QString& Section)
{
    for (TcrDateEdit* e : {CreationDateFromEdi, CreationDateToEdi, UpdateDateFromEdi, UpdateDateToEdi,
                           dedAcquisitionDateFrom, dedAcquisitionDateTo})
        Ini.WriteFloat(Section, e->objectName() + QStringLiteral(".Date"), e->Date());
    for (TcrTimeEdit* e : {CreationTimeFromEdi, CreationTimeToEdi, UpdateTimeFromEdi, UpdateTimeToEdi,
                           tedAcquisitionDateFrom, tedAcquisitionDateTo})
        Ini.WriteFloat(Section, e->objectName() + QStringLiteral(".Time"), e->Time());
    for (TcrNumericEdit* e : {SizeFromEdi, SizeToEdi})
        Ini.WriteFloat(Section, e->objectName() + QStringLiteral(".Value"), e->Value().toDouble());
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{SourceNameContainsEdi, SourceNameStartEdi,
                                                          CaptionContainsEdi, CaptionStartEdi, IdtsEdi})
        Ini.WriteString(Section, e->objectName() + QStringLiteral(".Text"), e->text());
    for (QCheckBox* c : {CreationFromChk, CreationToChk, UpdateFromChk, UpdateToChk, SizeFromChk, SizeToChk,
                         SourceNameContainsChk, SourceNameStartChk, CaptionContainsChk, CaptionStartChk,
                         chbAcquisitionDateFrom, chbAcquisitionDateTo, IdtsChg})
        Ini.WriteBool(Section, c->objectName() + QStringLiteral(".Checked"), c->isChecked());
}

// Lets the user pick documents in the browser form, starting from the numbers already typed.
// DocIds serves both ways: it carries the current numbers in and the chosen ones out.
void TSelectByDocuments::IdtsEdiButtonClick()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    QVariantList ids;
    // More lenient than SelectDocIdsList: items that are not numbers are skipped, so "4, x, 9"
    // opens the browser with 4 and 9 chosen.
    for (const QString& item : IdtsEdi->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int32_t id = item.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    QVariantMap params{{QStringLiteral("MultiSelect"), true},
                       {QStringLiteral("SessionName"), Applic},
                       {QStringLiteral("DatabaseName"), layer->ActiveDatabaseName()},
                       {QStringLiteral("TableName"), DocTableName(layer->ActiveTableName())},
                       {QStringLiteral("Password"), QString()},
                       {QStringLiteral("DocTypes"), EveryDocumentType},
                       {QStringLiteral("DocIds"), ids}};
    // When the browser reports failure or is cancelled, the typed text and its tick stay as they
    // were.
    if (!RunClassCreator(QStringLiteral("TBrwDocumentSite"), params, QStringLiteral("TSelectByDocuments")))
        return;
    QStringList chosen;
    for (const QVariant& v : params.value(QStringLiteral("DocIds")).toList())
        chosen << QString::number(v.toInt());
    // The blank after each comma is harmless, since SelectDocIdsList accepts spaces around a
    // number.
    IdtsEdi->setText(chosen.join(QStringLiteral(", ")));
    // Needed although the text handler ticks the box too: choosing the same documents again leaves
    // the text equal, and textChanged is then not emitted.
    IdtsChg->setChecked(true);
}

// Gathers the controls into plain data for SelectByDocumentsCondition. A criterion whose box is
// off stays unset whatever its editor contains, so its stored value can remain visible without
// taking effect.
TSelectByDocumentsState TSelectByDocuments::State() const
{
    const auto size = [](const QCheckBox* Chk, TcrNumericEdit* Edi) -> std::optional<qint64> {
        if (!Chk->isChecked())
            return std::nullopt;
        // The editor's value passes through a double, which holds whole numbers exactly up to
        // 2^53, ample for sizes in bytes.
        return qint64(Edi->Value().toDouble());
    };
    const auto text = [](const QCheckBox* Chk, const QLineEdit* Edi) -> std::optional<QString> {
        if (!Chk->isChecked())
            return std::nullopt;
        return Edi->text();
    };
    TSelectByDocumentsState s;
    if (IdtsChg->isChecked())
        s.Idts = IdtsEdi->text();
    s.Types = SelectTreeState(TypeTree);
    s.SizeFrom = size(SizeFromChk, SizeFromEdi);
    s.SizeTo = size(SizeToChk, SizeToEdi);
    s.SourceNameStart = text(SourceNameStartChk, SourceNameStartEdi);
    s.SourceNameContains = text(SourceNameContainsChk, SourceNameContainsEdi);
    s.CaptionStart = text(CaptionStartChk, CaptionStartEdi);
    s.CaptionContains = text(CaptionContainsChk, CaptionContainsEdi);
    s.AcquisitionFrom = SelectDateTimeBound(chbAcquisitionDateFrom, dedAcquisitionDateFrom, tedAcquisitionDateFrom);
    s.AcquisitionTo = SelectDateTimeBound(chbAcquisitionDateTo, dedAcquisitionDateTo, tedAcquisitionDateTo);
    // Every ticked topic at any depth; a node that only groups the levels of
    // a path (code 0 below the root) stands for no topic.
    PVirtualNode root = TopicTree->GetFirst();
    // Mixed records that the topics are partly ticked. The root then fails FullyTicked, so Ids
    // holds just the ticked nodes below it. With code 7 and a grouping node of code 0 ticked, Ids
    // is {7}.
    s.Topics.Mixed = root && Mixed(TopicTree->CheckState(root));
    for (PVirtualNode n = root; n; n = TopicTree->GetNext(n)) {
        const TDocumentTopicNode* node = TopicNode(TopicTree, n);
        // The root is accepted whatever its code, so a fully ticked tree lists it together with
        // the topics below; the test for 0 applies to the deeper nodes.
        if (node && FullyTicked(TopicTree->CheckState(n)) && (n == root || node->Code != 0))
            s.Topics.Ids << node->Code;
    }
    s.CreationFrom = SelectDateTimeBound(CreationFromChk, CreationDateFromEdi, CreationTimeFromEdi);
    s.CreationTo = SelectDateTimeBound(CreationToChk, CreationDateToEdi, CreationTimeToEdi);
    s.CreationUsers = SelectTreeState(CreationUsersTree);
    s.UpdateFrom = SelectDateTimeBound(UpdateFromChk, UpdateDateFromEdi, UpdateTimeFromEdi);
    s.UpdateTo = SelectDateTimeBound(UpdateToChk, UpdateDateToEdi, UpdateTimeToEdi);
    s.UpdateUsers = SelectTreeState(UpdateUsersTree);
    return s;
}

// Pairs each tree with its message and the tab page that holds it, so the check can refer the user
// to a tree on a page not currently shown. OkBtnClick goes no further on a false result.
bool TSelectByDocuments::checkRoots()
{
    const QString noUser = QStringLiteral("Není vybrán žádný uživatel!");
    return SelectRootsTicked(PageControl, {{TypeTree, QStringLiteral("Není vybrán žádný typ dokumentu!"), BasicSht},
                                           {TopicTree, QStringLiteral("Není vybrán žádné téma!"), TopicSht},
                                           {CreationUsersTree, noUser, HistorySht},
                                           {UpdateUsersTree, noUser, HistorySht}});
}

// Validates everything before the selection set is created, so a refused input leaves no set
// behind. The form closes unless SelectResultStep answers srKeepOpen, which lets the user change
// the criteria and try again.
void TSelectByDocuments::OkBtnClick()
{
    if (!checkRoots())
        return;
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida || !FDocLink)
        return;
    QString condition;
    const QString docs = DocTableName(layer->ActiveTableName());
    // The same docs name goes to the condition and to the statement below, which makes the
    // prefixed history columns refer to the joined table.
    if (!SelectByDocumentsCondition(State(), condition, docs)) {
        // Typed numbers that are not numbers would change the statement.
        MessageError(SqlErrorMsg);
        IdtsEdi->setFocus();
        return;
    }
    TSelectFilePtr set;
    {
        // The scope ends the wait cursor as soon as the statement has finished, before
        // SelectResultStep takes over; set is declared outside it so that it outlives the block.
        TScreenCursorScope wait(crSQLWait);
        set = NewSet(*layer, ida);
        RunStatement(*layer, ida,
                     SelectByDocumentsStatement(set->GetTableName(), DocumentLinkTableName(docs), docs, condition));
    }
    if (SelectResultStep(*layer, set, SelectCombineOf(DisjunctionRad, ConjunctionRad)) != srKeepOpen)
        accept();
}

// ---------------------------------------------------------------- TSelectByDocLinks

TSelectByDocLinks::TSelectByDocLinks(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SelectByDocLinks"));
    setWindowTitle(QStringLiteral("Základní výběr podle vazeb na dokumentaci"));
    FormStorage.Section = QStringLiteral("TSelectByDocLinks");
    resize(420, 400);
    auto* main = new QVBoxLayout(this);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* panel = new QVBoxLayout(Panel3);
    UnexistChk = new QRadioButton(QStringLiteral("Bez dokumentace"), Panel3);
    UnexistChk->setObjectName(QStringLiteral("UnexistChk"));
    InSiteChk = new QRadioButton(QStringLiteral("Podle příslušnosti k úložišti"), Panel3);
    InSiteChk->setObjectName(QStringLiteral("InSiteChk"));
    InSiteChk->setChecked(true);
    // A click beside a caption does not choose it.
    for (QRadioButton* r : {UnexistChk, InSiteChk})
        r->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    SiteTree = NewSelectTree(QStringLiteral("SiteTree"), Panel3);
    panel->addWidget(UnexistChk);
    panel->addWidget(InSiteChk);
    panel->addWidget(SiteTree, 1);
    main->addWidget(Panel3, 1);
    // Connected after SiteTree exists, because InSiteChkClick uses it, and the setChecked above
    // would otherwise reach it too early. A change of mode toggles both buttons and calls the
    // handler twice with the same final result.
    connect(UnexistChk, &QRadioButton::toggled, this, &TSelectByDocLinks::InSiteChkClick);
    connect(InSiteChk, &QRadioButton::toggled, this, &TSelectByDocLinks::InSiteChkClick);

    NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                           DisjunctionRad, ConjunctionRad);
    main->addWidget(Panel2);
    NewOkCancelPanel(*this, Panel1, OkBtn, CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, &TSelectByDocLinks::OkBtnClick);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // Ticking one button clears the other, and Qt refuses to clear the ticked button of an
        // exclusive pair, so the order of the two calls does not matter for a stored pair. The
        // ticks of the sites are kept separately, with the tree layout.
        UnexistChk->setChecked(Ini.ReadBool(Section, QStringLiteral("UnexistChk.Checked"), UnexistChk->isChecked()));
        InSiteChk->setChecked(Ini.ReadBool(Section, QStringLiteral("InSiteChk.Checked"), InSiteChk->isChecked()));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteBool(Section, QStringLiteral("UnexistChk.Checked"), UnexistChk->isChecked());
        Ini.WriteBool(Section, QStringLiteral("InSiteChk.Checked"), InSiteChk->isChecked());
    };
}

TSelectByDocLinks::~TSelectByDocLinks() = default;

// To be called before the form is shown, since FormShow reads the list of sites from this file.
void TSelectByDocLinks::SetFiles(const IDocumentLinkFilePtr& DocLink)
{
    FDocLink = DocLink;
}

// Needs just the link file; the documents' own table is not opened, because neither mode looks at
// document properties.
bool TSelectByDocLinks::Execute()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->ActiveFile(true))
        return false;
    const IDocumentLinkFilePtr links = OpenLinks(*layer);
    if (!links)
        return false;
    return ExecuteWith<TSelectByDocLinks>([&](TSelectByDocLinks& F) { F.SetFiles(links); },
                                          [](TSelectByDocLinks&) {});
}

void TSelectByDocLinks::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectByDocLinks"), [](QVariantMap&) { return Execute(); });
}

bool TSelectByDocLinks::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

QString TSelectByDocLinks::configSection() const
{
    return FormStorage.Section;
}

void TSelectByDocLinks::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (!FRun)
        FormShow();
}

void TSelectByDocLinks::hideEvent(QHideEvent* e)
{
    if (FRun)
        FormHide();
    TxForm::hideEvent(e);
}

// Fills the site tree before its layout is loaded, so that the saved ticks find their nodes. FRun
// comes last and keeps a later show from discarding the user's ticks.
void TSelectByDocLinks::FormShow()
{
    EnableSelectCombine(NewRad, DisjunctionRad, ConjunctionRad);
    SiteTree->Clear();
    PVirtualNode root = AddSelectNode(SiteTree, nullptr, QStringLiteral("Úložiště"), SiteRootId, false);
    // RootId, a negative value, is what SelectByDocLinksCondition recognises as the local store;
    // the linked sites below use indexes from 0 up and so cannot collide with it.
    AddSelectNode(SiteTree, root, QStringLiteral("místní úložiště"), RootId, false);
    // Without a link file or a link table the tree offers the local store alone.
    if (const std::shared_ptr<IObjLinkTable> sites = FDocLink ? FDocLink->ReadLinkTable() : nullptr)
        for (int i = 0; i < sites->GetLinkCount(); ++i)
            AddSelectNode(SiteTree, root, sites->GetLinkName(i), i, false);
    if (const IMapCfgStoragePtr dyn = DynCfg())
        SiteTree->LoadBodyLayout(dyn->GetIniFileObject(), configSection(), true);
    ExpandAll(SiteTree);
    // Called directly, as no toggled signal need have come since the mode was set; it brings the
    // tree's enabled state in line with the buttons.
    InSiteChkClick();
    FRun = true;
}

void TSelectByDocLinks::FormHide()
{
    if (const IMapCfgStoragePtr dyn = DynCfg())
        SiteTree->SaveBodyLayout(dyn->GetIniFileObject(), configSection(), true);
}

// Choosing sites makes sense in one mode only; in the other the tree is greyed but keeps its ticks
// for when the user switches back.
void TSelectByDocLinks::InSiteChkClick()
{
    SiteTree->setEnabled(InSiteChk->isChecked());
}

// Returns the ticked stores without the root, which merely groups them. With the local store and
// the third linked site ticked the Ids are -1 and 2, and the condition becomes a test for each,
// joined by "or". The node text is the site name compared with DocSite.
QList<TSelectDocSite> TSelectByDocLinks::TickedSites() const
{
    QList<TSelectDocSite> out;
    for (PVirtualNode n = SiteTree->GetFirst(); n; n = SiteTree->GetNext(n)) {
        const TSelectNode* node = TSelectBasicDlg::Node(SiteTree, n);
        if (node && node->Id != SiteRootId && FullyTicked(SiteTree->CheckState(n)))
            out << TSelectDocSite{node->Id, node->Text};
    }
    return out;
}

// Runs one of two statements by the chosen mode and then follows the same path as the other form:
// combine the result with the current selection and close unless told to stay open.
void TSelectByDocLinks::OkBtnClick()
{
    const bool bySite = InSiteChk->isChecked();
    // Checked only in site mode, where an empty choice would give an empty condition; the search
    // for objects without documents does not use the tree.
    if (bySite && SelectTreeUnticked(SiteTree)) {
        MessageWarningFmt(QStringLiteral("Není vybráno žádné úložiště!"), {});
        SiteTree->setFocus();
        return;
    }
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    TSelectFilePtr set;
    {
        TScreenCursorScope wait(crSQLWait);
        set = NewSet(*layer, ida);
        // The link table's name is derived in two steps, from the graphic table to the documents'
        // table and from that to the links, and serves both statements.
        const QString links = DocumentLinkTableName(DocTableName(layer->ActiveTableName()));
        RunStatement(*layer, ida,
                     bySite ? SelectByDocLinksStatement(set->GetTableName(), links,
                                                        SelectByDocLinksCondition(TickedSites()))
                            : SelectWithoutDocumentsStatement(set->GetTableName(), layer->ActiveTableName(), links));
    }
    if (SelectResultStep(*layer, set, SelectCombineOf(DisjunctionRad, ConjunctionRad)) != srKeepOpen)
        accept();
}
