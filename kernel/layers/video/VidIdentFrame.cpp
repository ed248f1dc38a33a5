/*
 * Fills the identification panel of a street or road section with its videos and runs the commands
 * on them: the record window, the player, the calibration and its removal. Update reads the
 * section's videos into FRecs and resets whatever was derived from the previous section; the tree
 * holds no data of its own, its row number is the index into FRecs. Playing and calibrating share
 * mniVideoModeClick, which needs the section's track object, builds the playlist FShowRecs and
 * hands both to the video mode. That mode reports a calibration back later through
 * CalibrationDone, which stores it in the table and then refreshes the copies in FRecs and
 * FShowRecs.
 */
#include "kernel/layers/video/VidIdentFrame.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidCalibrationDlg.h"
#include "kernel/layers/video/VidIdentRoutines.h"
#include "kernel/layers/video/VidLapDlg.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

// Held as an assignable function, so the way a record is shown can be replaced without touching
// mniInfoClick; by default the section dialog opens.
std::function<void(const tVidFileRec& Rec)> TfrmVidIdent::ShowRecord = [](const tVidFileRec& Rec) {
    TfrmVidLap::Execute(Rec);
};

namespace {

// Null until there is a map, so callers test the result before asking for a layer.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }
// Null also when the layer registered under ltVid is of another class; Update and
// EnsureTrackObject then go on without videos.
std::shared_ptr<TLayerVID> VidLayer()
{
    const ILayerMgrPtr l = Layers();
    return l ? std::dynamic_pointer_cast<TLayerVID>(l->GetLayer(ltVid)) : nullptr;
}

// The viewer's window is registered (its registration installs the locator).
bool ViewerRegistered() { return FindVideoViewer() != nullptr; }

// Update puts this text back or shows it with a suffix when no viewer is registered, so the base
// text has to stay unchanged here.
const QString ShowHint = QStringLiteral("Promítnou průběh videa na uličním úseku");

// A missing map, administration or rights manager counts as a missing right: the command is then
// hidden, not offered.
bool UserHasRight(const QString& Name)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

// Equal, or within a relative 1e-7 of the non-zero one.
bool SameTime(double A, double B)
{
    if (A == B)
        return true;
    // The test above has dealt with two zeros, so the divisor is not 0 here. For 100 and
    // 100.000005 the ratio differs from 1 by 5e-8 and the times are the same; for 100 and 100.0001
    // it is 1e-6 and they differ. With B = 0 and A = 5 the quotient is 0/5, the difference 1, so a
    // zero never equals a non-zero time.
    const double divisor = B != 0 ? B : A;
    return std::fabs(1.0 - (B != 0 ? A : B) / divisor) <= 1e-7;
}

// The bar is the button's parent and deletes it; the caller keeps a plain pointer for enabling and
// hiding.
QToolButton* Item(QToolBar* Bar, const QString& Name, const QString& Text, const QString& Hint)
{
    auto* b = new QToolButton(Bar);
    b->setObjectName(Name);
    b->setText(Text);
    b->setToolTip(Hint);
    Bar->addWidget(b);
    return b;
}

} // namespace

// Builds an empty panel: the texts, rows and button states that depend on a section come with
// Update.
TfrmVidIdent::TfrmVidIdent(QWidget* Owner) : TIdentFrame(Owner)
{
    auto* grid = new QGridLayout();
    Lap1Edi = new QLineEdit(this);
    Lap1Edi->setObjectName(QStringLiteral("Lap1Edi"));
    Lap2Edi = new QLineEdit(this);
    Lap2Edi->setObjectName(QStringLiteral("Lap2Edi"));
    edtNazUs = new QLineEdit(this);
    edtNazUs->setObjectName(QStringLiteral("edtNazUs"));
    grid->addWidget(new QLabel(QStringLiteral("Číslo úseku :"), this), 0, 0);
    auto* nodes = new QHBoxLayout();
    nodes->addWidget(Lap1Edi);
    nodes->addWidget(new QLabel(QStringLiteral("•"), this));
    nodes->addWidget(Lap2Edi);
    grid->addLayout(nodes, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Název úseku :"), this), 1, 0);
    grid->addWidget(edtNazUs, 1, 1);
    // Page 0 is the street, page 1 the road. Update selects the page by these numbers and reads
    // the index back to decide which name fields to fill, so the order of the two addWidget calls
    // below matters.
    pgcLayer = new QStackedWidget(this);
    auto* street = new QWidget(pgcLayer);
    auto* streetGrid = new QGridLayout(street);
    edtCisUl = new QLineEdit(street);
    edtCisUl->setObjectName(QStringLiteral("edtCisUl"));
    edtNazUl = new QLineEdit(street);
    edtNazUl->setObjectName(QStringLiteral("edtNazUl"));
    streetGrid->addWidget(new QLabel(QStringLiteral("Číslo ulice :"), street), 0, 0);
    streetGrid->addWidget(edtCisUl, 0, 1);
    streetGrid->addWidget(new QLabel(QStringLiteral("Název ulice :"), street), 1, 0);
    streetGrid->addWidget(edtNazUl, 1, 1);
    auto* road = new QWidget(pgcLayer);
    auto* roadGrid = new QGridLayout(road);
    edtCisSil = new QLineEdit(road);
    edtCisSil->setObjectName(QStringLiteral("edtCisSil"));
    roadGrid->addWidget(new QLabel(QStringLiteral("Číslo silnice :"), road), 0, 0);
    roadGrid->addWidget(edtCisSil, 0, 1);
    pgcLayer->addWidget(street);
    pgcLayer->addWidget(road);
    grid->addWidget(pgcLayer, 2, 0, 1, 2);
    for (QLineEdit* e : {Lap1Edi, Lap2Edi, edtNazUs, edtCisUl, edtNazUl, edtCisSil})
        e->setReadOnly(true);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tlbTools"));
    mniInfo = Item(tools, QStringLiteral("mniInfo"), QStringLiteral("Záznam"),
                   QStringLiteral("Prohlížet záznam úseku s videem"));
    mniShow = Item(tools, QStringLiteral("mniShow"), QStringLiteral("Video"), ShowHint);
    // Stays disabled until Update has found both videos and a registered viewer.
    mniShow->setEnabled(false);
    tools->addSeparator();
    mniCalibration = Item(tools, QStringLiteral("mniCalibration"), QStringLiteral("Kalibrace"),
                          QStringLiteral("Kalibrace video souborů"));
    mniCalibration->setVisible(false);
    mniEraseCal = Item(tools, QStringLiteral("mniEraseCal"), QStringLiteral("Zrušit kalibraci"),
                       QStringLiteral("Zrušit kalibraci video souboru"));
    mniEraseCal->setEnabled(false);

    trvVideo = new TcrTreeView(this);
    trvVideo->SetName(QStringLiteral("trvVideo"));
    // The order of the columns is the numbering RowText switches on (0 date, 1 direction, 2 lane,
    // 3 file) and RowImage relies on direction being 1; a column moved or inserted here must be
    // moved there too.
    const struct
    {
        const char* Caption;
        int Width;
        bool Centred;
    } columns[] = {{"Pořízeno", 76, true}, {"Směr", 120, true}, {"Pruh", 34, true}, {"Soubor", 112, false}};
    for (const auto& c : columns) {
        TVirtualTreeColumn* column = trvVideo->Header().Columns().Add();
        column->SetText(QString::fromUtf8(c.Caption));
        column->SetWidth(c.Width);
        if (c.Centred)
            column->SetAlignment(taCenter);
    }
    TStringTreeOptions& options = trvVideo->TreeOptions();
    // The set is copied, extended and written back, which keeps the selection options already
    // present.
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    // Texts are asked for by row when the tree needs them, so a change in FRecs needs no copying
    // into the nodes.
    trvVideo->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                 QString& Text) { Text = Node ? RowText(Node->Index, Column) : QString(); };
    trvVideo->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { trvVideoChange(); };

    // The inserted items follow the base frame's first one; only the tree has a stretch, so it
    // takes the spare room.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->insertLayout(1, grid);
        box->insertWidget(2, tools);
        box->insertWidget(3, trvVideo, 1);
    }
    connect(mniInfo, &QToolButton::clicked, this, [this] { mniInfoClick(); });
    connect(mniEraseCal, &QToolButton::clicked, this, [this] { mniEraseCalClick(); });
    // The argument tells the shared handler what to do: 0 plays the section's videos, 1 calibrates
    // the chosen one.
    connect(mniShow, &QToolButton::clicked, this, [this] { mniVideoModeClick(0); });
    connect(mniCalibration, &QToolButton::clicked, this, [this] { mniVideoModeClick(1); });
    connect(trvVideo, &QAbstractItemView::clicked, this, [this] { trvVideoClick(); });
    connect(trvVideo, &QAbstractItemView::doubleClicked, this, [this] { trvVideoDblClick(); });
}

// Called for each newly identified object. Everything cached for the previous section (playlist,
// track object, angle, records) is dropped first, since the later steps and the commands reuse
// whatever they find.
void TfrmVidIdent::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    if (HeadPnl)
        HeadPnl->setText(QStringLiteral("Úsek s videopasportem"));
    mniEraseCal->setVisible(UserHasRight(QStringLiteral("Tools\\Vid\\EraseCalibration")));
    mniEraseCal->setEnabled(false);
    const bool viewer = ViewerRegistered();
    // Calibrating takes both the viewer and the right, as the points are set in the video mode.
    mniCalibration->setVisible(viewer && UserHasRight(QStringLiteral("Tools\\Vid\\EditCalibration")));
    mniShow->setEnabled(false);
    mniShow->setToolTip(viewer ? ShowHint : ShowHint + QStringLiteral(" (prohlížeč videa není k dispozici)"));
    FShowRecs.clear();
    FCal = false;
    FObj.reset();
    FObjTried = false;
    // A negative angle means not computed yet; RowImage works it out on first need.
    FAngle = -1;
    // Emptied before the tree is cleared: a callback raised by the clearing finds no record at its
    // row, and the range checks in RowText and trvVideoChange handle that.
    FRecs.clear();
    trvVideo->Clear();

    const auto grf = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    const auto layer = VidLayer();
    if (grf) {
        const TTrackSection section = TrackSection(*grf);
        const tVideoDirects dirs = TrackVideoDirects(*grf);
        const bool street = section.Layer == ltStn;
        const tVidLap lap = street ? tVidLap::Of(section.StreetLap) : tVidLap::Of(section.RoadLap);
        // Node numbers can carry a sign, which is left out of the display only: -12 shows as 12,
        // while the reading below uses the section with its signs.
        Lap1Edi->setText(QString::number(std::abs(lap.Node1)));
        Lap2Edi->setText(QString::number(std::abs(lap.Node2)));
        pgcLayer->setCurrentIndex(street ? 0 : 1);
        if (layer)
            layer->VidLapRead(lap, section.Layer, true, layer->GetLapFilter(), FRecs, dirs);
    }
    if (!FRecs.isEmpty()) {
        // All records belong to the one section, so the first one supplies the names for the whole
        // panel.
        const tVidFileRec& first = FRecs.first();
        if (pgcLayer->currentIndex() == 0) {
            edtNazUs->setText(first.StreetLapName);
            edtCisUl->setText(QString::number(first.StreetNumber));
            edtNazUl->setText(first.StreetName);
        } else {
            edtNazUs->setText(first.RoadLapName);
            edtCisSil->setText(first.RoadNumber);
        }
    } else {
        edtNazUs->clear();
        edtCisUl->clear();
        edtNazUl->clear();
        edtCisSil->clear();
    }
    // Has to happen before the rows are created, because a row finds its record by index. Of three
    // records read, the last becomes row 0.
    std::reverse(FRecs.begin(), FRecs.end());
    mniInfo->setEnabled(false);
    if (FRecs.isEmpty()) {
        mniCalibration->setEnabled(false);
        return;
    }
    mniCalibration->setEnabled(true);
    // Creates one root node per record; their texts come through OnGetText.
    trvVideo->SetRootNodeCount(int(FRecs.size()));
    mniShow->setEnabled(viewer);
    const ILayerVidCfgPtr cfg = layer ? layer->GetVidCfg() : nullptr;
    // With this setting on, the player starts without a click. It stands last because the command
    // needs the records, the rows and the cleared playlist in place.
    if (viewer && cfg && cfg->GetVideoAttribute().DirectShow)
        mniVideoModeClick(0);
}

// An index outside the list or an unknown column gives an empty text.
QString TfrmVidIdent::RowText(int Row, int Column) const
{
    if (Row < 0 || Row >= FRecs.size())
        return QString();
    const tVidFileRec& r = FRecs[Row];
    switch (Column) {
    case 0:
        // A date of 0 or below counts as not set and leaves the cell empty.
        return r.ProvideDate > 0 ? FormatDateTime(QStringLiteral("dd.mm.yyyy"), r.ProvideDate) : QString();
    case 1:
        // Only vdBack reads as against the section; any other value shows as along it.
        return r.VideoDirect == vdBack ? QStringLiteral("proti směru úseku") : QStringLiteral("ve směru úseku");
    case 2:
        return QString::number(r.LaneNumber);
    case 3:
        return QFileInfo(r.ReferVideo).fileName();
    default:
        return QString();
    }
}

// Gives -1, no image, outside the direction column or when the track object or its line is
// missing. The object is asked for silently, and a failed read is not repeated, so many rows cost
// one attempt.
int TfrmVidIdent::RowImage(int Row, int Column)
{
    if (Column != 1 || Row < 0 || Row >= FRecs.size() || !EnsureTrackObject(false))
        return -1;
    if (FAngle < 0) {
        const auto line = std::dynamic_pointer_cast<IObjLine>(FObj);
        if (!line || line->GetElementCount() == 0)
            return -1;
        // The section's direction is taken from the first element of the line, from its first to
        // its last point, and kept in whole degrees: 1.5708 radians become 90. The angle is shared
        // by all rows; the direction of each video then selects its image.
        const double radians = DirectionAngle(line->GetElementFirstCoord(0), line->GetElementLastCoord(0), true);
        FAngle = int(std::lround(radians * 180.0 / M_PI));
    }
    return VideoDirectionImage(FAngle, FRecs[Row].VideoDirect);
}

// A single video needs no selection: its row is taken even when nothing has the focus. With more
// videos the focused row counts, and -1 means none.
int TfrmVidIdent::CommandRow() const
{
    if (FRecs.size() == 1)
        return 0;
    const PVirtualNode focused = trvVideo->FocusedNode();
    return focused ? focused->Index : -1;
}

// Sets the buttons that depend on the focused row. Erasing is offered only when the stored blob
// really yields calibration points; without a row or a blob the list stays empty and the button
// goes off.
void TfrmVidIdent::trvVideoChange()
{
    const PVirtualNode focused = trvVideo->FocusedNode();
    const int row = focused ? focused->Index : -1;
    mniInfo->setEnabled(row >= 0);
    TCalibrationRecs cal;
    if (row >= 0 && row < FRecs.size())
        CalibrationRecsFromBlob(FRecs[row].Calibration, cal);
    mniEraseCal->setEnabled(!cal.isEmpty());
}

// A click on the row that already has the focus changes no focus, so the button states are
// refreshed from here too.
void TfrmVidIdent::trvVideoClick()
{
    if (trvVideo->FocusedNode())
        trvVideoChange();
}

void TfrmVidIdent::trvVideoDblClick()
{
    // The double click obeys the same condition as the button, so it does nothing without a
    // viewer.
    if (trvVideo->FocusedNode() && mniShow->isEnabled())
        mniVideoModeClick(0);
}

// Looks only at temporary files, which the end of a video run may have deleted. An empty playlist
// gives false, so the caller tests for that separately.
bool TfrmVidIdent::PlaylistFilesMissing() const
{
    return std::any_of(FShowRecs.cbegin(), FShowRecs.cend(),
                       [](const TVideoRec& V) { return V.Temporary && !QFileInfo::exists(V.URL); });
}

// Flags the entries matching the focused row by direction, lane and date. Without a focus, or when
// calibrating, the flags stay as they are.
void TfrmVidIdent::MarkActiveVideos(int Tag)
{
    const PVirtualNode focused = trvVideo->FocusedNode();
    if (!focused || Tag == 1 || int(focused->Index) >= FRecs.size())
        return;
    const tVidFileRec& r = FRecs[focused->Index];
    for (TVideoRec& v : FShowRecs)
        v.Active = v.Direct == r.VideoDirect && v.LaneNumber == r.LaneNumber && v.ProvideDate == r.ProvideDate;
}

// Tag 0 plays all videos of the section, Tag 1 calibrates one. The order is fixed: track object,
// end of the earlier run, playlist, mode, and the playlist handed over last.
void TfrmVidIdent::mniVideoModeClick(int Tag)
{
    if (!EnsureTrackObject(true))
        return;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // An earlier video run ends before the playlist is checked: its ending
    // deletes its temporary files, which may be the very files (or names)
    // prepared here. It may ask and refuse; the identification mode below
    // stays, and with it this panel.
    if (!omd || !omd->ModesDeactivate(TOperatingModeTypes{omVideo}))
        return;
    // A playlist left from calibrating holds one video only; it is dropped so that viewing gets
    // the whole section again.
    if (FCal)
        FShowRecs.clear();
    // Viewing reuses the playlist as long as its temporary files exist; calibrating rebuilds it
    // from the chosen row each time.
    if (FShowRecs.isEmpty() || PlaylistFilesMissing() || Tag == 1) {
        const TScreenCursorScope wait(crHourGlass);
        if (Tag == 1) {
            const int row = CommandRow();
            if (row < 0 || row >= FRecs.size()) {
                MessageInfo(QStringLiteral("Video souboru nebyl vybrán."));
                return;
            }
            VideoCollectionFromRecs(tVidFileRecs{FRecs[row]}, FShowRecs);
            FCal = true;
        } else {
            VideoCollectionFromRecs(FRecs, FShowRecs);
            FCal = false;
        }
        if (FShowRecs.isEmpty()) {
            MessageError(QStringLiteral("Chyba při přípravě video souborů !"));
            return;
        }
    }
    if (omd->ActiveMode() != omVideo)
        omd->ModeActivate(omVideo, dbaNone);
    // Asked for only after the activation above; when no video mode runs, the command ends here
    // without a message.
    const auto mode = std::dynamic_pointer_cast<IOmVideo>(omd->GetRunningMode(omVideo));
    if (!mode)
        return;
    mode->SetSubMode(Tag == 1 ? vsmCalibration : vsmViewer);
    // The mode may outlive the panel (another object identified, the window closed).
    const QPointer<TfrmVidIdent> self(this);
    mode->SetCallBack([self](bool Ok, const TPlaylist& aPlaylist, double Duration) {
        if (self)
            self->CalibrationDone(Ok, aPlaylist, Duration);
    });
    // The flags travel in the playlist, so they are set before it is handed over, as are the
    // sub-mode and the callback.
    MarkActiveVideos(Tag);
    mode->PlaylistAdd(FObj, FShowRecs);
}

void TfrmVidIdent::mniInfoClick()
{
    const PVirtualNode focused = trvVideo->FocusedNode();
    if (focused && int(focused->Index) < FRecs.size())
        ShowRecord(FRecs[focused->Index]);
}

// Delivers the section's track object into FObj and keeps it until the next Update. False without
// records, since the first one carries the identifier.
bool TfrmVidIdent::EnsureTrackObject(bool WithMessage)
{
    if (FObj)
        return true;
    if (FRecs.isEmpty())
        return false;
    const auto layer = VidLayer();
    // A silent caller gets one attempt per section; a command that reports errors tries again each
    // time, so a read that failed while drawing does not block it.
    if (!FObjTried || WithMessage) {
        FObjTried = true;
        FObj = layer ? layer->GetVidObj(FRecs.first().Idt) : nullptr;
    }
    if (!FObj && WithMessage)
        MessageError(QStringLiteral("Chyba načtení grafického objektu úseku !"));
    return bool(FObj);
}

// Asks first, then removes the calibration from the table and from the panel's copies.
void TfrmVidIdent::mniEraseCalClick()
{
    const PVirtualNode focused = trvVideo->FocusedNode();
    if (!focused || int(focused->Index) >= FRecs.size() || !MessageQuestion(QStringLiteral("Zrušit kalibraci videa ?")))
        return;
    const int row = focused->Index;
    const IVidFilePtr file = OpenActiveVidFileReported(QStringLiteral("Uliční úseky s videopasportem"));
    if (!file)
        return;
    // The empty list is what makes the table remove the calibration.
    if (!file->CalibrationWrite(FRecs[row], {})) {
        MessageError(QStringLiteral("Chyba při ukládání kalibrace !"));
        return;
    }
    // The copies are cleared only after the table has accepted the removal, so a refused write
    // leaves panel and table alike. The playlist may not contain this video, hence the test of the
    // index.
    FRecs[row].Calibration.reset();
    if (const int shown = FindShownIndex(FRecs[row]); shown >= 0)
        FShowRecs[shown].Calibration.clear();
    mniEraseCal->setEnabled(false);
}

// Identifies a video by network, section, direction, lane and date; the record number is not
// compared. LayerType decides which section key counts, as the other network's key is empty. Gives
// -1 when nothing matches.
int TfrmVidIdent::FindRecordIndex(const tVidFileRec& Rec) const
{
    for (int i = 0; i < FRecs.size(); ++i) {
        const tVidFileRec& r = FRecs[i];
        const bool sameLap = Rec.LayerType == ltStn ? r.StreetLap == Rec.StreetLap : r.RoadLap == Rec.RoadLap;
        if (r.LayerType == Rec.LayerType && sameLap && r.VideoDirect == Rec.VideoDirect &&
            r.LaneNumber == Rec.LaneNumber && r.ProvideDate == Rec.ProvideDate)
            return i;
    }
    return -1;
}

// The result is an index into the playlist, not a row: when the video of row 2 is calibrated
// alone, it is entry 0 here.
int TfrmVidIdent::FindShownIndex(const tVidFileRec& Rec) const
{
    // Every record of the panel is of the one section, so these tell its videos apart.
    for (int i = 0; i < FShowRecs.size(); ++i) {
        const TVideoRec& v = FShowRecs[i];
        if (v.Direct == Rec.VideoDirect && v.LaneNumber == Rec.LaneNumber && v.ProvideDate == Rec.ProvideDate)
            return i;
    }
    return -1;
}

// Called by the video mode with the edited playlist; Ok false leaves the table and the panel
// untouched.
void TfrmVidIdent::CalibrationDone(bool Ok, const TPlaylist& aPlaylist, double ActiveVideoDuration)
{
    if (!Ok)
        return;
    const IVidFilePtr file = OpenActiveVidFileReported(QStringLiteral("Uliční úseky s videopasportem"));
    if (!file)
        return;
    const int row = CommandRow();
    // With no record to store into nothing is written.
    if (row < 0 || row >= FRecs.size())
        return;
    tVidFileRec R = FRecs[row];
    bool failed = false;
    for (int i = 0; i < aPlaylist.VideoCollection.size(); ++i) {
        TCalibrationRecs points = aPlaylist.VideoCollection[i].Calibration;
        if (!points.isEmpty()) {
            // The length comes from the network's own layer, not from the video record; it stays 0
            // when the layer or the section is not found, and no closing point is added then.
            double length = 0;
            const ILayerMgrPtr layers = Layers();
            if (R.LayerType == ltStn) {
                const auto stn = layers ? std::dynamic_pointer_cast<ILayerStn>(layers->GetLayer(ltStn)) : nullptr;
                TStreetLapRec lapRec;
                if (stn && stn->StreetLapRec(R.StreetLap, lapRec))
                    length = lapRec.Length;
            } else {
                const auto rdn = layers ? std::dynamic_pointer_cast<ILayerRdn>(layers->GetLayer(ltRdn)) : nullptr;
                TRoadLapRec lapRec;
                if (rdn && rdn->RoadlapRec(R.RoadLap, lapRec))
                    length = lapRec.Length;
            }
            // Closes the calibration at the end of the section unless its last point already lies
            // at the end of the video. With length 250 and duration 40, a last point at time 38
            // gets the point (250, 40) after it; one at 40.000001 is within the tolerance and
            // nothing is added.
            if (length > 0 && !SameTime(points.last().Time, ActiveVideoDuration))
                points.append(TCalibrationRec{length, ActiveVideoDuration});
        }
        // Compared after the closing point was added, so a calibration that differs only by that
        // point is written as well. An entry with no counterpart in the playlist is compared with
        // an empty calibration.
        const TCalibrationRecs before = i < FShowRecs.size() ? FShowRecs[i].Calibration : TCalibrationRecs();
        if (CalibrationRecsEqual(points, before))
            continue;
        if (!file->CalibrationWrite(R, points)) {
            failed = true;
            // A refused write leaves the copies alone and does not stop the loop; the user gets
            // one message after it.
            continue;
        }
        IStreamPtr blob;
        CalibrationRecsToBlob(points, blob);
        R.Calibration = blob;
        if (!FShowRecs.isEmpty())
            FShowRecs.first().Calibration = points;
        if (!points.isEmpty())
            mniEraseCal->setEnabled(true);
        const int at = FindRecordIndex(R);
        if (at >= 0)
            FRecs[at].Calibration = blob;
    }
    if (failed)
        MessageError(QStringLiteral("Chyba při ukládání kalibrace !"));
}

// The creator runs when the class is asked for, not at registration. It attaches the panel to the
// identification window that exists at that moment and reports false without one or for a layer
// other than ltVid; a missing LayerType parameter counts as ltVid.
void RegisterVidIdentFrameClass()
{
    RegisterClassCreator(TfrmVidIdent::ClassName, [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltVid)).toInt());
        if (!window || layer != ltVid)
            return false;
        window->SetLayerFrame(ltVid, IdentFrameClassOf<TfrmVidIdent>());
        return true;
    });
}
