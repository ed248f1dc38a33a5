#pragma once
// Paste, duplication and the record and document operations of the
// graphic-file layer as the program runs them (see LayerGrfCreateWorld.h),
// with: a transformation mode that records what the layer hands it and
// finishes with the transformation a test chooses; the real document-link
// table of the work file in the same database, wrapped so that what it
// cannot do yet (pasting document clips) is recorded; an application that
// also records the application data its DbAdmin saw and may refuse single
// identifiers; the file's levels 1 ("Nehody"), 2 ("Značky", points and lines)
// and 3 (no application level); objects whose outline is a square of
// half-side 5 around their position.
#include "LayerGrfCreateWorld.h"

#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace grfpaste {

using namespace grfcreate;

// An object of kind K whose drawn outline is the square of half-side 5
// around its position.
template <uint8_t K>
class TSquareObj : public TAttrObj<K>
{
public:
    QString ClassName() const override { return QStringLiteral("TSquareObj") + QString::number(K); }
    using TAttrObj<K>::Contour;
    TLines Contour(IMapProjection&, const TGrfDrawCfg&) override
    {
        const double y = this->Position.Y, x = this->Position.X;
        return {{TMapCoordF(y - 5, x - 5), TMapCoordF(y - 5, x + 5), TMapCoordF(y + 5, x + 5),
                 TMapCoordF(y + 5, x - 5), TMapCoordF(y - 5, x - 5)}};
    }

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TSquareObj>(); }
};

// The transformation mode as a test drives it.
class TPlacingMode : public TOperatingMode, public IOMGrfTran
{
public:
    using TOperatingMode::TOperatingMode;
    void SetTranMode(TTranMode Value) override
    {
        Mode = Value;
        Order << QStringLiteral("TranMode");
    }
    void SetCallBack(const TGrfTranCallBack& Value) override
    {
        Done = Value;
        Order << QStringLiteral("CallBack");
    }
    void SetAllowAcceptObject(bool Value) override
    {
        AllowAccept = Value;
        Order << QStringLiteral("AllowAcceptObject");
    }
    void Assign(const IMapObjectsPtr& O, const TGrfDrawCfg&, const TMapRectF& R) override
    {
        Objects = O;
        Rect = R;
        Order << QStringLiteral("Assign");
    }

    TTranMode Mode = tmTransformation;
    TGrfTranCallBack Done;
    bool AllowAccept = false;
    IMapObjectsPtr Objects;
    TMapRectF Rect;
    QStringList Order;
};

// The real link table of the work file with the pasting of clips recorded
// and its copies of links counted.
class TDocLinks : public IDocumentLinkFile
{
public:
    explicit TDocLinks(std::shared_ptr<TDocumentLinkTable> Real) : FReal(std::move(Real)) {}
    QStringList Pasted;
    int Copies = 0;

    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask Types, const QString& Topic) override
    {
        return FReal->CountDocs(Idt, Types, Topic);
    }
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask Types, const QString& Topic) override
    {
        return FReal->ReadDocs(Idt, Types, Topic);
    }
    bool DeleteDocLinks(const TGrfIdt& Idt) override { return FReal->DeleteDocLinks(Idt); }
    bool AnyDoc(const TGrfIdt& Idt) override { return FReal->AnyDoc(Idt); }
    bool MoveDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override
    {
        return FReal->MoveDocLinks(OldIdt, NewIdt);
    }
    bool CopyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override
    {
        ++Copies;
        return FReal->CopyDocLinks(OldIdt, NewIdt);
    }
    QString GetLastErrorStr() const override { return FReal->GetLastErrorStr(); }
    TReadResult PasteClips(const TGrfIdt& Idt, const TDocumentClips& Clips, TProgressMode, const QString& Caption,
                           TTriStateCollision PasteLink, TTriStateCollision PasteCopy) override
    {
        QStringList ids;
        for (const TDocumentClip& c : Clips)
            ids << c.Table.TableName + QLatin1Char('#') + QString::number(c.Id);
        Pasted << QStringLiteral("%1 [%2] %3 link=%4 copy=%5")
                      .arg(Idt.Number)
                      .arg(ids.join(QLatin1Char(',')), Caption)
                      .arg(int(PasteLink))
                      .arg(int(PasteCopy));
        return lrOK;
    }
    TDocumentLinkTable& Real() { return *FReal; }

private:
    std::shared_ptr<TDocumentLinkTable> FReal;
};

// The user may do everything.
class TAllRights : public IRightsMgr
{
public:
    bool HasRight(const QString&) override { return true; }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
};

// The recording application with what the paste operations ask of it.
class TPasteApp : public TRecordingApp
{
public:
    // The application data that each DbAdmin saw ("Key=Value" joined).
    QStringList Seen;
    // Numbers whose new identifier is refused, objects the application does
    // not accept, levels that do not permit editing documents.
    QSet<int32_t> RefuseNumbers;
    // The new numbers the application gives copies itself, by the number
    // of the copied object; the others the kernel numbers.
    QMap<int32_t, int32_t> OwnNumbers;
    QSet<int32_t> RefuseAccept;
    QSet<uint16_t> NoDocumentLevels;
    // The paste actions go to the kernel's own consent (the clipboard test).
    bool KernelPrepare = true;
    // Reverses the list the layer asks it to sort.
    bool ReverseSort = false;
    // Called with the number of each object offered for acceptance.
    std::function<void(int32_t)> OnAccept;
    // What DbAdmin does to the object beside its record.
    std::function<void(TDBAction, IGrfObjectPtr&)> OnAdmin;

    bool PrepareAction(TDBAction Action, QString& LogText) override
    {
        if (KernelPrepare && (Action == dbaAppPaste || Action == dbaGrfPaste)) {
            Calls << QStringLiteral("prepare %1").arg(int(Action));
            return TGrfAppInterface::PrepareAction(Action, LogText);
        }
        return TRecordingApp::PrepareAction(Action, LogText);
    }
    bool MakeNewIdt(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        if (RefuseNumbers.contains(GrfObj.GetIdt().Number)) {
            Calls << QStringLiteral("newidt");
            LogText = NewIdtRefusal;
            return false;
        }
        if (OwnNumbers.contains(GrfObj.GetIdt().Number)) {
            Calls << QStringLiteral("newidt");
            GrfObj.SetNumber(OwnNumbers.value(GrfObj.GetIdt().Number));
            return true;
        }
        return TRecordingApp::MakeNewIdt(Action, GrfObj, LogText);
    }
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        TRecordingApp::AcceptObject(Action, GrfObj, LogText);
        if (OnAccept)
            OnAccept(GrfObj.GetIdt().Number);
        if (!RefuseAccept.contains(GrfObj.GetIdt().Number))
            return true;
        LogText = QStringLiteral("Objekt %1 <nelze> použít").arg(GrfObj.GetIdt().Number);
        return false;
    }
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override
    {
        if (Action == dbaDocumentsEdit)
            return !NoDocumentLevels.contains(Level);
        return TRecordingApp::GetActionLevelPermited(Action, Level);
    }
    void ActionObjectsSort(const std::shared_ptr<IMapObjects>& Objects) override
    {
        Calls << QStringLiteral("sort %1").arg(Objects->GetCount());
        if (ReverseSort)
            for (int i = 0, j = Objects->GetCount() - 1; i < j; ++i, --j)
                Objects->Exchange(i, j);
    }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        QStringList data;
        for (int i = 0; i < GrfObj->GetAppDataCount(); ++i)
            data << GrfObj->GetAppDataFromIndex(i);
        Seen << QStringLiteral("%1: %2").arg(GrfObj->GetIdt().Number).arg(data.join(QLatin1Char(' ')));
        if (OnAdmin)
            OnAdmin(Action, GrfObj);
        return TRecordingApp::DbAdmin(Action, GrfObj, LogText);
    }
};

class PasteWorld : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        RegisterMapObjectClass<TSquareObj<1>>(1);
        RegisterMapObjectClass<TSquareObj<2>>(2);
        RegisterMapObjectClass<TSquareObj<3>>(3);
        {
            // Level 3 is the file's own, not the application's.
            auto levels = NewMapObject<TObjLevels>();
            levels->SetLayerType(ltGrf);
            levels->SectionAdd(cz("ZAKL"));
            ASSERT_TRUE(levels->AddLevel(1, cz("Doprava\\Nehody")));
            ASSERT_TRUE(levels->AddLevel(2, cz("Doprava\\Značky")));
            ASSERT_TRUE(levels->AddLevel(3, cz("Doprava\\Poznámky")));
            ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(levels, false));
        }
        SysAdmin->UserRights = std::make_shared<TAllRights>();
        Paste = std::make_shared<TPasteApp>();
        Paste->Records = Records;
        Paste->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        TGrfAppLevelRec accidents = GrfAppDefaultLevelRec(1);
        accidents.Kinds = TDroKinds();
        accidents.Section = cz("ZAKL");
        accidents.Number = 1;
        accidents.Name = cz("Nehody");
        for (uint8_t k : {1, 2, 3, 8, 10})
            accidents.Kinds.Include(k);
        Paste->RegisterLevel(accidents);
        Paste->RegisterLevel(Signs);
        Layer->SetApp(Paste);
        App->Records.reset();
        Omd->RegisterMode(omGrfTran, QStringLiteral("TPlacingMode"),
                          [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                              auto mode = TOperatingMode::Create<TPlacingMode>(M, A);
                              Placing << mode;
                              return mode;
                          });
        PreviousOpen = TDocumentLinkFile::SetOpen([this](const QString& Session, const QString& Database,
                                                         const QString& Table, const QString& Password, bool,
                                                         TIdaError& Error) -> IDocumentLinkFilePtr {
            OpenedDocs << Table;
            auto real = TDocumentLinkTable::Open(Session, Database, Table, Password, true, Error);
            if (!real)
                return nullptr;
            Docs = std::make_shared<TDocLinks>(real);
            return Docs;
        });
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ProgressScope.reset();
        TDocumentLinkFile::SetOpen(PreviousOpen);
        Docs.reset();
        Placing.clear();
        if (Paste)
            Paste->Records.reset();
        CreateWorld::TearDown();
    }

    // An object of kind Kind at (Y, X) with the identifier's parts.
    static IGrfObjectPtr Obj(uint8_t Kind, uint16_t Level, int32_t Specif, int32_t Number, double Y = 1000,
                             double X = 2000)
    {
        IGrfObjectPtr o;
        switch (Kind) {
        case 1: o = NewMapObject<TSquareObj<1>>(); break;
        case 2: o = NewMapObject<TSquareObj<2>>(); break;
        case 3: o = NewMapObject<TSquareObj<3>>(); break;
        case 8: o = NewMapObject<TTestObj<8>>(); break;
        default: o = NewMapObject<TTestObj<10>>(); break;
        }
        o->SetIdt(TGrfIdt::Make(Kind, Level, Specif, Number));
        if (auto* t = dynamic_cast<TTestObj<1>*>(o.get()))
            t->Position = TMapCoordF(Y, X);
        else if (auto* t2 = dynamic_cast<TTestObj<2>*>(o.get()))
            t2->Position = TMapCoordF(Y, X);
        else if (auto* t3 = dynamic_cast<TTestObj<3>*>(o.get()))
            t3->Position = TMapCoordF(Y, X);
        return o;
    }
    // Puts the objects on the clipboard as a copy of the layer does, with
    // the application marker when Marker.
    static void ToClipboard(const QList<IGrfObjectPtr>& Objects, bool Marker)
    {
        TMapObjects list;
        for (const IGrfObjectPtr& o : Objects)
            list.Add(o);
        auto* mime = new QMimeData;
        list.CopyToClipBoard(*mime);
        if (Marker)
            mime->setData(TLayerGRF::ClipFormat(), QByteArray());
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    std::shared_ptr<TPlacingMode> RunningPlacing() const
    {
        return std::dynamic_pointer_cast<TPlacingMode>(Omd->RunningActiveMode());
    }
    // Ends the running mode as the user did and makes its finishing call.
    void FinishPlacing(bool Ok, const TTransformation& Tran = TTransformation())
    {
        const std::shared_ptr<TPlacingMode> mode = RunningPlacing();
        ASSERT_TRUE(mode);
        ASSERT_TRUE(Omd->ModeDeactivate(omGrfTran));
        ASSERT_TRUE(mode->Done);
        mode->Done(mode->GetAction(), Ok, Tran);
    }
    // The objects stored in the work file: "kind.level.specif.number".
    QStringList StoredIdts()
    {
        QStringList out;
        const IGrfFilePtr f = OpenFile(Tbl);
        for (uint8_t kind = 1; kind <= 10; ++kind)
            for (uint16_t level = 1; level <= 3; ++level)
                for (int32_t specif : {0, 7})
                    for (int32_t n = 1; n <= 60; ++n)
                        if (f->ObjectExists(TGrfIdt::Make(kind, level, specif, n)))
                            out << QStringLiteral("%1.%2.%3.%4").arg(kind).arg(level).arg(specif).arg(n);
        return out;
    }
    IGrfObjectPtr Stored(const TGrfIdt& Idt) { return OpenFile(Tbl)->ObjectReadGrf(Idt); }
    TMapCoordF StoredPosition(const TGrfIdt& Idt)
    {
        const IGrfObjectPtr o = Stored(Idt);
        auto* t = dynamic_cast<TTestObj<1>*>(o.get());
        return t ? t->Position : TMapCoordF();
    }
    // The identifiers of the layer's selection set, in order.
    QList<int32_t> SelectedNumbers()
    {
        QList<int32_t> out;
        const ISelectFilePtr s = Layer->SelectFile();
        const IGrfFilePtr f = OpenFile(Tbl);
        for (uint8_t kind = 1; kind <= 10; ++kind)
            for (uint16_t level = 1; level <= 3; ++level)
                for (int32_t n = 1; n <= 60; ++n)
                    if (s->Exists(TGrfIdt::Make(kind, level, 0, n)))
                        out << n;
        return out;
    }
    // A trigger of the store that refuses to insert the object of Number.
    void RefuseInsertOf(int32_t Number)
    {
        karbo::test::StoreFileExec(Dir.path(), QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON %1 WHEN "
                                                              "NEW.\"Number\" = %2 BEGIN SELECT RAISE(ABORT, "
                                                              "'refused'); END")
                                                   .arg(SqlQuotedIdent(Tbl))
                                                   .arg(Number));
    }
    QString ProgressText() const { return Progress->Lines.join(QLatin1Char('\n')); }
    QString All() const { return (Texts() + Progress->Lines).join(QStringLiteral(" / ")); }

    std::shared_ptr<TPasteApp> Paste;
    QList<std::shared_ptr<TPlacingMode>> Placing;
    TDocumentLinkFile::TOpenProc PreviousOpen;
    std::shared_ptr<TDocLinks> Docs;
    QStringList OpenedDocs;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
};

} // namespace grfpaste
