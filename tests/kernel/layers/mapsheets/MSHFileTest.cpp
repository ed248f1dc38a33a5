// The setice table over a real store: its definition, the setices met by a
// rectangle with their progress, the name at an origin and the origin of a
// name, an empty and a missing table, and the cache that answers without
// the table once it has been read.
#include "MapSheetsFixture.h"

#include "kernel/forms/cfg/Progress.h"
#include "support/LogCapture.h"

#include <cmath>

#include <ostream>

namespace mshfiletest {

using namespace mapsheetstest;

// Counts the steps of the outermost progress run.
class TStepCounter : public TProgressPresenter
{
public:
    // The dialog that the progress code drives. It keeps nothing itself and passes all to its
    // owner, so the numbers are still there once the dialog is gone.
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TStepCounter& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int Count, const QString&, const QString& Question) override
        {
            // Appended and not overwritten, so a second start of the progress would show as a
            // second entry in the list.
            FOwner.Counts << Count;
            FOwner.Question = Question;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString&) override {}
        bool ProgressMessagesExists() const override { return false; }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int Step) override { FOwner.Steps += Step; }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        // A reference without ownership: the counter must outlive each dialog it creates.
        TStepCounter& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    QList<int> Counts;
    QString Question;
    int Steps = 0;
};

// Adds nothing to the base; it gives the tests without parameters their own suite name.
class MSHFileTable : public MapSheetsTest
{
};

TEST_F(MSHFileTable, OpensTheTableOfItsDefinition)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    TIdaError error;
    const IMSHFilePtr file = TMSHFile::Open(error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(file->GetDatabaseName(), MshDb);
    EXPECT_EQ(file->GetTableName(), QStringLiteral("MapSheets"));
    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftMsh);
    EXPECT_EQ(info.Version.Major, 2);
    EXPECT_EQ(info.Version.Minor, 0);
    EXPECT_EQ(info.RecordSize, 8);
    const IidaDataSourcePtr source = file->GetDataSource();
    ASSERT_EQ(source->GetFieldCount(), 3);
    EXPECT_EQ(source->GetFields(0).Name, QStringLiteral("Name"));
    EXPECT_EQ(source->GetFields(0).DataType, idaAnsiString);
    EXPECT_EQ(source->GetFields(0).DataSize, 20);
    EXPECT_EQ(source->GetFields(1).Name, QStringLiteral("Y"));
    EXPECT_EQ(source->GetFields(1).DataType, idaInt16);
    EXPECT_EQ(source->GetFields(2).Name, QStringLiteral("X"));
    ASSERT_EQ(source->GetIndexCount(), 2);
    EXPECT_EQ(source->GetIndices(0).Name, QStringLiteral("Name"));
    EXPECT_TRUE(source->GetIndices(0).Primary);
    // Names are compared without regard to case, which is why CentPos finds "lhota" further down.
    EXPECT_FALSE(source->GetIndices(0).CaseSensitive);
    EXPECT_EQ(source->GetIndices(1).Name, QStringLiteral("Coord"));
    EXPECT_EQ(source->GetIndices(1).Definition, QStringLiteral("Y;X"));
    EXPECT_TRUE(source->GetIndices(1).Unique);
    // The cache holds every setice by Y, then X.
    const auto* msh = dynamic_cast<TMSHFile*>(file.get());
    ASSERT_TRUE(msh);
    QStringList order;
    for (const TMshFileRec& r : msh->Cache())
        order << r.Name;
    // Dolní Ves comes first with Y = 500 km. Lhota and Rovné share 725 and are ordered by X, 1060
    // before 1080, and Zábřeh follows with 750.
    EXPECT_EQ(order, (QStringList{QStringLiteral("Dolní Ves"), QStringLiteral("Lhota"), QStringLiteral("Rovné"),
                                  QString::fromUtf8("Zábřeh")}));
    file->Close();
}

TEST_F(MSHFileTable, TheBrowserColumnsNameTheSeticeAndHideItsOrigin)
{
    const TWizardFields& w = TMSHFile::Wizards();
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w[0].Name, QStringLiteral("Name"));
    EXPECT_EQ(w[0].Visible, wvShow);
    EXPECT_EQ(w[0].LinkIndex, QStringLiteral("Name"));
    EXPECT_EQ(w[0].Width, 200);
    EXPECT_EQ(w[0].Find, wfStartText);
    EXPECT_EQ(w[1].Visible, wvHide);
    EXPECT_EQ(w[1].LinkIndex, QStringLiteral("Coord"));
    EXPECT_EQ(w[1].Agregation, agInterval);
    // The Coord index starts with Y, so it can serve the Y column. No index starts with X, and so
    // its column has no link.
    EXPECT_EQ(w[2].LinkIndex, QString());
    EXPECT_EQ(w[2].Width, 50);
}

// One rectangle with the setices it must report, in order, and the number of 25 by 20 km cells it
// must step through, whether a setice lies there or not.
struct TRectCase
{
    const char* Name;
    TMapRectF Rect;
    QStringList Called;
    int Cells;
};
void PrintTo(const TRectCase& C, std::ostream* os)
{
    *os << C.Name;
}

class MSHFileReadRect : public MapSheetsTest, public testing::WithParamInterface<TRectCase>
{
};

// Each cell counts as one step even when it is empty, so the progress reaches its end whatever the
// table holds.
TEST_P(MSHFileReadRect, CallsTheSeticesOfItsCells)
{
    const TRectCase& c = GetParam();
    ASSERT_TRUE(WriteSetices(FourSetices));
    TIdaError error;
    const IMSHFilePtr file = TMSHFile::Open(error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    auto counter = std::make_shared<TStepCounter>();
    // The presenter is replaced only while the scope lives. The counter is declared before it and
    // so outlives it, and is read after the run.
    TProgressPresenterScope scope(counter);
    QStringList called;
    const TReadResult result = file->ReadRect(pmProgress, QStringLiteral("Mapové listy"), c.Rect, [&](void* Rec) {
        // The callback gets an untyped pointer to a cache record. The name is copied out at once
        // and the pointer is not kept.
        called << static_cast<TMshFileRec*>(Rec)->Name;
    });
    EXPECT_EQ(result, lrOK);
    EXPECT_EQ(called, c.Called);
    EXPECT_EQ(counter->Counts, QList<int>{c.Cells});
    EXPECT_EQ(counter->Steps, c.Cells);
    EXPECT_EQ(counter->Question, QStringLiteral("Chcete skutečně přerušit průběh?"));
    file->Close();
}

// Cells follow from whole divisions of the corners. From 749000, 1079000 to 751000, 1081000 the Y
// cells are 29 and 30 and the X cells 53 and 54, four in all; the one at 750000, 1080000 has no
// setice, so three are called. Swapped corners are put in order first.
INSTANTIATE_TEST_SUITE_P(
    Rects, MSHFileReadRect,
    testing::Values(
        TRectCase{"InsideOneSetice", {{730000, 1066000}, {732500, 1068000}, 0}, {QStringLiteral("Lhota")}, 1},
        TRectCase{"TurnedVisitsOnlyTheFirstCell", {{730000, 1066000}, {732500, 1068000}, 0.3f}, {}, 1},
        // A whole turn is no turn.
        TRectCase{"AWholeTurn", {{730000, 1066000}, {732500, 1068000}, float(2 * M_PI)}, {QStringLiteral("Lhota")}, 1},
        TRectCase{"CellsWithoutSetices", {{600000, 1000000}, {649000, 1019000}, 0}, {}, 2},
        TRectCase{"FourCellsByYThenX",
                  {{749000, 1079000}, {751000, 1081000}, 0},
                  {QStringLiteral("Lhota"), QStringLiteral("Rovné"), QString::fromUtf8("Zábřeh")},
                  4},
        TRectCase{"CornersInAnyOrder", {{751000, 1061000}, {749000, 1059000}, 0},
                  {QStringLiteral("Lhota"), QString::fromUtf8("Zábřeh")}, 4}),
    [](const testing::TestParamInfo<TRectCase>& I) { return std::string(I.param.Name); });

TEST_F(MSHFileTable, NoCallbackIsAnError)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    TIdaError error;
    const IMSHFilePtr file = TMSHFile::Open(error);
    ASSERT_TRUE(file);
    // The table is open and Lhota lies under the rectangle, so the missing callback alone causes
    // the error. It is returned as a result and nothing is called.
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {{730000, 1066000}, {732500, 1068000}, 0}, nullptr), lrError);
    file->Close();
}

TEST_F(MSHFileTable, TheNameAtAnOriginAndTheOriginOfAName)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    TIdaError error;
    const IMSHFilePtr file = TMSHFile::Open(error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->CentName(TMapCoordF(725000, 1060000), QStringLiteral("?")), QStringLiteral("Lhota"));
    // Anywhere in the first kilometre square of the setice.
    EXPECT_EQ(file->CentName(TMapCoordF(725999.9, 1060999.9), QStringLiteral("?")), QStringLiteral("Lhota"));
    // The origin is compared in whole kilometres with the fraction cut off: 725999.9 counts as 725
    // and matches, while 726000 is 726 and does not. The caller's default comes back when nothing
    // matches.
    EXPECT_EQ(file->CentName(TMapCoordF(726000, 1060000), QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_EQ(file->CentName(TMapCoordF(700000, 1060000), QStringLiteral("nic")), QStringLiteral("nic"));
    EXPECT_EQ(file->CentName(TMapCoordF(-725000, 1060000), QStringLiteral("nic")), QStringLiteral("nic"));

    EXPECT_EQ(file->CentPos(QStringLiteral("lhota")), TMapCoordF(725000, 1060000));
    // Case is ignored for accented letters too.
    EXPECT_EQ(file->CentPos(QString::fromUtf8("ZÁBŘEH")), TMapCoordF(750000, 1060000));
    // The whole name must match, so the similar Lhotka is not found. The point (0, 0) stands for
    // "not found", also for an empty name, so callers must test for it before using the result.
    EXPECT_EQ(file->CentPos(QStringLiteral("Lhotka")), TMapCoordF(0, 0));
    EXPECT_EQ(file->CentPos(QString()), TMapCoordF(0, 0));
    file->Close();
}

TEST_F(MSHFileTable, AnEmptyTableFindsNothing)
{
    ASSERT_TRUE(WriteSetices({}));
    // The table exists but has no rows. This makes it a different case from the missing table
    // below, which cannot be opened at all.
    ASSERT_TRUE(World.Ida->TableExists(World.Session, MshDb, TMSHFile::TableName));
    TIdaError error;
    const IMSHFilePtr file = TMSHFile::Open(error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_TRUE(dynamic_cast<TMSHFile*>(file.get())->Cache().isEmpty());
    int calls = 0;
    // The rectangle covers many cells, the one of Lhota among them, and finding no setice in any
    // of them is still a success.
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {{700000, 1000000}, {800000, 1100000}, 0},
                             [&](void*) { ++calls; }),
              lrOK);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(file->CentName(TMapCoordF(725000, 1060000), QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_EQ(file->CentPos(QStringLiteral("Lhota")), TMapCoordF(0, 0));
    file->Close();
}

TEST_F(MSHFileTable, AMissingTableOpensNothingAndAnAttachedOneSaysSo)
{
    TIdaError error;
    // No setices were written, so there is no table. Open gives null and fills in the error.
    EXPECT_FALSE(TMSHFile::Open(error));
    EXPECT_NE(error.Number, idaNone);
    // Attach, unlike Open, gives an object even when the table is missing. The failure shows only
    // in the answers: a message instead of the name, and lrError when reading.
    const IMSHFilePtr attached = TMSHFile::Attach();
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->CentName(TMapCoordF(725000, 1060000), QStringLiteral("?")),
              QStringLiteral("soubor neotevřen"));
    EXPECT_EQ(attached->ReadRect(pmNone, QString(), {{730000, 1066000}, {732500, 1068000}, 0}, [](void*) {}),
              lrError);
    EXPECT_FALSE(attached->GetTableExists());
}

TEST_F(MSHFileTable, AnAttachedTableAnswersFromWhatItReadAtOpening)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const IMSHFilePtr attached = TMSHFile::Attach();
    ASSERT_TRUE(attached);
    // Nothing is opened explicitly here; the question alone is enough to get the name from an
    // attached table.
    EXPECT_EQ(attached->CentName(TMapCoordF(500000, 1200000), QStringLiteral("?")), QStringLiteral("Dolní Ves"));
    EXPECT_EQ(dynamic_cast<TMSHFile*>(attached.get())->Cache().size(), 4);
    // The origin of a name, again without regard to case, comes from the same object after the
    // four setices are in its cache.
    EXPECT_EQ(attached->CentPos(QStringLiteral("rovné")), TMapCoordF(725000, 1080000));
}

TEST_F(MSHFileTable, WithoutTheServicesThereIsNoTable)
{
    World.Stop();
    // The capture begins after the services have stopped, so lines written while stopping are not
    // counted with those of the two calls below.
    karbo::test::LogCapture log;
    TIdaError error;
    EXPECT_FALSE(TMSHFile::Open(error));
    // Missing services have an error number of their own, so a caller can tell them from a table
    // that is not there.
    EXPECT_EQ(error.Number, idaNotImplemented);
    EXPECT_FALSE(TMSHFile::Attach());
    const QStringList lines = log.Lines(mtErr);
    // One line from Open and one from Attach; here even Attach gives null, although it gives an
    // object when only the table is missing.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TMshFile.Open: "))) << lines[0].toStdString();
}

} // namespace mshfiletest
