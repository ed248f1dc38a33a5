// Automatic creation of objects along a guiding line:
//   AutoCreation (a new line, or the one object in hand joined into one
//   line) and AutoCreationByStn (the line of a street section) start the
//   line edit mode; AutoCreationDone runs the rules dialog over the
//   accepted line and AutoGenerate makes the rules' points, parallel lines
//   and bands at the stations, each with the application's identifier,
//   acceptance and record, stored into the work file under one edit
//   operation. Main thread only.
#include "kernel/layers/grf/LayerGrfAutoCreate.h"

#include "kernel/layers/grf/AutoCreateDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/LayerGrfEditFrame.h"
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <optional>

using namespace grfedit;

namespace {

// The function-local static is built on first use, so a dialog can be installed during start-up
// without depending on the order in which globals are initialised. An empty function means that no
// replacement is installed.
TAutoCreateRulesDialog& InstalledDialog()
{
    static TAutoCreateRulesDialog dialog;
    return dialog;
}

constexpr double Zero = 0.0001;
constexpr float CornerLimit = 0.2617994f;
// The order is bound to the values list in AutoGenerate, which is matched to these names by index.
// A new name here needs its value at the same position there.
const QStringList CarriedData{QStringLiteral("Stat1"), QStringLiteral("Stat2"), QStringLiteral("Width"),
                              QStringLiteral("Dist")};

// N is the side of the guiding line: 1 is left, 0 is on the line and -1 is right. With plBoth an
// object is made at -1 and 1 but none on the line itself.
bool PlacementAllows(int Placement, int N)
{
    switch (Placement) {
    case plCenter:
        return N == 0;
    case plLeft:
        return N == 1;
    case plRight:
        return N == -1;
    case plBoth:
        return N != 0;
    default:
        // An unknown placement (a document of other code) allows every side.
        return true;
    }
}

// Takes an object as empty when all four rectangle coordinates lie within 0.0001 of zero, which is
// how AutoGenerate drops objects that received no element.
bool NoGeometry(IGrfObject& O)
{
    const TMapRectF r = O.Rect(0);
    return std::fabs(r.P1.Y) < Zero && std::fabs(r.P1.X) < Zero && std::fabs(r.P2.Y) < Zero &&
           std::fabs(r.P2.X) < Zero;
}

} // namespace

// Hands back the previous dialog so that the caller can put it back later. Passing an empty
// function returns RunAutoCreateRulesDialog to TAutoCreateDlg.
TAutoCreateRulesDialog SetAutoCreateRulesDialog(TAutoCreateRulesDialog Dialog)
{
    return std::exchange(InstalledDialog(), std::move(Dialog));
}

bool RunAutoCreateRulesDialog(const TDynCoordFArray& Line, IXmlDocumentPtr& Rules)
{
    // Cleared before any dialog runs, so a document left from an earlier call cannot be mistaken
    // for the result of a cancelled one.
    Rules.reset();
    if (InstalledDialog())
        return InstalledDialog()(Line, Rules);
    return TAutoCreateDlg::Execute(Line, Rules);
}

// ---- starting the line edit mode -------------------------------------------------------------

void TLayerGRF::AutoCreation()
{
    QString msg;
    if (!ActionPrepared(dbaAutoCreate))
        return;
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    // Closes the work file on each of the returns below. The file is needed here just to read the
    // object in hand; AutoGenerate opens it again for writing.
    const auto close = qScopeGuard([&file] { file->Close(); });
    auto line = std::dynamic_pointer_cast<IObjLine>(CreateMapObjectByKind(2));
    if (!line)
        return;
    line->SetLayerType(ltGrf);
    line->SetTable(WorkTable());
    // With no object or several in hand the mode starts with an empty line to be drawn; exactly
    // one object supplies its contour as the starting geometry.
    if (WorkCount() == 1) {
        const IGrfObjectPtr held = file->ObjectReadGrf(WorkFirstIdt(), msg);
        if (!held) {
            ShowError(Html(msg));
            return;
        }
        // The contour may come in several pieces, and JoinLines connects what it can. For kinds 5
        // and 9 anything after the first element is dropped. AutoCreationDone later reads element
        // 0 alone, so further elements of other kinds do not take part in generating.
        TLines elements = JoinLines(held->BasicContour());
        const uint8_t kind = held->GetKind();
        if ((kind == 5 || kind == 9) && elements.size() > 1)
            elements = {elements.first()};
        line->SetElements(elements);
    }
    // Running modes are ended first; if one of them refuses, the command stops and leaves it in
    // place.
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(BreakableModes()))
        return;
    omd->ModeActivate(omEditLine, dbaAutoCreate);
    // Activation reports no result here, so success is judged by asking which mode now runs: it
    // must be the line edit mode and offer IOMEdit.
    const IOperatingModePtr running = omd->RunningActiveMode();
    auto* edit = dynamic_cast<IOMEdit*>(running.get());
    if (!edit || running->GetModeType() != omEditLine)
        return;
    edit->SetGrfObject(line);
    // The callback holds a plain pointer to the layer, so the layer must outlive the edit mode. It
    // is set before StartMemory, as is the object, so the edit begins with both in place.
    edit->SetCallBack([this](TDBAction A, bool Ok, const IGrfObjectPtr& O) { AutoCreationDone(A, Ok, O); });
    edit->StartMemory();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            windows->RedrawModes();
}

void TLayerGRF::AutoCreationByStn(const TStreetLap& StreetLap)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (!stn) {
        MessageError(QStringLiteral("Mapová vrstva uliční sítě není aktivní!"));
        return;
    }
    if (!ActionPrepared(dbaAutoCreate))
        return;
    const IMapWindowPtr window = ActiveWindow();
    if (!window) {
        MessageError(QStringLiteral("Není aktivní mapové okno!"));
        return;
    }
    // The file is opened and closed at once, purely to find out before the mode starts that the
    // active file can be opened.
    if (const IGrfFilePtr file = ActiveFile(true))
        file->Close();
    else
        return;
    IGrfObjectPtr lap;
    // The section's own graphic object is what the edit mode receives, unlike AutoCreation, which
    // builds a new line. Its application data therefore stays available to AutoCreationDone.
    if (!stn->StreetLapObj(StreetLap, lap) || !lap) {
        ShowError(QStringLiteral("Nenalezen grafický objekt uličního úseku ") + QString::number(StreetLap.Crossing1) +
                  QStringLiteral(" - ") + QString::number(StreetLap.Crossing2) + QLatin1Char('!'));
        return;
    }
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    omd->ModeActivate(omEditLine, dbaCreateByStn);
    const IOperatingModePtr running = omd->RunningActiveMode();
    auto* edit = dynamic_cast<IOMEdit*>(running.get());
    if (!edit || running->GetModeType() != omEditLine)
        return;
    edit->SetGrfObject(lap);
    edit->SetCallBack([this](TDBAction A, bool Ok, const IGrfObjectPtr& O) { AutoCreationDone(A, Ok, O); });
    edit->StartMemory();
    window->RedrawModes();
    WorkActivate(QStringLiteral("select"), ActiveTableName(), ActivePassword(), lap->GetIdt());
}

void TLayerGRF::AutoCreationDone(TDBAction Action, bool Accepted, const IGrfObjectPtr& GrfObj)
{
    (void)Action;
    const auto line = std::dynamic_pointer_cast<IObjLine>(GrfObj);
    // The cast gives null both for a missing object and for one that is not a line, so this test
    // covers both. The element count must be checked before element 0 is read below.
    if (!Accepted || !line || line->GetElementCount() == 0)
        return;
    IXmlDocumentPtr rules;
    if (!RunAutoCreateRulesDialog(line->GetElementCoords(0), rules) || !rules || !rules->DocumentElement())
        return;
    const IXmlNodePtr root = rules->DocumentElement();
    // The guiding object's street data travels inside the rules document, and AutoGenerate later
    // offers it to the application with each new object. Empty values are left out, so a freshly
    // drawn line without such data adds nothing.
    const IXmlNodePtr app = root->Write(QStringLiteral("AppParam"), QString());
    for (const char* name : {"StreetNumber", "Crossing1", "Crossing2"}) {
        const QString value = GrfObj->GetAppData(QString::fromLatin1(name));
        if (!value.isEmpty())
            app->WriteStr(QString::fromLatin1(name), value);
    }
    AutoGenerate(line->GetElementCoords(0), rules);
}

// ---- generating ----------------------------------------------------------------------------------

void TLayerGRF::AutoGenerate(const TDynCoordFArray& Line, const IXmlDocumentPtr& Rules)
{
    const IXmlNodePtr root = Rules ? Rules->DocumentElement() : nullptr;
    if (!root || root->Name() != QStringLiteral("AutoCreate"))
        return;
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    const auto close = qScopeGuard([&file] { file->Close(); });
    // The application's numbering and records reach the work file through
    // the layer: they get this one open file instead of opening their own
    // for every object.
    FStoringFile = file;
    FStoringTable = WorkTableName();
    // Declared after the closing guard and so run before it: the layer lets go of the shared file
    // before the file is closed.
    const auto release = qScopeGuard([this] {
        FStoringFile.reset();
        FStoringTable.clear();
    });
    TEditOperation operation(*this, dbaAutoCreate, QStringLiteral("automatická tvorba objektů"));
    const double L = PolylineLength(Line);
    const double statStart = root->ReadFloat(QStringLiteral("StatStart"), 0, 0);
    const double statStop = root->ReadFloat(QStringLiteral("StatStop"), 0, L);
    // Also keeps along() from dividing by zero, and written in this form it rejects NaN as well. A
    // line of zero length with default limits ends here, since 0 > 0 is false.
    if (!(statStop > statStart))
        return;
    // One pass over the document: a run of thousands of stations and marks
    // must not look each one up from the start.
    QList<double> stations;
    QList<TAutoCreateRule> rules;
    QList<IXmlNodePtr> signs;
    for (int c = 0; c < root->ChildCount(); ++c) {
        const IXmlNodePtr n = root->GetChildNodes(c);
        const QString name = n->Name();
        if (name == QStringLiteral("Stat")) {
            // Unreadable text becomes station 0 instead of being skipped, because marks refer to
            // stations by position and a gap would shift all later ones.
            stations << StrToFloatDefDot(n->Value().toString(), 0);
        } else if (name == QStringLiteral("Sign")) {
            // Marks are set aside until the whole document is read, as their indexes can be
            // checked only once the numbers of rules and stations are known.
            signs << n;
        } else if (name == QStringLiteral("Rule")) {
            TAutoCreateRule rule;
            rule.Level = uint16_t(n->ReadInteger(QStringLiteral("Level"), 0, 0));
            rule.Kind = uint8_t(n->ReadInteger(QStringLiteral("Kind"), 0, 1));
            // An unknown placement is kept: it allows every side.
            rule.Placement = int(n->ReadInteger(QStringLiteral("Placement"), 0, plCenter));
            rule.Distance = n->ReadFloat(QStringLiteral("Distance"), 0, 0);
            rule.Width = n->ReadFloat(QStringLiteral("Width"), 0, 0);
            // Kinds beyond point, line and area would make objects without
            // geometry only to drop them: none are asked for.
            if (rule.Kind < 1 || rule.Kind > 3)
                rule.Kind = 0;
            // A rule with Kind 0 still takes its place in the list, so the RuleIndex of marks to
            // later rules stays right.
            rules << rule;
        }
    }
    // Marks come from documents of other code too: one that names a rule or
    // a station the document does not have is no mark.
    QSet<qint64> marks;
    // Packs rule, station and type into one number without collisions, as the station is below the
    // multiplier and the type is 0 or 1. With 10 stations, rule 2, station 3, type 1 gives (2 * 11
    // + 3) * 2 + 1 = 51.
    const auto key = [&](int Rule, int Stat, int Type) { return (qint64(Rule) * (stations.size() + 1) + Stat) * 2 + Type; };
    for (const IXmlNodePtr& s : signs) {
        const qint64 rule = s->ReadInteger(QStringLiteral("RuleIndex"), 0, 0);
        const qint64 stat = s->ReadInteger(QStringLiteral("StatIndex"), 0, 0);
        const qint64 type = s->ReadInteger(QStringLiteral("SignType"), 0, 0);
        // The range is tested on the 64-bit values before they are narrowed to int; otherwise a
        // huge index could wrap round to a valid one.
        if (rule >= 0 && rule < rules.size() && stat >= 0 && stat < stations.size() && (type == 0 || type == 1))
            marks.insert(key(int(rule), int(stat), int(type)));
    }
    QList<QPair<QString, QString>> appParams;
    if (const IXmlNodePtr app = root->Find(QStringLiteral("AppParam")))
        for (int i = 0; i < app->ChildCount(); ++i) {
            const IXmlNodePtr c = app->GetChildNodes(i);
            appParams << qMakePair(c->Name(), c->Value().toString());
        }

    // Maps a station to a length along the line, stretching the station range over the whole line.
    // With stations from 100 to 300 on a line of length 400, station 150 gives 50 / 200 * 400 =
    // 100.
    const auto along = [&](double S) { return (S - statStart) / (statStop - statStart) * L; };
    // The total counts rule and station pairs, not objects: 3 rules over 200 stations give 600
    // steps, whatever the number of sides or marks.
    ProgressInit(pmProgress, int(rules.size() * stations.size()), QStringLiteral("Generování objektů"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    // Objects are drawn once their group is committed: a lost commit shows
    // nothing that is not stored.
    // The numbers of all planned objects are reserved with one write of the
    // file's identifier lock; a group whose commit fails takes its share
    // back, and the rest are then numbered one at a time.
    {
        TGrfIdts planned;
        for (int r = 0; r < rules.size(); ++r)
            for (int i = 0; i < stations.size(); ++i)
                for (int N = -1; N <= 1; ++N)
                    if (rules[r].Kind != 0 && PlacementAllows(rules[r].Placement, N) && marks.contains(key(r, i, stStart)))
                        planned << TGrfIdt::Make(rules[r].Kind, rules[r].Level, 0, 0);
        file->ReserveIdtNumbers(planned);
    }
    // Covers exits that miss the explicit release after the loops. The release can thus run
    // several times in one call, from here, from the group callback and from the end of the run,
    // and has to tolerate that.
    const auto unreserve = qScopeGuard([&file] { file->ReleaseIdtNumbers(); });
    // The callback uses the file by reference. The group is declared after the file and its
    // guards, so it is destroyed while the file is still open.
    TStepGroup group(WorkDatabase(), [this, &file](bool Committed, const QList<IGrfObjectPtr>& Objects) {
        if (!Committed) {
            file->ReleaseIdtNumbers();
            return;
        }
        for (const IGrfObjectPtr& o : Objects)
            DrawObject(o, dmNormal, true);
    });
    const IidaDatabasePtr db = WorkDatabase();
    bool stop = false;
    for (int r = 0; r < rules.size() && !stop; ++r) {
        const TAutoCreateRule& rule = rules[r];
        for (int i = 0; i < stations.size() && !stop; ++i) {
            for (int N = -1; N <= 1; ++N) {
                if (rule.Kind == 0 || !PlacementAllows(rule.Placement, N) || !marks.contains(key(r, i, stStart)))
                    continue;
                IGrfObjectPtr O = FAppInterface->ObjectForCreation(dbaAutoCreate, rule.Kind, rule.Level);
                if (!O)
                    continue;
                QString msg;
                if (!FAppInterface->MakeNewIdt(dbaAutoCreate, *O, msg)) {
                    ProgressWarning(Html(msg));
                    continue;
                }
                const double S1 = stations[i];
                // The object ends at the nearest later station with a stop mark of the same rule.
                // With stations 0, 10, 20, 30, a start at index 1 and a stop at index 3, it runs
                // from 10 to 30. A stop at the start station itself is not considered. For points
                // S2 stays equal to S1.
                double S2 = S1;
                if (rule.Kind != 1)
                    for (int j = i + 1; j < stations.size(); ++j)
                        if (marks.contains(key(r, j, stStop))) {
                            S2 = stations[j];
                            break;
                        }
                if (rule.Kind == 1) {
                    if (const auto point = std::dynamic_pointer_cast<IObjPoint>(O)) {
                        // N turns the distance into a signed offset, positive to the left:
                        // distance 2 gives 2, 0 or -2.
                        const TMapCoordF origin = PolylinePointAt(Line, along(S1), N * rule.Distance);
                        point->SetOrigin(origin);
                        const TMapCoordF onLine = PolylinePointAt(Line, along(S1), 0);
                        const TMapCoordF stored = point->GetOrigin();
                        // A point beside the line is turned towards its foot on the line, using
                        // the origin as the object holds it after setting. On the line the two
                        // points coincide and give no direction, so the rotation is 0.
                        point->SetRotation(N == 0 ? 0 : DirectionAngle(stored, onLine, true));
                    }
                } else {
                    const TDynCoordFArray part = CutPolyline(Line, along(S1), along(S2));
                    TDynCoordFArray element;
                    if (part.size() >= 2) {
                        if (rule.Kind == 2) {
                            element = OffsetLine(part, N * rule.Distance, CornerLimit);
                        } else {
                            // Distance is measured to the near edge of the band, so the centre
                            // lies half a width further out. Distance 2 and width 3 give a centre
                            // of 3.5 and edges 2 and 5 on the left, -5 and -2 on the right. For N
                            // = 0 the distance drops out and the band straddles the line from -1.5
                            // to 1.5.
                            const double w = rule.Width, c = N * (rule.Distance + w / 2);
                            element = OffsetBand(part, c - w / 2, c + w / 2);
                        }
                    }
                    if (!element.isEmpty()) {
                        if (const auto line = std::dynamic_pointer_cast<IObjLine>(O))
                            line->ElementAdd(element);
                        else if (const auto area = std::dynamic_pointer_cast<IObjArea>(O))
                            area->ElementAdd(element);
                    }
                }
                // Leaves before the group and the transaction are touched, so an object without
                // geometry causes no database write.
                if (NoGeometry(*O))
                    continue;
                const QStringList values{FloatToStr(S1), FloatToStr(S2), FloatToStr(rule.Width),
                                         FloatToStr(rule.Distance)};
                // The values are attached before AcceptChanges and DbAdmin so that the application
                // can use them in its checks and records.
                for (int k = 0; k < CarriedData.size(); ++k)
                    O->SetAppData(CarriedData[k], values[k]);
                for (const auto& [name, value] : appParams)
                    O->SetAppData(name, value);
                group.Next();
                // Scoped to one object: each continue below leaves the scope without Commit, so a
                // refused object does not stop the run and the next side is tried.
                TWriteTransaction transaction(db);
                if (!FAppInterface->AcceptChanges(dbaAutoCreate, *O, msg) ||
                    !FAppInterface->DbAdmin(dbaAutoCreate, O, msg)) {
                    ProgressWarning(Html(msg));
                    continue;
                }
                // What the application saw stays out of the stored object.
                for (const QString& name : CarriedData)
                    O->SetAppData(name, QString());
                for (const auto& [name, value] : appParams)
                    O->SetAppData(name, QString());
                // The commit is tried only after a successful insert and only if this transaction
                // was itself started; otherwise the insert alone decides.
                if (!file->ObjectInsert(O, true) || (transaction.Started() && !transaction.Commit())) {
                    ProgressError(Html(ObjectName(O)) + QStringLiteral(" nelze zapsat. (") +
                                  Html(file->GetLastErrorStr()) + QLatin1Char(')'));
                    continue;
                }
                group.Written(O);
            }
            // Counted once per station after all three sides, including skipped ones, to match the
            // total given to ProgressInit. An interruption is therefore noticed between stations,
            // not between the sides of one.
            ProgressIncrement(1);
            stop = ProgressInterrupted();
        }
    }
    file->ReleaseIdtNumbers();
    // Reached after an interruption too, since stop merely ends the loops. The group must end
    // while the file is still open, and its callback may then still draw objects.
    group.End();
    if (const IMapWindowPtr window = ActiveWindow())
        window->RedrawMap();
}
