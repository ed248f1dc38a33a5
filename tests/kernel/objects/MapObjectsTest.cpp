// The list of map objects: storage and index errors, the stream form, the
// clipboard, the XML document, the order and the run over all objects.
#include "NVTestTable.h"
#include "ObjTestSupport.h"
#include "TestObjects.h"
#include "kernel/base/IStream.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace mapobjectstest {

namespace {

using namespace objtest;

// Exercises the list class through real objects: growth and index handling, deep copies, the
// binary stream, the clipboard, XML and the progress run. The fixture registers classes for a few
// kinds, because loading and copying look up a class by kind and fail without one. Its helpers
// build known lists and reduce a list to bytes or identifiers, so that two lists can be compared
// by value. The failure tests take such a value, or a count, before or after the call to show
// whether the old content survived. Two parameterised suites derive from the fixture and share its
// registration and helpers.
class MapObjectsTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once for each suite, and the derived suites inherit it, so the same
    // kinds are registered more than once in a process. Kinds 77 and 99 must stay out of this
    // list: the tests for a missing class depend on them.
    static void SetUpTestSuite()
    {
        RegisterMapObjectClass<TTestObj<1>>(1);
        RegisterMapObjectClass<TTestObj<2>>(2);
        RegisterMapObjectClass<TTestObj<3>>(3);
        RegisterMapObjectClass<TNVTestTable>(TNVTestTable::Kind);
        RegisterMapObjectClass<TNVTestTableOf<140>>(140);
    }
    // Number also sets the x coordinate and the colour, so objects with different numbers differ
    // in their saved data too: number 3 gives x 103 and colour 3. The kind in the identifier comes
    // from K and must match the object's class.
    template <uint8_t K = 1>
    static IMapObjectPtr Obj(uint16_t Level, int32_t Specif, int32_t Number)
    {
        auto o = NewMapObject<TTestObj<K>>();
        o->SetIdt(TGrfIdt::Make(K, Level, Specif, Number));
        o->Position = TMapCoordF(100 + Number, 200);
        o->Color = uint16_t(Number);
        return o;
    }
    // Three objects of the kinds 1, 2, 3 and a table.
    static std::shared_ptr<TMapObjects> Mixed()
    {
        // Other tests rely on the order and numbers 3, 6, 9, 5, and on the four calls of Add,
        // which leave a capacity of 16.
        auto L = std::make_shared<TMapObjects>();
        L->Add(Obj<1>(1, 2, 3));
        L->Add(Obj<2>(4, 5, 6));
        L->Add(Obj<3>(7, 8, 9));
        auto T = NewMapObject<TNVTestTable>();
        T->SetNumber(5);
        T->Bytes = QByteArray("\x01\x02\x03", 3);
        L->Add(T);
        return L;
    }
    // Tables of two classes, for the XML document.
    static std::shared_ptr<TMapObjects> Tables()
    {
        // The numbers are 10, 11 and 12 and the single bytes 0x40, 0x41 and 0x42. The middle table
        // is of kind 140, so a loader that gave each element the same class would be noticed.
        auto L = std::make_shared<TMapObjects>();
        for (int i = 0; i < 3; ++i) {
            IMapObjectPtr T;
            if (i == 1) {
                auto Other = NewMapObject<TNVTestTableOf<140>>();
                Other->Bytes = QByteArray(1, char(0x40 + i));
                T = Other;
            } else {
                auto One = NewMapObject<TNVTestTable>();
                One->Bytes = QByteArray(1, char(0x40 + i));
                T = One;
            }
            T->SetNumber(10 + i);
            L->Add(T);
        }
        return L;
    }
    static QByteArray Bytes(const IMapObjects& L)
    {
        // A new stream for each call keeps the result to this list alone. Equal results mean equal
        // count, order and saved object data, but say nothing about shared instances.
        TMemoryIStream S;
        L.SaveToStream(S);
        return S.Data();
    }
    static QList<TGrfIdt> Idts(const IMapObjects& L)
    {
        QList<TGrfIdt> R;
        for (int i = 0; i < L.GetCount(); ++i)
            R << L.GetObject(i)->GetIdt();
        return R;
    }
};

TEST_F(MapObjectsTest, StorageGrowsTo16ThenDoublesAndReleasesFreedSlots)
{
    // A null object is refused with -1 before storage is allocated, hence the capacity of 0.
    TMapObjects L;
    EXPECT_EQ(L.Add(nullptr), -1);
    EXPECT_EQ(L.Capacity(), 0);
    // Add returns the index of the new object. Sixteen objects fill the first block exactly, so
    // the capacity is still 16 here.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(L.Add(Obj(1, 0, i)), i);
    EXPECT_EQ(L.Capacity(), 16);
    // Delete hands back the removed object and moves the rest down by one. The slot left over at
    // index 15 must drop its reference, or the list would keep an object alive that it no longer
    // counts.
    ASSERT_NE(L.Delete(0), nullptr);
    EXPECT_EQ(L.GetCount(), 15);
    EXPECT_FALSE(L.SlotHoldsReference(15));
    EXPECT_EQ(L.GetObject(0)->GetNumber(), 1);
    // Fifteen objects are left, so the first call fills slot 15 again and only the second needs a
    // larger block: 17 objects in 32 slots.
    L.Add(Obj(1, 0, 16));
    L.Add(Obj(1, 0, 17));
    EXPECT_EQ(L.GetCount(), 17);
    EXPECT_EQ(L.Capacity(), 32);
}

TEST_F(MapObjectsTest, InsertBeyondTheCountAppends)
{
    TMapObjects L;
    for (int i = 0; i < 3; ++i)
        L.Add(Obj(1, 0, i));
    const IMapObjectPtr New = Obj(1, 0, 99);
    // An index past the end is taken as the end: with three objects, 100 becomes 3.
    L.Insert(100, New);
    EXPECT_EQ(L.IndexOf(New), 3);
    // The numbers now run 0, 50, 1, 2, 99, so New has moved from index 3 to 4. Remove returns the
    // index the object had, and -1 once it is gone.
    L.Insert(1, Obj(1, 0, 50));
    EXPECT_EQ(L.GetObject(1)->GetNumber(), 50);
    EXPECT_EQ(L.GetObject(2)->GetNumber(), 1);
    EXPECT_EQ(L.Remove(New), 4);
    EXPECT_EQ(L.Remove(New), -1);
    EXPECT_EQ(L.GetCount(), 4);
}

TEST_F(MapObjectsTest, IndexOfAnIdentifierFindsTheFirst)
{
    TMapObjects L;
    // The object at index 0 has another level and number. The next two are equal in identifier but
    // are separate objects, and the search stops at the first of them, index 1.
    L.Add(Obj(2, 0, 1));
    L.Add(Obj(1, 0, 7));
    L.Add(Obj(1, 0, 7));
    EXPECT_EQ(L.IndexOf(TGrfIdt::Make(1, 1, 0, 7)), 1);
    EXPECT_EQ(L.IndexOf(TGrfIdt::Make(1, 1, 0, 8)), -1);
}

TEST_F(MapObjectsTest, SortByIdentifier)
{
    TMapObjects L;
    // Kind outranks level, and level outranks number: the object of kind 2 ends up last although
    // its level 1 is the lowest, and the two of kind 1 and level 5 are ordered by number.
    L.Add(Obj<1>(5, 0, 2));
    L.Add(Obj<2>(1, 0, 0));
    L.Add(Obj<1>(5, 0, 1));
    L.Sort();
    EXPECT_EQ(Idts(L), (QList<TGrfIdt>{TGrfIdt::Make(1, 5, 0, 1), TGrfIdt::Make(1, 5, 0, 2), TGrfIdt::Make(2, 1, 0, 0)}));
}

struct IndexErrorCase
{
    const char* name;
    // Receives a list of two objects, so the valid indexes are 0 and 1. It may hold expectations
    // of its own on the return value.
    std::function<void(TMapObjects&)> call;
    const char* line;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const IndexErrorCase& c, std::ostream* os) { *os << c.name; }
class ListIndexError : public MapObjectsTest, public ::testing::WithParamInterface<IndexErrorCase>
{
};
TEST_P(ListIndexError, IsLoggedAndChangesNothing)
{
    TMapObjects L;
    L.Add(Obj(1, 0, 1));
    L.Add(Obj(1, 0, 2));
    // Capture starts after the list is filled, so the expected single line can come only from the
    // call under test.
    karbo::test::LogCapture Log;
    // A bad index is reported through the log and not by an exception; callers go on with an
    // unchanged list.
    EXPECT_NO_THROW(GetParam().call(L));
    EXPECT_EQ(Log.Lines(), QStringList{QString::fromUtf8(GetParam().line)});
    EXPECT_EQ(L.GetCount(), 2);
    EXPECT_EQ(L.GetObject(0)->GetNumber(), 1);
    EXPECT_EQ(L.GetObject(1)->GetNumber(), 2);
}
// Index 2 is the first one past the end, -1 lies before the start. Exchange gets one valid and one
// bad index and must name the bad one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListIndexError,
    ::testing::Values(
        IndexErrorCase{"GetObject", [](TMapObjects& L) { EXPECT_EQ(L.GetObject(2), nullptr); },
                       "TMapObjects.GetObject: List index out of bounds (2)"},
        IndexErrorCase{"SetObject", [](TMapObjects& L) { L.SetObject(-1, nullptr); },
                       "TMapObjects.SetObject: List index out of bounds (-1)"},
        IndexErrorCase{"Delete", [](TMapObjects& L) { EXPECT_EQ(L.Delete(5), nullptr); },
                       "TMapObjects.Delete: List index out of bounds (5)"},
        IndexErrorCase{"Exchange", [](TMapObjects& L) { L.Exchange(0, 2); },
                       "TMapObjects.Exchange: List index out of bounds (2)"}));

TEST_F(MapObjectsTest, AssignCopiesDeeply)
{
    auto Src = Mixed();
    TMapObjects Copy;
    // This object must disappear: Assign replaces the content, so the count is 4 and not 5.
    Copy.Add(Obj(9, 9, 9));
    Copy.Assign(*Src);
    ASSERT_EQ(Copy.GetCount(), 4);
    EXPECT_EQ(Bytes(Copy), Bytes(*Src));
    // Equal bytes would also result from shared pointers. Different instances, and changes to the
    // copy that do not reach the source, show that the objects themselves were copied.
    EXPECT_NE(Copy.GetObject(0), Src->GetObject(0));
    Copy.GetObject(0)->SetNumber(77);
    std::dynamic_pointer_cast<TNVTestTable>(Copy.GetObject(3))->Bytes = "x";
    EXPECT_EQ(Src->GetObject(0)->GetNumber(), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<TNVTestTable>(Src->GetObject(3))->Bytes, QByteArray("\x01\x02\x03", 3));
}

TEST_F(MapObjectsTest, AssignOfAKindWithoutClassChangesNothing)
{
    TMapObjects Src;
    Src.Add(Obj(1, 0, 1));
    // Creating the object directly needs no registration; copying it does. It stands second, so
    // the failure comes after an object that can be copied, and the target must still keep its old
    // content.
    Src.Add(NewMapObject<TTestObj<77>>());
    TMapObjects Copy;
    Copy.Add(Obj(9, 9, 9));
    karbo::test::LogCapture Log;
    EXPECT_THROW(Copy.Assign(Src), EIntfCastError);
    ASSERT_EQ(Copy.GetCount(), 1);
    EXPECT_EQ(Copy.GetObject(0)->GetNumber(), 9);
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral("Attempt to create unimplemented object class (kind: 77)")});
}

TEST_F(MapObjectsTest, StreamFormIsTheCountThenEachObjectsForm)
{
    auto L = Mixed();
    // The count is a 32-bit field, and the object forms follow without separators. Each object
    // must therefore read exactly its own bytes, or the next one would start at the wrong place.
    QByteArray Expected = Int32Field(4);
    for (int i = 0; i < 4; ++i) {
        TMemoryIStream S;
        L->GetObject(i)->SaveToStream(S);
        Expected += S.Data();
    }
    EXPECT_EQ(Bytes(*L), Expected);
    EXPECT_EQ(Bytes(TMapObjects()), Hex("00000000"));

    TMapObjects Back;
    TMemoryIStream S(Expected);
    QString Log;
    ASSERT_TRUE(Back.LoadFromStream(S, Log)) << Log.toStdString();
    EXPECT_EQ(Bytes(Back), Expected);
    // Loading reserves exactly the announced count, unlike Add, which starts with 16 slots.
    EXPECT_EQ(Back.Capacity(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Back.GetObject(i)->SameObject(*L->GetObject(i))) << i;
}

TEST_F(MapObjectsTest, CountZeroLoadsEmpty)
{
    auto L = Mixed();
    TMemoryIStream S(Hex("00000000"));
    // Old text in the log shows that a successful load clears it. A count of zero is valid data
    // and empties a list that held four objects.
    QString Log = QStringLiteral("stale");
    EXPECT_TRUE(L->LoadFromStream(S, Log));
    EXPECT_EQ(L->GetCount(), 0);
    EXPECT_EQ(Log, QString());
}

struct BadStreamCase
{
    const char* name;
    QByteArray data;
    // Only the beginning of the expected message, since an object may add its own reason after it.
    const char* log;
};
void PrintTo(const BadStreamCase& c, std::ostream* os) { *os << c.name; }
class BadStream : public MapObjectsTest, public ::testing::WithParamInterface<BadStreamCase>
{
};
TEST_P(BadStream, FailsAndKeepsThePreviousContent)
{
    auto L = Mixed();
    // The snapshot is taken before the load. The unchanged bytes and the capacity of 16 show that
    // a failed load replaces neither the objects nor their storage.
    const QByteArray Before = Bytes(*L);
    TMemoryIStream S(GetParam().data);
    QString Log;
    EXPECT_FALSE(L->LoadFromStream(S, Log));
    // The reason the object gave is its own; the list's part is exact.
    EXPECT_TRUE(Log.startsWith(QString::fromUtf8(GetParam().log))) << Log.toStdString();
    EXPECT_EQ(Bytes(*L), Before);
    EXPECT_EQ(L->Capacity(), 16);
}
QByteArray FirstObjectTruncated()
{
    // The count says two, the first object is complete and the second is cut after 50 bytes. The
    // load thus fails after one object was read, and that object must not get into the list.
    TMemoryIStream S;
    NewMapObject<TTestObj<1>>()->SaveToStream(S);
    TMemoryIStream T;
    NewMapObject<TTestObj<2>>()->SaveToStream(T);
    return Int32Field(2) + S.Data() + T.Data().left(50);
}
// Counts that the remaining bytes cannot hold are refused by number: 1000000 with 100 bytes, or
// 2147483647 with none, where a product with an object size would overflow 32 bits. ShortCount has
// two of the four count bytes. An object's form begins with its kind, so bytes of 0x63 give kind
// 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStream,
    ::testing::Values(
        BadStreamCase{"NegativeCount", Int32Field(-1), "Chyba čtení objektů: neplatný počet objektů (-1)"},
        BadStreamCase{"CountBeyondTheBytes", Int32Field(1000000) + QByteArray(100, '\x01'),
                      "Chyba čtení objektů: neplatný počet objektů (1000000)"},
        BadStreamCase{"HugeCount", Int32Field(0x7FFFFFFF), "Chyba čtení objektů: neplatný počet objektů (2147483647)"},
        BadStreamCase{"ShortCount", Hex("0100"), "Chyba čtení objektů: neočekávaný konec dat"},
        BadStreamCase{"KindWithoutClass", Int32Field(1) + QByteArray(40, '\x63'),
                      "Chyba čtení objektů: neznámý druh objektu (99)"},
        BadStreamCase{"TruncatedObject", FirstObjectTruncated(), "Chyba čtení objektu: "}));

TEST_F(MapObjectsTest, ClipboardCarriesTheList)
{
    // The exact name matters: data stored under one format name are not found under another.
    ASSERT_EQ(TMapObjects::ClipFormat(), QStringLiteral("application/x-karbolinex-xarn-graphic-object-1.3"));
    auto L = Mixed();
    L->CopyToClipBoard();
    TMapObjects Pasted;
    QString Log;
    ASSERT_TRUE(Pasted.PasteFromClipBoard(Log)) << Log.toStdString();
    ASSERT_EQ(Pasted.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Pasted.GetObject(i)->SameObject(*L->GetObject(i))) << i;

    // Text alone replaces the list on the clipboard. Pasting then succeeds without doing anything:
    // the four objects stay and the old log text is cleared.
    QGuiApplication::clipboard()->setText(QStringLiteral("jen text"));
    Log = QStringLiteral("stale");
    EXPECT_TRUE(Pasted.PasteFromClipBoard(Log));
    EXPECT_EQ(Pasted.GetCount(), 4);
    EXPECT_EQ(Log, QString());
}

TEST_F(MapObjectsTest, BadClipboardDataKeepsTheList)
{
    auto Data = new QMimeData;
    // Three objects cannot fit into 20 bytes, so the count itself is reported. Paste passes on the
    // stream reader's message.
    Data->setData(TMapObjects::ClipFormat(), Int32Field(3) + QByteArray(20, '\0'));
    // The clipboard takes ownership of the data object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(Data);
    auto L = Mixed();
    QString Log;
    EXPECT_FALSE(L->PasteFromClipBoard(Log));
    EXPECT_EQ(Log, QStringLiteral("Chyba čtení objektů: neplatný počet objektů (3)"));
    EXPECT_EQ(L->GetCount(), 4);
}

TEST_F(MapObjectsTest, XmlDocumentNamesEachClass)
{
    auto L = Tables();
    const IXmlDocumentPtr Doc = L->SaveToXML();
    const IXmlNodePtr Root = Doc->DocumentElement();
    ASSERT_EQ(Root->Name(), QStringLiteral("map-objects"));
    ASSERT_EQ(Root->ChildCount(), 3);
    // The class name is stored with each element, and loading picks the class by it. The different
    // name in the middle shows that it is written per object and not per document.
    QStringList Classes;
    for (int i = 0; i < 3; ++i)
        Classes << Root->GetChildNodes(i)->ReadAttribute(QStringLiteral("implementing-class"), QString()).toString();
    EXPECT_EQ(Classes, (QStringList{QStringLiteral("TNVTestTable"), QStringLiteral("TNVTestTable140"),
                                    QStringLiteral("TNVTestTable")}));

    TMapObjects Back(Doc);
    EXPECT_EQ(Idts(Back), Idts(*L));
    EXPECT_EQ(Bytes(Back), Bytes(*L));

    // From the text too.
    TMapObjects FromText(Doc->Text());
    EXPECT_EQ(Bytes(FromText), Bytes(*L));

    // Graphic objects and tables together.
    auto M = Mixed();
    const IXmlDocumentPtr MixedDoc = M->SaveToXML();
    // The element name tells the two families apart, grf-object and nv-object, while the attribute
    // gives the exact class.
    QStringList MixedClasses;
    for (int i = 0; i < MixedDoc->DocumentElement()->ChildCount(); ++i)
        MixedClasses << MixedDoc->DocumentElement()->GetChildNodes(i)->Name() + u' '
                            + MixedDoc->DocumentElement()
                                  ->GetChildNodes(i)
                                  ->ReadAttribute(QStringLiteral("implementing-class"), QString())
                                  .toString();
    EXPECT_EQ(MixedClasses, (QStringList{QStringLiteral("grf-object TTestObj1"), QStringLiteral("grf-object TTestObj2"),
                                         QStringLiteral("grf-object TTestObj3"),
                                         QStringLiteral("nv-object TNVTestTable")}));
    TMapObjects MixedBack(MixedDoc);
    EXPECT_EQ(Idts(MixedBack), Idts(*M));
    EXPECT_EQ(std::dynamic_pointer_cast<TNVTestTable>(MixedBack.GetObject(3))->Bytes, QByteArray("\x01\x02\x03", 3));

    // Loaded objects follow those in the list.
    TMapObjects More;
    // Unlike Assign and the stream load, LoadFromXML appends. The old object stays at 0 and the
    // tables take 1 to 3, so index 2 is the one of kind 140 and index 3 holds 0x42, the letter B.
    More.Add(Obj(9, 9, 9));
    More.LoadFromXML(Doc);
    ASSERT_EQ(More.GetCount(), 4);
    EXPECT_EQ(More.GetObject(0)->GetNumber(), 9);
    EXPECT_EQ(More.GetObject(2)->GetKind(), 140);
    EXPECT_EQ(std::dynamic_pointer_cast<TNVTestTable>(More.GetObject(3))->Bytes, QByteArray("B"));
}

TEST_F(MapObjectsTest, XmlErrors)
{
    auto Wrong = TXmlDocument::Create(QStringLiteral("objects"));
    try {
        // The constructor throws on a wrong root name. FAIL records the failure and returns from
        // the test, so the handler below does not take it for the expected error.
        TMapObjects L(Wrong);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Invalid XML structure"));
    }
    {
        // The same document given to an existing list is only logged, and the list keeps its
        // object.
        karbo::test::LogCapture Log;
        TMapObjects L;
        L.Add(Obj(1, 1, 1));
        L.LoadFromXML(Wrong);
        EXPECT_EQ(L.GetCount(), 1);
        EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral("TMapObjects.LoadFromXML: Invalid XML structure")});
    }
    auto Unknown = Tables()->SaveToXML();
    // Only the middle element gets an unregistered class name; the root and the other two tables
    // stay valid.
    Unknown->DocumentElement()->GetChildNodes(1)->WriteAttribute(QStringLiteral("implementing-class"),
                                                                 QStringLiteral("TNeznamy"));
    try {
        TMapObjects L(Unknown);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("TMapObjects.Create: unknown object class"));
    }
    TMapObjects L;
    try {
        // Here the constructor and the method differ again: the constructor gives a general
        // message, the method an EClassNotFound that names the class.
        L.LoadFromXML(Unknown);
        FAIL() << "no error";
    } catch (const EClassNotFound& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Class TNeznamy not found"));
    }
}

// A progress display that records the runs.
class TRecordingDialog : public IProgressDialog
{
public:
    // The dialog keeps only a reference, so the presenter that owns the list must outlive it. The
    // events can then still be read after the dialog is gone.
    explicit TRecordingDialog(QStringList& aEvents) : Events(aEvents) {}
    void ProgressInit(TProgressMode, int Count, const QString& Caption, const QString& TerminateMsg) override
    {
        // The call with two strings fills both remaining places in one pass, so a percent sign
        // with a digit inside the caption is not replaced by the next argument.
        Events << QStringLiteral("init %1 %2 %3").arg(Count).arg(Caption, TerminateMsg);
    }
    void ProgressDone() override { Events << QStringLiteral("done"); }
    void ProgressMessage(const QString&) override {}
    bool ProgressMessagesExists() const override { return false; }
    void ProgressMessagesClear() override {}
    void ProgressIncrement(int Step) override { Events << QStringLiteral("+%1").arg(Step); }
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}
    QStringList& Events;
};
class TRecordingPresenter : public TProgressPresenter
{
public:
    // Dialogs of one presenter write to the same list, which is why the test clears it between
    // runs.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TRecordingDialog>(Events); }
    QStringList Events;
};

TEST_F(MapObjectsTest, ForObjectsOpensAndClosesItsRun)
{
    auto Presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope Scope(Presenter);
    TMapObjects Empty;
    // An empty list still opens and closes a run, with a count of 0, and ends with lrOK.
    EXPECT_EQ(Empty.ForObjects(pmProgress, QStringLiteral("Objekty"), [](const IMapObjectPtr&) {}), lrOK);
    EXPECT_EQ(Presenter->Events,
              (QStringList{QStringLiteral("init 0 Objekty Chcete skutečně přerušit průběh?"), QStringLiteral("done")}));
    EXPECT_EQ(ProgressDepth(), 0);

    Presenter->Events.clear();
    auto L = Mixed();
    QList<int32_t> Seen;
    EXPECT_EQ(L->ForObjects(pmProgress, QStringLiteral("Objekty"),
                            [&](const IMapObjectPtr& O) {
                                Seen << O->GetNumber();
                                // The break is asked for while the second object is handled. The
                                // run ends before the third, so only 3 and 6 are seen and the
                                // result is lrAbort.
                                if (Seen.size() == 2)
                                    ProgressBreak();
                            }),
              lrAbort);
    EXPECT_EQ(Seen, (QList<int32_t>{3, 6}));
    EXPECT_EQ(Presenter->Events.last(), QStringLiteral("done"));
    EXPECT_EQ(ProgressDepth(), 0);

    // The exception reaches the caller, yet the depth must be back at 0; otherwise a later run
    // would count as nested in this one.
    EXPECT_THROW(L->ForObjects(pmProgress, QStringLiteral("Objekty"),
                               [](const IMapObjectPtr&) { throw Exception(QStringLiteral("pád")); }),
                 Exception);
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(MapObjectsTest, GraphicListTypesItsObjects)
{
    TObjectsGrf L;
    L.Add(Obj(1, 1, 1));
    // Add accepts a table here as well; the type is tested only on access. Index 1 therefore
    // raises a cast error, while index 5, outside the list, gives null.
    L.Add(NewMapObject<TNVTestTable>());
    ASSERT_TRUE(L.GetGrfObject(0));
    EXPECT_EQ(L.GetGrfObject(0)->GetNumber(), 1);
    EXPECT_THROW(L.GetGrfObject(1), EIntfCastError);
    EXPECT_EQ(L.GetGrfObject(5), nullptr);
    EXPECT_TRUE(L.DeleteGrf(0));
    EXPECT_EQ(L.GetCount(), 1);
}

} // namespace

} // namespace mapobjectstest
