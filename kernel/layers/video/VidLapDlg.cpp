/*
 * Builds the form for one video record of a street or road section, fills it from a copy of the
 * record and checks the input before OK closes it. The copy, FRec, is the state the methods share.
 * A newly selected section goes into FRec at once, while direction, lane, date, length, file and
 * storage stay in the widgets until CheckAndTake has passed its checks. Setup must run before the
 * form is shown, as it sets the record, the mode and the view flag that the other methods read.
 * The record file is opened only when a duplicate is looked up or a stored video has to be read
 * for playing.
 */
#include "kernel/layers/video/VidLapDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidCalibrationDlg.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/objects/ObjLine.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Null while there is no Map. The three lookups below pass that on and also give null when the
// layer does not have the expected interface, so a caller needs to test only the one result.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }
std::shared_ptr<ILayerStn> Stn()
{
    const ILayerMgrPtr l = Layers();
    return l ? std::dynamic_pointer_cast<ILayerStn>(l->GetLayer(ltStn)) : nullptr;
}
std::shared_ptr<ILayerRdn> Rdn()
{
    const ILayerMgrPtr l = Layers();
    return l ? std::dynamic_pointer_cast<ILayerRdn>(l->GetLayer(ltRdn)) : nullptr;
}
ILayerVIDPtr Vid()
{
    const ILayerMgrPtr l = Layers();
    return l ? std::dynamic_pointer_cast<ILayerVID>(l->GetLayer(ltVid)) : nullptr;
}

QString UserName(uint32_t Id)
{
    // Id 0 stands for no user and is answered with an empty text without asking the
    // administration.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin && Id ? admin->GetUserName(Id) : QString();
}

QLineEdit* ReadOnly(QWidget* Parent, const QString& Name)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setReadOnly(true);
    return e;
}

// The last component of a stored name: a stored name never leaves the
// temporary folder.
QString TempPathFor(const QString& Stored)
{
    // Backslashes become slashes first, so that one cut at the last slash works for both kinds of
    // path: "C:\video\a.avi" gives "a.avi". An empty name, "." and ".." would denote a folder, so
    // "video" takes their place.
    QString name = Stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("video");
    return QDir(GetAppTempDir()).filePath(name);
}

bool WriteFile(const QString& Path, const QByteArray& Data)
{
    // The result of mkpath is not tested, because a folder that is still missing makes the open
    // below fail. An existing file is truncated, and a write of fewer bytes than Data holds counts
    // as failure.
    QDir().mkpath(QFileInfo(Path).path());
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Data) == Data.size();
}

} // namespace

// Held in a replaceable function, so the opening of a file can be exchanged without touching the
// form. A false result makes sbtPlayClick show an error message.
std::function<bool(const QString& File)> TfrmVidLap::OpenDocument = [](const QString& File) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(File));
};

// Replaceable like OpenDocument; by default it runs the calibration dialog.
std::function<void(const tVidFileRec& Rec, TCalibrationRecs& Calibration)> TfrmVidLap::ShowCalibration =
    [](const tVidFileRec& Rec, TCalibrationRecs& Calibration) { TfrmCalibration::Execute(Rec, Calibration); };

TfrmVidLap::TfrmVidLap(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmVidLap"));
    setWindowTitle(QStringLiteral("Záznam uličního úseku s videem"));
    auto* layout = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    layout->addWidget(pgcMain, 1);

    // "Parametry"
    auto* params = new QWidget(pgcMain);
    auto* form = new QFormLayout(params);
    cmbSit = new QComboBox(params);
    cmbSit->setObjectName(QStringLiteral("cmbSit"));
    // The order of the entries is a rule: fillFromRec and cmbSitChange take index 0 as the street
    // network and 1 as the road network, and the pages of pnlNetwork are added in the same order.
    cmbSit->addItems({QStringLiteral("uliční síť"), QStringLiteral("silniční síť")});
    form->addRow(QStringLiteral("Typ sítě :"), cmbSit);
    auto* nodes = new QHBoxLayout();
    edtNode1 = ReadOnly(params, QStringLiteral("edtNode1"));
    edtNode2 = ReadOnly(params, QStringLiteral("edtNode2"));
    sbtLap = new QToolButton(params);
    sbtLap->setObjectName(QStringLiteral("sbtLap"));
    sbtLap->setText(QStringLiteral("Úsek"));
    sbtLap->setToolTip(QStringLiteral("Zvolit uliční úsek"));
    nodes->addWidget(edtNode1);
    nodes->addWidget(edtNode2);
    nodes->addWidget(sbtLap);
    form->addRow(QStringLiteral("Číslo úseku :"), nodes);
    edtLapName = ReadOnly(params, QStringLiteral("edtLapName"));
    form->addRow(QStringLiteral("Název úseku :"), edtLapName);
    pnlNetwork = new QStackedWidget(params);
    auto* streetPage = new QWidget(pnlNetwork);
    auto* streetForm = new QFormLayout(streetPage);
    edtStreetNumber = ReadOnly(streetPage, QStringLiteral("edtStreetNumber"));
    edtStreetName = ReadOnly(streetPage, QStringLiteral("edtStreetName"));
    streetForm->addRow(QStringLiteral("Číslo ulice :"), edtStreetNumber);
    streetForm->addRow(QStringLiteral("Název ulice :"), edtStreetName);
    auto* roadPage = new QWidget(pnlNetwork);
    auto* roadForm = new QFormLayout(roadPage);
    edtRoadNumber = ReadOnly(roadPage, QStringLiteral("edtRoadNumber"));
    roadForm->addRow(QStringLiteral("Číslo silnice :"), edtRoadNumber);
    pnlNetwork->addWidget(streetPage);
    pnlNetwork->addWidget(roadPage);
    form->addRow(pnlNetwork);
    edtVideoFile = ReadOnly(params, QStringLiteral("edtVideoFile"));
    form->addRow(QStringLiteral("Video soubor :"), edtVideoFile);
    auto* length = new QHBoxLayout();
    edtLength = ReadOnly(params, QStringLiteral("edtLength"));
    sbtLength = new QToolButton(params);
    sbtLength->setObjectName(QStringLiteral("sbtLength"));
    sbtLength->setText(QStringLiteral("..."));
    sbtLength->setToolTip(QStringLiteral("Nastavení délky úseku dle grafického objektu"));
    length->addWidget(edtLength);
    length->addWidget(new QLabel(QStringLiteral("[ m ]"), params));
    length->addWidget(sbtLength);
    form->addRow(QStringLiteral("Délka úseku :"), length);
    // Radio buttons exclude one another among siblings. Each set has its own group box as parent,
    // so choosing a direction leaves the choice of storage alone.
    auto* direction = new QGroupBox(QStringLiteral("Směr"), params);
    auto* dirLayout = new QHBoxLayout(direction);
    rbtForward = new QRadioButton(QStringLiteral("ve směru úseku"), direction);
    rbtForward->setObjectName(QStringLiteral("rbtForward"));
    rbtBack = new QRadioButton(QStringLiteral("proti směru úseku"), direction);
    rbtBack->setObjectName(QStringLiteral("rbtBack"));
    dirLayout->addWidget(rbtForward);
    dirLayout->addWidget(rbtBack);
    form->addRow(direction);
    edtLane = new TcrSpinEdit(params);
    edtLane->setObjectName(QStringLiteral("edtLane"));
    edtLane->SetDecimal(0);
    // The range 0 to 99 fits the two digits allowed below and also the uint8_t the value is cast
    // to when it is compared and stored.
    edtLane->SetMinValue(0);
    edtLane->SetMaxValue(99);
    edtLane->SetIncrement(1);
    edtLane->SetMaxLength(2);
    edtLane->SetAllowUserInput(true);
    edtLane->SetValue(0);
    form->addRow(QStringLiteral("Číslo pruhu :"), edtLane);
    edtDate = new TcrDateEdit(params);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    form->addRow(QStringLiteral("Datum pořízení :"), edtDate);
    auto* actions = new QHBoxLayout();
    sbtCalibration = new QPushButton(QStringLiteral("Kalibrační tabulka"), params);
    sbtCalibration->setObjectName(QStringLiteral("sbtCalibration"));
    sbtPlay = new QPushButton(QStringLiteral("Přehrát video"), params);
    sbtPlay->setObjectName(QStringLiteral("sbtPlay"));
    actions->addWidget(sbtCalibration);
    actions->addWidget(sbtPlay);
    form->addRow(actions);
    pgcMain->addTab(params, QStringLiteral("Parametry"));

    // "Uložení"
    auto* storage = new QWidget(pgcMain);
    auto* storageLayout = new QVBoxLayout(storage);
    auto* group = new QGroupBox(QStringLiteral("Uložení video souboru"), storage);
    auto* groupLayout = new QVBoxLayout(group);
    rbtBlob = new QRadioButton(QStringLiteral("v položce typu BLOB správce"), group);
    rbtBlob->setObjectName(QStringLiteral("rbtBlob"));
    rbtFileBlob = new QRadioButton(QStringLiteral("v položce typu BLOB odkazujícího na video soubor"), group);
    rbtFileBlob->setObjectName(QStringLiteral("rbtFileBlob"));
    rbtRefer = new QRadioButton(QStringLiteral("odkaz na video soubor (cesta + název)"), group);
    rbtRefer->setObjectName(QStringLiteral("rbtRefer"));
    rbtRefer->setChecked(true);
    groupLayout->addWidget(rbtBlob);
    groupLayout->addWidget(rbtFileBlob);
    groupLayout->addWidget(rbtRefer);
    auto* chooser = new QHBoxLayout();
    fneRef = ReadOnly(group, QStringLiteral("fneRef"));
    fneRef->setToolTip(QStringLiteral("Klávesou <DEL> zrušit volbu souboru "));
    // The field is read-only and would ignore the Delete key itself; eventFilter catches the key
    // and clears the chosen file.
    fneRef->installEventFilter(this);
    fneRefButton = new QToolButton(group);
    fneRefButton->setText(QStringLiteral("..."));
    chooser->addWidget(fneRef, 1);
    chooser->addWidget(fneRefButton);
    groupLayout->addLayout(chooser);
    storageLayout->addWidget(group);
    storageLayout->addStretch(1);
    pgcMain->addTab(storage, QStringLiteral("Uložení"));

    // "Historie"
    auto* history = new QWidget(pgcMain);
    auto* historyForm = new QFormLayout(history);
    edtCreationUser = ReadOnly(history, QStringLiteral("edtCreationUser"));
    edtCreationTime = ReadOnly(history, QStringLiteral("edtCreationTime"));
    edtUpdateUser = ReadOnly(history, QStringLiteral("edtUpdateUser"));
    edtUpdateTime = ReadOnly(history, QStringLiteral("edtUpdateTime"));
    historyForm->addRow(QStringLiteral("Založil"), edtCreationUser);
    historyForm->addRow(QStringLiteral("Datum založení"), edtCreationTime);
    historyForm->addRow(QStringLiteral("Aktualizoval"), edtUpdateUser);
    historyForm->addRow(QStringLiteral("Datum aktualizace"), edtUpdateTime);
    pgcMain->addTab(history, QStringLiteral("Historie"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    layout->addLayout(buttons);

    // The signals are connected only after the widgets exist. Filling cmbSit above moves its index
    // from -1 to 0, and cmbSitChange running at that moment would use sbtLap and pnlNetwork before
    // they are created.
    connect(cmbSit, &QComboBox::currentIndexChanged, this, [this] { cmbSitChange(); });
    connect(sbtLap, &QToolButton::clicked, this, [this] { sbtLapClick(); });
    connect(sbtLength, &QToolButton::clicked, this, [this] { sbtLengthClick(); });
    connect(sbtCalibration, &QPushButton::clicked, this, [this] { sbtCalibrationClick(); });
    connect(sbtPlay, &QPushButton::clicked, this, [this] { sbtPlayClick(); });
    connect(fneRefButton, &QToolButton::clicked, this, [this] { chooseFile(); });
    // The form closes with 1 only after CheckAndTake has accepted the input and written it to
    // FRec; otherwise it stays open with the input as it was.
    connect(sbtOK, &QPushButton::clicked, this, [this] {
        if (CheckAndTake())
            done(1);
    });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(2); });
}

TfrmVidLap::~TfrmVidLap() = default;

// The form edits its own copy. aRec is written only by the second function, which takes over the
// whole of FRec.
bool TfrmVidLap::Execute(tVidFileRec& aRec, TModifyMode aMode, const QString& Database, const QString& Table)
{
    return ExecuteWith<TfrmVidLap>(
        [&](TfrmVidLap& d) {
            d.SetManager(Database, Table);
            d.Setup(aRec, aMode, false);
        },
        [&](TfrmVidLap& d) { aRec = d.FRec; });
}

// The mode is dmEDIT although nothing can be edited: under dmNEW sbtPlayClick would refuse a
// record without a chosen file, and a video held as svBlob has none. Nothing is copied back.
void TfrmVidLap::Execute(const tVidFileRec& aRec, const QString& Database, const QString& Table)
{
    ExecuteWith<TfrmVidLap>(
        [&](TfrmVidLap& d) {
            d.SetManager(Database, Table);
            d.Setup(aRec, dmEDIT, true);
        },
        [](TfrmVidLap&) {});
}

// Keeps the names only. openManager uses them later, so they must be set before OK or the play
// button can be used.
void TfrmVidLap::SetManager(const QString& Database, const QString& Table)
{
    FDatabase = Database;
    FTable = Table;
}

// Opens the file anew on each call. On null the callers stop without a message of their own.
IVidFilePtr TfrmVidLap::openManager() const
{
    return OpenVidFileReported(QStringLiteral("Soubor správce"), FDatabase, FTable);
}

// The record, mode and view flag are stored first, because fillFromRec and cmbSitChange work from
// them and not from the parameters.
void TfrmVidLap::Setup(const tVidFileRec& aRec, TModifyMode aMode, bool View)
{
    FRec = aRec;
    FMode = aMode;
    FView = View;
    pgcMain->setCurrentIndex(0);
    sbtOK->setVisible(!View);
    fillFromRec();
    const bool editable = !View;
    cmbSit->setEnabled(editable);
    for (QRadioButton* b : {rbtForward, rbtBack, rbtBlob, rbtFileBlob, rbtRefer})
        b->setEnabled(editable);
    fneRefButton->setEnabled(editable);
    edtLane->setReadOnly(!editable);
    edtDate->setReadOnly(!editable);
    // The section can be selected only for a new record; an edited one keeps the section it was
    // stored with.
    sbtLap->setVisible(editable && aMode == dmNEW);
    sbtLength->setVisible(editable);
    // An empty calibration leaves the button disabled, so the table is not opened with nothing to
    // show.
    sbtCalibration->setEnabled(!IStreamToBytes(aRec.Calibration).isEmpty());
    // The tip offers the Delete key, which eventFilter ignores while viewing.
    if (View)
        fneRef->setToolTip(QString());
    // Called directly because fillFromRec blocks the combo's signal. It comes after the filling,
    // when FRec and the fields agree, and sets the page and the state of sbtLap even when the
    // index did not change.
    cmbSitChange();
    (editable ? static_cast<QWidget*>(rbtForward) : sbtCancel)->setFocus();
}

void TfrmVidLap::fillFromRec()
{
    {
        // Without the blocker, a changed index would run cmbSitChange in the middle of the
        // filling. Setup makes that call itself at the end.
        const QSignalBlocker block(cmbSit);
        cmbSit->setCurrentIndex(FRec.LayerType == ltStn ? 0 : 1);
    }
    showSection();
    edtVideoFile->setText(QFileInfo(FRec.ReferVideo).fileName());
    edtLength->setText(QString::number(FRec.LapLength, 'f', 2));
    (FRec.VideoDirect != vdForward ? rbtBack : rbtForward)->setChecked(true);
    switch (FRec.SavedVideo) {
    case svBlob:
        rbtBlob->setChecked(true);
        break;
    case svFileBlob:
        rbtFileBlob->setChecked(true);
        break;
    // svRefer and a value not known here both show as a reference.
    default:
        rbtRefer->setChecked(true);
        break;
    }
    // For svBlob the record holds the video itself, so no file counts as chosen. In the other two
    // cases ReferVideo is taken as the chosen file, and the checks for a missing file then pass
    // without the user choosing again.
    FChosenFile = FRec.SavedVideo == svBlob ? QString() : FRec.ReferVideo;
    fneRef->setText(FChosenFile);
    edtLane->SetValue(int(FRec.LaneNumber));
    edtDate->SetDate(FRec.ProvideDate);
    edtCreationUser->setText(UserName(FRec.History.CreationUser));
    // A time of 0 means none was recorded and shows as an empty field rather than as a formatted
    // zero date.
    edtCreationTime->setText(FRec.History.CreationTime ? DateTimeToStr(FRec.History.CreationTime) : QString());
    edtUpdateUser->setText(UserName(FRec.History.UpdateUser));
    edtUpdateTime->setText(FRec.History.UpdateTime ? DateTimeToStr(FRec.History.UpdateTime) : QString());
}

// Goes by FRec.LayerType, not by the combo. Both networks share the fields for the two ends and
// the section name, so these must be rewritten whenever the type changes; the remaining fields lie
// on the page of their own network.
void TfrmVidLap::showSection()
{
    if (FRec.LayerType == ltStn) {
        pnlNetwork->setCurrentIndex(0);
        edtNode1->setText(QString::number(FRec.StreetLap.Crossing1));
        edtNode2->setText(QString::number(FRec.StreetLap.Crossing2));
        edtLapName->setText(FRec.StreetLapName);
        edtStreetNumber->setText(QString::number(FRec.StreetNumber));
        edtStreetName->setText(FRec.StreetName);
    } else {
        pnlNetwork->setCurrentIndex(1);
        edtNode1->setText(QString::number(FRec.RoadLap.Junction1));
        edtNode2->setText(QString::number(FRec.RoadLap.Junction2));
        edtLapName->setText(FRec.RoadLapName);
        edtRoadNumber->setText(FRec.RoadNumber);
    }
}

void TfrmVidLap::cmbSitChange()
{
    const bool street = cmbSit->currentIndex() == 0;
    // Choosing needs a new record, a form that is not just viewing and the layer of the network
    // shown. With the road layer absent, index 1 turns the page but leaves sbtLap disabled.
    const bool canChoose = !FView && FMode == dmNEW && (street ? bool(Stn()) : bool(Rdn()));
    sbtLap->setEnabled(canChoose);
    if (canChoose) {
        // StreetLap and RoadLap are separate fields, so switching to the other network and back
        // shows the earlier selection again.
        FRec.LayerType = street ? ltStn : ltRdn;
        showSection();
    } else {
        // Only the page turns here. FRec.LayerType stays, and the later checks go by it and not by
        // the combo.
        pnlNetwork->setCurrentIndex(street ? 0 : 1);
    }
}

void TfrmVidLap::sbtLapClick()
{
    if (FRec.LayerType == ltStn) {
        const auto stn = Stn();
        // The selection works on a local copy, so a cancelled one leaves FRec with its former
        // section. The number and names are read only after a successful selection and must change
        // together with the key.
        TStreetLap lap = FRec.StreetLap;
        if (!stn || !stn->SelectStreetLap(lap))
            return;
        FRec.StreetLap = lap;
        FRec.StreetNumber = stn->StreetNumber(lap);
        QString name;
        stn->StreetLapName(lap, false, name);
        FRec.StreetLapName = name;
        FRec.StreetName = stn->StreetName(lap, QString());
    } else if (FRec.LayerType == ltRdn) {
        const auto rdn = Rdn();
        TRoadLap lap = FRec.RoadLap;
        if (!rdn || !rdn->SelectRoadLap(lap))
            return;
        FRec.RoadLap = lap;
        FRec.RoadLapName = rdn->RoadlapName(lap, false);
        TRoadLapRec rec;
        if (rdn->RoadlapRec(lap, rec))
            FRec.RoadNumber = rec.RoadNumber;
    }
    showSection();
}

// Takes the length from the drawn line that FRec.Idt identifies. Without the video layer or its
// track file, or when the object is not a line, the field silently keeps its value. The new length
// reaches FRec only in CheckAndTake.
void TfrmVidLap::sbtLengthClick()
{
    const ILayerVIDPtr vid = Vid();
    const auto track = vid ? vid->GetTrackFile() : nullptr;
    if (!track)
        return;
    const IMapObjectPtr obj = track->ObjectRead(FRec.Idt);
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj))
        edtLength->setText(QString::number(line->LineLength(), 'f', 2));
}

void TfrmVidLap::sbtCalibrationClick()
{
    // The records are decoded into a local list that is dropped afterwards, so whatever the dialog
    // changes in it does not reach FRec.Calibration.
    TCalibrationRecs recs;
    CalibrationRecsFromBlob(FRec.Calibration, recs);
    ShowCalibration(FRec, recs);
}

// Keeps FChosenFile and the two fields that show it in step. Setting FChosenFile alone would leave
// an old name in edtVideoFile, which CheckAndTake reads when no file is chosen.
void TfrmVidLap::SetChosenFile(const QString& File)
{
    FChosenFile = File;
    fneRef->setText(File);
    edtVideoFile->setText(File.isEmpty() ? QString() : QFileInfo(File).fileName());
}

void TfrmVidLap::chooseFile()
{
    TFileDialog dialog(QFileDialog::AcceptOpen, TOpenOptions{ofPathMustExist, ofFileMustExist});
    dialog.setWindowTitle(QStringLiteral("Video soubor"));
    // Descriptions and masks alternate between the bars, so a new entry has to add both.
    dialog.SetFilter(QStringLiteral("Video soubory|") + VideoFileMask + QStringLiteral("|Všechny soubory (*.*)|*.*"));
    dialog.SetFileName(FChosenFile);
    if (dialog.Execute())
        SetChosenFile(dialog.FileName());
}

bool TfrmVidLap::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == fneRef && Event->type() == QEvent::KeyPress && !FView) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Only the plain key clears the choice; with a modifier, such as Shift, the event goes on
        // to the base class. Returning true ends the handling of the key here.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            SetChosenFile(QString());
            return true;
        }
    }
    return TxForm::eventFilter(Watched, Event);
}

tSavedVideo TfrmVidLap::chosenStorage() const
{
    return rbtBlob->isChecked() ? svBlob : rbtFileBlob->isChecked() ? svFileBlob : svRefer;
}

// Tests the section against its layer. Only two zero ends count as not entered: (5, 0) goes on to
// the lookup and, if found there, is refused by selectionValid. A missing layer gives the same
// message as a section that was not found.
bool TfrmVidLap::sectionValid()
{
    if (FRec.LayerType == ltStn) {
        const auto stn = Stn();
        if (FRec.StreetLap.Crossing1 == 0 && FRec.StreetLap.Crossing2 == 0) {
            MessageInfo(QStringLiteral("Úsek nebyl zadán !"));
            return false;
        }
        if (!stn || !stn->StreetLapExists(FRec.StreetLap)) {
            MessageInfo(QStringLiteral("Úsek nebyl nalezen !"));
            return false;
        }
        // The record is read only to learn that the number exists; its content is not used.
        TStreetRec street;
        if (FRec.StreetNumber == 0 || !stn->StreetRec(FRec.StreetNumber, street)) {
            MessageInfo(QStringLiteral("Neplatné číslo ulice !"));
            return false;
        }
        return true;
    }
    if (FRec.LayerType == ltRdn) {
        const auto rdn = Rdn();
        if (FRec.RoadLap.Junction1 == 0 && FRec.RoadLap.Junction2 == 0) {
            MessageInfo(QStringLiteral("Úsek nebyl zadán !"));
            return false;
        }
        if (!rdn || !rdn->RoadLapExists(FRec.RoadLap)) {
            MessageInfo(QStringLiteral("Úsek nebyl nalezen !"));
            return false;
        }
        TRoadRec road;
        if (FRec.RoadNumber.isEmpty() || !rdn->RoadRec(FRec.RoadNumber, road)) {
            MessageInfo(QStringLiteral("Neplatné číslo silnice !"));
            return false;
        }
        return true;
    }
    // A layer type that is neither street nor road is refused without a message.
    return false;
}

// Stricter than sectionValid: a single zero end is enough to refuse. It returns true for other
// layer types, so it relies on sectionValid having run first.
bool TfrmVidLap::selectionValid()
{
    if (FRec.LayerType == ltStn &&
        (FRec.StreetLap.Crossing1 == 0 || FRec.StreetLap.Crossing2 == 0 || FRec.StreetNumber == 0)) {
        MessageWarning(QStringLiteral("Uliční úsek nebyl vybrán !"));
        return false;
    }
    if (FRec.LayerType == ltRdn &&
        (FRec.RoadLap.Junction1 == 0 || FRec.RoadLap.Junction2 == 0 || FRec.RoadNumber.isEmpty())) {
        MessageWarning(QStringLiteral("Silniční úsek nebyl vybrán !"));
        return false;
    }
    return true;
}

// A record is identified by section, direction, lane and date. The widgets' values are compared
// with those still in FRec, so this must run before CheckAndTake overwrites them; afterwards an
// edited record would always look unchanged.
bool TfrmVidLap::duplicateFree()
{
    const tVideoDirect direct = rbtBack->isChecked() ? vdBack : vdForward;
    const uint8_t lane = uint8_t(edtLane->Value().toInt());
    const double date = edtDate->Date();
    // An edited record whose identity stayed would only find itself.
    if (FMode == dmEDIT && direct == FRec.VideoDirect && lane == FRec.LaneNumber && date == FRec.ProvideDate)
        return true;
    // When the file cannot be opened, the input counts as not free, and OK leaves the form open.
    const IVidFilePtr file = openManager();
    if (!file)
        return false;
    tVidFileRec found;
    // The last argument is false because only the ID of the hit matters here; sbtPlayClick passes
    // true where it needs the video as well.
    const bool exists = FRec.LayerType == ltStn
                            ? file->RecordFind(FRec.StreetLap, direct, lane, date, found, false)
                            : file->RecordFind(FRec.RoadLap, direct, lane, date, found, false);
    // While editing, a hit with the same ID is the record itself. If record 4 is moved from lane 1
    // to lane 2 and the lookup finds record 7 there, the IDs differ and the change is refused.
    if (exists && !(FMode == dmEDIT && found.ID == FRec.ID)) {
        MessageWarning(QStringLiteral("Záznam se zadanými parametry již existuje !"));
        return false;
    }
    return true;
}

// The tests come first and FRec is changed only after the last of them, so a refused OK leaves the
// record as it was. The message shown is that of the first test to fail.
bool TfrmVidLap::CheckAndTake()
{
    // A record held as svBlob opens with no chosen file, so turning it into svRefer needs one. A
    // svRefer record with a path already has its file and can become svBlob without a new choice.
    if (FMode == dmEDIT && chosenStorage() != FRec.SavedVideo && FChosenFile.isEmpty()) {
        MessageInfo(QStringLiteral("Změnil se způsob uložení a video soubor nebyl zadán !"));
        return false;
    }
    if (FMode == dmNEW && FChosenFile.isEmpty()) {
        MessageInfo(QStringLiteral("Video soubor nebyl zadán !"));
        return false;
    }
    if (!sectionValid() || !selectionValid())
        return false;
    // Date 0 means that no date was entered.
    if (edtDate->Date() == 0) {
        MessageWarning(QStringLiteral("Datum pořízení není zadán !"));
        return false;
    }
    if (!duplicateFree())
        return false;

    // The length is read back from the text, so it keeps two decimals: 123.456 is shown as
    // "123.46" and stored as 123.46. Both conversions use a decimal point whatever the system's
    // locale.
    FRec.LapLength = edtLength->text().toDouble();
    // For a blob that is kept, edtVideoFile shows only the file name, so a ReferVideo of
    // "D:/v/a.avi" becomes "a.avi".
    if (FChosenFile.isEmpty()) {
        FRec.ReferVideo = edtVideoFile->text();
    } else {
        const QFileInfo chosen(FChosenFile);
        // canonicalFilePath resolves links and ".." but is empty for a file that does not exist;
        // the absolute path is the fallback.
        FRec.ReferVideo = chosen.canonicalFilePath().isEmpty() ? chosen.absoluteFilePath() : chosen.canonicalFilePath();
    }
    const tSavedVideo storage = chosenStorage();
    // Has to run before the assignments below: it compares with the storage the record had until
    // now and needs VideoFile, which is about to be released. If the temporary file cannot be
    // written, ReferVideo keeps the value set above.
    if (storage == svBlob && FRec.SavedVideo == svFileBlob && FRec.VideoFile) {
        const QString temp = TempPathFor(FChosenFile.isEmpty() ? FRec.ReferVideo : FChosenFile);
        if (WriteFile(temp, IStreamToBytes(FRec.VideoFile)))
            FRec.ReferVideo = temp;
    }
    FRec.SavedVideo = storage;
    // The record leaves the form without the video's content; ReferVideo and SavedVideo are what
    // remains to say where the video is.
    FRec.VideoFile.reset();
    FRec.VideoDirect = rbtBack->isChecked() ? vdBack : vdForward;
    FRec.LaneNumber = uint8_t(edtLane->Value().toInt());
    FRec.ProvideDate = edtDate->Date();
    // Only the update fields are stamped, for a new record too; the creation fields are left as
    // they came. Without an administration the user is 0, which UserName shows as empty.
    FRec.History.UpdateTime = Now();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    FRec.History.UpdateUser = admin ? admin->ActiveUser() : 0;
    return true;
}

void TfrmVidLap::sbtPlayClick()
{
    // The same two conditions as in CheckAndTake: without a file there is nothing to play for a
    // new record or a changed kind of storage.
    if (FMode == dmEDIT && chosenStorage() != FRec.SavedVideo && FChosenFile.isEmpty()) {
        MessageInfo(QStringLiteral("Změnil se způsob uložení a video soubor nebyl zadán !"));
        return;
    }
    if (FMode == dmNEW && FChosenFile.isEmpty()) {
        MessageInfo(QStringLiteral("Video soubor nebyl zadán !"));
        return;
    }
    // A referenced video is opened where it lies, without a temporary copy.
    if (chosenStorage() == svRefer) {
        const QString path = FChosenFile;
        if (!QFileInfo::exists(path)) {
            MessageError(QStringLiteral("Videosoubor ") + path + QStringLiteral(" nebyl nalezen !"));
            return;
        }
        if (!OpenDocument(path))
            MessageError(QStringLiteral("Chyba při zobrazování dokumentu !"));
        return;
    }
    // Content already in the record is used first, and the file is read only when there is none.
    // The lookup takes direction, lane and date from FRec, not from the widgets, so a stored video
    // is still found after the user has changed these fields without saving.
    QByteArray data = IStreamToBytes(FRec.VideoFile);
    if (data.isEmpty()) {
        if (const IVidFilePtr file = openManager()) {
            tVidFileRec found;
            const bool read = FRec.LayerType == ltStn
                                  ? file->RecordFind(FRec.StreetLap, FRec.VideoDirect, FRec.LaneNumber,
                                                     FRec.ProvideDate, found, true)
                                  : file->RecordFind(FRec.RoadLap, FRec.VideoDirect, FRec.LaneNumber,
                                                     FRec.ProvideDate, found, true);
            if (read)
                data = IStreamToBytes(found.VideoFile);
        } else {
            return;
        }
    }
    // Catches both a record that was not found and one found without content.
    if (data.isEmpty()) {
        MessageError(QStringLiteral("Chyba načtení videodat !"));
        return;
    }
    // The file stays until the temporary folder goes at logout: the player
    // opens it on its own time.
    const QString temp = TempPathFor(FRec.ReferVideo);
    if (!QFileInfo::exists(temp) && !WriteFile(temp, data)) {
        MessageError(QStringLiteral("Chyba vytvoření dočasného videosouboru !"));
        return;
    }
    if (!OpenDocument(temp))
        MessageError(QStringLiteral("Chyba při zobrazování dokumentu !"));
}
