/*
 * Two dialogs write a video's calibration points into tables beside the video: one for a single
 * video at hand, the other for every video of a filtered video manager table. Both end in the same
 * two steps, a table of distance and time in the local session and a frame table in the FlashFiler
 * session, each replaced as a whole. The free routines before them supply what both need: the
 * added origin point, the place and name of a table, the texts of a row, and the opening of the
 * session and of the video manager. The session for frame tables has to be ready before a table is
 * looked for or opened in it. The single form reports failures in message boxes, while the batch
 * gathers those of single videos in the log of its progress window.
 */
#include "kernel/layers/video/VidCalibrationDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/base/IniFile.h"
#include "kernel/ida/IdaManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString CalibrationTableWhat = QStringLiteral("kalibrační tabulku");
const QString ExportFailed = QStringLiteral("Chyba při exportu kalibračního souboru!");

// Null while there is no Map, so callers test the result before using it.
std::shared_ptr<IidaManager> Ida() { return Map ? Map->GetIda() : nullptr; }

// Both forms build their rate field here, limited to whole rates from 5 to 200. The starting 25
// equals the fallback of FrameRateOf; keep the two the same, or a cleared field would export at
// another rate than a fresh one.
TcrSpinEdit* FrameRateEdit(QWidget* Parent)
{
    auto* edit = new TcrSpinEdit(Parent);
    edit->SetDecimal(0);
    edit->SetMinValue(5);
    edit->SetMaxValue(200);
    edit->SetIncrement(1);
    edit->SetAllowUserInput(true);
    edit->SetValue(25);
    return edit;
}

// An emptied field has a null value and counts as 25. Otherwise the value is rounded to the
// nearest whole number, halves away from zero.
int FrameRateOf(TcrSpinEdit* Edit)
{
    const QVariant v = Edit->Value();
    return v.isNull() ? 25 : int(std::lround(v.toDouble()));
}

QToolButton* ToolButton(QWidget* Parent, const QString& Name, const QString& Text, const QString& Hint)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    b->setToolTip(Hint);
    return b;
}

} // namespace

// ---- shared routines -----------------------------------------------------------

void CalibrationWithOrigin(TCalibrationRecs& Recs)
{
    // The point 0, 0 is added when the first point has neither a zero distance nor a zero time: a
    // list starting at 10 m and 2 s gets it, one starting at 0 m and 2 s stays as it is. A second
    // call changes nothing, because the list then starts with zeros, and an empty list stays
    // empty.
    if (!Recs.isEmpty() && Recs.first().Distance != 0 && Recs.first().Time != 0)
        Recs.prepend(TCalibrationRec{0, 0});
}

// Splits a referred video's path into the folder and the table name. The name loses its last
// extension only, so "D:/v/trip.1.avi" gives "D:/v" and "trip.1". A video saved in another way has
// no folder of its own: Folder comes back empty, which callers must handle, and Name is ReferVideo
// unchanged.
void VideoCalibrationPlace(const tVidFileRec& Rec, QString& Folder, QString& Name)
{
    if (Rec.SavedVideo == svRefer) {
        const QFileInfo info(Rec.ReferVideo);
        Folder = info.path();
        Name = info.completeBaseName();
    } else {
        Folder.clear();
        Name = Rec.ReferVideo;
    }
}

// Hours, minutes, seconds and milliseconds, worked out in whole milliseconds so that rounding
// carries over properly: 59.9996 s becomes 60000 ms and reads 00:01:00:000, not 60 seconds.
QString CalibrationTimeText(double Seconds)
{
    constexpr qint64 day = 24LL * 3600 * 1000;
    // The time wraps at 24 hours. The remainder keeps the sign of a negative time, so a day is
    // added to bring it into range: -1 s gives -1000 ms, then 86399000 ms, shown as 23:59:59:000.
    qint64 ms = qint64(std::llround(Seconds * 1000.0)) % day;
    if (ms < 0)
        ms += day;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString CalibrationDistanceText(double Metres) { return QString::number(Metres, 'f', 1); }

// Opens the session when the manager knows it and creates it otherwise. Each failure is reported
// here with the manager's last error, so a caller that gets false just returns without a message
// of its own.
bool CalibrationFFSessionReady(IidaManager& Manager)
{
    if (Manager.SessionExists(CalibrationFFSession)) {
        if (!Manager.SessionOpen(CalibrationFFSession)) {
            MessageErrorFmt(QStringLiteral("FlashFiler session open error!<BR>Message: %s"),
                            {Manager.GetLastErrorText()});
            return false;
        }
        return true;
    }
    if (!EnsureCalibrationFFSession(Manager)) {
        MessageErrorFmt(QStringLiteral("FlashFiler session create error!<BR>Message: %s"),
                        {Manager.GetLastErrorText()});
        return false;
    }
    return true;
}

// An empty Database or Table stands for the current one: the database comes from the Asc service's
// entry for the video layer, the table from the active manager name in that layer's configuration.
// Any missing link of those chains leaves the name empty. A failed open is reported here under
// What, so callers only test for null.
IVidFilePtr OpenVidFileReported(const QString& What, const QString& Database, const QString& Table)
{
    const auto ida = Ida();
    QString database = Database;
    if (database.isEmpty()) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        database = asc ? asc->GetDbProxy(ltVid) : QString();
    }
    QString table = Table;
    if (table.isEmpty()) {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const ILayerVIDPtr layer = layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
        const ILayerVidCfgPtr cfg = layer ? layer->GetVidCfg() : nullptr;
        table = cfg ? cfg->GetActVidMgrName() : QString();
    }
    TIdaError error;
    // Without a manager nothing is opened, and the null file takes the same error path as a
    // refused open.
    IVidFilePtr file = ida ? TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), database, table, QString(),
                                            error, false)
                           : nullptr;
    if (!file)
        MessageOpenError(What, database, table, error);
    return file;
}

IVidFilePtr OpenActiveVidFileReported(const QString& What)
{
    return OpenVidFileReported(What, QString(), QString());
}

// ---- TfrmCalibration -----------------------------------------------------------

TfrmCalibration::TfrmCalibration(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmCalibration"));
    // The placement is stored under the object name, so the name has to be set first; changing it
    // later would lose the placement already saved for the form.
    FormStorage.Section = objectName();
    setWindowTitle(QStringLiteral("Kalibrace video souboru"));
    auto* layout = new QVBoxLayout(this);

    trvCalibration = new TcrTreeView(this);
    trvCalibration->SetName(QStringLiteral("trvCalibration"));
    trvCalibration->Header().Columns().Add()->SetText(QStringLiteral("Vzdálenost [m]"));
    trvCalibration->Header().Columns().Add()->SetText(QStringLiteral("Čas [s]"));
    TStringTreeOptions& options = trvCalibration->TreeOptions();
    // The selection options are a copy: the change takes effect only when the copy is set back.
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    // The tree holds no texts of its own. A row's index is the point's index in FCalibration, and
    // the text is made from that point whenever it is asked for, so rows and list must keep the
    // same order.
    trvCalibration->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                       QString& Text) {
        const int i = Node ? Node->Index : -1;
        // The number of rows is fixed in showCalibration, while an NX export can shorten
        // FCalibration by dropping repeated points. A row past the end therefore shows empty text
        // and doesn't read outside the list.
        if (i < 0 || i >= FCalibration.size()) {
            Text.clear();
            return;
        }
        Text = Column == 1 ? CalibrationTimeText(FCalibration[i].Time) : CalibrationDistanceText(FCalibration[i].Distance);
    };
    layout->addWidget(trvCalibration, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addWidget(new QLabel(QStringLiteral("Frekvence snímků:"), this));
    edtSnimky = FrameRateEdit(this);
    edtSnimky->setObjectName(QStringLiteral("edtSnimky"));
    bottom->addWidget(edtSnimky);
    bottom->addWidget(new QLabel(QStringLiteral("[sn/s]"), this));
    sbtExportToFile = ToolButton(this, QStringLiteral("sbtExportToFile"), QStringLiteral("Export"),
                                 QStringLiteral("Exportovat do souboru"));
    sbtExportBoth = ToolButton(this, QStringLiteral("sbtExportBoth"), QStringLiteral("NX + FF1"),
                               QStringLiteral("Exportovat do souboru formátu NX a FF1 současně"));
    bottom->addWidget(sbtExportToFile);
    bottom->addWidget(sbtExportBoth);
    bottom->addStretch(1);
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setVisible(false);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    bottom->addWidget(sbtOK);
    bottom->addWidget(sbtCancel);
    layout->addLayout(bottom);

    // "File must exist" is left out on purpose: it would refuse every table
    // not written yet. A table is not a file on disk, so replacing one is
    // asked about by the export itself.
    svdExportToFile = new TFileDialog(QFileDialog::AcceptSave, TOpenOptions{ofPathMustExist});
    // Passing the window flags along keeps the dialog a window of its own; setParent with the
    // parent alone clears them and would embed it in the form. The parent also takes over deleting
    // it.
    svdExportToFile->setParent(this, svdExportToFile->windowFlags());
    svdExportToFile->setWindowTitle(QStringLiteral("Uložit jako"));
    svdExportToFile->SetDefaultExt(QStringLiteral("nx3"));
    svdExportToFile->SetFilter(QStringLiteral(
        "NexusDB database files (*.nx3)|*.nx3|FlashFiler Files (*.ffd)|*.ffd|All files (*.*)|*.*"));

    connect(sbtOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(sbtExportToFile, &QToolButton::clicked, this, [this] { sbtExportToFileClick(); });
    connect(sbtExportBoth, &QToolButton::clicked, this, [this] { sbtExportBothClick(); });
}

TfrmCalibration::~TfrmCalibration() = default;

// Works on a copy of the caller's points. What the second function hands back is the form's list
// as it stands, so it can hold an added origin point and lack repeats that an export removed.
bool TfrmCalibration::Execute(const tVidFileRec& aRec, TCalibrationRecs& aCalibration)
{
    return ExecuteWith<TfrmCalibration>([&](TfrmCalibration& d) { d.SetData(aRec, aCalibration); },
                                        [&](TfrmCalibration& d) { aCalibration = d.FCalibration; });
}

void TfrmCalibration::SetData(const tVidFileRec& aRec, const TCalibrationRecs& aCalibration)
{
    FRec = aRec;
    FCalibration = aCalibration;
}

// Shows whatever SetData stored, so the data must be set before this runs.
void TfrmCalibration::BeforeExecute() { showCalibration(); }

void TfrmCalibration::showCalibration()
{
    trvCalibration->Clear();
    // The origin is added before the rows are counted, or the last point would have no row: three
    // points starting at 10 m and 2 s need four rows.
    CalibrationWithOrigin(FCalibration);
    trvCalibration->SetRootNodeCount(int(FCalibration.size()));
}

// Offers the video's own folder and name, then splits the user's choice again. Extension comes
// back with its dot, or empty when there is none: "trip.1.nx3" gives the name "trip.1" and ".nx3".
// On cancel it returns false and leaves the three results untouched.
bool TfrmCalibration::chooseFile(QString& Folder, QString& Name, QString& Extension)
{
    QString folder, name;
    VideoCalibrationPlace(FRec, folder, name);
    if (!folder.isEmpty())
        svdExportToFile->setDirectory(folder);
    // A video without a known folder offers just its name, and the dialog keeps the directory it
    // already has.
    svdExportToFile->SetFileName(folder.isEmpty() ? name : QDir(folder).filePath(name));
    svdExportToFile->selectFile(svdExportToFile->FileName());
    if (!svdExportToFile->Execute())
        return false;
    const QFileInfo chosen(svdExportToFile->FileName());
    Folder = chosen.absolutePath();
    Name = chosen.completeBaseName();
    Extension = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
    // Events still waiting are handled here, before the caller starts the export.
    QCoreApplication::processEvents();
    return true;
}

// Asks before an existing table is replaced; a table that doesn't exist needs no question. It
// looks in the given session, so a table of the same name in the other session has no influence,
// and an export of both forms can ask twice.
bool TfrmCalibration::mayWrite(const QString& Session, const QString& Folder, const QString& Name)
{
    const auto ida = Ida();
    if (!ida || !ida->TableExists(Session, Folder, Name))
        return true;
    return MessageQuestionFmt(QStringLiteral("Kalibrační tabulka %s již existuje.<BR>Chcete ji přepsat?"),
                              {QDir(Folder).filePath(Name)});
}

// The extension picks the form: ".nx3" the table of distance and time, ".ffd" the frame table.
// Anything else is refused and nothing is written.
void TfrmCalibration::sbtExportToFileClick()
{
    QString folder, name, extension;
    if (!chooseFile(folder, name, extension))
        return;
    if (extension == QLatin1String(".nx3")) {
        ExportCalibrationNX(folder, name);
    } else if (extension == QLatin1String(".ffd")) {
        // The rate for this export is asked for in a dialog starting at 25. The field edtSnimky of
        // the form is read by the export of both forms instead.
        int32_t rate = 25;
        TInputEditDlg::Execute(windowTitle(), QStringLiteral("Frekvence snímků"), 30, rate, 0, 0, 1,
                               QStringLiteral("snímků/s"), 0);
        ExportCalibrationFFD(folder, name, rate);
    } else {
        MessageError(QStringLiteral("Nepodporovaný formát souboru"));
    }
}

// One chosen name serves both tables, so the extension has no say here. The filter and default
// extension are replaced for this one choice, which keeps the dialog from suggesting either form.
void TfrmCalibration::sbtExportBothClick()
{
    const QString filter = svdExportToFile->Filter();
    const QString ext = svdExportToFile->DefaultExt();
    svdExportToFile->SetFilter(QStringLiteral("All files (*.*)|*.*"));
    svdExportToFile->SetDefaultExt(QString());
    QString folder, name, extension;
    const bool chosen = chooseFile(folder, name, extension);
    // Put back before the result is tested, so that a cancelled choice also leaves the dialog
    // ready for the single export.
    svdExportToFile->SetFilter(filter);
    svdExportToFile->SetDefaultExt(ext);
    if (!chosen)
        return;
    // A refused first form stops the second: the information would be false.
    if (ExportCalibrationNX(folder, name) && ExportCalibrationFFD(folder, name, FrameRateOf(edtSnimky)))
        MessageInfo(QStringLiteral("Export dokončen."));
}

// False covers a declined overwrite as well as a failure; a failure has already been reported, so
// the caller adds no message.
bool TfrmCalibration::ExportCalibrationNX(const QString& Folder, const QString& Name)
{
    if (!mayWrite(CalibrationLocalSession, Folder, Name))
        return false;
    TIdaError error;
    const ICalibrationFilePtr file = TCalibrationFile::Open(CalibrationLocalSession, Folder, Name, false, error);
    if (!file) {
        MessageOpenError(CalibrationTableWhat, Folder, Name, error);
        return false;
    }
    // Distance and time together are the table's whole key, so a repeated point would clash with
    // its first copy, and a single refused point undoes the whole replacement. The repeats leave
    // the form's own list, which a frame table written afterwards then uses too.
    CalibrationRecsUnique(FCalibration);
    if (!file->RecordsReplace(FCalibration)) {
        MessageError(ExportFailed);
        return false;
    }
    return true;
}

bool TfrmCalibration::ExportCalibrationFFD(const QString& Folder, const QString& Name, int FrameRate)
{
    const auto ida = Ida();
    // The session comes first because mayWrite looks for the table in it.
    if (!ida || !CalibrationFFSessionReady(*ida))
        return false;
    if (!mayWrite(CalibrationFFSession, Folder, Name))
        return false;
    TIdaError error;
    const ICalibrationFileFFDPtr file = TCalibrationFileFFD::Open(CalibrationFFSession, Folder, Name, error);
    if (!file) {
        MessageOpenError(CalibrationTableWhat, Folder, Name, error);
        return false;
    }
    // The conversion to frames happens in this call. At 25 frames a second, points at 2.00 s and
    // 2.01 s give 50 and 50.25, both rounded to frame 50, and the second is moved to frame 51.
    // Distances lose their fraction, 12.4 m becoming 12.
    if (!CalibrationWriteFFD(*file, FCalibration, FrameRate)) {
        MessageError(ExportFailed);
        return false;
    }
    return true;
}

// ---- TfrmExportCal -------------------------------------------------------------

std::function<IProgressPtr()> TfrmExportCal::ProgressFactory = [] { return CreateProgress(); };

TfrmExportCal::TfrmExportCal(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmExportCal"));
    FormStorage.Section = objectName();
    setWindowTitle(QStringLiteral("Export kalibračních dat do souboru"));
    auto* layout = new QVBoxLayout(this);

    auto* format = new QGroupBox(QStringLiteral("Formát"), this);
    auto* formatLayout = new QVBoxLayout(format);
    chbNX = new QCheckBox(QStringLiteral("formát NX"), format);
    chbNX->setObjectName(QStringLiteral("chbNX"));
    chbNX->setChecked(true);
    chbFF = new QCheckBox(QStringLiteral("formát FF1"), format);
    chbFF->setObjectName(QStringLiteral("chbFF"));
    chbFF->setChecked(true);
    formatLayout->addWidget(chbNX);
    formatLayout->addWidget(chbFF);
    auto* rateRow = new QHBoxLayout();
    rateRow->addWidget(new QLabel(QStringLiteral("Frekvence snímků:"), format));
    edtSnimky = FrameRateEdit(format);
    edtSnimky->setObjectName(QStringLiteral("edtSnimky"));
    rateRow->addWidget(edtSnimky);
    rateRow->addWidget(new QLabel(QStringLiteral("[snímek/s]"), format));
    formatLayout->addLayout(rateRow);
    layout->addWidget(format);

    // Radio buttons exclude each other within one parent, so the choice of place and the choice
    // about existing tables each need a group box of their own.
    auto* place = new QGroupBox(QStringLiteral("Umístění"), this);
    auto* placeLayout = new QVBoxLayout(place);
    rbtVideo = new QRadioButton(QStringLiteral("stejně jako videosoubor"), place);
    rbtVideo->setObjectName(QStringLiteral("rbtVideo"));
    rbtVideo->setChecked(true);
    rbtCesta = new QRadioButton(QStringLiteral("na určenou cestu"), place);
    rbtCesta->setObjectName(QStringLiteral("rbtCesta"));
    placeLayout->addWidget(rbtVideo);
    placeLayout->addWidget(rbtCesta);
    auto* folderRow = new QHBoxLayout();
    dreKal = new QLineEdit(place);
    dreKal->setObjectName(QStringLiteral("dreKal"));
    // The folder can't be typed: it comes from the folder dialog or from the stored settings.
    dreKal->setReadOnly(true);
    dreKalButton = new QToolButton(place);
    dreKalButton->setText(QStringLiteral("..."));
    dreKalButton->setToolTip(QStringLiteral("Cesta souborů kalibrace"));
    folderRow->addWidget(dreKal, 1);
    folderRow->addWidget(dreKalButton);
    placeLayout->addLayout(folderRow);
    layout->addWidget(place);

    auto* existing = new QGroupBox(QStringLiteral("Existující soubory"), this);
    auto* existingLayout = new QVBoxLayout(existing);
    rbtSkip = new QRadioButton(QStringLiteral("přeskočit"), existing);
    rbtSkip->setObjectName(QStringLiteral("rbtSkip"));
    rbtSkip->setChecked(true);
    rbtOver = new QRadioButton(QStringLiteral("přepsat"), existing);
    rbtOver->setObjectName(QStringLiteral("rbtOver"));
    existingLayout->addWidget(rbtSkip);
    existingLayout->addWidget(rbtOver);
    layout->addWidget(existing);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    sbtExport = new QPushButton(QStringLiteral("Export dat kalibrace"), this);
    sbtExport->setObjectName(QStringLiteral("sbtExport"));
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    buttons->addWidget(sbtExport);
    buttons->addWidget(sbtClose);
    layout->addLayout(buttons);

    // Each value missing from the settings keeps what the control shows now, so on a first run the
    // defaults set above stay. The keys must match those written by OnSavePlacement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        chbFF->setChecked(Ini.ReadBool(Section, QStringLiteral("chbFF.Checked"), chbFF->isChecked()));
        chbNX->setChecked(Ini.ReadBool(Section, QStringLiteral("chbNX.Checked"), chbNX->isChecked()));
        edtSnimky->SetValue(Ini.ReadInteger(Section, QStringLiteral("edtSnimky.Value"), FrameRateOf(edtSnimky)));
        // Exclusive buttons: the checked one of each pair is set last.
        const bool cesta = Ini.ReadBool(Section, QStringLiteral("rbtCesta.Checked"), rbtCesta->isChecked());
        // Only a stored pair with rbtCesta on and rbtVideo off selects the given path. Both on or
        // both off falls back to the video's folder, and in the same way the pair below falls back
        // to skipping.
        const bool video = Ini.ReadBool(Section, QStringLiteral("rbtVideo.Checked"), rbtVideo->isChecked());
        (cesta && !video ? rbtCesta : rbtVideo)->setChecked(true);
        const bool over = Ini.ReadBool(Section, QStringLiteral("rbtOver.Checked"), rbtOver->isChecked());
        const bool skip = Ini.ReadBool(Section, QStringLiteral("rbtSkip.Checked"), rbtSkip->isChecked());
        (over && !skip ? rbtOver : rbtSkip)->setChecked(true);
        dreKal->setText(Ini.ReadString(Section, QStringLiteral("dreKal.Text"), dreKal->text()));
        // Needed because the buttons are connected through clicked, which setChecked doesn't emit;
        // without it the folder field could stay disabled after a restored rbtCesta.
        UpdateFolderEnabled();
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteBool(Section, QStringLiteral("chbFF.Checked"), chbFF->isChecked());
        Ini.WriteBool(Section, QStringLiteral("chbNX.Checked"), chbNX->isChecked());
        Ini.WriteInteger(Section, QStringLiteral("edtSnimky.Value"), FrameRateOf(edtSnimky));
        Ini.WriteBool(Section, QStringLiteral("rbtCesta.Checked"), rbtCesta->isChecked());
        Ini.WriteBool(Section, QStringLiteral("rbtOver.Checked"), rbtOver->isChecked());
        Ini.WriteBool(Section, QStringLiteral("rbtSkip.Checked"), rbtSkip->isChecked());
        Ini.WriteBool(Section, QStringLiteral("rbtVideo.Checked"), rbtVideo->isChecked());
        Ini.WriteString(Section, QStringLiteral("dreKal.Text"), dreKal->text());
    };

    connect(rbtVideo, &QRadioButton::clicked, this, [this] { UpdateFolderEnabled(); });
    connect(rbtCesta, &QRadioButton::clicked, this, [this] { UpdateFolderEnabled(); });
    connect(dreKalButton, &QToolButton::clicked, this, [this] { chooseFolder(); });
    connect(sbtExport, &QPushButton::clicked, this, [this] { sbtExportClick(); });
    connect(sbtClose, &QPushButton::clicked, this, [this] { done(2); });
    // Brings the folder field in line with the initial choice, rbtVideo, so it starts disabled.
    UpdateFolderEnabled();
}

TfrmExportCal::~TfrmExportCal() = default;

void TfrmExportCal::Execute(const TidaFilter& aFlt, const QString& Database, const QString& Table)
{
    ExecuteWith<TfrmExportCal>(
        [&](TfrmExportCal& d) {
            d.SetFilter(aFlt);
            d.SetManager(Database, Table);
        },
        [](TfrmExportCal&) {});
}

void TfrmExportCal::UpdateFolderEnabled()
{
    dreKal->setEnabled(rbtCesta->isChecked());
    dreKalButton->setEnabled(rbtCesta->isChecked());
}

// Escape alone ends the form with 2, the same result as sbtClose. With a modifier held, the key
// goes on to the base form.
void TfrmExportCal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        done(2);
        return;
    }
    TxForm::keyPressEvent(e);
}

void TfrmExportCal::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Each showing of the form starts afresh, so chooseFolder begins at the current directory once
    // more.
    FFolderDialogStarted = false;
}

void TfrmExportCal::chooseFolder()
{
    TFileDialog dialog(QFileDialog::AcceptOpen, TOpenOptions{ofPathMustExist});
    dialog.setWindowTitle(QStringLiteral("Cesta souborů kalibrace"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The first opening after the form is shown starts in the current directory, even when dreKal
    // holds a restored path. Later openings start from the path in dreKal, if there is one.
    dialog.setDirectory(dreKal->text().isEmpty() || !FFolderDialogStarted ? QDir::currentPath() : dreKal->text());
    FFolderDialogStarted = true;
    if (dialog.Execute())
        dreKal->setText(QDir::toNativeSeparators(dialog.FileName()));
}

bool TfrmExportCal::tableExists(const QString& Session, const QString& Folder, const QString& Name) const
{
    const auto ida = Ida();
    return ida && ida->TableExists(Session, Folder, Name);
}

// Checks the choices before anything is opened, then readies the frame session once for the whole
// run, and only if that form is ticked. A failure there stops the export before the first video,
// not halfway through the list.
void TfrmExportCal::sbtExportClick()
{
    if (rbtCesta->isChecked() && dreKal->text().isEmpty()) {
        MessageWarning(QStringLiteral("Cesta pro umístění souborů kalibrace nebyla zadána !"));
        return;
    }
    if (!chbNX->isChecked() && !chbFF->isChecked()) {
        MessageInfo(QStringLiteral("Nebyl vybrán formát pro export !"));
        return;
    }
    const auto ida = Ida();
    if (!ida)
        return;
    if (chbFF->isChecked() && !CalibrationFFSessionReady(*ida))
        return;

    // Empty names here mean the current database and the active video manager. The open file is
    // kept in a member because ExportCalibrations walks it.
    FVidFile = OpenVidFileReported(QStringLiteral("Soubor správce videa"), FDatabase, FTable);
    if (!FVidFile)
        return;
    // The filter must be in place before the walk: it decides which records First and Next visit.
    if (!Flt.Name.isEmpty())
        FVidFile->FilterApply(Flt.Definition);
    const int count = ExportCalibrations();
    // The file is released before the message, so it isn't held open while the user leaves the box
    // standing.
    FVidFile.reset();
    MessageInfoFmt(QStringLiteral("Počet exportovaných kalibrací : %d"), {count});
}

// Walks the records of FVidFile and returns how many videos were exported in full. It ends at the
// last record, when the user interrupts, or at the first record that can't be read; in each case
// the progress window is still closed properly and the count so far returned.
int TfrmExportCal::ExportCalibrations()
{
    int count = 0;
    if (!FVidFile)
        return count;
    bool more = FVidFile->First();
    // The window comes from a replaceable function, so another implementation can be put in place
    // before the export runs.
    FProgress = ProgressFactory();
    FProgress->SetTerminateMsg(QStringLiteral("Chcete skutečně přerušit průběh?"));
    FProgress->Execute(FVidFile->RecordCount(), QStringLiteral("Průběh exportu"), true);
    while (more && !FProgress->Interrupted()) {
        tVidFileRec rec;
        // Of the record's blobs, just the calibration is asked for; the others aren't needed here.
        if (!FVidFile->RecordReadBlobs(rec, {VidBlobCalibration}))
            break;
        if (rec.Calibration) {
            const QString name = QFileInfo(rec.ReferVideo).completeBaseName();
            QString folder;
            if (rbtCesta->isChecked())
                folder = dreKal->text();
            else if (rec.SavedVideo == svRefer)
                folder = QFileInfo(rec.ReferVideo).path();
            // Happens for a video that isn't a referred file when the tables are to lie beside the
            // videos. It goes into the log and the walk continues.
            if (folder.isEmpty()) {
                FProgress->AddMsgToLog(
                    QStringLiteral("Kalibraci videa %1 nelze exportovat: neznámé umístění").arg(name));
            } else {
                TCalibrationRecs points;
                // A blob shorter than one point yields an empty list, to which no origin is added.
                CalibrationRecsFromBlob(rec.Calibration, points);
                CalibrationWithOrigin(points);
                // A form not ticked counts as done, so a video is counted when every ticked form
                // was written. With both ticked, an NX table skipped because it exists leaves the
                // video uncounted even though its frame table is written.
                const bool nx = chbNX->isChecked() ? ExportOneNX(folder, name, points) : true;
                const bool ff = chbFF->isChecked() ? ExportOneFFD(folder, name, points) : true;
                if (nx && ff)
                    ++count;
            }
        }
        more = FVidFile->Next();
        FProgress->Increment(1);
    }
    // With nothing logged the window just closes; otherwise the log is shown, so the user sees
    // which videos failed.
    if (FProgress->LogIsEmpty())
        FProgress->Terminate();
    else
        FProgress->ShowLog();
    FProgress.reset();
    return count;
}

// Writes to the log of FProgress, so it may run only while ExportCalibrations holds one. A skipped
// table gives false without a log entry, since skipping is what the user chose. Points is the
// caller's list and loses its repeats here, before the frame table of the same video is written
// from it.
bool TfrmExportCal::ExportOneNX(const QString& Folder, const QString& Name, TCalibrationRecs& Points)
{
    if (rbtSkip->isChecked() && tableExists(CalibrationLocalSession, Folder, Name))
        return false;
    TIdaError error;
    const ICalibrationFilePtr file = TCalibrationFile::Open(CalibrationLocalSession, Folder, Name, false, error);
    if (!file) {
        FProgress->AddMsgToLog(QStringLiteral("Chyba otevření kalibračního souboru: ") + Name);
        return false;
    }
    CalibrationRecsUnique(Points);
    if (!file->RecordsReplace(Points)) {
        FProgress->AddMsgToLog(QStringLiteral("Chyba při exportu kalibračního souboru: ") + Name);
        return false;
    }
    return true;
}

// Has the same rules for skipping and logging as ExportOneNX, but leaves Points alone. It relies
// on the frame session that sbtExportClick made ready, and takes the rate from the form's field
// anew for each video.
bool TfrmExportCal::ExportOneFFD(const QString& Folder, const QString& Name, const TCalibrationRecs& Points)
{
    if (rbtSkip->isChecked() && tableExists(FFSessionName, Folder, Name))
        return false;
    TIdaError error;
    const ICalibrationFileFFDPtr file = TCalibrationFileFFD::Open(FFSessionName, Folder, Name, error);
    if (!file) {
        FProgress->AddMsgToLog(QStringLiteral("Chyba otevření kalibračního souboru: ") + Name);
        return false;
    }
    if (!CalibrationWriteFFD(*file, Points, FrameRateOf(edtSnimky))) {
        FProgress->AddMsgToLog(QStringLiteral("Chyba při exportu kalibračního souboru: ") + Name);
        return false;
    }
    return true;
}
