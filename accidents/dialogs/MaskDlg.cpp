/*
 * Provides the common frame of the record dialogs: it opens a level's table, moves an object's
 * record between the table and the dialog's data, and shows it with comment and history pages.
 * Execute reads or starts the record, lets the user edit it and calls WriteData only after
 * acceptance; Carry reads a record just to collect values for another. ReadData and WriteData need
 * FDb open, which both entry points see to first. A registry maps levels to dialog creators, and
 * the Install functions connect it to the hooks through which the application calls these dialogs.
 */
#include "accidents/dialogs/MaskDlg.h"

#include "accidents/dialogs/ZakresDlg.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The image of the cancel button when it is the only way out.
constexpr int cCloseImageIndex = 3;

// The map is built on the first call, so a registration made during program start finds it ready
// whatever the order of initialisation.
QMap<uint16_t, TMaskDlgCreator>& Creators()
{
    static QMap<uint16_t, TMaskDlgCreator> creators;
    return creators;
}

// Null without a graphic layer, so callers test the result before use.
IGrfAppInterfacePtr App()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

QLineEdit* HistoryEdit(QWidget* Page, QFormLayout* Form, const char* Name, const QString& Caption)
{
    auto* edit = new QLineEdit(Page);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setReadOnly(true);
    Form->addRow(Caption, edit);
    return edit;
}

} // namespace

// Creates the frame with an empty main page. FlevelName stays empty when there is no application
// interface, and Execute falls back on it for the title of a new record.
TMaskDlg::TMaskDlg(uint16_t Level, QWidget* Owner) : TxForm(Owner), FLevel(Level)
{
    setObjectName(QStringLiteral("MaskDlg"));
    setWindowTitle(QStringLiteral("MaskDlg"));
    if (const IGrfAppInterfacePtr app = App())
        FlevelName = app->GetLevel(Level).Name;

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    MainSth = new QWidget(PageControl);
    MainSth->setObjectName(QStringLiteral("MainSth"));
    PageControl->addTab(MainSth, QStringLiteral("Hlavní"));
    MemoSht = new QWidget(PageControl);
    MemoSht->setObjectName(QStringLiteral("MemoSht"));
    auto* memo = new QVBoxLayout(MemoSht);
    CommentEdi = new QPlainTextEdit(MemoSht);
    CommentEdi->setObjectName(QStringLiteral("CommentEdi"));
    memo->addWidget(CommentEdi);
    PageControl->addTab(MemoSht, QStringLiteral("Poznámka"));
    ZalozaniTab = new QWidget(PageControl);
    ZalozaniTab->setObjectName(QStringLiteral("ZalozaniTab"));
    auto* history = new QFormLayout(ZalozaniTab);
    CreationEdi = HistoryEdit(ZalozaniTab, history, "CreationEdi", QStringLiteral("Založení"));
    UpdateEdi = HistoryEdit(ZalozaniTab, history, "UpdateEdi", QStringLiteral("Změna"));
    PageControl->addTab(ZalozaniTab, QStringLiteral("Historie"));
    layout->addWidget(PageControl);

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* buttons = new QHBoxLayout(BtnPanel);
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), BtnPanel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    // The button goes to OKClicked, not straight to OKBtnClick, because OKClicked decides
    // afterwards whether the dialog may close.
    connect(OKBtn, &QPushButton::clicked, this, &TMaskDlg::OKClicked);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), BtnPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(BtnPanel);
}

TMaskDlg::~TMaskDlg()
{
    // The level's table was opened for this dialog alone.
    if (FDb)
        FDb->Close();
}

// Without the user manager the name is empty and the text begins with the dash.
QString TMaskDlg::HistoryText(uint32_t User, double Time)
{
    const ISysAdminMgrPtr sys = Map ? Map->GetSysAdmin() : nullptr;
    const QString name = sys ? sys->GetUserName(User) : QString();
    return name + QStringLiteral(" - ") + DateTimeToStr(Time);
}

// Null when there is no application interface, when the database is not opened or when it is of
// another type. The caller closes what it gets.
std::shared_ptr<IDaradDbFile> TMaskDlg::LevelDb(uint16_t Level, bool CanCreate)
{
    const IGrfAppInterfacePtr app = App();
    return app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryWorkDatabase(Level, CanCreate, true)) : nullptr;
}

// Empty text, text that is not a number and numbers out of range all give 0, which CheckRedNodes
// takes as not filled in: " 1204 " gives 1204, "12a" gives 0.
int32_t TMaskDlg::NodeNumber(const QLineEdit* Edit)
{
    bool ok = false;
    const int32_t n = Edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Lets the user pick a record of another level and returns the named fields in the order of
// Fields. The list is empty when the database is missing or the choice was not confirmed, so a
// caller must check it before indexing.
QVariantList TMaskDlg::PickFromLevel(uint16_t Level, const QStringList& Fields, const QString& Caller)
{
    const IGrfAppInterfacePtr app = App();
    const IDbFilePtr db = app ? app->PrimaryActiveDatabase(Level, false, true) : nullptr;
    if (!db)
        return {};
    const IidaDataSourcePtr source = db->GetDataSource();
    const int index = app->GetPrimaryDatabaseIndex(Level);
    QVariantList values;
    if (source && index >= 0) {
        const TGrfAppDatabaseRec reg = app->GetDatabaseRec(index);
        TidaRecordBuffer rec(source);
        void* data = rec.Data();
        // The browser is given the buffer's raw address under Rec, and the fields are read from
        // that buffer afterwards. The buffer must therefore outlive the call.
        QVariantMap params{{QStringLiteral("Select"), true},
                           {QStringLiteral("DataSource"), QVariant::fromValue(source)},
                           {QStringLiteral("Wizards"), QVariant::fromValue(reg.WizardDef)},
                           {QStringLiteral("Name"), QString(QStringLiteral("Db") + reg.SuffixName)},
                           {QStringLiteral("Caption"), app->GetLevel(Level).Name},
                           {QStringLiteral("Rec"), QVariant::fromValue(data)}};
        if (RunClassCreator(karbolinex_pieces::GrfBrwClass, params, Caller))
            for (const QString& field : Fields)
                values << rec.Get(field);
    }
    db->Close();
    return values;
}

// Checks the two node numbers against the database. Both zero pass unchecked; a second number
// alone must be an existing node; the first is checked as a node when NodeOnly says so; otherwise
// the pair must be an existing section. Empty and 57 thus look for node 57, while 1204 and 1310
// without NodeOnly look for section 1204 - 1310.
bool TMaskDlg::CheckRedNodes(QLineEdit* Qxu1, QLineEdit* Qxu2,
                             const std::function<bool(int32_t Qxu1, int32_t Qxu2)>& NodeOnly)
{
    constexpr uint16_t cUzelLevel = 1;
    constexpr uint16_t cUsekLevel = 2;
    const int32_t qxu1 = NodeNumber(Qxu1);
    const int32_t qxu2 = NodeNumber(Qxu2);
    if (qxu1 == 0 && qxu2 == 0)
        return true;
    const auto nodeCheck = [this](int32_t Qxu, QWidget* Focus) {
        const IDaradDbFilePtr nodes = LevelDb(cUzelLevel, false);
        // The database's opening has told the user why it is missing; the
        // dialog stays open with nothing taken over.
        if (!nodes)
            return KeepOpen(), false;
        const bool exists = nodes->UzelExists(Qxu);
        // The table is closed before CheckFailed shows its message, so it is not held open while
        // the user reads it.
        nodes->Close();
        if (!exists)
            return CheckFailed(QStringLiteral("Uzel redukované sítě nenalezen!"), Focus), false;
        return true;
    };
    if (qxu1 == 0)
        return nodeCheck(qxu2, Qxu2);
    if (NodeOnly && NodeOnly(qxu1, qxu2))
        return nodeCheck(qxu1, Qxu1);
    const IDaradDbFilePtr sections = LevelDb(cUsekLevel, false);
    if (!sections)
        return KeepOpen(), false;
    const bool exists = sections->UsekExists(qxu1, qxu2);
    sections->Close();
    if (!exists)
        return CheckFailed(QStringLiteral("Úsek redukované sítě nenalezen!"), Qxu1), false;
    return true;
}

// FDb must be open. False means no data source, no record for Idt, or values that SetDataValues
// did not accept; Execute handles all three alike.
bool TMaskDlg::ReadData(const TGrfIdt& Idt)
{
    const IidaDataSourcePtr table = FDb->GetDataSource();
    if (!table)
        return false;
    TidaRecordBuffer buffer(table);
    if (!FDb->Read(Idt, buffer.Data(), true))
        return false;
    return SetDataValues(ReadRowValues(table->GetFieldList(), buffer.Data()));
}

bool TMaskDlg::WriteData()
{
    const IidaDataSourcePtr table = FDb->GetDataSource();
    if (!table)
        return false;
    TidaRecordBuffer buffer(table);
    // The row reaches the table only if all values went into the buffer; otherwise Write is not
    // called.
    return WriteRowValues(table->GetFieldList(), DataValues(), buffer.Data()) && FDb->Write(buffer.Data());
}

// Runs one action on the object's record. True means that the record was written, so viewing
// returns false even when all went well.
bool TMaskDlg::Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj, const TCarryRec& Carry)
{
    FAction = Action;
    FObj = Obj;
    // The dialog object can be run again, so a table left from an earlier call is closed before
    // the next is opened.
    if (FDb)
        FDb->Close();
    // Viewing must not create a missing table; the other actions may.
    FDb = LevelDb(FLevel, Action != matShow);
    if (!FDb || !FObj)
        return false;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const TGrfIdt idt = FObj->GetIdt();
    const QString name = layer ? layer->ObjectName(*FObj) : QString();
    switch (Action) {
    case matShow:
        setWindowTitle(QStringLiteral("Prohlížení ") + name);
        if (!ReadData(idt)) {
            MessageWarning(QStringLiteral("Databáze pro prvek ") + name + QStringLiteral(" nenalezena"));
            return false;
        }
        break;
    case matCreate: {
        const std::shared_ptr<IObjLevels> levels = layer ? layer->WorkLevelObj() : nullptr;
        const QString levelName = levels ? levels->GetLevelName(idt.Level) : FlevelName;
        setWindowTitle(levelName + QStringLiteral(" - zakládání") + QStringLiteral(" (gr.č.: ") +
                       QString::number(idt.Number) + QLatin1Char(')'));
        // The identifier links the new record to the graphic object.
        DataIdt() = idt;
        SetCarry(Carry);
        break;
    }
    // Takes editing and matCarry alike. If the record cannot be read, the user may start a new
    // one, which then needs its identifier set as in creation.
    default:
        setWindowTitle(QStringLiteral("Editace ") + name);
        if (!ReadData(idt)) {
            if (!MessageQuestion(QStringLiteral("Datový záznam nenalezen, založit nový?")))
                return false;
            DataIdt() = idt;
        }
        // Comes after the reading, so the carried values are applied on top of the stored ones.
        SetCarry(Carry);
        break;
    }
    // matCarry counts as accepted without showing the dialog: the carried values are written
    // straight away.
    bool accepted = Action == matCarry;
    if (!accepted) {
        BeforeExecute();
        // Viewing never writes, however the dialog was closed.
        accepted = ExecuteResult(TAplikRes::ExecDialog(*this)) && Action != matShow;
    }
    return accepted && WriteData();
}

// Inside, Carry means the parameter. It is reset first, so a missing table or record leaves
// default values, not those of an earlier call. The table stays open until the next run or the
// destructor.
void TMaskDlg::Carry(const TGrfIdt& Idt, TCarryRec& Carry)
{
    Carry = TCarryRec();
    if (FDb)
        FDb->Close();
    FDb = LevelDb(FLevel, false);
    if (FDb && ReadData(Idt))
        GetCarry(Carry);
}

void TMaskDlg::BeforeExecute()
{
    FormShow();
}

// Fills the common pages from the data, so the record must have been read or started before. It
// runs ahead of ExecDialog, through BeforeExecute.
void TMaskDlg::FormShow()
{
    CommentEdi->setPlainText(DataComment());
    const THistoryRec& h = DataHistory();
    CreationEdi->setText(HistoryText(h.CreationUser, h.CreationTime));
    // An update time of zero means no change is recorded, and the field stays empty instead of
    // showing a meaningless date.
    UpdateEdi->setText(h.UpdateTime > 0 ? HistoryText(h.UpdateUser, h.UpdateTime) : QString());
    PageControl->setCurrentIndex(0);
    const bool show = FAction == matShow;
    OKBtn->setVisible(!show);
    if (show) {
        CancelBtn->setProperty("ImageIndex", cCloseImageIndex);
        CancelBtn->setText(QStringLiteral("Zavřít"));
    }
    CommentEdi->setReadOnly(show);
}

void TMaskDlg::OKClicked()
{
    if (FAction == matShow)
        return;
    // Set before the checks, because CheckFailed signals a refusal by clearing it. If it is still
    // set after OKBtnClick, the dialog closes.
    FAccepted = true;
    OKBtnClick();
    if (FAccepted)
        done(QDialog::Accepted);
}

void TMaskDlg::CheckFailed(const QString& Warning, QWidget* Control)
{
    FAccepted = false;
    MessageWarning(Warning);
    // The main page is brought forward before the focus is set, so a control on it is visible when
    // it receives the focus.
    PageControl->setCurrentWidget(MainSth);
    if (Control)
        Control->setFocus();
}

// Takes over the comment and stamps the history in the dialog's data; the table is untouched until
// Execute calls WriteData.
void TMaskDlg::OKBtnClick()
{
    THistoryRec& h = DataHistory();
    h.UpdateTime = Now();
    const ISysAdminMgrPtr sys = Map ? Map->GetSysAdmin() : nullptr;
    h.UpdateUser = sys ? sys->ActiveUser() : 0;
    DataComment() = CommentEdi->toPlainText();
    // A creation time of zero marks a new record: creation and update then get the same time and
    // user. On later edits the creation values stay.
    if (h.CreationTime == 0) {
        h.CreationTime = h.UpdateTime;
        h.CreationUser = h.UpdateUser;
    }
    // The layer remembers the last name it composed; asking for another
    // identifier's name makes it compose the edited object's name afresh.
    if (const std::shared_ptr<ILayerGRF> layer = GrfLayer()) {
        TGrfIdt other = DataIdt();
        ++other.Number;
        (void)layer->ObjectName(layer->ActiveTableName(), other);
    }
}

// A second creator for a level replaces the first, and an empty one removes the entry.
void RegisterMaskDlg(uint16_t Level, const TMaskDlgCreator& Creator)
{
    if (Creator)
        Creators().insert(Level, Creator);
    else
        Creators().remove(Level);
}

TMaskDlgPtr MaskDlgForLevel(uint16_t Level)
{
    // An unregistered level gives an empty creator and hence a null dialog, which both hooks below
    // test for.
    const TMaskDlgCreator creator = Creators().value(Level);
    TMaskDlgPtr dialog = creator ? creator() : nullptr;
    if (dialog && Level == 11)
        dialog->SetDial(!AppVariantRzv());
    return dialog;
}

void InstallMaskCarry()
{
    KarbolinexMaskCarry = [](const std::shared_ptr<IGrfObject>& GrfObj, TStreetLap& Lap) {
        const TMaskDlgPtr dialog = GrfObj ? MaskDlgForLevel(GrfObj->GetIdt().Level) : nullptr;
        if (!dialog)
            return false;
        TCarryRec carry;
        dialog->Carry(GrfObj->GetIdt(), carry);
        // True says that the level has a dialog, not that a record was found: without a record,
        // Lap gets the default of a fresh TCarryRec. When false is returned, Lap is left alone.
        Lap = carry.Lap;
        return true;
    };
}

void InstallRecordDialogRuns()
{
    KarbolinexRecordDialog = [](uint16_t Level, uint8_t Action, const std::shared_ptr<IGrfObject>& Obj,
                                const TCarryRec& Carry) -> std::optional<bool> {
        const TMaskDlgPtr dialog = MaskDlgForLevel(Level);
        // No value means that the level has no dialog, which the caller can tell from false, the
        // result of a dialog that wrote nothing.
        if (!dialog)
            return std::nullopt;
        return dialog->Execute(Action, Obj, Carry);
    };
    KarbolinexSketchDialog = [](uint8_t Action, const std::shared_ptr<IGrfObject>& Obj) {
        return TZakresDlg::Execute(Action, Obj);
    };
}
