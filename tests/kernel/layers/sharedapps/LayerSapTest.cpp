// The shared-application-files layer over real graphic files of a real store
// and real stand-in sharing libraries: drawing in the window's file order on
// an offscreen canvas, the files the server knows no application for,
// identification from the top, the identification test of a snapped object,
// the names the other application gives, and the timer's life with the layer.
#include "SapFixture.h"

#include <ostream>

namespace layersaptest {

using namespace saptest;

namespace {

TEST_F(LayerSap, NoFileInUseOrALayerOutOfScaleReadsNothing)
{
    // Asked records each application entry requested from the server, so an empty list shows that
    // drawing ended before it took up any file.
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_TRUE(SapAsc->Asked.isEmpty());
    const int red = Attach(u("RED"));
    Sap->SetFileUse(red, false);
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_TRUE(SapAsc->Asked.isEmpty());
    EXPECT_EQ(PixelAt({1000, 1000}), Background);
    Sap->SetFileUse(red, true);
    // The range {0, 500} excludes the scale 1000 passed to Draw below. The pair {0, 0} set
    // afterwards means no limit at all, and the same file is then painted.
    Sap->SetScaleRange({0, 500});
    EXPECT_EQ(Draw(1000), lrOK);
    EXPECT_TRUE(SapAsc->Asked.isEmpty());
    EXPECT_EQ(PixelAt({1000, 1000}), Background);
    Sap->SetScaleRange({0, 0});
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(RedColor));
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("|")).toStdString();
}

TEST_F(LayerSap, TheWindowOrderDecidesWhatIsOnTopAndAFileOutOfItsScaleIsSkipped)
{
    const int red = Attach(u("RED"));
    const int blue = Attach(u("BLUE"));
    // The list runs from bottom to top: the file named last is painted last. With {red, blue} the
    // shared pixel (1000, 1000) is blue, and with {blue, red} it is red.
    Sap->SetWindowFileOrder(0, {red, blue});
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(BlueColor));
    Sap->SetWindowFileOrder(0, {blue, red});
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(RedColor));
    // Only BLUE covers the pixel (960, 1000), so this shows it is still drawn underneath. The same
    // pixel falls back to the background once BLUE is out of its own scale range.
    EXPECT_EQ(PixelAt({960, 1000}), Colour(BlueColor));
    SetFileScale(blue, {0, 500});
    Draw();
    EXPECT_EQ(PixelAt({960, 1000}), Background);
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(RedColor));
}

TEST_F(LayerSap, AFileWhoseDatabaseTheServerDoesNotKnowIsReportedAndNotDrawn)
{
    Attach(u("RED"));
    SapAsc->Entry.clear();
    // An unknown database does not fail the drawing. The result stays lrOK, and the fault is told
    // only through the report, prefixed with the table name.
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_EQ(PixelAt({1000, 1000}), Background);
    EXPECT_EQ(Report(), QStringList({u("RED: na serveru nenalezena aplikace pro databázi ") + Db}));
    // Drawing needs no library.
    EXPECT_TRUE(Layer->Libs().Entries().isEmpty());
}

TEST_F(LayerSap, AnAbortEndsTheDrawingAtOnce)
{
    const int red = Attach(u("RED"));
    const int blue = Attach(u("BLUE"));
    // BLUE is drawn first, so it is the file that meets the abort, and RED, which would cover the
    // tested pixel, is never reached.
    Sap->SetWindowFileOrder(0, {blue, red});
    const auto process = std::make_shared<TAbortOnce>();
    Map->SetProcessControl(process);
    // Arming gives a single abort. The second Draw below therefore runs to its end without the
    // process control being taken off the map.
    process->Armed = true;
    EXPECT_EQ(Draw(), lrAbort);
    EXPECT_EQ(process->Aborts, 1);
    // The file after the aborted one, on top, is not drawn.
    EXPECT_NE(PixelAt({1000, 1000}), Colour(RedColor));
    // Without an abort both are.
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_EQ(PixelAt({960, 1000}), Colour(BlueColor));
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(RedColor));
}

TEST_F(LayerSap, ObjectsTakeTheLayerTheirTableAndTheirFilesLabelSettings)
{
    const int red = Attach(u("RED"));
    Sap->GetFileCfg(red)->SetLabelDraw(0, true);
    TSapExecutive executive;
    // LoadRecord gets no table argument. The executive, holding the settings of the file, is what
    // ties the record to RED.
    executive.SetCfg(Sap->GetFileCfg(red));
    TGrfFileRec rec;
    Line(TGrfIdt::Make(2, 1, 0, 5), 1000, RedColor)->SaveToData(rec);
    IGrfObjectPtr obj;
    Layer->LoadRecord(executive, TTargetID{twPaint, 0}, rec, obj);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetLayerType(), ltSap);
    EXPECT_EQ(obj->GetTable().DatabaseName, Db);
    EXPECT_EQ(obj->GetTable().TableName, u("RED"));
    EXPECT_TRUE(Report().isEmpty());
    // A kind without an object slot is reported and dropped.
    rec.Idt.Kind = 12;
    // obj still holds the line from the first call, so the check below also proves that a rejected
    // record clears the output pointer and leaves no stale object behind.
    Layer->LoadRecord(executive, TTargetID{twPaint, 0}, rec, obj);
    EXPECT_FALSE(obj);
    ASSERT_EQ(Report().size(), 1);
    EXPECT_TRUE(Report()[0].startsWith(u("RED: "))) << Report()[0].toStdString();
}

TEST_F(LayerSap, IdentificationAsksTheFileDrawnOnTopFirstAndKnowsNoServer)
{
    const int red = Attach(u("RED"));
    const int blue = Attach(u("BLUE"));
    // With no entry on the server, drawing would report each file. Identification has to work all
    // the same, because it needs only the attached files and their order.
    SapAsc->Entry.clear();
    Sap->SetWindowFileOrder(0, {red, blue});
    QList<IMapObjectPtr> objects = Identify();
    ASSERT_GE(objects.size(), 2);
    EXPECT_EQ(objects.first()->GetTable().TableName, u("BLUE"));
    EXPECT_EQ(objects.first()->GetLayerType(), ltSap);
    Sap->SetWindowFileOrder(0, {blue, red});
    objects = Identify();
    ASSERT_GE(objects.size(), 2);
    EXPECT_EQ(objects.first()->GetTable().TableName, u("RED"));
    // Identification asks for no application entry.
    EXPECT_TRUE(SapAsc->Asked.isEmpty());
    // The switch of the layer overrides its files: both are still attached and in use, yet nothing
    // is found.
    Sap->SetIdent(0, false);
    EXPECT_TRUE(Identify().isEmpty());
}

// One question to IsIdent. Table is a pattern in which %1 stands for the database of the fixture,
// and Expected is true only when both switches are on and the name leads to the attached file.
struct TIsIdentCase
{
    const char* Name;
    const char* Table;
    bool LayerIdent;
    bool FileIdent;
    bool Expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name of the case
// instead of the raw bytes of the struct.
void PrintTo(const TIsIdentCase& c, std::ostream* os) { *os << c.Name; }

// WithParamInterface is added because LayerSap is already a test fixture; TestWithParam would
// bring in a second ::testing::Test base.
class LayerSapIsIdent : public LayerSap, public ::testing::WithParamInterface<TIsIdentCase>
{
};

TEST_P(LayerSapIsIdent, SplitsDatabaseAndTable)
{
    const TIsIdentCase& c = GetParam();
    const int red = Attach(u("RED"));
    // Whether the file is in use does not count.
    Sap->SetFileUse(red, false);
    Sap->SetIdent(0, c.LayerIdent);
    Sap->GetFileCfg(red)->SetIdent(0, c.FileIdent);
    TSnapInfo info;
    info.Layer = ltSap;
    // "%1\\x\\red" gives the database, a middle part and the table: the first and last parts
    // count, compared without letter case. Plain "RED" has no place for the argument and stays as
    // it is, so it names no database.
    info.TableName = u(c.Table).arg(Db);
    info.Idt = TGrfIdt::Make(2, 1, 0, 1);
    EXPECT_EQ(Layer->IsIdent(0, info), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerSapIsIdent,
    ::testing::Values(TIsIdentCase{"DatabaseAndTable", "%1\\RED", true, true, true},
                      TIsIdentCase{"LetterCaseAndMiddlePart", "%1\\x\\red", true, true, true},
                      TIsIdentCase{"TableAloneIsNoDatabase", "RED", true, true, false},
                      TIsIdentCase{"OtherDatabase", "Jina\\RED", true, true, false},
                      TIsIdentCase{"LayerOff", "%1\\RED", false, true, false},
                      TIsIdentCase{"FileOff", "%1\\RED", true, false, false}),
    [](const ::testing::TestParamInfo<TIsIdentCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerSap, TheOtherApplicationNamesItsObjectsAndAnUnknownDatabaseKeepsTheIdentifier)
{
    auto obj = Line(TGrfIdt::Make(2, 1, 0, 3), 1000, RedColor);
    obj->SetTable(TIdaFullName{Db, u("BLUE"), QString()});
    EXPECT_EQ(Layer->ObjectName(*obj), u("Vodovod 3"));
    auto stranger = Line(TGrfIdt::Make(2, 1, 0, 3), 1000, RedColor);
    // The name carries a further part after the backslash. The last check shows that it is cut off
    // before the server is asked, so only OtherDb reaches it.
    stranger->SetTable(TIdaFullName{OtherDb + u("\\x"), u("BLUE"), QString()});
    EXPECT_EQ(Layer->ObjectName(*stranger), GrfIdtToStr(stranger->GetIdt()));
    EXPECT_EQ(SapAsc->Asked.last(), OtherDb);
}

TEST_F(LayerSap, TheNameByTableAndIdentifierIsReadOnceForRepeatedCalls)
{
    const int blue = Attach(u("BLUE"));
    const TGrfIdt idt = TGrfIdt::Make(2, 1, 0, 2);
    const QString table = Db + u("\\BLUE");
    EXPECT_EQ(Layer->ObjectName(table, idt), u("Vodovod 2"));
    // Gone from the file, the same question still gets the remembered answer.
    const IGrfFilePtr file = Sap->GetFileReadCache(blue);
    // The deletion has to succeed, otherwise the next answer could come from the file and would
    // prove nothing about the remembered one.
    ASSERT_TRUE(file->ObjectDelete(idt)) << file->GetLastErrorStr().toStdString();
    // The lower-case table counts as the same question, so the remembered name returns although
    // the object is gone.
    EXPECT_EQ(Layer->ObjectName(table.toLower(), idt), u("Vodovod 2"));
    // Another question reads again; an object not in the file is its identifier.
    const TGrfIdt missing = TGrfIdt::Make(2, 1, 0, 99);
    EXPECT_EQ(Layer->ObjectName(table, missing), GrfIdtToStr(missing));
    // Only the latest question is remembered. The one about number 99 replaced it, so number 2 is
    // looked up again and, being deleted, gives its identifier.
    EXPECT_EQ(Layer->ObjectName(table, idt), GrfIdtToStr(idt));
    EXPECT_EQ(Layer->ObjectName(Db + u("\\NEPRIPOJENY"), missing), GrfIdtToStr(missing));
}

TEST_F(LayerSap, TheTimerLivesWithTheLayerAndDeactivationEndsTheLibraries)
{
    EXPECT_EQ(Layer->Timer(), nullptr);
    Layer->Activate();
    ASSERT_NE(Layer->Timer(), nullptr);
    EXPECT_EQ(Layer->Timer()->Interval(), 10000u);
    EXPECT_TRUE(Layer->Timer()->Enabled());
    // Asking for a version loads the library. Without this step Deactivate would have nothing to
    // release, and no "done" call could be counted.
    EXPECT_EQ(Layer->AppVersion(u("APP-V10")), u("2.7.1"));
    ASSERT_EQ(Layer->Libs().Entries().size(), 1);
    Layer->Deactivate();
    EXPECT_EQ(Layer->Timer(), nullptr);
    EXPECT_TRUE(Layer->Libs().Entries().isEmpty());
    EXPECT_EQ(Calls().count(u("done")), 1);
}

} // namespace

} // namespace layersaptest
