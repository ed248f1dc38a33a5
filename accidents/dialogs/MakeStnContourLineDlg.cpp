/*
 * Computes height profiles of network sections from the contour lines they cross and writes them
 * as a table into a chosen folder. OKBtnClick checks the input, opens the progress window and
 * starts CyklusZpracovaniUseku, which opens the sources and the target and hands the objects one
 * by one to ZpracujSTNObject. That method gathers the crossings in the member
 * StreetLapContourLine, has VyskaKrizovatek add the end heights, then sorts the points, derives
 * the figures and adds the row. The open files and the counters are members shared by these steps,
 * so a section can be processed only while the files are open.
 */
#include "accidents/dialogs/MakeStnContourLineDlg.h"

#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StnContourLineProfile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjLine.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

const QString TMakeStnContourLineDlg::Caption = QStringLiteral("Vytvoření popisu prusečíků úseků a vrstevnic");
const QString TMakeStnContourLineDlg::ContourTableName = QStringLiteral("ContourLine");
const QString TMakeStnContourLineDlg::LocalSession = QStringLiteral("local");

std::function<IProgressPtr()> TMakeStnContourLineDlg::MakeProgress = [] { return CreateProgress(); };
std::function<QString(QWidget*, const QString&)> TMakeStnContourLineDlg::SelectFolder =
    [](QWidget* Parent, const QString& Current) { return QFileDialog::getExistingDirectory(Parent, QString(), Current); };

namespace {

// The values lie in the group "MakeSTNContourLine" of the form's section:
// the form storage keeps only what is written under its section, so they
// are keys of it that name the group.
const QString ConfigGroup = QStringLiteral("MakeSTNContourLine\\");
const QString ErrorIcon = QStringLiteral("<icon=157> ");
// Radius, in map units, of the circle around an end node that VratVyskuKrizovatky tests contours
// against.
constexpr double NodeRadius = 100;
// LineKind serves twice: it is the kind of the section objects and one of the two kinds a contour
// may have. Near a node, line and area contours are tested in different ways.
constexpr uint8_t LineKind = 2;
constexpr uint8_t AreaKind = 3;
constexpr uint16_t SectionLevel = 2;

// Null when the map, the layer manager or the graphic layer is missing, so a caller needs one
// test. A result that is not null also shows that Map is set.
ILayerGRFPtr grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// Text for the end of a log line after a failed open; empty without a map or a database manager,
// which leaves the line with its fixed wording.
QString lastIdaError()
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetLastErrorText() : QString();
}

// The folder of the graphic-file layer's work database, where the slope
// export looks for the table; empty when it has none (a database on a
// server).
QString workDatabaseFolder()
{
    const ILayerGRFPtr layer = grfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = layer && ida ? ida->SessionOpen(ida->GetDefaultSession()) : nullptr;
    if (!session)
        return QString();
    QStringList info;
    session->DatabaseInfo(layer->WorkDatabaseName(), info);
    // The first line that begins with PATH=, in upper or lower case, decides. Its five leading
    // characters are cut off, so "PATH=D:\work" gives "D:\work".
    for (const QString& line : std::as_const(info))
        if (line.startsWith(QLatin1String("PATH="), Qt::CaseInsensitive))
            return line.mid(5);
    return QString();
}

// The altitude a contour object carries, in whole metres; 0 for anything
// that is not a decimal number of that range.
uint16_t minZ(const IGrfObject& Obj)
{
    // After trimming, the text must be a whole decimal number: " 310 " gives 310, while "310.5",
    // "-3" and "70000" give 0, the last because it does not fit into 16 bits. The result does not
    // tell a contour at altitude 0 from one without a usable altitude.
    bool ok = false;
    const int v = Obj.GetAppData(QStringLiteral("minZ")).trimmed().toInt(&ok, 10);
    return ok && v >= 0 && v <= 65535 ? uint16_t(v) : 0;
}

tPointContourLineRec point(const TMapCoordF& P, uint16_t Altitude)
{
    tPointContourLineRec r;
    r.Point = P;
    r.Altitude = Altitude;
    return r;
}

} // namespace

// Builds the controls, connects them to the public methods and sets up the stored settings. The
// object name has to be set before it is used as the storage section.
TMakeStnContourLineDlg::TMakeStnContourLineDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("MakeStnContourLineDlg"));
    setWindowTitle(Caption);
    auto* folderLabel = new QLabel(QStringLiteral(" Umístění výstupního souboru : "), this);
    dreVystup = new TcrComboEdit(this);
    dreVystup->setObjectName(QStringLiteral("dreVystup"));
    dreVystup->SetAllowUserInput(true);
    // The export reads the table from the work database only: a folder of
    // the user's own choice would leave it where the export never looks.
    dreVystup->setText(workDatabaseFolder());
    // A cancelled folder dialog returns an empty string, which leaves the current folder in place.
    dreVystup->OnButtonClick = [this](QObject*) {
        const QString chosen = SelectFolder(this, dreVystup->text());
        if (!chosen.isEmpty())
            dreVystup->setText(chosen);
    };
    grpZpracovat = new QGroupBox(QStringLiteral(" Zpracovat "), this);
    SelectedObjectsRad = new TcrRadioButton(QStringLiteral("Vybrané objekty "), grpZpracovat);
    AllObjectsRad = new TcrRadioButton(QStringLiteral("Všechny objekty "), grpZpracovat);
    lbPocet = new QLabel(grpZpracovat);
    auto* radios = new QButtonGroup(this);
    radios->addButton(SelectedObjectsRad);
    radios->addButton(AllObjectsRad);
    auto* g1 = new QGridLayout(grpZpracovat);
    g1->addWidget(SelectedObjectsRad, 0, 0);
    g1->addWidget(lbPocet, 0, 1);
    g1->addWidget(AllObjectsRad, 1, 0);
    grpVrstvy = new QGroupBox(QStringLiteral(" Čísla zpracovávaných vrstev souboru vrstevnic  (ContourLine v SYS)"), this);
    edLv1m = new TcrSpinEdit(grpVrstvy);
    edLv1m->setObjectName(QStringLiteral("edLv1m"));
    edLv5m = new TcrSpinEdit(grpVrstvy);
    edLv5m->setObjectName(QStringLiteral("edLv5m"));
    for (TcrSpinEdit* e : {edLv1m, edLv5m}) {
        e->SetAllowUserInput(true);
        // The limits are those of uint16_t, to which ContourLevels narrows the values. Zero can be
        // entered here and is turned down in OKBtnClick.
        e->SetMinValue(0);
        e->SetMaxValue(65535);
        e->setToolTip(QStringLiteral("Číslo vrstvy"));
    }
    edLv1m->SetValue(2);
    edLv5m->SetValue(1);
    auto* g2 = new QGridLayout(grpVrstvy);
    g2->addWidget(new QLabel(QStringLiteral("1m :"), grpVrstvy), 0, 0);
    g2->addWidget(edLv1m, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("5m :"), grpVrstvy), 0, 2);
    g2->addWidget(edLv5m, 0, 3);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addWidget(dreVystup);
    layout->addWidget(grpZpracovat);
    layout->addWidget(grpVrstvy);
    layout->addLayout(buttons);

    connect(SelectedObjectsRad, &QAbstractButton::clicked, this, [this] { AllObjectsRadClick(); });
    connect(AllObjectsRad, &QAbstractButton::clicked, this, [this] { AllObjectsRadClick(); });
    connect(dreVystup, &QLineEdit::textChanged, this, [this] { FormClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

    // The stored settings hang on the object name: renaming the dialog object would lose the
    // values saved earlier.
    FormStorage.Section = objectName();
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // A folder that is gone (another installation's, one moved away) is
        // not offered: the folder proposed stays.
        const QString stored = Ini.ReadString(Section, ConfigGroup + QStringLiteral("DestDir"), dreVystup->text());
        if (QFileInfo(stored).isDir())
            dreVystup->setText(stored);
        // The defaults repeat the start values set above, so a first run without stored keys shows
        // the same level numbers.
        edLv1m->SetValue(Ini.ReadInteger(Section, ConfigGroup + QStringLiteral("Lv1m"), 2));
        edLv5m->SetValue(Ini.ReadInteger(Section, ConfigGroup + QStringLiteral("Lv5m"), 1));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, ConfigGroup + QStringLiteral("DestDir"), dreVystup->text());
        Ini.WriteInteger(Section, ConfigGroup + QStringLiteral("Lv1m"), edLv1m->AsInteger());
        Ini.WriteInteger(Section, ConfigGroup + QStringLiteral("Lv5m"), edLv5m->AsInteger());
    };
    // The folder was filled in before textChanged was connected, so no signal has set the OK
    // button yet; this call gives it its first state.
    FormClick();
}

TMakeStnContourLineDlg::~TMakeStnContourLineDlg() = default;

// A window gets a show event each time it appears. FShown lets FormShow run on the first one
// alone, so a later one does not reset the user's choice of objects.
void TMakeStnContourLineDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

// Chooses the starting mode: with objects selected in the layer, the selection and its count are
// offered; otherwise all objects are preset and the other choice is disabled.
void TMakeStnContourLineDlg::FormShow()
{
    const ILayerGRFPtr layer = grfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    const int selected = selection ? selection->Count() : 0;
    if (selected > 0) {
        SelectedObjectsRad->setChecked(true);
        lbPocet->setText(QStringLiteral("(%1)").arg(selected));
        // setChecked does not emit clicked, so AllObjectsRadClick is not run by the lines above
        // and the label has to be set here.
        lbPocet->setEnabled(true);
    } else {
        AllObjectsRad->setChecked(true);
        SelectedObjectsRad->setEnabled(false);
        lbPocet->setEnabled(false);
        lbPocet->clear();
    }
    FormClick();
}

void TMakeStnContourLineDlg::AllObjectsRadClick() { lbPocet->setEnabled(!AllObjectsRad->isChecked()); }

void TMakeStnContourLineDlg::FormClick() { OKBtn->setEnabled(!dreVystup->text().isEmpty()); }

// Validates the input, then runs the whole job synchronously. Emptiness and zero levels are
// checked before anything is disabled, so those exits have nothing to restore.
void TMakeStnContourLineDlg::OKBtnClick()
{
    if (dreVystup->text().isEmpty()) {
        MessageWarningFmt(QStringLiteral("Zadejte prosím umístění výstupního souboru !"), TVarRecs());
        dreVystup->setFocus();
        return;
    }
    if (edLv1m->AsInteger() == 0 || edLv5m->AsInteger() == 0) {
        MessageWarningFmt(QStringLiteral("Zadejte prosím korektní hodnoty čísel vrstev !"), TVarRecs());
        edLv1m->setFocus();
        return;
    }
    // The controls are locked before the run, so the folder and the levels, which the run reads
    // from the edits, cannot be changed by the user while it lasts.
    for (QWidget* w : std::initializer_list<QWidget*>{dreVystup, OKBtn, CancelBtn, grpZpracovat, grpVrstvy})
        w->setEnabled(false);
    if (!QFileInfo(dreVystup->text()).isDir()) {
        MessageWarningFmt(QStringLiteral("Zadejte prosím správné umístění výstupního souboru !"), TVarRecs());
        // A wrong folder is an input error, not a finished run: the controls come back so that the
        // user can correct it. CancelBtn is enabled at the end for both branches.
        for (QWidget* w : std::initializer_list<QWidget*>{dreVystup, grpZpracovat, grpVrstvy, OKBtn})
            w->setEnabled(true);
        dreVystup->setFocus();
    } else {
        // The window has to exist before the first Log call, because Log drops its text without
        // one.
        FProgress = MakeProgress();
        FProgress->Execute(QStringLiteral("Vytváření souboru popisu průsečíků úseků a vrstevnic"), QString(), true);
        // A failure ends up as a line in the log, so the closing message and the log window still
        // appear. The run's own summary precedes that line, because its cleanup object is
        // destroyed before the handler is entered.
        try {
            CyklusZpracovaniUseku();
        } catch (const std::exception& e) {
            Log(ErrorIcon + QString::fromLocal8Bit(e.what()));
        }
        Log(QString());
        Log(QStringLiteral("Zpracování ukončeno"));
        FProgress->ShowLog();
        FProgress.reset();
    }
    // After a run this is the one control enabled again; another run needs the dialog to be opened
    // anew.
    CancelBtn->setEnabled(true);
}

void TMakeStnContourLineDlg::Log(const QString& Text)
{
    if (FProgress)
        FProgress->AddMsgToLog(Text);
}

// Equal numbers give one entry: 2 and 1 give {2, 1}, while 3 and 3 give {3}.
QList<uint16_t> TMakeStnContourLineDlg::ContourLevels() const
{
    QList<uint16_t> levels{uint16_t(edLv1m->AsInteger())};
    if (edLv5m->AsInteger() != edLv1m->AsInteger())
        levels << uint16_t(edLv5m->AsInteger());
    return levels;
}

// Needs FContourLine to be open. Null objects are dropped, so Each may dereference its argument.
// The rectangle is a coarse filter, and both callers go on to test the real geometry.
void TMakeStnContourLineDlg::ReadContours(const TMapRectF& Rect,
                                          const std::function<void(const std::shared_ptr<IGrfObject>&)>& Each)
{
    FContourLine->ReadObjectsRect(pmNone, QString(), TGrfKinds{LineKind, AreaKind}, ContourLevels(), roLevel, Rect,
                                  QString(), TMapSpread(), [&](const IGrfObjectPtr& Obj) {
                                      if (Obj)
                                          Each(Obj);
                                  });
}

// Opens the work file, the section database, the contour file and the target table in turn; the
// first that fails is logged and ends the run. Then it passes the chosen objects to
// ZpracujSTNObject.
void TMakeStnContourLineDlg::CyklusZpracovaniUseku()
{
    // Run without the dialog's button, the run still has its window.
    if (!FProgress)
        FProgress = MakeProgress();
    NLap = 0;
    ZLap = 0;
    FInterrupted = false;
    Log(QStringLiteral("Zpracovávám objekty úseků sítě"));
    FProgress->SetValue(0);
    // Its destructor runs on every way out, by return or by exception. It logs the two counts and
    // releases the files, so no exit below has to do so.
    struct TEnd
    {
        TMakeStnContourLineDlg& D;
        ~TEnd()
        {
            D.Log(QStringLiteral("Zpracováno ") + QString::number(D.NLap) + QStringLiteral(" úseků"));
            D.Log(QStringLiteral("Zapsán popis k ") + QString::number(D.ZLap) + QStringLiteral(" úsekům"));
            D.Log(QString());
            D.SrcDb.reset();
            D.FContourLine.reset();
            D.FStnContourLine.reset();
        }
    } end{*this};

    const ILayerGRFPtr layer = grfLayer();
    const IGrfFilePtr work = layer ? layer->WorkFile(true) : nullptr;
    if (!work) {
        Log(QStringLiteral("Zdrojový grafický soubor nebyl otevřen") + lastIdaError());
        return;
    }
    const IGrfAppInterfacePtr app = layer->GetApp();
    // The cast fails for a database of another type, which is then reported in the same way as one
    // that did not open.
    SrcDb = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryWorkDatabase(SectionLevel, false, true))
                : nullptr;
    if (!SrcDb) {
        Log(QStringLiteral("Zdrojový databázový soubor nebyl otevřen") + lastIdaError());
        return;
    }
    // Map needs no test from here on, since grfLayer returns a layer only when Map is set.
    const IAscPtr asc = Map->GetAsc();
    TIdaError error;
    FContourLine = TGrfFile::PublicOpen(ltStn, asc ? asc->GetDbProxy(ltStn) : QString(), ContourTableName, QString(),
                                        error);
    if (!FContourLine) {
        Log(QStringLiteral("Zdrojový grafický soubor vrstevnic (ContourLine) nebyl otevřen  - ") +
            IdaErrorToStr(error));
        return;
    }
    const QString folder = dreVystup->text();
    // The earlier table goes only after all sources have opened, so a run that fails before this
    // point leaves the old result in place. Without the deletion, new rows would join whatever
    // table is already there.
    if (const IidaManagerPtr ida = Map->GetIda())
        ida->TableDelete(LocalSession, folder, StnContourLineTableName);
    FStnContourLine = TStnContourLineFile::Open(LocalSession, folder, error, {ooCanCreate, ooCanRestructure},
                                                QString(), asc ? asc->GetAppOwner() : 0, StnContourLineTableName);
    if (!FStnContourLine) {
        Log(QStringLiteral("Chyba otevření cílového souboru popisu průsečíků úseků (ContourLine)  ") +
            IdaErrorToStr(error));
        return;
    }
    // The reader has no way to be stopped from here, so after an interruption the remaining
    // objects still arrive and are passed over. FInterrupted also keeps the message from being
    // logged more than once.
    const auto each = [this](const IGrfObjectPtr& Obj) {
        if (FInterrupted)
            return;
        if (FProgress->Interrupted()) {
            FInterrupted = true;
            Log(QStringLiteral("Přerušeno uživatelem"));
            return;
        }
        ZpracujSTNObject(Obj);
        FProgress->Increment(1);
    };
    if (AllObjectsRad->isChecked()) {
        // The two identifiers bound the range to line objects of the section level, with the
        // widest span for the remaining parts.
        work->ReadObjects(pmNone, QString(), TGrfIdt::Make(LineKind, SectionLevel, -2147483647, 0),
                          TGrfIdt::Make(LineKind, SectionLevel, 2147483647, 2147483647), QString(), each);
    } else if (const ISelectFilePtr selection = layer->SelectFile()) {
        // A selection may hold objects of any level; ZpracujSTNObject skips those that are not
        // sections.
        selection->ReadObjects(pmNone, QString(), QString(), each);
    }
}

// Handles one section from its record to the finished row. It needs SrcDb, FContourLine and
// FStnContourLine open, and overwrites StreetLapContourLine, which afterwards holds the profile of
// the last section processed.
void TMakeStnContourLineDlg::ZpracujSTNObject(const std::shared_ptr<IGrfObject>& Obj)
{
    if (!Obj || Obj->GetIdt().Level != SectionLevel)
        return;
    TUsekRec section;
    {
        TidaRecordBuffer rec(SrcDb->GetDataSource());
        if (!SrcDb->Read(Obj->GetIdt(), rec.Data(), true) || !ReadRow(tUsekDef::UsekFieldDef(), rec.Data(), section)) {
            Log(ErrorIcon + QStringLiteral("Chyba čtení dat úseku objektu: ") + GrfIdtToStr(Obj->GetIdt()));
            return;
        }
    }
    // Counts sections whose record was read, even if no row follows; ZLap counts the rows added.
    // Ten sections of which three meet no contour and have no end heights give 10 and 7.
    ++NLap;
    tPointContourLine& profile = StreetLapContourLine.PointContourLine;
    // profile refers to the member, which still holds the previous section's points.
    profile.clear();
    tStnContourLineRec row;
    row.StreetLap = TStreetLap{section.Red1, section.Red2};
    row.StreetNumber = 0;
    StreetLapContourLine.StreetLap = row.StreetLap;
    StreetLapContourLine.StreetNumber = 0;
    if (section.Red1 == 0 && section.Red2 == 0) {
        Log(ErrorIcon + QStringLiteral("Chyba zápisu úseku: ") + QStringLiteral("0 - 0"));
        return;
    }
    const TLines sectionLines = Obj->BasicContour();
    ReadContours(Obj->Rect(0), [&](const IGrfObjectPtr& contour) {
        const uint16_t altitude = minZ(*contour);
        const TLines contourLines = contour->BasicContour();
        // The crossing service names a crossing once for the edge of either
        // line: the section's edge counts it.
        for (const TCross& c : GetLinesCrossings(contourLines, sectionLines))
            if (c.CrossType == ctCross && c.Edge.ElmId >= contourLines.size())
                profile << point(c.Point, altitude);
    });
    const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
    if (line && !line->GetElements().isEmpty()) {
        // The end points have to be added before the sort, because they are appended behind the
        // crossings and the start would otherwise stand near the end of the profile.
        VyskaKrizovatek(line->GetElementFirstCoord(0), line->GetElementLastCoord(0));
        SortProfileByStation(profile, line->GetElements().first());
    }
    RemoveRepeatedPoints(profile);
    // No crossing and no height at either end: the section gets no row, and this is not logged as
    // an error.
    if (profile.isEmpty())
        return;
    const double length = Obj->LineLength();
    ProfileStatistics(profile, length, row);
    row.Length3D = ProfileLength3D(profile, length);
    // The row refers to its profile by what SetProfile returns, so the profile has to be handed
    // over before AddRec.
    row.Profile = FStnContourLine->SetProfile(profile);
    if (FStnContourLine->AddRec(row))
        ++ZLap;
    else
        Log(ErrorIcon + QStringLiteral("Chyba zápisu úseku: ") + QString::number(section.Red1) + QStringLiteral(" - ") +
            QString::number(section.Red2));
}

// Works on the number of crossings found. Two or more keep their points and gain each end whose
// height is known; one is replaced by a level line between the ends; none leaves the heights to
// the contours near the nodes.
void TMakeStnContourLineDlg::VyskaKrizovatek(const TMapCoordF& S, const TMapCoordF& E)
{
    tPointContourLine& profile = StreetLapContourLine.PointContourLine;
    if (profile.size() == 1) {
        const uint16_t altitude = profile.first().Altitude;
        // A single crossing at 310 gives both ends 310, and the crossing point itself is dropped.
        // The surroundings of the nodes are not searched in this case.
        profile = {point(S, altitude), point(E, altitude)};
        return;
    }
    if (profile.size() >= 2) {
        if (const uint16_t h = VratVyskuKrizovatky(S))
            profile << point(S, h);
        if (const uint16_t h = VratVyskuKrizovatky(E))
            profile << point(E, h);
        return;
    }
    // One height serves both ends: the start's, or the end's if the start has none. With neither,
    // the profile stays empty and the caller writes no row.
    uint16_t h = VratVyskuKrizovatky(S);
    if (h == 0)
        h = VratVyskuKrizovatky(E);
    if (h != 0)
        profile = {point(S, h), point(E, h)};
}

// Draws a circle around P, collects the contours that meet it and takes the altitude of the
// nearest. Needs FContourLine to be open. Zero stands for no height, and the callers add no point
// for it.
uint16_t TMakeStnContourLineDlg::VratVyskuKrizovatky(const TMapCoordF& P)
{
    VrstevniceObjs.clear();
    auto arc = NewMapObject<tObjArc>();
    arc->SetOrigin(P);
    arc->SetAxisA(NodeRadius);
    arc->SetAxisB(NodeRadius);
    arc->SetStartAngle(0);
    arc->SetEndAngle(2 * M_PI);
    const TLines circle = arc->BasicContour();
    auto circleLine = NewMapObject<TObjLine>();
    circleLine->SetElements(circle);
    ReadContours(arc->Rect(0), [&](const IGrfObjectPtr& contour) {
        // A line contour counts when it crosses the circle. For an area, crossings of the outline
        // would not be enough, since the circle may lie wholly inside it, so the circle is tested
        // against the area.
        bool counts = false;
        if (contour->GetKind() == AreaKind)
            counts = circleLine->InArea(contour->BasicContour()) > 0;
        else
            counts = !GetLinesCrossings(contour->BasicContour(), circle).isEmpty();
        if (!counts)
            return;
        // Each contour is kept once, by identifier; a repeated one would defeat the shortcut for a
        // single contour below.
        for (const IGrfObjectPtr& o : VrstevniceObjs)
            if (SameGrfIdt(o->GetIdt(), contour->GetIdt()))
                return;
        VrstevniceObjs << contour;
    });
    uint16_t height = 0;
    if (VrstevniceObjs.size() == 1) {
        height = minZ(*VrstevniceObjs.first());
    } else if (!VrstevniceObjs.isEmpty()) {
        int64_t best = std::numeric_limits<int64_t>::max();
        for (const IGrfObjectPtr& o : VrstevniceObjs) {
            // Distances are compared as whole thousandths of a unit: 12.3456 and 12.3459 both
            // become 12346. Such a tie goes to the contour read first, because only a smaller
            // value replaces the best.
            const int64_t d = int64_t(std::nearbyint(DistanceToLines(P, o->BasicContour()) * 1000));
            if (d < best) {
                best = d;
                height = minZ(*o);
            }
        }
    }
    // The list is a member, so without this it would keep the objects alive until the next node.
    VrstevniceObjs.clear();
    return height;
}

bool TMakeStnContourLineDlg::Execute()
{
    TMakeStnContourLineDlg dialog;
    return TAplikRes::ExecDialog(dialog) == QDialog::Accepted;
}

// The parameter map is ignored: the dialog gets its input from Map, the stored settings and the
// user.
void TMakeStnContourLineDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TMakeStnContourLineDlg"), [](QVariantMap&) { return Execute(); });
}
