// The record edits of the street-network layer over the real network
// database: the street, lap and crossing dialogs answered offscreen, the
// record written with the label texts and application data of its graphic
// object and the matching pile elements changed in place, the drawing
// showing the new name at once; cancelling, viewing, records without an
// object, and failed writes (a trigger of the store refusing them) that
// leave table, objects and pile as they were; the documents browsers opened
// with the network's arguments.
#include "StnLayerFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/IStream.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/streets/gui/EditCrossingDlg.h"
#include "kernel/layers/streets/gui/EditStreetDlg.h"
#include "kernel/layers/streets/gui/EditStreetLapDlg.h"
#include "support/ImageWindowCanvas.h"
#include "support/ShownMessages.h"
#include "support/StoreFile.h"

#include <QApplication>
#include <QPushButton>
#include <QtEndian>

namespace layerstnedittest {

using namespace stnlayertest;
using stnlayertest::PrintTo;

// Street 7 "Husova" gets a fourth lap 4-8 running on from crossing 4.
constexpr int32_t Husova = 7;
// The third part carries the street number, which the drawing test later reads back as Specif to
// pick out Husova's strings. Record, object, pile line and pile label of the lap all share this
// one identifier.
const TGrfIdt FourthLapIdt = TGrfIdt::Make(2, 1, Husova, 40);
// Crossing 4 is the start from which AddNetwork takes the position of the new lap.
const TStreetLap FourthLap{4, 8};
// The lap 2-3 of Husova, 100 m long, stores 70000 mm as its map length.
const TStreetLap LapUnderEdit{2, 3};
// Must agree with the length that AddNetwork stores for lap 2-3, because the lap tests compare the
// label's bytes with it before and after the edit.
constexpr uint32_t LapLabelMm = 70000;
// A crossing whose record has no graphic object.
constexpr int32_t LonelyCrossing = 20;

// Builds the application data of a lap label: four bytes of unsigned length, four bytes holding
// the byte count of the number, then the number itself without a terminator, all little-endian.
// LabelData(70000, "7") gives 70 11 01 00, 01 00 00 00, 37 in hex, nine bytes in all. An empty
// number leaves just the eight-byte header.
QByteArray LabelData(uint32_t LengthMm, const QByteArray& Number)
{
    QByteArray data(8, '\0');
    qToLittleEndian<uint32_t>(LengthMm, data.data());
    qToLittleEndian<int32_t>(int32_t(Number.size()), data.data() + 4);
    return data + Number;
}

// An element without application data and one with an empty stream both come out as an empty
// array, so the comparisons built on this do not tell the two apart.
QByteArray Bytes(const IPileElement& E)
{
    const IStreamPtr data = E.GetAppData();
    return data ? IStreamToBytes(data) : QByteArray();
}

// What the canvas was asked to write, with the object it belongs to.
class TTextCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    // The object is announced before its strings, so the identifier kept here is the owner of each
    // string drawn until the next call.
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override { Current = Idt; }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << std::make_pair(Current, Text);
        // The text is still painted after being noted, so the drawing runs its normal course and
        // the recording only listens in.
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QList<std::pair<TGrfIdt, QString>> Strings;
    TGrfIdt Current;
};

// A class creator standing in for a documents browser: it keeps the
// parameters of each run.
class TBrowserDouble
{
public:
    // The registered lambda holds a pointer to this object, so the double has to stay in place for
    // as long as the class name is registered. Each run appends a copy of the parameters, which
    // the test can examine after the browser call has returned.
    explicit TBrowserDouble(const QString& Class) : FClass(Class)
    {
        RegisterClassCreator(Class, [this](QVariantMap& Params) {
            Runs << Params;
            return true;
        });
    }
    // Overwrites the registration with a null creator, so that no lambda pointing at the destroyed
    // double is left behind for later tests.
    ~TBrowserDouble() { RegisterClassCreator(FClass, nullptr); }
    QList<QVariantMap> Runs;

private:
    QString FClass;
};

// Fixture of the edit tests. It extends the network with a fourth lap, a crossing without an
// object and the pile labels, replaces the dialog runner with scripted answers, and reads objects
// and pile back through files it opens itself, so that the checks look at what was stored.
class StnEdit : public StnLoggedIn
{
protected:
    void SetUp() override
    {
        StnLoggedIn::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        // Kept before a test installs its own answer, because the runner is shared by the whole
        // program and not by the fixture.
        FExec = TAplikRes::ExecDialog;
    }
    void TearDown() override
    {
        // The installed lambdas capture the fixture, so the former runner is put back while the
        // fixture still exists.
        TAplikRes::ExecDialog = FExec;
        StnLoggedIn::TearDown();
    }

    // Adds to the base network what the edit tests need. The first refused insertion ends it with
    // false, since the conditions below stop at the first failure.
    bool AddNetwork() override
    {
        // The fourth lap of Husova: record, line and pile line.
        TStreetLapRec rec;
        rec.Idt = FourthLapIdt;
        rec.StreetNumber = Husova;
        rec.StreetLap = FourthLap;
        rec.CommunicationClass = ccStreet2;
        rec.CommunicationNumber = QStringLiteral("7");
        const TMapCoordF from = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(4));
        // Coordinates are given as Y first, then X, so the lap runs 100 m along Y from crossing 4.
        const TMapCoordF to = from + TMapCoordF(100, 0);
        auto line = TStreetNetWorld::LapLine(FourthLapIdt.Number, Husova, FourthLap, {TDynCoordFArray{from, to}});
        // Only a record is added for this crossing, with neither an object nor a pile label, which
        // gives the case of an edit that has no map data to change.
        TCrossingRec lonely;
        lonely.Idt = TStreetNetWorld::CrossingIdt(LonelyCrossing);
        lonely.CrossingNumber = LonelyCrossing;
        lonely.Name = QStringLiteral("Na Samotě");
        if (!Net.AddLap(rec) || !Net.AddObject(line) || !Net.AddCrossing(lonely))
            return false;
        QList<IPileElementPtr> elements;
        // The pile line carries the same identifier as the lap's label, so the tests need the kind
        // as well, 2 for the line and 5 for the text, to tell them apart.
        auto pileLine = std::make_shared<TPileLine>();
        pileLine->SetIdt(FourthLapIdt);
        pileLine->SetDescription({from, to});
        elements << pileLine;
        // A label on every lap of the network, of its street's name, and one
        // on each crossing.
        for (size_t i = 0; i < TStreetNetWorld::Laps.size(); ++i) {
            const auto& l = TStreetNetWorld::Laps[i];
            const TMapCoordF a = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(l.Crossing1));
            const TMapCoordF b = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(l.Crossing2));
            // The stored length is deliberately 700 mm per metre and not 1000: a lap of 100 m gets
            // 70000. An edit that recomputed the length from the geometry would write 100000 and
            // be noticed.
            elements << Label(TStreetNetWorld::LapIdt(i), Middle(a, b), StreetNameOf(l.Street),
                              LabelData(uint32_t(TStreetNetWorld::LapLength(l) * 700), QByteArray::number(l.Street)));
        }
        // This label is the exception with the full length, 100 m stored as 100000 mm.
        elements << Label(FourthLapIdt, Middle(from, to), u("Husova"), LabelData(100000, "7"));
        for (const auto& c : TStreetNetWorld::Crossings)
            elements << Label(TStreetNetWorld::CrossingIdt(c.Number), TStreetNetWorld::At(c), u(c.Name), QByteArray());
        return Net.AddPileElements(elements);
    }
    // The coordinate constructor takes Y before X, and swapping the two would put the labels away
    // from their laps.
    static TMapCoordF Middle(const TMapCoordF& A, const TMapCoordF& B)
    {
        return TMapCoordF((A.Y + B.Y) / 2, (A.X + B.X) / 2);
    }
    // An unknown street number gives a null string, and the label would then be created without
    // text.
    static QString StreetNameOf(int32_t Street)
    {
        for (const auto& s : TStreetNetWorld::Streets)
            if (s.Number == Street)
                return u(s.Name);
        return QString();
    }
    static IPileElementPtr Label(const TGrfIdt& Idt, const TMapCoordF& At, const QString& Text, const QByteArray& Data)
    {
        auto label = std::make_shared<TPileText>();
        label->SetIdt(Idt);
        label->SetOrigin(At);
        label->SetText(Text);
        label->SetAppData(std::make_shared<TMemoryIStream>(Data));
        return label;
    }

    // Answers the dialogs of class T with Body; others are cancelled, as is
    // a dialog that Body left open.
    template <class T>
    void Answer(std::function<void(T&)> Body)
    {
        // Replaces the dialog runner until the next Answer or TearDown. The counter grows before
        // the class of the dialog is checked, so an unexpected dialog is counted too, and a test
        // expecting one run notices it.
        TAplikRes::ExecDialog = [this, Body](QDialog& d) {
            ++Runs;
            // The dialog has to be shown really, because the visibility test further down is what
            // tells an answered dialog from one still open.
            d.show();
            QApplication::processEvents();
            if (auto* form = dynamic_cast<T*>(&d))
                Body(*form);
            // A click on OK or Cancel that closed the dialog has already set its result, and
            // rejecting it again would overwrite an acceptance. Only a dialog still open, such as
            // one whose input was refused, is cancelled here.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }

    // Every stored element of the pile of level 1 and 3, described by its
    // identifier, kind, text and stored data, in the pile's order.
    QStringList PileElements()
    {
        QStringList elements;
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                                  TStreetNetWorld::PileTable, QString(), false, error);
        if (!pile) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and the empty list returned.
            ADD_FAILURE() << "the pile did not open";
            return elements;
        }
        // Elements outside this rectangle are not read, so test data must lie between 0 and 10000
        // on both axes to be covered by the comparisons.
        const TMapRectF all{TMapCoordF(0, 0), TMapCoordF(10000, 10000), 0};
        // Levels 1 and 3 hold the laps and the crossings, and kinds 2 and 5 are lines and texts.
        // An element of another level or kind is left out of the list and so out of Snapshot as
        // well.
        pile->ReadRect(pmNone, QString(), {1, 3}, MakePileKindArray({2, 5}), 0, all, nullptr,
                       [&](const IPileElementPtr& e) {
                           const auto* text = dynamic_cast<const IPileText*>(e.get());
                           // The mask drops the top bit of the kind, so 133 prints as 5. A label
                           // of Husova with length 70000 ends in k5 'Husova' 701101000100000037,
                           // so a change of a single data byte shows up as a different line.
                           elements << QStringLiteral("%1 k%2 '%3' %4")
                                           .arg(GrfIdtToStr(e->GetIdt()))
                                           .arg(e->GetKind() & 127)
                                           .arg(text ? text->GetText() : QString())
                                           .arg(QString::fromLatin1(Bytes(*e).toHex()));
                       },
                       nullptr, false);
        pile->Close();
        return elements;
    }
    // The pile element of Idt and Kind; null without one.
    IPileElementPtr PileElement(const TGrfIdt& Idt, uint8_t Kind)
    {
        IPileElementPtr found;
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                                  TStreetNetWorld::PileTable, QString(), false, error);
        const TMapRectF all{TMapCoordF(0, 0), TMapCoordF(10000, 10000), 0};
        // A pile that does not open leads to the same null as a missing element, and the callers
        // assert the result before using it.
        if (pile) {
            // When several elements share identifier and kind, the last one read wins, so this
            // helper suits only laps and crossings with a single label. The match is duplicated,
            // as the pile is closed before the caller looks at it.
            pile->ReadRect(pmNone, QString(), {1, 3}, MakePileKindArray({Kind}), 0, all, nullptr,
                           [&](const IPileElementPtr& e) {
                               if (e->GetIdt() == Idt && (e->GetKind() & 127) == Kind)
                                   found = e->Duplicate();
                           },
                           nullptr, false);
            pile->Close();
        }
        return found;
    }
    // The stored object of Idt.
    IGrfObjectPtr Stored(const TGrfIdt& Idt)
    {
        // Opens the object file anew for each call and closes it again, so the result is read from
        // the store after the edit. Null stands for a file that did not open as well as for an
        // identifier without a graphic object.
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::FreeOpen(ltStn, Net.World.Session, TStreetNetWorld::Db,
                                                    TStreetNetWorld::ObjTable, QString(), Net.World.App.AppOwner,
                                                    TStreetNetWorld::AppName, {}, error);
        IGrfObjectPtr obj = file ? std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(Idt)) : nullptr;
        if (file)
            file->Close();
        return obj;
    }
    // The state of everything an edit may write: the records, the objects of
    // the laps and crossings and the pile.
    QStringList Snapshot()
    {
        // A record or object that cannot be read adds no line, so its loss makes the list differ
        // from the earlier one just as a changed value does.
        QStringList state;
        TStreetRec street;
        for (const auto& s : TStreetNetWorld::Streets)
            if (Stn->StreetRec(s.Number, street))
                state << QStringLiteral("street %1 %2").arg(s.Number).arg(street.Name);
        TStreetLapRec lap;
        for (const auto& l : TStreetNetWorld::Laps)
            if (Stn->StreetLapRec(TStreetLap{l.Crossing1, l.Crossing2}, lap))
                state << QStringLiteral("lap %1-%2 %3 %4").arg(l.Crossing1).arg(l.Crossing2).arg(int(lap.CommunicationClass))
                             .arg(lap.CommunicationNumber);
        TCrossingRec crossing;
        for (int32_t c : {1, 2, 3, LonelyCrossing})
            if (Stn->CrossingRec(c, crossing))
                state << QStringLiteral("crossing %1 %2").arg(c).arg(crossing.Name);
        // The fourth lap is not among the world's laps and has to be named separately. Its object
        // and pile elements are covered this way, while its record is not listed above.
        QList<TGrfIdt> idts{FourthLapIdt};
        for (size_t i = 0; i < TStreetNetWorld::Laps.size(); ++i)
            idts << TStreetNetWorld::LapIdt(i);
        for (const auto& c : TStreetNetWorld::Crossings)
            idts << TStreetNetWorld::CrossingIdt(c.Number);
        for (const TGrfIdt& idt : idts)
            if (const IGrfObjectPtr obj = Stored(idt)) {
                // Label text and all application data go into one line, so an object written only
                // in part is noticed too.
                QString line = GrfIdtToStr(idt) + u' ' + obj->GetLabelText(0);
                for (int i = 0; i < obj->GetAppDataCount(); ++i)
                    line += u' ' + obj->GetAppDataFromIndex(i);
                state << line;
            }
        state << PileElements();
        return state;
    }
    // Makes the store refuse every change of Table.
    void RefuseWrites(const QString& Table)
    {
        // One trigger for each kind of change, as a trigger covers a single event. It aborts the
        // statement before the row is touched, while reading stays possible, so Snapshot still
        // works afterwards. Call this only after the network is filled and the first snapshot
        // taken.
        for (const char* event : {"UPDATE", "INSERT", "DELETE"})
            karbo::test::StoreFileExec(Net.World.DatabaseDir(TStreetNetWorld::Db),
                                       QStringLiteral("CREATE TRIGGER \"refuse_%1_%2\" BEFORE %2 ON \"%1\" BEGIN "
                                                      "SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(Table, QLatin1String(event)));
    }

    // Number of dialogs run since the test began. It is not reset by Answer.
    int Runs = 0;
    // Collects the messages shown to the user: none are expected after a successful or cancelled
    // edit, and exactly one after a failed write.
    TShownMessages Shown;

private:
    std::function<int(QDialog&)> FExec;
};

TEST_F(StnEdit, RenamingAStreetRelabelsItsFourLapsInObjectsPileAndDrawing)
{
    TStreetLapsInfo laps;
    Stn->StreetLaps(Husova, laps);
    // Three laps come from the base network and the fourth, 4-8, from AddNetwork. The list is read
    // before the edit and gives the identifiers checked below.
    ASSERT_EQ(laps.size(), 4);
    const QStringList before = PileElements();
    Answer<TEditStreetDlg>([](TEditStreetDlg& f) {
        EXPECT_FALSE(f.NameEdi->ReadOnly());
        f.NameEdi->setText(u("Palackého"));
        f.OKBtn->click();
    });
    ASSERT_TRUE(Stn->EditStreet(Husova, true));
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
    EXPECT_EQ(Stn->StreetName(Husova, QString()), u("Palackého"));
    for (const TStreetLapInfo& lap : laps) {
        const IGrfObjectPtr obj = Stored(lap.Idt);
        ASSERT_TRUE(obj) << GrfIdtToStr(lap.Idt).toStdString();
        EXPECT_EQ(obj->GetLabelText(0), u("Palackého")) << GrfIdtToStr(lap.Idt).toStdString();
        const IPileElementPtr label = PileElement(lap.Idt, 5);
        ASSERT_TRUE(label) << GrfIdtToStr(lap.Idt).toStdString();
        EXPECT_EQ(dynamic_cast<IPileText&>(*label).GetText(), u("Palackého"));
    }
    // Only the four labels changed: the lines, the other streets' labels
    // and the crossings' labels are as they were.
    const QStringList after = PileElements();
    // The loop below indexes both lists with one counter, so equal sizes are a precondition.
    // Comparing by position also shows that the elements kept their places: a label removed and
    // appended at the end would shift the lines after it and raise the count above four.
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_TRUE(after[i].contains(u("'Palackého'"))) << after[i].toStdString();
        }
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(Stored(TStreetNetWorld::LapIdt(3))->GetLabelText(0), Stored(TStreetNetWorld::LapIdt(4))->GetLabelText(0))
        << "Nádražní's laps keep their label";

    // The drawing reads the changed pile at once.
    TPalette palette;
    SetDefaultPalette(palette);
    // Sets height, justification and offset explicitly, so the labels drawn do not depend on the
    // configuration the layer starts with.
    const IObjTextCfgPtr display = Cfg()->GetStreetlapLabelDisplay();
    display->SetHeight({2.5, muMeter});
    display->SetJustification({jhCenter, jvTop});
    display->SetMoveX(0);
    display->SetMoveY(0);
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    TTextCanvas canvas(&image);
    canvas.Projection()->SetProjection(25.4, TMapCoordF(TStreetNetWorld::OriginY + 150, TStreetNetWorld::OriginX + 20),
                                       1000, 0);
    ASSERT_EQ(Stn->Draw(twPaint, 0, canvas), lrOK);
    QStringList husova;
    // Only strings of laps of street 7 are kept. The level has to be checked too, because Specif
    // carries the street number for laps, while crossings have other identifiers.
    for (const auto& [idt, text] : canvas.Strings)
        if (idt.Level == TLayerStn::StreetLapLevel && idt.Specif == Husova)
            husova << text;
    // Without any string the loop below would pass without having checked anything.
    ASSERT_FALSE(husova.isEmpty());
    for (const QString& text : husova)
        EXPECT_EQ(text, u("Palackého"));
}

struct TNumberCase
{
    const char* Name;
    const char* Number;
    TCommunicationClass Class;
};

class StnEditLap : public StnEdit, public testing::WithParamInterface<TNumberCase>
{
};

// Follows one edit into all its targets: the record, the application data of the object, the data
// of the pile label and the data of the pile line. The label's length must survive, while the
// number behind it is replaced.
TEST_P(StnEditLap, ALapEditKeepsTheLabelsMapLengthAndRewritesItsData)
{
    const TNumberCase& c = GetParam();
    const size_t lapIndex = 1; // 2-3 of Husova
    const TGrfIdt idt = TStreetNetWorld::LapIdt(lapIndex);
    {
        const IPileElementPtr label = PileElement(idt, 5);
        ASSERT_TRUE(label);
        // Confirms the starting value, so that the later comparison proves the length was kept and
        // not merely written for the first time.
        ASSERT_EQ(qFromLittleEndian<uint32_t>(Bytes(*label).constData()), LapLabelMm);
    }
    Answer<TEditStreetLapDlg>([&c](TEditStreetLapDlg& f) {
        f.CommunicationNumberEdi->setText(u(c.Number));
        // The class is chosen by its position in the list, which requires the combo's entries to
        // follow the numeric values of the enumeration.
        f.CommunicationClassEdi->setCurrentIndex(int(c.Class));
        f.OKBtn->click();
    });
    ASSERT_TRUE(Stn->EditStreetLap(LapUnderEdit, true));
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
    TStreetLapRec rec;
    ASSERT_TRUE(Stn->StreetLapRec(LapUnderEdit, rec));
    EXPECT_EQ(rec.CommunicationNumber, u(c.Number));
    EXPECT_EQ(rec.CommunicationClass, c.Class);

    const IGrfObjectPtr obj = Stored(idt);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetAppData(QStringLiteral("CommunicationNumber")), u(c.Number));
    EXPECT_EQ(obj->GetAppData(QStringLiteral("CommunicationClass")), QString::number(int(c.Class)));
    EXPECT_EQ(obj->GetAppData(QStringLiteral("CommunicationType")), QString::number(rec.CommunicationType));
    EXPECT_EQ(obj->GetAppData(QStringLiteral("StreetNumber")), QStringLiteral("7")) << "other data stay";

    const IPileElementPtr label = PileElement(idt, 5);
    ASSERT_TRUE(label);
    // The pile stores the number as encoded bytes, whereas record and object are compared as
    // Unicode text. The count in the label's header is therefore the number of encoded bytes,
    // which matters for the case with Czech letters.
    const QByteArray number = AnsiEncode(u(c.Number));
    EXPECT_EQ(Bytes(*label), LabelData(LapLabelMm, number));
    EXPECT_EQ(dynamic_cast<IPileText&>(*label).GetText(), u("Husova")) << "the street name is not touched";
    const IPileElementPtr line = PileElement(idt, 2);
    ASSERT_TRUE(line);
    // The line's data are five bytes: the class in the first, then the type as a little-endian
    // 32-bit value. The type comes from the record read back, since the test does not set it in
    // the dialog.
    QByteArray lineData(5, '\0');
    lineData[0] = char(c.Class);
    qToLittleEndian<int32_t>(rec.CommunicationType, lineData.data() + 1);
    EXPECT_EQ(Bytes(*line), lineData);
    // The neighbour lap keeps its data.
    const IPileElementPtr other = PileElement(TStreetNetWorld::LapIdt(0), 5);
    ASSERT_TRUE(other);
    // Skips the eight-byte header, so only the number of the neighbour is compared.
    EXPECT_EQ(Bytes(*other).mid(8), QByteArray("7"));
}

// The empty number covers a label whose data end right after the header with a count of 0, and the
// accented one covers text outside ASCII.
INSTANTIATE_TEST_SUITE_P(Numbers, StnEditLap,
                         testing::Values(TNumberCase{"road_number", "II/602", ccRoad2},
                                         TNumberCase{"empty_number", "", ccStreet3},
                                         TNumberCase{"czech_letters", "Č1ž", ccStreet2}),
                         CaseName<TNumberCase>);

TEST_F(StnEdit, ALapOf70MetresKeeps70000AfterTheEdit)
{
    // A lap of 100 m whose label stores 70 m of map length: the stored value
    // is kept, not recomputed.
    Answer<TEditStreetLapDlg>([](TEditStreetLapDlg& f) { f.OKBtn->click(); });
    // OK without any change still counts as an edit and returns true.
    ASSERT_TRUE(Stn->EditStreetLap(LapUnderEdit, true));
    const IPileElementPtr label = PileElement(TStreetNetWorld::LapIdt(1), 5);
    ASSERT_TRUE(label);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(Bytes(*label).constData()), 70000u);
}

TEST_F(StnEdit, ALabelLengthBeyondTheSignedRangeIsKeptWhole)
{
    // The fourth lap's label gets a length above 2^31 in a pile of its own.
    auto label = std::dynamic_pointer_cast<IPileElement>(
        Label(FourthLapIdt, TStreetNetWorld::At(TStreetNetWorld::CrossingOf(4)) + TMapCoordF(60, 0), u("Husova"),
              LabelData(0xF0000001u, "7")));
    // The lap now has two labels under one identifier: the one from AddNetwork with 100000 and
    // this one. Read as a signed value, 0xF0000001 would be -268435455, so a signed conversion on
    // the way would show.
    ASSERT_TRUE(Net.AddPileElements({label}));
    Answer<TEditStreetLapDlg>([](TEditStreetLapDlg& f) { f.OKBtn->click(); });
    ASSERT_TRUE(Stn->EditStreetLap(FourthLap, true));
    int seen = 0;
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                              TStreetNetWorld::PileTable, QString(), false, error);
    ASSERT_TRUE(pile);
    // Counts the matches itself instead of using PileElement, which would return just one of the
    // two labels. The identifier is compared first, so the length is decoded only for labels of
    // this lap.
    pile->ReadRect(pmNone, QString(), {1}, MakePileKindArray({5}), 0,
                   TMapRectF{TMapCoordF(0, 0), TMapCoordF(10000, 10000), 0}, nullptr,
                   [&](const IPileElementPtr& e) {
                       if (e->GetIdt() == FourthLapIdt && qFromLittleEndian<uint32_t>(Bytes(*e).constData()) ==
                                                              0xF0000001u)
                           ++seen;
                   },
                   nullptr, false);
    pile->Close();
    // Exactly one: the large length is still there, and it has not been copied to the lap's other
    // label.
    EXPECT_EQ(seen, 1);
}

// Which dialog an edit runs and how a test starts it.
struct TEditCase
{
    const char* Name;
    // The flag chooses between editing and viewing. The result is true only when the edit was
    // confirmed and written, so cancelling, viewing and a failed write are all expected to give
    // false.
    std::function<bool(TLayerStn&, bool Edit)> Run;
    // Fills in a new value but leaves the dialog open, so each test decides itself how to close
    // it.
    std::function<void(QDialog&)> Change;
};

// TFailureCase refers to these entries by position: 0 is the street, 1 the lap, 2 the crossing, so
// reordering them changes what the failure cases test. Each Change casts without a check and must
// stay paired with the Run that opens its dialog.
const TEditCase EditCases[] = {
    {"street", [](TLayerStn& s, bool e) { return s.EditStreet(Husova, e); },
     [](QDialog& d) { static_cast<TEditStreetDlg&>(d).NameEdi->setText(u("Jiná")); }},
    {"lap", [](TLayerStn& s, bool e) { return s.EditStreetLap(LapUnderEdit, e); },
     [](QDialog& d) { static_cast<TEditStreetLapDlg&>(d).CommunicationNumberEdi->setText(u("X9")); }},
    {"crossing", [](TLayerStn& s, bool e) { return s.EditCrossing(2, e); },
     [](QDialog& d) { static_cast<TEditCrossingDlg&>(d).NameEdi->setText(u("Jiné náměstí")); }},
};

class StnEditCancel : public StnEdit, public testing::WithParamInterface<TEditCase>
{
protected:
    // Answers whichever record dialog comes with Body.
    void AnswerAny(std::function<void(QDialog&, QPushButton* Ok, QPushButton* Cancel)> Body)
    {
        // Works like Answer but recognises the dialog by the common base of the record forms, so
        // one body serves all three dialogs. The buttons are handed over because Change knows only
        // a plain QDialog.
        TAplikRes::ExecDialog = [this, Body](QDialog& d) {
            ++Runs;
            d.show();
            QApplication::processEvents();
            if (auto* form = dynamic_cast<TStnRecordForm*>(&d))
                Body(d, form->OKBtn, form->CancelBtn);
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
};

TEST_P(StnEditCancel, CancellingTheDialogWritesNothing)
{
    const QStringList before = Snapshot();
    AnswerAny([](QDialog& d, QPushButton*, QPushButton* Cancel) {
        // The value is changed before cancelling, so that there would be something to write if
        // Cancel were ignored.
        GetParam().Change(d);
        Cancel->click();
    });
    EXPECT_FALSE(GetParam().Run(*Stn, true));
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Shown.Texts.isEmpty());
}

TEST_P(StnEditCancel, ViewingShowsTheDialogReadOnlyAndWritesNothing)
{
    const QStringList before = Snapshot();
    AnswerAny([](QDialog& d, QPushButton* Ok, QPushButton*) {
        // This says something only because the dialog has been shown before: a button in a hidden
        // dialog is never visible.
        EXPECT_FALSE(Ok->isVisible()) << "no OK when only viewing";
        int checked = 0;
        // The three dialogs name their edits differently, so both names are looked for, and the
        // count below makes sure at least one was found. The body leaves the dialog open, and
        // AnswerAny then rejects it.
        for (auto* edit : d.findChildren<TcrEdit*>()) {
            if (edit->objectName() == QStringLiteral("NameEdi") ||
                edit->objectName() == QStringLiteral("CommunicationNumberEdi")) {
                EXPECT_TRUE(edit->ReadOnly()) << edit->objectName().toStdString();
                ++checked;
            }
        }
        EXPECT_GE(checked, 1) << "the dialog's name or number edit";
    });
    EXPECT_FALSE(GetParam().Run(*Stn, false));
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, StnEditCancel, testing::ValuesIn(EditCases), CaseName<TEditCase>);

struct TFailureCase
{
    const char* Name;
    // Must stay within the three entries of EditCases, as it is used as an index without a check.
    size_t Edit; // index into EditCases
    const char* RefusingTable;
    const char* Error;
};

class StnEditFailing : public StnEdit, public testing::WithParamInterface<TFailureCase>
{
};

TEST_P(StnEditFailing, AFailedWriteChangesNeitherTableNorObjectsNorPile)
{
    const TFailureCase& c = GetParam();
    const QStringList before = Snapshot();
    // Set up after the first snapshot and before the dialog, so the refusal meets only the writes
    // of the edit itself.
    RefuseWrites(u(c.RefusingTable));
    TAplikRes::ExecDialog = [this, &c](QDialog& d) {
        ++Runs;
        d.show();
        QApplication::processEvents();
        EditCases[c.Edit].Change(d);
        if (auto* form = dynamic_cast<TStnRecordForm*>(&d))
            form->OKBtn->click();
        if (d.isVisible())
            d.reject();
        return d.result();
    };
    EXPECT_FALSE(EditCases[c.Edit].Run(*Stn, true));
    // The error, the store's reason when it gave one, and what was kept.
    ASSERT_EQ(Shown.Texts.size(), 1) << Shown.Texts.join(u'|').toStdString();
    // Only the beginning and the end are fixed, because the store's own reason may stand between
    // them.
    EXPECT_TRUE(Shown.Texts[0].startsWith(u(c.Error))) << Shown.Texts[0].toStdString();
    EXPECT_TRUE(Shown.Texts[0].endsWith(TLayerStn::EditNotSavedText)) << Shown.Texts[0].toStdString();
    // The snapshot spans records, objects and pile, so a refusal by one table also proves that
    // nothing remained written in the other two.
    EXPECT_EQ(Snapshot(), before);
}

// Each edit is refused once at its record table, once at the objects and once at the pile. For a
// street the last two share a message of their own, while laps and crossings report the same text
// for all three.
INSTANTIATE_TEST_SUITE_P(
    Refusals, StnEditFailing,
    testing::Values(TFailureCase{"street_record", 0, "StreetNet_Str", "Chyba při zápisu záznamu ulice"},
                    TFailureCase{"street_objects", 0, "StreetNet_Obj", "Chyba při zápisu objektu ulice"},
                    TFailureCase{"street_pile", 0, "StreetNet_Pile", "Chyba při zápisu objektu ulice"},
                    TFailureCase{"lap_record", 1, "StreetNet_Lap", "Chyba při zápisu záznamu uličního úseku"},
                    TFailureCase{"lap_object", 1, "StreetNet_Obj", "Chyba při zápisu záznamu uličního úseku"},
                    TFailureCase{"lap_pile", 1, "StreetNet_Pile", "Chyba při zápisu záznamu uličního úseku"},
                    TFailureCase{"crossing_record", 2, "StreetNet_Cro", "Chyba při zápisu záznamu křižavatky"},
                    TFailureCase{"crossing_object", 2, "StreetNet_Obj", "Chyba při zápisu záznamu křižavatky"},
                    TFailureCase{"crossing_pile", 2, "StreetNet_Pile", "Chyba při zápisu záznamu křižavatky"}),
    CaseName<TFailureCase>);

TEST_F(StnEdit, ACrossingEditRelabelsItsObjectAndPileLabel)
{
    Answer<TEditCrossingDlg>([](TEditCrossingDlg& f) {
        f.NameEdi->setText(u("Mírové náměstí"));
        f.OKBtn->click();
    });
    ASSERT_TRUE(Stn->EditCrossing(2, true));
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
    TCrossingRec rec;
    ASSERT_TRUE(Stn->CrossingRec(2, rec));
    EXPECT_EQ(rec.Name, u("Mírové náměstí"));
    EXPECT_EQ(Stored(TStreetNetWorld::CrossingIdt(2))->GetLabelText(0), u("Mírové náměstí"));
    const IPileElementPtr label = PileElement(TStreetNetWorld::CrossingIdt(2), 5);
    ASSERT_TRUE(label);
    EXPECT_EQ(dynamic_cast<IPileText&>(*label).GetText(), u("Mírové náměstí"));
    // Crossing 3 serves as the control: its label must keep the old name.
    const IPileElementPtr neighbour = PileElement(TStreetNetWorld::CrossingIdt(3), 5);
    ASSERT_TRUE(neighbour);
    EXPECT_EQ(dynamic_cast<IPileText&>(*neighbour).GetText(), u("U Pošty"));
}

TEST_F(StnEdit, ARecordWithoutAnObjectIsWrittenWithoutTouchingTheMapData)
{
    QStringList before = Snapshot();
    Answer<TEditCrossingDlg>([](TEditCrossingDlg& f) {
        f.NameEdi->setText(u("Na Výsluní"));
        f.OKBtn->click();
    });
    ASSERT_TRUE(Stn->EditCrossing(LonelyCrossing, true));
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
    TCrossingRec rec;
    ASSERT_TRUE(Stn->CrossingRec(LonelyCrossing, rec));
    EXPECT_EQ(rec.Name, u("Na Výsluní"));
    // The expected state is the old snapshot with this one record line replaced, so any change to
    // an object or to the pile would make the lists differ. The search text has to match the
    // format written by Snapshot.
    before.replaceInStrings(u("crossing 20 Na Samotě"), u("crossing 20 Na Výsluní"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StnEdit, TheDocumentBrowsersOpenWithTheNetworksArguments)
{
    // Both doubles are registered before the layer is called, under the class names by which it
    // opens its browsers.
    TBrowserDouble site(QStringLiteral("TBrwDocumentSite"));
    TBrowserDouble link(QStringLiteral("TBrwDocumentLink"));
    Stn->DocumentsBrw();
    ASSERT_EQ(site.Runs.size(), 1);
    const QVariantMap s = site.Runs[0];
    EXPECT_EQ(s.value(QStringLiteral("SessionName")).toString(), QStringLiteral("applic"));
    EXPECT_EQ(s.value(QStringLiteral("DatabaseName")).toString(), TStreetNetWorld::Db);
    EXPECT_TRUE(s.value(QStringLiteral("Editable")).toBool());
    EXPECT_EQ(s.value(QStringLiteral("Password")).toString(), QString());
    EXPECT_EQ(s.value(QStringLiteral("TableName")).toString(), QStringLiteral("StreetNet_Doc"));

    for (bool edit : {true, false}) {
        // Cleared for each pass, so the size check and the first entry refer to the current call
        // and not to the previous one.
        link.Runs.clear();
        Stn->DocumentsEdit(TStreetNetWorld::CrossingIdt(3), edit);
        ASSERT_EQ(link.Runs.size(), 1);
        const QVariantMap l = link.Runs[0];
        // The identifier travels as a list of its four parts, with the level 3 of crossings in
        // second place and the crossing's number last.
        EXPECT_EQ(l.value(QStringLiteral("Idt")).toList(), (QVariantList{1u, 3u, 0, 3}));
        EXPECT_EQ(l.value(QStringLiteral("DatabaseName")).toString(), TStreetNetWorld::Db);
        EXPECT_EQ(l.value(QStringLiteral("SiteTypes")).toUInt(), 1u) << "the local site only";
        EXPECT_EQ(l.value(QStringLiteral("DocTypes")).toUInt(), 4095u);
        EXPECT_EQ(l.value(QStringLiteral("LayerType")).toInt(), int(ltStn));
        EXPECT_EQ(l.value(QStringLiteral("Editable")).toBool(), edit);
        EXPECT_EQ(l.value(QStringLiteral("Password")).toString(), QString());
        EXPECT_EQ(l.value(QStringLiteral("TableName")).toString(), QStringLiteral("StreetNet_Doc"));
    }
}

} // namespace layerstnedittest
