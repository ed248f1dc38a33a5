#pragma once
// Grouping, ungrouping and conversion by the graphic-file layer on a real
// store (see LayerGrfCreateWorld.h): real groups, the real lock manager, a
// recording application whose records live in the same database, and
// document links kept by a double in a graphic file of that database, so
// that a rolled-back operation shows in the store.
#include "LayerGrfCreateWorld.h"

#include "kernel/objects/ObjGroup.h"
#include "support/ProgressLines.h"

namespace grfgroup {

using namespace grfcreate;


inline const QString LinksTbl = QStringLiteral("Odkazy");

// The document links of the work file: a row (kind 1, level 1, the document
// as the specif, the object's number) per link.
class TLinks : public IDocumentLinkFile
{
public:
    QStringList Calls;
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    bool MoveDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override
    {
        Calls << QStringLiteral("move %1 %2").arg(OldIdt.Number).arg(NewIdt.Number);
        return Rekey(OldIdt.Number, NewIdt.Number, false);
    }
    bool CopyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override
    {
        Calls << QStringLiteral("copy %1 %2").arg(OldIdt.Number).arg(NewIdt.Number);
        return Rekey(OldIdt.Number, NewIdt.Number, true);
    }
    bool DeleteDocLinks(const TGrfIdt& Idt) override
    {
        Calls << QStringLiteral("delete %1").arg(Idt.Number);
        const IGrfFilePtr f = File();
        for (int32_t doc : Docs(Idt.Number))
            f->ObjectDelete(TGrfIdt::Make(1, 1, doc, Idt.Number));
        return true;
    }
    // The documents linked to the object of the number.
    static QList<int32_t> Docs(int32_t Number)
    {
        QList<int32_t> out;
        const IGrfFilePtr f = File();
        for (int32_t doc = 1; doc <= 40; ++doc)
            if (f->ObjectExists(TGrfIdt::Make(1, 1, doc, Number)))
                out << doc;
        return out;
    }
    static void Link(int32_t Number, int32_t Doc)
    {
        ASSERT_TRUE(File()->ObjectInsert(GrfFixture::Point(1, Doc, Number), false));
    }

private:
    static IGrfFilePtr File()
    {
        TIdaError error;
        return TGrfFile::Open(Db, LinksTbl, QString(), true, error);
    }
    static bool Rekey(int32_t From, int32_t To, bool Keep)
    {
        const IGrfFilePtr f = File();
        for (int32_t doc : Docs(From)) {
            if (!Keep && !f->ObjectDelete(TGrfIdt::Make(1, 1, doc, From)))
                return false;
            if (!f->ObjectWrite(GrfFixture::Point(1, doc, To), false))
                return false;
        }
        return true;
    }
};

// The application: refuses the records of the numbers in Refuse, removes a
// member's record when it goes into a group, and runs Hook for an object
// before its record is made.
class TGroupApp : public TRecordingApp
{
public:
    QSet<int32_t> Refuse;
    std::function<void(TDBAction, IGrfObjectPtr&)> Hook;
    // Names by number instead of "objekt N".
    QHash<int32_t, QString> Names;
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        const int32_t n = MapObject->GetIdt().Number;
        return Names.contains(n) ? Names.value(n) : TRecordingApp::ObjectName(MapObject);
    }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        const int32_t n = GrfObj->GetIdt().Number;
        if (Hook)
            Hook(Action, GrfObj);
        if (Refuse.contains(n)) {
            Calls << QStringLiteral("dbadmin %1 %2").arg(int(Action)).arg(n);
            LogText = QStringLiteral("záznam %1 <zamítnut>").arg(n);
            return false;
        }
        if (Action == dbaGroup && GrfObj->GetIdt().Kind != 8) {
            Calls << QStringLiteral("dbadmin %1 %2").arg(int(Action)).arg(n);
            LogText.clear();
            return Records->ObjectDelete(TGrfIdt::Make(1, 1, 0, n));
        }
        return TRecordingApp::DbAdmin(Action, GrfObj, LogText);
    }
};

class Grouping : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        RegisterObjGroup();
        auto app = std::make_shared<TGroupApp>();
        app->Records = Records;
        app->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        for (uint16_t level : {1, 2})
            app->RegisterLevel(App->GetLevel(level));
        App = app;
        GroupApp = app;
        Layer->SetApp(App);
        // Questions are answered by their texts, Yes unless a test says.
        Presenter.reset();
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown.append({Kind, Msg});
                return Kind == dtQST ? Replies.value(Msg, true) : true;
            });
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        PreviousOpen = TDocumentLinkFile::SetOpen(
            [this](const QString&, const QString&, const QString&, const QString&, bool, TIdaError&) {
                return IDocumentLinkFilePtr(Links);
            });
        const IGrfFilePtr file = OpenFile(Tbl);
        for (int32_t n = 1; n <= 3; ++n) {
            ASSERT_TRUE(file->ObjectInsert(Obj(n), false));
            ASSERT_TRUE(Records->ObjectInsert(Point(1, 0, n), false));
            TLinks::Link(n, 10 + n);
        }
    }
    void TearDown() override
    {
        TDocumentLinkFile::SetOpen(PreviousOpen);
        ProgressScope.reset();
        GroupApp.reset();
        CreateWorld::TearDown();
    }

    static TGrfIdt Pt(int32_t N, uint16_t Level = 1) { return TGrfIdt::Make(1, Level, 0, N); }
    static TGrfIdt Gr(int32_t N, uint16_t Level = 1) { return TGrfIdt::Make(8, Level, 0, N); }
    void Select(const TGrfIdts& Idts) { Layer->SelectFile()->Make(Idts); }
    // A group stored with the members, its history and its links.
    void StoreGroup(const TGrfIdt& Idt, const TGrfObjects& Members, const TGrfIdts& History = {})
    {
        auto group = NewMapObject<tObjGroup>();
        group->SetIdt(Idt);
        for (const IGrfObjectPtr& m : Members)
            group->ObjectAdd(m);
        group->AddIdtHistory(History);
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(group, false));
    }
    IObjGroupPtr ReadGroup(const TGrfIdt& Idt)
    {
        return std::dynamic_pointer_cast<IObjGroup>(OpenFile(Tbl)->ObjectReadGrf(Idt));
    }
    // A test object numbered N, placed at N metres north of 1000 (members of
    // stored groups are known by their places: they keep no identifiers).
    template <uint8_t K = 1>
    static std::shared_ptr<TTestObj<K>> Obj(int32_t N, uint16_t Level = 1)
    {
        auto o = NewMapObject<TTestObj<K>>();
        o->SetIdt(TGrfIdt::Make(K, Level, 0, N));
        o->Position = TMapCoordF(1000 + N, 2000);
        return o;
    }
    static QString Key(const IGrfObjectPtr& M)
    {
        if (const IObjGroupPtr g = std::dynamic_pointer_cast<IObjGroup>(M)) {
            QStringList inner;
            for (const IGrfObjectPtr& s : g->GetObjects())
                inner << Key(s);
            return QStringLiteral("(") + inner.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
        for (const TMapCoordF p : {Position<1>(M), Position<3>(M)})
            if (p.Y != 0)
                return QString::number(qRound(p.Y - 1000));
        return QStringLiteral("?");
    }
    template <uint8_t K>
    static TMapCoordF Position(const IGrfObjectPtr& M)
    {
        const auto o = std::dynamic_pointer_cast<TTestObj<K>>(M);
        return o ? o->Position : TMapCoordF();
    }
    // The members of a stored group by their places; empty when there is no
    // such group.
    QString Members(const TGrfIdt& Idt)
    {
        const IObjGroupPtr g = ReadGroup(Idt);
        return g ? Key(g) : QString();
    }
    static QList<int32_t> Numbers(const TGrfIdts& Idts)
    {
        QList<int32_t> out;
        for (const TGrfIdt& i : Idts)
            out << i.Number;
        return out;
    }
    bool Exists(const TGrfIdt& Idt) { return OpenFile(Tbl)->ObjectExists(Idt); }
    bool HasRecord(int32_t N) { return Records->ObjectExists(Pt(N)); }
    // The selection set as numbers.
    QList<int32_t> Selected()
    {
        QList<int32_t> out;
        Layer->SelectFile()->ReadObjects(pmNone, QString(), QString(),
                                         [&](const IGrfObjectPtr& O) { out << O->GetIdt().Number; });
        return out;
    }
    QStringList Lines() const
    {
        QStringList out;
        for (QString t : Progress->Lines)
            out << t.replace(QStringLiteral("<icon=491> "), QStringLiteral("W: "))
                       .replace(QStringLiteral("<icon=157> "), QStringLiteral("E: "));
        return out;
    }
    QStringList Questions() const { return ShownOf(dtQST); }

    std::shared_ptr<TGroupApp> GroupApp;
    QHash<QString, bool> Replies;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
    std::shared_ptr<TLinks> Links = std::make_shared<TLinks>();
    TDocumentLinkFile::TOpenProc PreviousOpen;
};

} // namespace grfgroup
