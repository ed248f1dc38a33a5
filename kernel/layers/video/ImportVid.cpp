/*
 * Builds and runs the dialog that fills one video manager from video files on disk. The form's
 * widgets hold the parameters: Settings and SetSettings translate between them and a plain
 * settings record, which travels to the user configuration, to an INI file or into a TVidImporter.
 * MakeImport drives the importer for a test, an import or a deletion, and FRunning, FBreak and
 * FCloseRequested coordinate it with the buttons and with closing. SetManager must name the
 * database and table before a run starts. The dialog's outcome is the record count of the import,
 * not the button that closed it.
 */
#include "kernel/layers/video/ImportVid.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/video/ImportVidMgr.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString iniFilter = QStringLiteral("Soubor INI (*.ini)|*.ini");

// Gives an empty string when the dialog is cancelled, which the callers take as "do nothing".
QString askIniFile(QWidget* Parent, bool Save)
{
    TFileDialog dialog(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                       Save ? TOpenOptions{ofOverwritePrompt} : TOpenOptions{ofFileMustExist});
    // The flags are passed back in because QWidget::setParent with a parent alone clears the
    // window flags, and the dialog would turn into a child widget embedded in the form.
    dialog.setParent(Parent, dialog.windowFlags());
    dialog.setWindowTitle(Save ? QStringLiteral("Uložení parametrů") : QStringLiteral("Nahrání parametrů"));
    dialog.SetFilter(iniFilter);
    dialog.SetDefaultExt(QStringLiteral("INI"));
    return dialog.Execute() ? dialog.FileName() : QString();
}

// Takes UTF-8 bytes, since the hints contain Czech letters that a Latin-1 conversion would garble.
QString twoLines(const char* First, const char* Second)
{
    return QString::fromUtf8(First) + QLatin1Char('\n') + QString::fromUtf8(Second);
}

} // namespace

// Both choosers are replaceable function objects, so another way of asking can be plugged in
// without touching the form. An empty function counts as a cancelled choice, because the callers
// test it before the call.
std::function<QString(QWidget* Parent, const QString& Current)> TfrmImportVid::ChooseFolder =
    [](QWidget* Parent, const QString& Current) {
        return QFileDialog::getExistingDirectory(Parent, QStringLiteral("Cesta k video souborům"), Current);
    };
std::function<QString(QWidget* Parent, bool Save)> TfrmImportVid::ChooseIniFile = askIniFile;

// The order matters: every widget exists before the signals are connected, and the default
// settings come last, because UpdateEnabled, reached from both, dereferences nearly all the input
// widgets and buttons.
TfrmImportVid::TfrmImportVid(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmImportVid"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);

    auto* folder = new QHBoxLayout();
    dreVideo = new QLineEdit(this);
    dreVideo->setObjectName(QStringLiteral("dreVideo"));
    btnFolder = new QToolButton(this);
    btnFolder->setObjectName(QStringLiteral("btnFolder"));
    btnFolder->setText(QStringLiteral("..."));
    folder->addWidget(dreVideo, 1);
    folder->addWidget(btnFolder);
    form->addRow(QStringLiteral("Cesta k video souborům :"), folder);
    edtExt = new QLineEdit(this);
    edtExt->setObjectName(QStringLiteral("edtExt"));
    edtExt->setToolTip(QStringLiteral("více přípon se odděluje středníkem"));
    form->addRow(QStringLiteral("Přípona video souborů :"), edtExt);

    chbSub = new TcrCheckBox(QStringLiteral("zpracovávat podadresáře"), this);
    chbSub->setObjectName(QStringLiteral("chbSub"));
    chbKal = new TcrCheckBox(QStringLiteral("zpracovávat soubory kalibrace"), this);
    chbKal->setObjectName(QStringLiteral("chbKal"));
    chbClear = new TcrCheckBox(QStringLiteral("před importem vyprázdnit správce"), this);
    chbClear->setObjectName(QStringLiteral("chbClear"));
    layout->addWidget(chbSub);
    layout->addWidget(chbKal);
    layout->addWidget(chbClear);

    auto* storage = new QGroupBox(this);
    auto* storageLayout = new QVBoxLayout(storage);
    rbtBlob = new QRadioButton(QStringLiteral("obsah video souboru uložit do BLOBu"), storage);
    rbtBlob->setObjectName(QStringLiteral("rbtBlob"));
    rbtBlob->setToolTip(twoLines("obsah video souboru se zapíše do správce,",
                                 "aplikace je nezávislá na původním video souboru"));
    rbtBlobRef = new QRadioButton(QStringLiteral("umístění a název video souboru zapsat do BLOBu s odkazem"), storage);
    rbtBlobRef->setObjectName(QStringLiteral("rbtBlobRef"));
    rbtBlobRef->setToolTip(twoLines("Do položky typu BLOB se zapíše název a umístění video souboru.",
                                    "Uživatel nemusí fyzicky vidět na video soubor, jeho obsah je posílán přes VAD Avozod."));
    rbtRef = new QRadioButton(QStringLiteral("zapsat umístění a název video souboru"), storage);
    rbtRef->setObjectName(QStringLiteral("rbtRef"));
    rbtRef->setToolTip(twoLines("Ve správci se pamatuje umístění a název video souboru.",
                                "Uživatel musí mít video soubor přístupný."));
    storageLayout->addWidget(rbtBlob);
    storageLayout->addWidget(rbtBlobRef);
    storageLayout->addWidget(rbtRef);
    // The path kind gets a parent widget of its own because radio buttons exclude one another
    // among siblings. Placed directly in the group box, choosing UNC would uncheck the storage
    // choice above it.
    auto* refKind = new QWidget(storage);
    auto* refLayout = new QVBoxLayout(refKind);
    refLayout->setContentsMargins(20, 0, 0, 0);
    rbtUnc = new QRadioButton(QStringLiteral("zapisovat síťovou (UNC) cestu"), refKind);
    rbtUnc->setObjectName(QStringLiteral("rbtUnc"));
    rbtMap = new QRadioButton(QStringLiteral("zapisovat mapovanou cestu"), refKind);
    rbtMap->setObjectName(QStringLiteral("rbtMap"));
    refLayout->addWidget(rbtUnc);
    refLayout->addWidget(rbtMap);
    storageLayout->addWidget(refKind);
    layout->addWidget(storage);

    auto* level = new QFormLayout();
    cmbLevel = new QComboBox(this);
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    level->addRow(QStringLiteral("Videosoubory navázat na : "), cmbLevel);
    layout->addLayout(level);
    // FNetworks runs parallel to the combo box: entry i is the layer type of item i, so an item
    // must always be added to both. With only the road network present, item 0 is ltRdn. Without a
    // map or its layers both stay empty and Network gives ltNone.
    if (const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr) {
        if (layers->GetStn()) {
            cmbLevel->addItem(QStringLiteral("uliční síť"));
            FNetworks << ltStn;
        }
        if (layers->GetLayer(ltRdn)) {
            cmbLevel->addItem(QStringLiteral("silniční síť"));
            FNetworks << ltRdn;
        }
    }
    if (cmbLevel->count() > 0)
        cmbLevel->setCurrentIndex(0);

    auto* counters = new QFormLayout();
    lblProcessed = new QLabel(QStringLiteral("0"), this);
    lblProcessed->setObjectName(QStringLiteral("lblProcessed"));
    lblUnplaced = new QLabel(QStringLiteral("0"), this);
    lblUnplaced->setObjectName(QStringLiteral("lblUnplaced"));
    lblCalibrated = new QLabel(QStringLiteral("--"), this);
    lblCalibrated->setObjectName(QStringLiteral("lblCalibrated"));
    counters->addRow(QStringLiteral("Zpracováno souborů :"), lblProcessed);
    counters->addRow(QStringLiteral("Nezařazeno souborů :"), lblUnplaced);
    auto* calRow = new QHBoxLayout();
    calRow->addWidget(new QLabel(QStringLiteral("( zpracováno souborů :"), this));
    calRow->addWidget(lblCalibrated);
    calRow->addWidget(new QLabel(QStringLiteral(")"), this));
    calRow->addStretch(1);
    counters->addRow(calRow);
    layout->addLayout(counters);

    auto* buttons = new QHBoxLayout();
    const auto button = [&](const char* Name, const char* Caption, const QString& Hint = QString()) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), this);
        b->setObjectName(QString::fromLatin1(Name));
        // In a dialog push buttons are auto-default, so Enter in an edit field could otherwise
        // press one of them and start an operation.
        b->setAutoDefault(false);
        if (!Hint.isEmpty())
            b->setToolTip(Hint);
        buttons->addWidget(b);
        return b;
    };
    btnTest = button("btnTest", "Testovat video soubory",
                     twoLines("Kontrola existence uličního úseku, ", "k němuž je video soubor vztažen."));
    btnLoad = button("btnLoad", "Nahrát", QStringLiteral("Nahrát uložené parametry"));
    btnSave = button("btnSave", "Uložit", QStringLiteral("Uložené nastavené parametry"));
    btnStart = button("btnStart", "Start");
    btnBreak = button("btnBreak", "Přerušit");
    btnDelete = button("btnDelete", "Smazat video soubory",
                       twoLines("Vyhledá a po potvrzení smaže video soubory", "vázané k neexistujícím úsekům."));
    btnEnd = button("btnEnd", "Konec");
    layout->addLayout(buttons);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);

    connect(btnFolder, &QToolButton::clicked, this, [this] {
        const QString chosen = ChooseFolder ? ChooseFolder(this, dreVideo->text()) : QString();
        if (!chosen.isEmpty())
            dreVideo->setText(QDir::toNativeSeparators(chosen));
    });
    for (QRadioButton* b : {rbtBlob, rbtBlobRef, rbtRef})
        connect(b, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(btnTest, &QPushButton::clicked, this, [this] { MakeImport(imTest); });
    connect(btnStart, &QPushButton::clicked, this, [this] { MakeImport(imImport); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { MakeImport(imDelete); });
    // Only raises the flag; the run stops when the importer next asks through BreakRequested. The
    // click can arrive during a run only if events are processed meanwhile, as Run is called on
    // the same thread.
    connect(btnBreak, &QPushButton::clicked, this, [this] { FBreak = true; });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveParams(); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { LoadParams(); });
    connect(btnEnd, &QPushButton::clicked, this, [this] { reject(); });
    SetSettings(TImportVidSettings());
}

TfrmImportVid::~TfrmImportVid() = default;

void TfrmImportVid::SetManager(const QString& Database, const QString& Table)
{
    FDatabase = Database;
    FTable = Table;
    setWindowTitle(QStringLiteral("Naplnění správce videopasportu:    ") + Table);
}

// The section is the stored form section, or the object name when that is empty, plus a fixed
// suffix: by default "frmImportVid\ImportVid". Reading and writing both go through here, so they
// can't drift apart.
QString TfrmImportVid::SettingsSection() const
{
    const QString form = FormStorage.Section.isEmpty() ? objectName() : FormStorage.Section;
    return form + QStringLiteral("\\ImportVid");
}

// Without a map, a configuration manager or its dynamic storage the form keeps the defaults set by
// the constructor.
void TfrmImportVid::ReadUserSettings()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr dyn = cfg ? cfg->GetDyn() : nullptr;
    if (dyn)
        SetSettings(ReadImportVidSettings(*dyn, SettingsSection()));
}

void TfrmImportVid::WriteUserSettings()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr dyn = cfg ? cfg->GetDyn() : nullptr;
    if (dyn)
        WriteImportVidSettings(*dyn, SettingsSection(), Settings());
}

void TfrmImportVid::BeforeExecute()
{
    if (const QScreen* screen = this->screen()) {
        // The size has to be settled before the move, since the position is computed from it. For
        // an available area of 1920 x 1040 at the origin and a form of 600 x 400, the centres are
        // (959, 519) and (299, 199), so the form goes to (660, 320).
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    ReadUserSettings();
}

// The modal result is ignored because the form closes through reject even after a successful
// import; FResult, set by MakeImport, tells whether records came in.
bool TfrmImportVid::ExecuteResult(int ModalResult)
{
    (void)ModalResult;
    return FResult;
}

TImportVidSettings TfrmImportVid::Settings() const
{
    TImportVidSettings s;
    s.Path = dreVideo->text().trimmed();
    s.Ext = edtExt->text();
    s.Sub = chbSub->isChecked();
    s.Cal = chbKal->isChecked();
    s.Clear = chbClear->isChecked();
    // Reference storage is also the fallback should no button of the group be checked.
    s.Storage = rbtBlob->isChecked() ? svBlob : rbtBlobRef->isChecked() ? svFileBlob : svRefer;
    s.Unc = rbtUnc->isChecked();
    // An empty combo box reports -1, which is stored as 0 to keep the saved index non-negative.
    s.NetworkIndex = cmbLevel->currentIndex() < 0 ? 0 : cmbLevel->currentIndex();
    return s;
}

void TfrmImportVid::SetSettings(const TImportVidSettings& Value)
{
    dreVideo->setText(Value.Path);
    edtExt->setText(Value.Ext);
    chbSub->setChecked(Value.Sub);
    chbKal->setChecked(Value.Cal);
    chbClear->setChecked(Value.Clear);
    (Value.Storage == svBlob ? rbtBlob : Value.Storage == svFileBlob ? rbtBlobRef : rbtRef)->setChecked(true);
    (Value.Unc ? rbtUnc : rbtMap)->setChecked(true);
    // A saved index may come from a map with more networks. Index 1 with a single item present is
    // skipped and the current selection stays.
    if (Value.NetworkIndex >= 0 && Value.NetworkIndex < cmbLevel->count())
        cmbLevel->setCurrentIndex(Value.NetworkIndex);
    // Called explicitly because toggled fires only on a change: setting the storage kind that is
    // already chosen would not refresh the path buttons.
    UpdateEnabled();
}

// Returns ltNone when nothing is selected, otherwise the layer type paired with the selected item.
TLayerType TfrmImportVid::Network() const
{
    const int i = cmbLevel->currentIndex();
    return i >= 0 && i < FNetworks.size() ? FNetworks[i] : ltNone;
}

// Derives every enabled state from FRunning and the storage choice, so it must be called after
// each change of FRunning. The path kind matters only for plain references, hence the extra
// condition on rbtUnc and rbtMap.
void TfrmImportVid::UpdateEnabled()
{
    const bool idle = !FRunning;
    for (QWidget* w : std::initializer_list<QWidget*>{dreVideo, btnFolder, edtExt, chbSub, chbKal, chbClear, rbtBlob,
                                                      rbtBlobRef, rbtRef, cmbLevel, btnTest, btnLoad, btnSave,
                                                      btnStart, btnDelete})
        w->setEnabled(idle);
    rbtUnc->setEnabled(idle && rbtRef->isChecked());
    rbtMap->setEnabled(idle && rbtRef->isChecked());
    btnBreak->setEnabled(FRunning);
    // Stays available during a run, when pressing it means "break, then close"; see reject.
    btnEnd->setEnabled(true);
}

// A null Run shows zeros. The calibration count is replaced by dashes when calibration files are
// not being processed; its check box is disabled during a run, so the display can't switch midway.
void TfrmImportVid::ShowCounters(const TVidImporter* Run)
{
    lblProcessed->setText(QString::number(Run ? Run->Processed() : 0));
    lblUnplaced->setText(QString::number(Run ? Run->Unplaced() : 0));
    lblCalibrated->setText(chbKal->isChecked() ? QString::number(Run ? Run->Calibrated() : 0) : QStringLiteral("--"));
}

// One path for all three modes. The importer lives on this stack frame and its callbacks refer to
// the form, so the form must not close before the method ends; closeEvent and reject postpone
// closing while FRunning is set.
void TfrmImportVid::MakeImport(TImportVidMode Mode)
{
    // Stops a second run from starting inside the first when events are handled during it.
    if (FRunning)
        return;
    TImportVidSettings settings = Settings();
    QStringList exts;
    const QString refusal = CheckImportVidInput(settings, exts);
    if (!refusal.isEmpty()) {
        MessageInfo(refusal);
        return;
    }
    TVidImporter run(FDatabase, FTable, settings, Network());
    run.BreakRequested = [this] {
        // Reading the request also clears it, so one press of the button answers true once.
        const bool asked = FBreak;
        FBreak = false;
        return asked;
    };
    run.OnStatus = [this](const QString& Text) { lblStatus->setText(Text); };
    run.OnCounters = [this, &run] { ShowCounters(&run); };
    FRunning = true;
    // Drops a break pressed too late in the previous run, which would otherwise stop this one at
    // its first question.
    FBreak = false;
    ShowCounters(nullptr);
    UpdateEnabled();
    bool ran = false;
    try {
        ran = run.Run(Mode);
    } catch (...) {
        // The state is restored before the exception goes on; with FRunning left set the inputs
        // would stay disabled and the form would refuse to close.
        FRunning = false;
        UpdateEnabled();
        lblStatus->clear();
        throw;
    }
    ShowCounters(&run);
    if (ran) {
        // Deletion acts on what the run has just found, so it needs a completed run. The other
        // modes report the unplaced files instead, and only when there are some.
        if (Mode == imDelete) {
            run.DeleteUnlinked();
        } else if (run.Unplaced() > 0) {
            THtmlReport report(QStringLiteral("Chyby ve video souborech"));
            SetScreenCursor(crHourGlass);
            run.BuildReport(report, Mode);
            SetScreenCursor(-1);
            report.Show();
        }
        // Only an import decides the dialog's result: a later test or deletion leaves it as it
        // was, while another completed import replaces it. An import that ends with no records
        // counts as unsuccessful.
        if (Mode == imImport) {
            FRecordCount = run.RecordCount();
            FResult = FRecordCount > 0;
        }
    }
    FRunning = false;
    UpdateEnabled();
    lblStatus->clear();
    // Carries out a close asked for during the run. FRunning must already be false, or reject
    // would merely record the request again.
    if (FCloseRequested) {
        FCloseRequested = false;
        reject();
    }
}

// The values are saved as they stand in the form, without the input check that MakeImport makes.
void TfrmImportVid::SaveParams()
{
    const QString file = ChooseIniFile ? ChooseIniFile(this, true) : QString();
    if (file.isEmpty())
        return;
    if (!SaveImportVidIni(file, Settings()))
        MessageError(QStringLiteral("Chyba otevření INI souboru !"));
}

void TfrmImportVid::LoadParams()
{
    const QString file = ChooseIniFile ? ChooseIniFile(this, false) : QString();
    if (file.isEmpty())
        return;
    // Reads into a local record so that a file that can't be read leaves the form unchanged.
    TImportVidSettings settings;
    if (!LoadImportVidIni(file, settings)) {
        MessageError(QStringLiteral("Chyba otevření INI souboru !"));
        return;
    }
    SetSettings(settings);
}

void TfrmImportVid::closeEvent(QCloseEvent* e)
{
    if (FRunning) {
        // The run ends first; the dialog closes when it has.
        FCloseRequested = true;
        FBreak = true;
        // Without ignoring the event the window would close while the importer is still using it.
        e->ignore();
        return;
    }
    WriteUserSettings();
    TxForm::closeEvent(e);
}

// The end button comes here directly, without a close event, so the postponement and the saving of
// settings are repeated from closeEvent.
void TfrmImportVid::reject()
{
    if (FRunning) {
        FCloseRequested = true;
        FBreak = true;
        return;
    }
    WriteUserSettings();
    TxForm::reject();
}

// Count is written only on success; otherwise the caller's value stays. The local copy is needed
// because the form is reachable only inside the callbacks.
bool TfrmImportVid::Execute(const QString& Database, const QString& Table, int& Count)
{
    int count = 0;
    const bool ok = ExecuteWith<TfrmImportVid>([&](TfrmImportVid& Dlg) { Dlg.SetManager(Database, Table); },
                                               [&](TfrmImportVid& Dlg) { count = Dlg.RecordCount(); });
    if (ok)
        Count = count;
    return ok;
}

// Whoever runs the imports by their names needs the rights of the manager
// browser's buttons that open them.
void RegisterImportVidClasses()
{
    // Takes "Database" and "Table" from Params, an absent key reading as an empty string, and adds
    // "Result" and "Count". When the right is missing it returns before adding either, so callers
    // must not count on those keys after false.
    RegisterClassCreator(TfrmImportVid::ClassName, [](QVariantMap& Params) {
        if (!ClassEntryRightHeld(QStringLiteral("Tools\\Vid\\Mgr\\Fill"),
                                 QStringLiteral("Dávkové naplnění obsahu správce videopasportu")))
            return false;
        int count = 0;
        const bool ok = TfrmImportVid::Execute(Params.value(QStringLiteral("Database")).toString(),
                                               Params.value(QStringLiteral("Table")).toString(), count);
        Params.insert(QStringLiteral("Result"), ok);
        Params.insert(QStringLiteral("Count"), count);
        return ok;
    });
    // The same exchange of parameters for the import from another dialog class, under a right of
    // its own; after an unsuccessful run "Count" is whatever Execute left in the variable, which
    // starts at 0.
    RegisterClassCreator(TfrmImportVidMgr::ClassName, [](QVariantMap& Params) {
        if (!ClassEntryRightHeld(QStringLiteral("Tools\\Vid\\Mgr\\Import"),
                                 QStringLiteral("Import do aktivního správce")))
            return false;
        int count = 0;
        const bool ok = TfrmImportVidMgr::Execute(Params.value(QStringLiteral("Database")).toString(),
                                                  Params.value(QStringLiteral("Table")).toString(), &count);
        Params.insert(QStringLiteral("Result"), ok);
        Params.insert(QStringLiteral("Count"), count);
        return ok;
    });
}
