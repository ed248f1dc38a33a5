// The kernel's answers of the application interface's hooks, as the
// program gets them when the application replaces none: one table of hooks
// with their arguments, answers and messages; the drawing export's linkage;
// the object a creation starts from; the label text by label mode; and the
// hooks that hand work to the graphic-file layer.
#include "GrfAppInterfaceStoreWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfRoutines.h"

#include <functional>
#include <ostream>

namespace grfappinterfacehookstest {

namespace {

using namespace grfapp_store;

// Writes a truth value as a word, so that a hook's answer and its out arguments fit into one
// compared string.
QString b(bool Value) { return Value ? u("ano") : u("ne"); }

// The class of the kind must be registered before the call. If it is not, the check fails and null
// is returned. Note that the number comes before the specif here, while TGrfIdt::Make takes them
// the other way round.
IGrfObjectPtr Object(uint8_t Kind, uint16_t Level, int32_t Number, int32_t Specif = 0)
{
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    EXPECT_TRUE(obj) << int(Kind);
    if (obj)
        obj->SetIdt(TGrfIdt::Make(Kind, Level, Specif, Number));
    return obj;
}

// ---------------------------------------------------------------- the table of hooks

struct THookCase
{
    const char* Name;
    // Asks the hook and tells its answer and what it left in its out
    // arguments.
    std::function<QString(TGrfAppInterface&)> Ask;
    // What Ask has to return: the hook's result, followed by the values its out arguments hold
    // after the call.
    const char* Answer;
    // The error shown, if any.
    const char* Message;
};
void PrintTo(const THookCase& c, std::ostream* os) { *os << c.Name; }

class Hooks : public GrfAppStoreWorld, public testing::WithParamInterface<THookCase>
{
};

// Every hook is asked on the plain application interface, and any message beyond the expected one
// fails the case.
TEST_P(Hooks, AnswerAsTheKernelDoes)
{
    // The lambdas of the table call Object() only when they run, so registering the classes here
    // is early enough.
    RegisterGrfObjectClasses();
    const THookCase& c = GetParam();
    EXPECT_EQ(c.Ask(*AppIntf), u(c.Answer));
    // An empty Message means that the hook has to stay silent. Otherwise exactly one message of
    // the error kind is expected.
    if (*c.Message) {
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_EQ(Shown.first().Kind, dtERR);
        EXPECT_EQ(Shown.first().Text, u(c.Message));
    } else {
        EXPECT_TRUE(Shown.isEmpty()) << Texts().join(u("; ")).toStdString();
    }
}

// Kind 1, level 1, specif 0 and number 7, which the name hooks below write as "Bod 1/0/7".
const TGrfIdt Idt7 = TGrfIdt::Make(1, 1, 0, 7);

// Out arguments are filled before the call, so the answer tells whether the hook left, cleared or
// replaced them. An override that calls the kernel's version has to reckon with these effects.
INSTANTIATE_TEST_SUITE_P(
    Defaults, Hooks,
    testing::Values(
        // ---- drawing, identification and creation along the street network
        THookCase{"GetDrawIdentFilter",
                  [](TGrfAppInterface& a) -> QString { return a.GetDrawIdentFilter(u("MAPA"), 0, stDraw); }, "", ""},
        THookCase{"GetDrawIdentObject",
                  [](TGrfAppInterface& a) -> QString { return b(a.GetDrawIdentObject(Object(2, 1, 1), 0, stIdent)); }, "ano",
                  ""},
        THookCase{"GetSQLQueryForCBS",
                  [](TGrfAppInterface& a) -> QString { return a.GetSQLQueryForCBS(Idt7, TStreetLapsInfo{TStreetLapInfo()}); },
                  "", ""},
        THookCase{"ObjectCountForCBS", [](TGrfAppInterface& a) -> QString { return QString::number(a.GetObjectCountForCBS()); },
                  "1", ""},
        THookCase{"UseAppSeparationForCBS", [](TGrfAppInterface& a) -> QString { return b(a.GetUseAppSeparationForCBS()); },
                  "ne", ""},
        THookCase{"AppSeparationForCBS",
                  [](TGrfAppInterface& a) -> QString {
                      // One piece goes in and none comes out, although the answer is yes: the hook
                      // empties the caller's list.
                      TIntersections pieces{TIntersection{3, 1.5, {}}};
                      const bool ok = a.AppSeparationForCBS(TStreetLapInfo(), pieces);
                      return b(ok) + u(" ") + QString::number(pieces.size());
                  },
                  "ano 0", ""},
        THookCase{"GetUseSelectDeletingCBS",
                  [](TGrfAppInterface& a) -> QString {
                      // The answer is no and both entries stay, so the caller's selection remains
                      // usable.
                      QList<TGrfIdt> idts{Idt7, Idt7};
                      const bool ok = a.GetUseSelectDeletingCBS(idts);
                      return b(ok) + u(" ") + QString::number(idts.size());
                  },
                  "ne 2", ""},
        // ---- consent of the edit modes, the active file and the archive
        THookCase{"AcceptPointingDevice",
                  [](TGrfAppInterface& a) -> QString {
                      return b(a.AcceptPointingDevice(dbaGrfEdit, nullptr, 0, TMapCoordF(), TShiftState()));
                  },
                  "ano", ""},
        THookCase{"AcceptSnap",
                  [](TGrfAppInterface& a) -> QString { return b(a.AcceptSnap(nullptr, 0, TMapCoordF(), TSnapInfo())); }, "ano",
                  ""},
        THookCase{"AcceptActiveFileChange",
                  [](TGrfAppInterface& a) -> QString {
                      // Consent also clears the reason, so no older text is left to be shown.
                      QString reason = u("předem");
                      const bool ok = a.AcceptActiveFileChange(nullptr, reason);
                      return b(ok) + u(" '") + reason + u("'");
                  },
                  "ano ''", ""},
        THookCase{"AcceptArchiveAction",
                  [](TGrfAppInterface& a) -> QString {
                      // The log text is cleared here as well, unlike in DbAdmin below, which
                      // leaves it alone.
                      QString log = u("předem");
                      const bool ok = a.AcceptArchiveAction(aaArchiveActUndo, GrfDb, 0, log);
                      return b(ok) + u(" '") + log + u("'");
                  },
                  "ano ''", ""},
        THookCase{"DbAdmin",
                  [](TGrfAppInterface& a) -> QString {
                      // Both arguments could be replaced by the hook. The kernel's answer keeps
                      // the same object, compared by pointer, and the caller's log text.
                      IGrfObjectPtr obj = Object(1, 1, 7);
                      const IGrfObjectPtr before = obj;
                      QString log = u("předem");
                      const bool ok = a.DbAdmin(dbaCreate, obj, log);
                      return b(ok) + u(" ") + b(obj == before) + u(" '") + log + u("'");
                  },
                  "ano ano 'předem'", ""},
        // ---- connections to the networks
        THookCase{"BeforeStnConnect",
                  [](TGrfAppInterface& a) -> QString {
                      // The connection is allowed, but the lap 3 - 4 is reset to 0 - 0. The other
                      // three connection hooks behave alike: yes, with the proposed value cleared.
                      TStreetLap lap{3, 4};
                      const bool ok = a.BeforeStnConnect(nullptr, lap);
                      return b(ok) + u(" ") + lap.ToString();
                  },
                  "ano 0 - 0", ""},
        THookCase{"BeforeAdrConnect",
                  [](TGrfAppInterface& a) -> QString {
                      // The proposed address 42 comes back as 0.
                      int32_t address = 42;
                      const bool ok = a.BeforeAdrConnect(nullptr, address);
                      return b(ok) + u(" ") + QString::number(address);
                  },
                  "ano 0", ""},
        THookCase{"BeforeRdnConnect",
                  [](TGrfAppInterface& a) -> QString {
                      // The two junctions are written out one by one, in the same form as the
                      // street lap above.
                      TRoadLap lap{5, 6};
                      const bool ok = a.BeforeRdnConnect(nullptr, lap);
                      return b(ok) + u(" %1 - %2").arg(lap.Junction1).arg(lap.Junction2);
                  },
                  "ano 0 - 0", ""},
        THookCase{"BeforeLgtConnect",
                  [](TGrfAppInterface& a) -> QString {
                      QString inventory = u("INV-1");
                      const bool ok = a.BeforeLgtConnect(nullptr, inventory);
                      return b(ok) + u(" '") + inventory + u("'");
                  },
                  "ano ''", ""},
        // ---- what only an application can answer
        THookCase{"SelectGrfSpecif",
                  [](TGrfAppInterface& a) -> QString {
                      // The answer is no, with an error shown, and the value 9 stays as it was.
                      int32_t specif = 9;
                      const bool ok = a.SelectGrfSpecif(specif);
                      return b(ok) + u(" ") + QString::number(specif);
                  },
                  "ne 9", "Aplikace neimplementovala funkci SelectGrfSpecif!"},
        THookCase{"GrfSpecifAsText", [](TGrfAppInterface& a) -> QString { return a.GrfSpecifAsText(12); }, "",
                  "Aplikace neimplementovala funkci GrfSpecifAsText!"},
        THookCase{"SelectSpecial",
                  [](TGrfAppInterface& a) -> QString {
                      // The value is kept here, whereas FilterStoredProc below empties both of its
                      // texts on the same kind of refusal.
                      QString value = u("hodnota");
                      const bool ok = a.SelectSpecial(u("Ulice"), QString(), u("Equal"), value);
                      return b(ok) + u(" ") + value;
                  },
                  "ne hodnota", "Aplikace neimplementovala funkci SelectSpecial!"},
        THookCase{"SpecialDescription",
                  [](TGrfAppInterface& a) -> QString { return a.SpecialDescription(u("Ulice"), u("Equal"), u("12")); }, "",
                  "Aplikace neimplementovala funkci SpecialDescription!"},
        THookCase{"FilterStoredProc",
                  [](TGrfAppInterface& a) -> QString {
                      // Both texts are filled in advance and both come back empty, so the caller
                      // cannot go on with an old filter.
                      QString filter = u("f"), text = u("t");
                      const bool ok = a.FilterStoredProc(u("Ulice"), filter, text);
                      return b(ok) + u(" '") + filter + u("' '") + text + u("'");
                  },
                  "ne '' ''", "Aplikace neimplementovala funkci FilterStoredProc!"},
        THookCase{"ShareAppMethod",
                  [](TGrfAppInterface& a) -> QString {
                      QString params = u("x=1");
                      // The method name contains %s, and the message must show it as it is and not
                      // treat it as a format.
                      const bool ok = a.ShareAppMethod(u("Najdi%s"), params);
                      return b(ok) + u(" ") + params;
                  },
                  "ne x=1", "Chyba sdílení: metoda Najdi%s není implementována v aplikaci Karbolinex"},
        // ---- special filters
        THookCase{"RegisterSpecialFiltres",
                  [](TGrfAppInterface& a) -> QString {
                      // The parts of a filter are joined by bars. The two bars side by side in the
                      // answer stand around the empty WideText.
                      QStringList out;
                      for (const TSpecialFilter& f : a.RegisterSpecialFiltres(u("Cokoli")))
                          out << f.Symbol + u("|") + f.Text + u("|") + f.WideText + u("|") + f.Filter;
                      return out.join(u("; "));
                  },
                  "Equal|= %VDS%||%FDS%=%VDS%", ""},
        THookCase{"SpecialMaxLength",
                  [](TGrfAppInterface& a) -> QString { return QString::number(a.SpecialMaxLength(u("Ulice"), QString())); },
                  "255", ""},
        // ---- news, the end, the drawing export and the exchanges
        THookCase{"RegisterNews",
                  [](TGrfAppInterface& a) -> QString {
                      // The hook gets a list that already has a line, and neither adds to it nor
                      // clears it.
                      QStringList news{u("řádek")};
                      a.RegisterNews(news);
                      return news.join(u("; "));
                  },
                  "řádek", ""},
        THookCase{"CanFinish", [](TGrfAppInterface& a) -> QString { return b(a.CanFinish()); }, "ano", ""},
        THookCase{"MakeDbLink", [](TGrfAppInterface& a) -> QString { return b(a.GetMakeDbLink()); }, "ne", ""},
        THookCase{"TblDgnNameWithoutLink",
                  [](TGrfAppInterface& a) -> QString { return a.GetTblDgnName()(3, 7, TMSCatlog()); }, "", ""},
        THookCase{"EntityNumWithoutLink",
                  [](TGrfAppInterface& a) -> QString { return QString::number(a.GetEntityNum()(Object(3, 7, 1), TMSCatlog())); },
                  "0", ""},
        THookCase{"AddStructTblWithoutLink",
                  [](TGrfAppInterface& a) -> QString {
                      // The getter gives back a function, which is called here without the linkage
                      // and adds no field. DgnStructure below shows the same function with the
                      // linkage on.
                      TidaFields fields;
                      a.GetAddStructTbl()(fields, 3, 7, u("00007P.DBF"));
                      return QString::number(fields.size());
                  },
                  "0", ""},
        THookCase{"NameCell", [](TGrfAppInterface& a) -> QString { return a.GetNameCell()(Object(1, 1, 15)); }, "B15", ""},
        THookCase{"DgnFieldAllowed",
                  [](TGrfAppInterface& a) -> QString { return b(a.DgnFieldAllowed(nullptr, 2, TidaField(), 1)); }, "ano", ""},
        THookCase{"ValidExportLevel", [](TGrfAppInterface& a) -> QString { return b(a.ValidExportLevel(3, u("_Atr"))); },
                  "ano", ""},
        THookCase{"ExportShpDbDefFields",
                  [](TGrfAppInterface& a) -> QString { return QString::number(a.ExportShpDbDefFields(3, 1, true).size()); }, "0",
                  ""},
        THookCase{"ExportShpDbAddData",
                  [](TGrfAppInterface& a) -> QString {
                      // All pointers are null, so the default answer must come without reading any
                      // of them.
                      return b(a.ExportShpDbAddData(3, nullptr, false, nullptr, nullptr, nullptr));
                  },
                  "ano", ""},
        THookCase{"ExportGrfModifyIdt",
                  [](TGrfAppInterface& a) -> QString { return GrfIdtToStr(a.ExportGrfModifyIdt(Idt7)); }, "Bod 1/0/7", ""},
        THookCase{"ExportGrfModifyDbRec",
                  [](TGrfAppInterface& a) -> QString {
                      // The hook gets the writable bytes of the record, and the answer shows that
                      // they come back unchanged.
                      QByteArray rec("abc");
                      const bool ok = a.ExportGrfModifyDbRec(Idt7, rec.data());
                      return b(ok) + u(" ") + QString::fromLatin1(rec);
                  },
                  "ano abc", ""},
        THookCase{"ImportDbRec",
                  [](TGrfAppInterface& a) -> QString {
                      // As in the export above, the imported record is accepted with its bytes
                      // untouched.
                      QByteArray rec("abc");
                      const bool ok = a.ImportDbRec(Idt7, rec.data());
                      return b(ok) + u(" ") + QString::fromLatin1(rec);
                  },
                  "ano abc", ""},
        THookCase{"GetDataForWCEFromDbRec",
                  [](TGrfAppInterface& a) -> QString { return b(a.GetDataForWCEFromDbRec(nullptr, nullptr, nullptr, nullptr)); },
                  "ne", ""},
        THookCase{"GetInvCisForPE", [](TGrfAppInterface& a) -> QString { return a.GetInvCisForPE(Idt7); }, "", ""},
        // ---- names, configuration and styles from records
        THookCase{"ObjectName", [](TGrfAppInterface& a) -> QString { return a.ObjectName(Object(2, 15, 4711)); },
                  "Linie 15/0/4711", ""},
        THookCase{"ObjectNameFictive", [](TGrfAppInterface& a) -> QString { return a.ObjectNameFictive(Idt7); }, "Bod 1/0/7",
                  ""},
        THookCase{"WDALoadValue",
                  [](TGrfAppInterface& a) -> QString { return b(a.WDALoadValue(TWdaActionType(0), nullptr, 0)); }, "ne", ""},
        THookCase{"StyleFromDb", [](TGrfAppInterface& a) -> QString { return a.StyleFromDb(Idt7, 1, nullptr); }, "", ""},
        THookCase{"LabelFromDb", [](TGrfAppInterface& a) -> QString { return a.LabelFromDb(Idt7, 1, nullptr); }, "", ""},
        // ---- sharing
        THookCase{"ShareAllowLevel0",
                  [](TGrfAppInterface& a) -> QString { return b(a.ShareAllowLevel(u("MAPA"), QString(), 0)); }, "ano", ""},
        THookCase{"ShareAllowLevelWithoutDatabase",
                  [](TGrfAppInterface& a) -> QString { return b(a.ShareAllowLevel(u("MAPA"), QString(), 5)); }, "ne", ""},
        THookCase{"ShareAllowLocalize",
                  [](TGrfAppInterface& a) -> QString { return a.ShareAllowLocalize(u("MAPA"), QString()); }, "", ""},
        THookCase{"ShareLocalize",
                  [](TGrfAppInterface& a) -> QString { return b(a.ShareLocalize(u("MAPA"), QString(), 0) == nullptr); }, "ano",
                  ""}),
    [](const testing::TestParamInfo<THookCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- hooks with more to them

class TRefusingApp : public TGrfAppInterface
{
public:
    // The text names the action by its number, so the test can tell that both the action and the
    // text went through PrepareAction().
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        LogText = u("<b>Akce ") + QString::number(int(Action)) + u(" nejde</b>");
        return false;
    }
};

// PrepareAction() has no opinion of its own: both the refusal and the text come from the
// overridden AcceptAction(), and the text given beforehand is replaced.
TEST(HookAnswers, PrepareActionAnswersWhatTheApplicationsAcceptActionAnswers)
{
    // The interface is created on its own, without a map or files, so this path must not depend on
    // them.
    TRefusingApp app;
    QString log = u("předem");
    EXPECT_FALSE(app.PrepareAction(dbaDelete, log));
    EXPECT_EQ(log, u("<b>Akce %1 nejde</b>").arg(int(dbaDelete)));
}

// The caller may change and extend the list it got. The next call starts again from the single
// default filter, whatever name is asked for.
TEST(HookAnswers, EverySpecialFilterListIsNewAndHasOneFilter)
{
    TGrfAppInterface app;
    QList<TSpecialFilter> first = app.RegisterSpecialFiltres(u("A"));
    first[0].Filter = u("změněno");
    first.append(TSpecialFilter());
    const QList<TSpecialFilter> second = app.RegisterSpecialFiltres(u("B"));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first().Filter, u("%FDS%=%VDS%"));
}

// A level may be shared when a database is registered for it. Level 0 is the exception: it is
// permitted here and also in the table above, where nothing is registered.
TEST_F(GrfAppStoreWorld, ShareAllowLevelFollowsThePrimaryDatabases)
{
    // The record consists of the four parts of an object's identity, and the index Idt covers them
    // in the same order.
    const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                             TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                             TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                             TidaField::Make("Number", "", idaInt32, 0, fmData, "")});
    AppIntf->RegisterDatabase(5, u("_Atr"), TVersion::Make(1, 0), IdaRecordSize(fields), fields,
                              MakeIdaIndices({TidaIndex::Make(u("Idt"), "Kind;Level;Specif;Number", "", true, true,
                                                              false, false)}),
                              {}, QString());
    EXPECT_TRUE(AppIntf->ShareAllowLevel(u("MAPA"), QString(), 5));
    // Only level 5 was registered, so its neighbour 6 shows that the answer depends on the level
    // asked.
    EXPECT_FALSE(AppIntf->ShareAllowLevel(u("MAPA"), QString(), 6));
    EXPECT_TRUE(AppIntf->ShareAllowLevel(u("MAPA"), QString(), 0));
}

// A graphic-file layer whose own database dialogs are recorded.
class TRecordingLayer : public ILayerGRF, public ILayerGRFActions
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    void DatabaseCreation(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj) override
    {
        // One line per call: the action, the consent and the object's number. A null object is
        // written as 0, so it would not pass for the real numbers used in the test.
        Calls << u("creation %1 %2 %3").arg(int(Action)).arg(b(Ok)).arg(Obj ? Obj->GetIdt().Number : 0);
    }
    void DatabaseUpdate(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj) override
    {
        Calls << u("update %1 %2 %3").arg(int(Action)).arg(b(Ok)).arg(Obj ? Obj->GetIdt().Number : 0);
    }
    QStringList Calls;
};

class TRecordingLayers : public ILayerMgr
{
public:
    // Only the graphic-file layer exists here; every other layer type gives null. GetGrf() returns
    // the same object, so both ways lead to the same record of calls.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TRecordingLayer> Grf = std::make_shared<TRecordingLayer>();
};

// Four hooks are called but only two lines are recorded, one for the creation and one for the
// update, so one hook of each pair reaches the layer. Calling the layer from both would do its
// work twice.
TEST_F(GrfAppStoreWorld, TheDatabaseRecordOfAnObjectIsTheLayersWork)
{
    const auto layers = std::make_shared<TRecordingLayers>();
    // The recording layers take the place of the fixture's own while the hooks are asked.
    Map->SetLayers(layers);
    AppIntf->BeforeDatabaseCreation(dbaCreate, Object(2, 1, 31));
    AppIntf->AfterDatabaseCreation(dbaCreate, Object(2, 1, 31));
    AppIntf->BeforeDatabaseUpdate(dbaGrfEdit, Object(2, 1, 32));
    AppIntf->AfterDatabaseUpdate(dbaGrfEdit, Object(2, 1, 32));
    EXPECT_EQ(layers->Grf->Calls, (QStringList{u("creation %1 ano 31").arg(int(dbaCreate)),
                                               u("update %1 ano 32").arg(int(dbaGrfEdit))}));
    // The fixture's layers are put back, so that its clean-up finds the map as it was set up.
    Map->SetLayers(Layers);
}

// ---------------------------------------------------------------- the drawing export's linkage

class TLinkingApp : public TGrfAppInterface
{
public:
    // Switches the linkage on. The functions for table names, entity numbers and added fields give
    // empty answers without it, as the hook table shows.
    bool GetMakeDbLink() override { return true; }
};

struct TTableNameCase
{
    const char* Name;
    uint8_t Kind;
    uint16_t Level;
    // Each entry begins with the level it holds for; its third value is the file and its fourth
    // the link number. The cases below use these three.
    TMSCatlog Catalog;
    const char* Expected;
};
void PrintTo(const TTableNameCase& c, std::ostream* os) { *os << c.Name; }

class DgnTableName : public testing::TestWithParam<TTableNameCase>
{
};

// Only numbers and the catalogue go in, no object is created, so the graphic classes need not be
// registered.
TEST_P(DgnTableName, IsTheCataloguesFileOrTheLevelWithAKindLetter)
{
    const TTableNameCase& c = GetParam();
    TLinkingApp app;
    EXPECT_EQ(app.GetTblDgnName()(c.Kind, c.Level, c.Catalog), u(c.Expected));
}

// Without a catalogue file the name is the level padded to five digits and a letter of the kind:
// area in level 7 gives 00007 and P. A kind without a letter gets X. From the catalogue, the first
// entry with the same level and a non-empty file counts. The part after the last dot becomes DBF,
// so "data\Druhe.v1.dbf" keeps its folder and its ".v1", and a name without an extension gets one.
INSTANTIATE_TEST_SUITE_P(
    Names, DgnTableName,
    testing::Values(TTableNameCase{"AreaInLevel7", 3, 7, {}, "00007P.DBF"},
                    TTableNameCase{"LineInLevel12", 2, 12, {}, "00012L.DBF"},
                    TTableNameCase{"PointInLevel65535", 1, 65535, {}, "65535B.DBF"},
                    TTableNameCase{"Text", 4, 1, {}, "00001T.DBF"}, TTableNameCase{"Dimension", 6, 1, {}, "00001K.DBF"},
                    TTableNameCase{"Group", 8, 1, {}, "00001U.DBF"}, TTableNameCase{"Arc", 9, 1, {}, "00001E.DBF"},
                    TTableNameCase{"EllipseHasNoLetter", 5, 1, {}, "00001X.DBF"},
                    TTableNameCase{"CataloguesFile", 3, 7, {{7, u("Uzly"), u("Uzly.dbx"), 0}}, "Uzly.DBF"},
                    TTableNameCase{"CataloguesFileWithoutExtension", 3, 7, {{7, QString(), u("Uzly"), 0}},
                                   "Uzly.DBF"},
                    TTableNameCase{"FirstEntryWithAFile", 3, 7,
                                   {{6, QString(), u("Jine.dbf"), 0}, {7, QString(), QString(), 0},
                                    {7, QString(), u("data\\Druhe.v1.dbf"), 0}},
                                   "data\\Druhe.v1.DBF"},
                    TTableNameCase{"OtherLevelsOnly", 3, 7, {{8, QString(), u("Uzly.dbf"), 0}}, "00007P.DBF"}),
    [](const testing::TestParamInfo<TTableNameCase>& i) { return std::string(i.param.Name); });

struct TEntityCase
{
    const char* Name;
    uint8_t Kind;
    uint16_t Level;
    TMSCatlog Catalog;
    // The entity number that goes with the linked table, from the catalogue or computed from level
    // and kind.
    uint16_t Expected;
};
void PrintTo(const TEntityCase& c, std::ostream* os) { *os << c.Name; }

class DgnEntity : public testing::TestWithParam<TEntityCase>
{
};

// Unlike the table name, the number is asked for a whole object, so the classes are registered
// first and the kind and level are taken from its identity.
TEST_P(DgnEntity, IsTheCataloguesLinkOrTheLevelTimesTenAndAKindCode)
{
    RegisterGrfObjectClasses();
    const TEntityCase& c = GetParam();
    TLinkingApp app;
    EXPECT_EQ(app.GetEntityNum()(Object(c.Kind, c.Level, 1), c.Catalog), c.Expected);
}

// An area in level 7 gives 7 * 10 + 2 = 72 and a line in level 3 gives 3 * 10 + 1 = 31. Point and
// ellipse both have code 0 and so share a number within a level. A link of 0 in the catalogue
// counts as none: the last case falls back to 72, and the 9 of the following entry, which has no
// file, is not used.
INSTANTIATE_TEST_SUITE_P(
    Entities, DgnEntity,
    testing::Values(TEntityCase{"AreaInLevel7", 3, 7, {}, 72}, TEntityCase{"Point", 1, 7, {}, 70},
                    TEntityCase{"Line", 2, 3, {}, 31}, TEntityCase{"Text", 4, 2, {}, 24},
                    TEntityCase{"Ellipse", 5, 2, {}, 20}, TEntityCase{"Dimension", 6, 2, {}, 27},
                    TEntityCase{"Group", 8, 2, {}, 29}, TEntityCase{"Arc", 9, 2, {}, 26},
                    TEntityCase{"CataloguesLink", 3, 7, {{7, QString(), u("a.dbf"), 500}}, 500},
                    TEntityCase{"CataloguesZeroLink", 3, 7, {{7, QString(), u("a.dbf"), 0}, {7, QString(), QString(), 9}},
                                72}),
    [](const testing::TestParamInfo<TEntityCase>& i) { return std::string(i.param.Name); });

// These letters are not those of the table names: an arc is A here and E there, and an ellipse is
// E here and X there. The two sets must not be merged.
TEST(DgnNameCell, IsTheKindLetterAndNumberOfGraphicObjectsOnly)
{
    RegisterGrfObjectClasses();
    // Kind 128 is a definition and not a graphic object, so its class needs this second
    // registration before it can be created below.
    RegisterDefinitionClasses();
    TGrfAppInterface app;
    EXPECT_EQ(app.GetNameCell()(Object(1, 1, 15)), u("B15"));
    EXPECT_EQ(app.GetNameCell()(Object(9, 1, 3)), u("A3"));
    EXPECT_EQ(app.GetNameCell()(Object(5, 1, 4)), u("E4"));
    // The object is created without an identity, since only its class matters: a definition object
    // gets an empty name, and so does null.
    const auto levels = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(128));
    EXPECT_EQ(app.GetNameCell()(levels), QString());
    EXPECT_EQ(app.GetNameCell()(nullptr), QString());
}

// The linked table's fields from the primary database of the active file.
class DgnStructure : public GrfAppStoreWorld
{
protected:
    void SetUp() override
    {
        GrfAppStoreWorld::SetUp();
        Linking = std::make_shared<TLinkingApp>();
        // The linking interface becomes the application of the graphic-file layer in place of the
        // fixture's own.
        Layers->Grf->SetApp(Linking);
        // The file is put on the list first, and then GrfFile() is asked for it under the same
        // name.
        Files->List.append({u("MAPA"), QString()});
        ASSERT_TRUE(GrfFile(u("MAPA")));
        // Beside the identity there is a name of 18 characters, a text of unlimited length and a
        // string of 20. Each of them meets a different rule when the fields are taken over.
        const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                 TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                 TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                 TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                 TidaField::Make("Velmi_dlouhe_jmeno", "", idaInt32, 0, fmData, ""),
                                                 TidaField::Make("Poznamka", "", idaUniText, 0, fmData, ""),
                                                 TidaField::Make("Nazev", "", idaUniString, 20, fmData, "")});
        Linking->RegisterDatabase(7, u("_Atr"), TVersion::Make(1, 0), IdaRecordSize(fields), fields,
                                  MakeIdaIndices({TidaIndex::Make(u("Idt"), "Kind;Level;Specif;Number", "", true,
                                                                  true, false, false)}),
                                  {}, QString());
        // The database is asked for only after its registration for level 7. The check prints the
        // shown messages, as they tell why it could not be had.
        Table = Linking->PrimaryDatabase(u("MAPA"), QString(), 7, true, true);
        ASSERT_TRUE(Table) << Texts().join(u("; ")).toStdString();
    }
    void TearDown() override
    {
        // The table is released first, then the interface that gave it, and only then the world
        // under them.
        Table.reset();
        Linking.reset();
        GrfAppStoreWorld::TearDown();
    }
    std::shared_ptr<TLinkingApp> Linking;
    std::shared_ptr<IDbFile> Table;
};

TEST_F(DgnStructure, TakesThePrimaryDatabasesPlainFieldsUnderDbaseNames)
{
    // The list already holds the link field. The new fields have to come after it.
    TidaFields fields{TidaField::Make("MSLINK", "", idaInt32, 0, fmData, "")};
    // dBase field names have at most 10 characters and are in capitals. "Velmi_dlouhe_jmeno" is
    // cut to its first 8 and gets its position in two digits. Counted from zero, Kind to Number
    // take 0 to 3, so it becomes VELMI_DL04.
    Linking->GetAddStructTbl()(fields, 3, 7, u("00007P.DBF"));
    QStringList names;
    for (const TidaField& f : fields)
        names << f.Name;
    // The memo is left out; the long name takes its position, 4.
    EXPECT_EQ(names, (QStringList{u("MSLINK"), u("KIND"), u("LEVEL"), u("SPECIF"), u("NUMBER"), u("VELMI_DL04"),
                                  u("NAZEV")}));
    // Only the name is changed for dBase; the type and the size stay those of the database.
    EXPECT_EQ(fields.last().DataType, idaUniString);
    EXPECT_EQ(fields.last().DataSize, 20);
    // A level without a primary database adds nothing.
    const qsizetype before = fields.size();
    // Nothing is registered for level 8. That is not an error: the list keeps its length and no
    // message appears.
    Linking->GetAddStructTbl()(fields, 3, 8, u("00008P.DBF"));
    EXPECT_EQ(fields.size(), before);
    EXPECT_TRUE(Shown.isEmpty()) << Texts().join(u("; ")).toStdString();
}

TEST_F(DgnStructure, AFieldValueIsReadFromTheObjectsRecord)
{
    const IidaDataSourcePtr source = Table->GetDataSource();
    // The buffer takes its layout from the table's data source, so the fields can be set by name.
    TidaRecordBuffer rec(source);
    rec.Set(u("Kind"), 3);
    rec.Set(u("Level"), 7);
    // Specif is not set. The object asked for below has specif 0 and its record is found, so the
    // unset field counts as 0.
    rec.Set(u("Number"), 12);
    rec.Set(u("Nazev"), u("Náves"));
    ASSERT_TRUE(Table->Write(rec.Data()));
    // The value starts with a text that the record does not contain, so a read that does nothing
    // can be told from a successful one.
    QVariant value = u("předem");
    Linking->DgnFieldValue(Object(3, 7, 12), Table, value, u("Nazev"));
    EXPECT_EQ(value.toString(), u("Náves"));
    // Nothing to read: the value stays.
    value = u("předem");
    // There is no record for number 13. The next question has a record but no such field. Both
    // leave the caller's value alone and raise nothing.
    Linking->DgnFieldValue(Object(3, 7, 13), Table, value, u("Nazev"));
    EXPECT_EQ(value.toString(), u("předem"));
    Linking->DgnFieldValue(Object(3, 7, 12), Table, value, u("Neni"));
    EXPECT_EQ(value.toString(), u("předem"));
}

// ---------------------------------------------------------------- the object of a creation

class TCfgMgr : public ICfgMgr
{
public:
    // Every call gives the same storage, so what a test writes into it is what the application
    // interface reads.
    IMapCfgStoragePtr GetDyn() override { return Storage; }
    std::shared_ptr<TMapCfgStorage> Storage = TMapCfgStorage::Create();
};

class Creation : public GrfAppStoreWorld
{
protected:
    // Prepares what a new object draws on: the attributes stored for lines, the active file with
    // its theme, and one registered level.
    void SetUp() override
    {
        GrfAppStoreWorld::SetUp();
        Cfg = std::make_shared<TCfgMgr>();
        Map->SetCfg(Cfg);
        Files->List.append({u("MAPA"), QString()});
        // The style of a new object is stored under the active theme, so the tests ask for it with
        // GetStyle(3).
        Files->StyleTheme = 3;
        ASSERT_TRUE(GrfFile(u("MAPA")));
        Layers->Grf->Activate();
        // The user's last line: its label font and a label.
        const IGrfObjectPtr last = Object(2, 1, 1);
        // The display settings are changed in a local variable and have to be set back to take
        // effect on the object.
        TTextCfg label = last->GetLabelDisplay();
        label.FontName = u("Úzké písmo");
        last->SetLabelDisplay(label);
        // The label is stored on purpose: a new line must take over the font but not the text of
        // the previous object.
        last->SetLabelText(0, u("Stará popiska"));
        // The path ends with the name of the kind, so the attributes of lines are kept apart from
        // those of other kinds.
        last->SaveAttributes(*Cfg->Storage, u("GrfCreationAttribs\\Map\\Linie"));
        // The section comes first, as the level registered below refers to it by its symbol ZAKL.
        AppIntf->RegisterLevelSections({{u("ZAKL"), u("Základní"), QString()}});
        TGrfAppLevelRec level;
        level.Section = u("ZAKL");
        level.Number = 12;
        level.Name = u("Silnice");
        level.Style = u("Hlavní silnice");
        AppIntf->RegisterLevel(level);
    }
    std::shared_ptr<TCfgMgr> Cfg;
};

// Level 44 is not registered, so the line gets its level, its file and the stored attributes but
// no style.
TEST_F(Creation, ALineOfAnUnregisteredLevelTakesTheStoredAttributesOfLinesAndNoStyle)
{
    const IGrfObjectPtr line = AppIntf->ObjectForCreation(dbaCreate, 2, 44);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetKind(), 2);
    EXPECT_EQ(line->GetIdt().Level, 44);
    EXPECT_EQ(line->GetLayerType(), ltGrf);
    EXPECT_EQ(line->GetTable().TableName, u("MAPA"));
    EXPECT_EQ(line->GetTable().DatabaseName, GrfDb);
    EXPECT_EQ(line->GetLabelDisplay().FontName, u("Úzké písmo"));
    // The stored line had a label, and it must not come back with the font.
    EXPECT_TRUE(line->GetLabels().isEmpty());
    EXPECT_TRUE(line->GetStyle(3).isEmpty());
    EXPECT_TRUE(line->GetAppData(u("PresetCreation")).isEmpty());
    // A point has none of the line's attributes.
    const IGrfObjectPtr point = AppIntf->ObjectForCreation(dbaCreate, 1, 44);
    ASSERT_TRUE(point);
    EXPECT_NE(point->GetLabelDisplay().FontName, u("Úzké písmo"));
    EXPECT_TRUE(Shown.isEmpty());
}

// Level 12 was registered with a style, and it is found under theme 3, the active theme of the
// file.
TEST_F(Creation, ARegisteredLevelGivesItsStyleUnderTheActiveTheme)
{
    const IGrfObjectPtr line = AppIntf->ObjectForCreation(dbaCreate, 2, 12);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetStyle(3), u("Hlavní silnice"));
}

TEST_F(Creation, APresetCreationCarriesTheLastPresetsCaption)
{
    // The caption is stored in encoded form. The object has to carry the decoded text, and the
    // Czech letters in it would show a missing decoding.
    Cfg->Storage->WriteString(u("GrfCreationAttribs\\Map"), u("LastPresetCaption"),
                              EncodeUniStrToText(u("Předvolba č. 1")));
    const IGrfObjectPtr line = AppIntf->ObjectForCreation(dbaPresetCreate, 2, 44);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetAppData(u("PresetCreation")), u("Předvolba č. 1"));
    // Only the preset creation asks for it.
    EXPECT_TRUE(AppIntf->ObjectForCreation(dbaCreate, 2, 44)->GetAppData(u("PresetCreation")).isEmpty());
}

TEST_F(Creation, AKindWithoutAnObjectClassGivesNothing)
{
    // Kind 0 has no object class. The answer is null, so callers have to check it before they use
    // the object.
    EXPECT_FALSE(AppIntf->ObjectForCreation(dbaCreate, 0, 44));
}

// ---------------------------------------------------------------- the label text

struct TLabelCase
{
    const char* Name;
    // The mode decides whether the text is the label, the name, the identity, or the identity
    // together with the label.
    TLabelMode Mode;
    uint8_t Kind;
    const char* Expected;
};
void PrintTo(const TLabelCase& c, std::ostream* os) { *os << c.Name; }

class LabelText : public testing::TestWithParam<TLabelCase>
{
};

// The hook needs only the object, the draw configuration and the text to fill in, so a plain
// application interface is enough here.
TEST_P(LabelText, FollowsTheLabelModeOfTheDrawConfiguration)
{
    RegisterGrfObjectClasses();
    const TLabelCase& c = GetParam();
    const IGrfObjectPtr obj = Object(c.Kind, 15, 4711);
    // The object has labels under two themes. With LabelTheme 3 only the first may be used, and
    // the one under theme 0 would show a wrong choice.
    obj->SetLabelText(3, u("Hlavní"));
    obj->SetLabelText(0, u("Jiné téma"));
    TGrfDrawCfg cfg;
    cfg.LabelTheme = 3;
    cfg.Obj.LabelMode = c.Mode;
    // The text is filled beforehand, so the case of the unknown mode proves that it is emptied and
    // not just left as it came.
    QString text = u("jádro");
    TGrfAppInterface app;
    app.BeforeLabelPaint(*obj, cfg, text);
    EXPECT_EQ(text, u(c.Expected));
}

// The name and the identity give the same text here, because the kernel's name of an object is its
// identity. The combined mode writes the kind as a number, "2/15/0/4711", then two dots and the
// label. Mode 9 is none of the known modes and gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Modes, LabelText,
    testing::Values(TLabelCase{"Object", lmObject, 2, "Hlavní"}, TLabelCase{"ObjectName", lmObjectName, 2, "Linie 15/0/4711"},
                    TLabelCase{"GrfIdt", lmGrfIdt, 2, "Linie 15/0/4711"},
                    TLabelCase{"GrfIdtOfAPoint", lmGrfIdt, 1, "Bod 15/0/4711"},
                    TLabelCase{"GrfIdtObject", lmGrfIdtObject, 2, "2/15/0/4711 .. Hlavní"},
                    TLabelCase{"UnknownMode", TLabelMode(9), 2, ""}),
    [](const testing::TestParamInfo<TLabelCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace grfappinterfacehookstest
