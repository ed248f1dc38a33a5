// What point, line and hatch definitions share: the factory creates them by
// kind and class name, turns and flips undone restore every object, bad
// indexes are logged and change nothing, and broken or random stored data
// are refused without a crash.
#include "ObjDefTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace objdefkindstest {

namespace {

using deftest::AllOffsets;
using deftest::DynOf;
using deftest::FrameBox;
using deftest::FrameLine;

// A definition of each kind holding a line and an area off the centre.
template <typename T>
std::shared_ptr<T> Filled()
{
    // The line becomes object 0 and the box object 1. Tests below rely on this count of two: 0 and
    // 1 are the good indexes and 2 is the first bad one.
    auto D = NewMapObject<T>();
    D->SetDefName(QStringLiteral("d"));
    D->ObjectAdd(FrameLine({{0.5, 1}, {2, 3.25}}));
    D->ObjectAdd(FrameBox(1, 1, 2.5, 1.75));
    return D;
}

// One row per definition class. Make gives an empty definition to load into, MakeFilled one with
// two objects. Both return a new object on each call, so tests may change what they get.
struct TKind
{
    const char* Name;
    uint8_t Kind;
    const char* ClassName;
    std::function<std::shared_ptr<TNVObject>()> Make;
    std::function<std::shared_ptr<TNVObject>()> MakeFilled;
    int DataVersions;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const TKind& Case, std::ostream* os)
{
    *os << Case.Name;
}

const TKind Kinds[] = {
    {"point", 134, "tObjPointDef", [] { return NewMapObject<tObjPointDef>(); },
     [] {
         auto D = Filled<tObjPointDef>();
         // Of the three kinds, the point definition alone gets a parameter here, so the tests that
         // use its filled form run with one set.
         D->SetParameter(QStringLiteral("c"), {{0, akLineColor}});
         return D;
     },
     7},
    {"line", 135, "TObjLineDef", [] { return NewMapObject<TObjLineDef>(); }, [] { return Filled<TObjLineDef>(); }, 4},
    {"hatch", 136, "TObjHatchDef", [] { return NewMapObject<TObjHatchDef>(); }, [] { return Filled<TObjHatchDef>(); },
     4},
};

std::string KindName(const ::testing::TestParamInfo<TKind>& Info) { return Info.param.Name; }

class DefKind : public ::testing::TestWithParam<TKind>
{
protected:
    void SetUp() override
    {
        // Both registrations are needed: the definitions are created by the factory in the first
        // test, and the graphic objects inside them when a stored form is loaded.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        // Called before and after each test, so that parameter errors reported in one test do not
        // carry over into the next.
        ForgetReportedParameterErrors();
    }
    void TearDown() override { ForgetReportedParameterErrors(); }
    std::shared_ptr<IObjDef> Def() const { return std::dynamic_pointer_cast<IObjDef>(GetParam().MakeFilled()); }
};

TEST_P(DefKind, FactoryCreatesItByKindAndByClassNameInAnyCase)
{
    const IMapObjectPtr ByKind = CreateMapObjectByKind(GetParam().Kind);
    ASSERT_TRUE(ByKind);
    EXPECT_EQ(ByKind->ClassName(), QString::fromUtf8(GetParam().ClassName));
    EXPECT_EQ(ByKind->GetKind(), GetParam().Kind);
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjDef>(ByKind));
    const QString Name = QString::fromUtf8(GetParam().ClassName);
    // The class name is looked up as written, in lower case and in upper case, and each spelling
    // must lead to the same kind.
    for (const QString& Spelling : {Name, Name.toLower(), Name.toUpper()}) {
        const IMapObjectPtr ByName = CreateMapObjectByClassName(Spelling);
        ASSERT_TRUE(ByName) << Spelling.toStdString();
        EXPECT_EQ(ByName->GetKind(), GetParam().Kind);
    }
}

TEST_P(DefKind, TurnsAndFlipsUndoneRestoreObjectsAndSizes)
{
    const auto D = Def();
    // All steps below run on this one definition, so each must bring it back exactly. A step that
    // does not will make the later ones fail too, and the first name reported is the one to look
    // at.
    const auto Before = AllOffsets(*D);
    const float W = D->DefWidth(), H = D->DefHeight();
    const std::pair<const char*, std::function<void(IObjDef&)>> Steps[] = {
        {"rotate90 x4", [](IObjDef& d) { for (int i = 0; i < 4; ++i) d.Rotate90(); }},
        {"rotate270 x4", [](IObjDef& d) { for (int i = 0; i < 4; ++i) d.Rotate270(); }},
        {"rotate180 x2", [](IObjDef& d) { d.Rotate180(); d.Rotate180(); }},
        {"flip-h x2", [](IObjDef& d) { d.FlipHorizontal(); d.FlipHorizontal(); }},
        {"flip-v x2", [](IObjDef& d) { d.FlipVertical(); d.FlipVertical(); }},
        {"rotate90+270", [](IObjDef& d) { d.Rotate90(); d.Rotate270(); }},
        {"resize 2 then 0.5", [](IObjDef& d) { d.Resize(2, 4); d.Resize(0.5, 0.25); }},
    };
    // Sizes are floats compared without tolerance. This works for the resize step because its
    // factors are powers of two: a size of 3.25 times 4 is 13, and 13 times 0.25 is 3.25 again. A
    // pair such as 3 and 1/3 could leave a rounding error.
    for (const auto& [Name, Step] : Steps) {
        Step(*D);
        EXPECT_EQ(AllOffsets(*D), Before) << Name;
        EXPECT_EQ(D->DefWidth(), W) << Name;
        EXPECT_EQ(D->DefHeight(), H) << Name;
    }
    // A single half turn has to move the objects. Without this check the loop above would also
    // pass if the turns and flips did nothing.
    D->Rotate180();
    EXPECT_NE(AllOffsets(*D), Before);
}

TEST_P(DefKind, XmlObjectOfAKindThatCreatesNothingFailsTheLoad)
{
    const auto D = GetParam().MakeFilled();
    const IXmlNodePtr Node = D->SaveToXML();
    auto Back = GetParam().Make();
    // The untouched XML is loaded first and compared, which shows that the later failure comes
    // from the changed kind and not from the rest of the node.
    Back->LoadFromXML(Node);
    const auto Read = std::dynamic_pointer_cast<IObjDef>(Back);
    EXPECT_EQ(Read->GetDefName(), QStringLiteral("d"));
    EXPECT_EQ(AllOffsets(*Read), AllOffsets(dynamic_cast<IObjDef&>(*D)));
    IXmlNodePtr Def;
    // The element's name differs by class, so it is found by the ending its three names share. The
    // loop stops at the first match.
    for (int i = 0; i < Node->ChildCount() && !Def; ++i)
        if (Node->GetChildNodes(i)->Name().endsWith(QStringLiteral("-def")))
            Def = Node->GetChildNodes(i);
    ASSERT_TRUE(Def);
    // Only one object's kind is changed, in the same node that has just loaded well. The name and
    // the other object stay readable.
    Def->Find(QStringLiteral("object"), 1)->SetChildValues(QStringLiteral("kind"), 0, 130);
    karbo::test::LogCapture Capture;
    // Back still holds the two objects of the first load. The second load must not throw out of
    // the call; it logs one error and leaves no objects, neither the old ones nor those read
    // before the bad one.
    Back->LoadFromXML(Node);
    EXPECT_EQ(Capture.Lines().filter(QStringLiteral("Error in LoadFromXML")).size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjDef>(Back)->GetObjectCount(), 0);
}

TEST_P(DefKind, IncludedKindsAndPaletteChangeReachEveryObject)
{
    const auto D = Def();
    // The result is a bit mask with one bit for each object kind present, set at the position of
    // the kind's number. The expected value is built with 32-bit shifts, so it holds only for
    // kinds below 32.
    EXPECT_EQ(D->GetIncludedKinds(), (1u << D->GetObjects(0)->GetKind()) | (1u << D->GetObjects(1)->GetKind()));
    // Both palettes have the same two colours in opposite order, so a colour keeps its look only
    // if its index is changed.
    TPalette Old{{0xFF000000, QStringLiteral("a")}, {0xFF0000FF, QStringLiteral("b")}};
    TPalette New{{0xFF0000FF, QStringLiteral("b")}, {0xFF000000, QStringLiteral("a")}};
    // The copy must be taken before the definition's palette is changed. Its objects are then
    // changed one by one and serve as the expected result, so the test needs no colour indexes of
    // its own.
    const auto Copy = std::dynamic_pointer_cast<IObjDef>(D->Duplicate());
    D->ChangePalette(Old, New);
    for (int i = 0; i < 2; ++i) {
        const IGrfObjectPtr Expected = Copy->GetObjects(i);
        Expected->ChangePalette(Old, New);
        EXPECT_EQ(deftest::ObjectDyn(*D->GetObjects(i)), deftest::ObjectDyn(*Expected)) << i;
    }
}

// Every list operation with a bad index: the log line, nothing changed.
struct TBadIndex
{
    const char* Name;
    std::function<void(IObjDef&, int)> Call;
    // The operation as the log line names it, which is not always the method's name:
    // ObjectBringToFirst is logged as "ObjectBringFront" and ObjectBringToLast as
    // "ObjectBringBottom".
    const char* Operation;
};

TEST_P(DefKind, BadIndexesAreLoggedAndChangeNothing)
{
    const TBadIndex Calls[] = {
        {"insert", [](IObjDef& d, int i) { d.ObjectInsert(FrameLine({{0, 0}, {1, 1}}), i); }, "ObjectInsert"},
        {"delete", [](IObjDef& d, int i) { d.ObjectDelete(i); }, "ObjectDelete"},
        {"first", [](IObjDef& d, int i) { d.ObjectBringToFirst(i); }, "ObjectBringFront"},
        {"last", [](IObjDef& d, int i) { d.ObjectBringToLast(i); }, "ObjectBringBottom"},
        {"set", [](IObjDef& d, int i) { d.SetObjects(i, FrameLine({{0, 0}, {1, 1}})); }, "SetObjects"},
    };
    const auto D = Def();
    auto& Table = dynamic_cast<TNVObject&>(*D);
    const QByteArray Before = DynOf(Table);
    const QString Class = D->ClassName();
    // The indexes tried are the ones just outside the range, -1 and the count, here 2. The count
    // is refused by ObjectInsert as well, so inserting cannot be used to append; ObjectAdd does
    // that.
    for (const TBadIndex& c : Calls)
        for (const int Index : {-1, D->GetObjectCount()}) {
            // A new capture for each call keeps the lines apart, so the comparison demands exactly
            // one line from this call.
            karbo::test::LogCapture Capture;
            c.Call(*D, Index);
            EXPECT_EQ(Capture.Lines(), QStringList{Class + QStringLiteral(": Index out of bounds in ")
                                                   + QLatin1String(c.Operation) + QStringLiteral(" (")
                                                   + QString::number(Index) + u')'})
                << c.Name << ' ' << Index;
            EXPECT_EQ(DynOf(Table), Before) << c.Name << ' ' << Index;
        }
    karbo::test::LogCapture Capture;
    // One bad index of the two is enough for the swap to be refused, and the log line gives both,
    // as "(0/2)". A negative count is refused in the same way.
    D->ObjectSwap(0, 2);
    D->SetObjectCount(-1);
    EXPECT_EQ(Capture.Lines(), (QStringList{Class + QStringLiteral(": Index out of bounds in ObjectSwap (0/2)"),
                                            Class + QStringLiteral(": Index out of bounds in SetObjectCount (-1)")}));
    EXPECT_EQ(DynOf(Table), Before);
    // Reading at a bad index gives null. These reads come after the log was compared, so the test
    // says nothing about whether they log.
    EXPECT_FALSE(D->GetObjects(-1));
    EXPECT_FALSE(D->GetObjects(2));
}

TEST_P(DefKind, EveryTruncationAndRandomBytesAreRefused)
{
    TShownMessages Shown;
    const auto Filled = GetParam().MakeFilled();
    // The string has to be a named variable, because the fixture passed on below holds only the
    // pointer from c_str().
    const std::string Fixture = DynOf(*Filled).toHex().toStdString();
    deftest::ExpectTruncationsRefused(GetParam().Make, GetParam().Kind, {{Fixture.c_str(), CurrentObjectVersion}});
    deftest::ExpectRandomBytesRefused(GetParam().Make, GetParam().Kind, GetParam().DataVersions,
                                      0x5eed0000u + GetParam().Kind);
}

INSTANTIATE_TEST_SUITE_P(, DefKind, ::testing::ValuesIn(Kinds), KindName);

// ---- the per-object records of line and hatch definitions ----

struct TAccessor
{
    // The part before the first hyphen matters: a name starting with "line" makes the test build a
    // line definition, any other a hatch. With a wrong prefix the reference cast in Call would
    // throw std::bad_cast.
    const char* Name;
    std::function<void(TNVObject&, int)> Call;
    const char* Operation;
};

void PrintTo(const TAccessor& Case, std::ostream* os)
{
    *os << Case.Name;
}

// The getters are expected to be logged as "GetObjectRec", the shared record lookup, while each
// setter is logged under its own name. For a bad index the period reads as 0 and the X infinity as
// false.
const TAccessor Accessors[] = {
    {"line-get-rec", [](TNVObject& d, int i) { dynamic_cast<TObjLineDef&>(d).GetObjectRec(i); }, "GetObjectRec"},
    {"line-get-periode", [](TNVObject& d, int i) { EXPECT_EQ(dynamic_cast<TObjLineDef&>(d).GetObjectPeriode(i), 0); },
     "GetObjectRec"},
    {"line-placement",
     [](TNVObject& d, int i) { dynamic_cast<TObjLineDef&>(d).SetObjectPlacement(i, lopStart); }, "SetObjectPlacement"},
    {"line-periode", [](TNVObject& d, int i) { dynamic_cast<TObjLineDef&>(d).SetObjectPeriode(i, 4); },
     "SetObjectPeriode"},
    {"line-shift", [](TNVObject& d, int i) { dynamic_cast<TObjLineDef&>(d).SetObjectShift(i, 4); }, "SetObjectShift"},
    {"line-instant", [](TNVObject& d, int i) { dynamic_cast<TObjLineDef&>(d).SetObjectInstant(i, true); },
     "SetObjectInstant"},
    {"hatch-get-x", [](TNVObject& d, int i) { EXPECT_FALSE(dynamic_cast<TObjHatchDef&>(d).GetObjectXInfinity(i)); },
     "GetObjectRec"},
    {"hatch-x", [](TNVObject& d, int i) { dynamic_cast<TObjHatchDef&>(d).SetObjectXInfinity(i, true); },
     "SetObjectXInfinity"},
    {"hatch-y", [](TNVObject& d, int i) { dynamic_cast<TObjHatchDef&>(d).SetObjectYInfinity(i, true); },
     "SetObjectYInfinity"},
};

class ObjectRecord : public ::testing::TestWithParam<TAccessor>
{
protected:
    void SetUp() override { RegisterGrfObjectClasses(); }
};

TEST_P(ObjectRecord, BadIndexIsLoggedAndChangesNothing)
{
    const bool Line = QByteArray(GetParam().Name).startsWith("line");
    const std::shared_ptr<TNVObject> D =
        Line ? std::shared_ptr<TNVObject>(Filled<TObjLineDef>()) : std::shared_ptr<TNVObject>(Filled<TObjHatchDef>());
    const QByteArray Before = DynOf(*D);
    // Filled puts two objects into the definition, so -1 and 2 lie just outside either end.
    for (const int Index : {-1, 2}) {
        karbo::test::LogCapture Capture;
        GetParam().Call(*D, Index);
        EXPECT_EQ(Capture.Lines(), QStringList{D->ClassName() + QStringLiteral(": Index out of bounds in ")
                                               + QLatin1String(GetParam().Operation) + QStringLiteral(" (")
                                               + QString::number(Index) + u')'})
            << Index;
        EXPECT_EQ(DynOf(*D), Before) << Index;
    }
}

INSTANTIATE_TEST_SUITE_P(, ObjectRecord, ::testing::ValuesIn(Accessors),
                         [](const auto& Info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "line-get-rec" becomes "line_get_rec".
                             std::string n = Info.param.Name;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

} // namespace

} // namespace objdefkindstest
