/*
 * Gives a test a source and a destination in real databases, and stands in for the user wherever
 * an import would open a dialog. SetUp swaps the document hooks and the progress presenter,
 * creates two extra databases and has MakeSource fill the first; TearDown puts the hooks back and
 * drops those databases. A test adds to the source with AddToSource or AddSourceDocument, runs
 * what Controller() returns, and reads the outcome with ObjectsOf, HasLineDef and DocumentsOf.
 * Script collects progress lines and collision questions, Prompts the password prompts, so answers
 * must be queued before the run starts.
 */
#pragma once
// Graphic files copied into reference files over real stores: the reference
// file's database (Db, where the layer keeps its files), a source database
// with the graphic file Mapa (palette A B C, levels 5 and 12 in the group
// "Silnice", level 3, links "znacky" to Znacky beside it and "cizi" to a
// file of a third database; line definition 1 in Mapa itself and 2 in
// Znacky), the document stores of the program, and the collision dialog
// and the password prompt answered from a script.
#include "RefImportFixture.h"

#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/reference/ImportGrfToRefController.h"
#include "kernel/objects/ObjLine.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace grftoreftest {

using namespace reftest;

// Decodes the bytes as UTF-8, which the accented names need: a Latin-1 conversion would spoil
// "Ostatní".
inline QString u(const char* s) { return QString::fromUtf8(s); }

inline const QString SrcDb = QStringLiteral("Zdroj");
inline const QString SrcTbl = QStringLiteral("Mapa");
inline const QString DefsTbl = QStringLiteral("Znacky");
inline const QString OtherDb = QStringLiteral("Jina");
inline const QString DestTbl = QStringLiteral("Ref");

inline constexpr uint32_t ColA = 0x000000FF;
inline constexpr uint32_t ColB = 0x0000FF00;
inline constexpr uint32_t ColC = 0x00FF0000;

// The progress lines, and the collision dialog answering from a script
// (csAbort when it runs out), noting each question.
class TScriptedProgress : public karbo::test::TProgressLines
{
public:
    // Used up from the front, one answer for each question.
    QList<TCollisionSolution> Answers;
    QStringList Questions;
    // Pays no heed to the set of solutions offered, so a script can give an answer that the real
    // dialog would not have shown.
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions, const QStringList&) override
    {
        // Noted before the answer is chosen, so a question that meets an empty script still shows
        // up in Questions.
        Questions << WndCaption + u("|") + TableName + u("|") + Info;
        return Answers.isEmpty() ? csAbort : Answers.takeFirst();
    }
};

// Builds a line in memory without storing it; AddToSource does the writing.
inline IGrfObjectPtr Line(uint16_t Level, int32_t Number, const QString& DefLink = {}, int32_t DefNumber = 0)
{
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    // The end point depends on the number, so lines can be told apart by geometry as well: number
    // 7 ends at (300, 407).
    line->SetElements({{TMapCoordF(100, 200), TMapCoordF(300, 400 + Number)}});
    line->SetLineColor(1);
    line->SetCustomDefLink(DefLink);
    line->SetCustomDefNumber(DefNumber);
    // The mode changes just for a nonzero definition number; with 0 the link text is set but the
    // line keeps its usual drawing mode.
    if (DefNumber)
        line->SetLineMode(dmCustom);
    return line;
}

class GrfToRefWorld : public RefImportFixture
{
public:
    void SetUp() override
    {
        RefImportFixture::SetUp();
        // Both hooks are taken before Install runs, so that TearDown hands back what stood here
        // before the test.
        FAttach = TDocumentLinkFile::SetAttach(nullptr);
        FOpen = TDocumentLinkFile::SetOpen(nullptr);
        TDocumentStoreLinks::Install();
        // The old scope has to end first. Assigning over it would build the new scope before
        // destroying the old one, and the two would overlap.
        Progress.reset();
        Script = std::make_shared<TScriptedProgress>();
        // Lines and Script share one object, so helpers of the base fixture that read Lines see
        // this run's output too.
        Lines = Script;
        Progress = std::make_unique<TProgressPresenterScope>(Script);
        for (const QString& db : {SrcDb, OtherDb}) {
            ASSERT_TRUE(QDir(Dir.path()).mkpath(db));
            ASSERT_TRUE(Store->Session->DatabaseCreate(db, {Dir.filePath(db)}));
        }
        // The asserts inside return from MakeSource alone, but gtest skips the test body after any
        // fatal failure during SetUp.
        MakeSource();
    }
    void TearDown() override
    {
        // The hook set by AnswerPasswords captures this fixture, so leaving it in place would let
        // a later prompt call into a destroyed object.
        TInputEditDlg::OnShownForTest = nullptr;
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
        // Dropped while Store still exists, hence before the base TearDown.
        for (const QString& db : {SrcDb, OtherDb})
            Store->Session->DatabaseDelete(db);
        RefImportFixture::TearDown();
    }

    // Reports a failed open as a non-fatal failure and returns null, so callers test the pointer
    // before use. MakeSource relies on this call to make a file in a fresh database.
    static IGrfFilePtr Open(const QString& Database, const QString& Table, const QString& Password = {})
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Database, Table, Password, true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    // A colour's place in the list is its palette index, and its name is its value in hex: ColB is
    // named "ff00".
    static void WritePalette(const IGrfFilePtr& File, std::initializer_list<uint32_t> Colours)
    {
        TPalette p;
        for (uint32_t c : Colours)
            p << TPaletteRec{c, QString::number(c, 16)};
        auto palette = NewMapObject<TObjPalette>();
        palette->SetPalette(p);
        palette->SetLayerType(ltGrf);
        ASSERT_TRUE(File->ObjectWrite(palette, false));
    }
    static void WriteLevels(const IGrfFilePtr& File, const QList<tGrfLevelRec>& Levels)
    {
        auto levels = NewMapObject<TObjLevels>();
        for (const tGrfLevelRec& l : Levels)
            ASSERT_TRUE(levels->AddLevel(l.Number, l.Name)) << l.Name.toStdString();
        ASSERT_TRUE(File->ObjectWrite(levels, false));
    }
    static void WriteLineDef(const IGrfFilePtr& File, int32_t Number)
    {
        auto def = NewMapObject<TObjLineDef>();
        def->SetIdt(TGrfIdt::Make(TObjLineDef::Kind, 0, 0, Number));
        ASSERT_TRUE(File->ObjectWrite(def, true));
    }
    // A null file counts as having no definition, so the result of a failed open can be passed
    // straight in.
    static bool HasLineDef(const IGrfFilePtr& File, int32_t Number)
    {
        return File && File->ObjectExists(TGrfIdt::Make(TObjLineDef::Kind, 0, 0, Number));
    }

    void MakeSource()
    {
        const IGrfFilePtr src = Open(SrcDb, SrcTbl);
        ASSERT_TRUE(src);
        WritePalette(src, {ColA, ColB, ColC});
        WriteLevels(src, {{3, u("Ostatní")}, {5, u("Silnice\\Hlavní")}, {12, u("Silnice\\Vedlejší")}});
        auto links = NewMapObject<tObjLinkTable>();
        links->LinkAdd(u("znacky"), TIdaFullName::Make(SrcDb, DefsTbl, QString()));
        links->LinkAdd(u("cizi"), TIdaFullName::Make(OtherDb, u("Cizi"), QString()));
        ASSERT_TRUE(src->ObjectWrite(links, false));
        WriteLineDef(src, 1);
        src->Close();
        const IGrfFilePtr defs = Open(SrcDb, DefsTbl);
        ASSERT_TRUE(defs);
        // The order differs from Mapa's on purpose of contrast: ColC has index 0 here and 2 there,
        // while ColB is 1 in both. A colour index carried over without remapping therefore shows
        // up.
        WritePalette(defs, {ColC, ColB});
        WriteLineDef(defs, 2);
        defs->Close();
    }
    static void AddToSource(const QList<IGrfObjectPtr>& Objects)
    {
        const IGrfFilePtr src = Open(SrcDb, SrcTbl);
        ASSERT_TRUE(src);
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(src->ObjectWrite(o, false)) << GrfIdtToStr(o->GetIdt()).toStdString();
        // Closed before the import, which opens the source by itself.
        src->Close();
    }
    // A document "<Text>.txt" of the source's "_Doc" store linked to Idt.
    static void AddSourceDocument(const TGrfIdt& Idt, const char* Text)
    {
        TIdaError error;
        const auto docs = TDocumentStoreLinks::Open(QStringLiteral("Local"), SrcDb, SrcTbl + u("_Doc"), QString(),
                                                    true, error);
        ASSERT_TRUE(docs) << IdaErrorToStr(error).toStdString();
        // One text serves three times: "plan" gives the caption "plan", the file name "plan.txt"
        // and the four bytes of contents.
        ASSERT_EQ(docs->Write(Idt, QString(), u(Text), u(Text) + u(".txt"), QString(), dtTxt, 0,
                              NewMemoryIStream(QByteArray(Text)), pmNone, QString()),
                  lrOK)
            << docs->GetLastErrorStr().toStdString();
        docs->Close();
    }
    // The captions of the documents linked to Idt in the "_Doc" store of
    // Table in Database.
    static QStringList DocumentsOf(const QString& Database, const QString& Table, const TGrfIdt& Idt)
    {
        TIdaError error;
        const auto docs = TDocumentStoreLinks::Open(QStringLiteral("Local"), Database, Table + u("_Doc"), QString(),
                                                    false, error);
        QStringList out;
        // A store that cannot be opened gives an empty list without a failure, the same result as
        // a store with no documents for Idt.
        if (!docs)
            return out;
        for (const TDocumentObjectRec& d : docs->ReadDocs(Idt, AllDocumentTypes, u("*")))
            out << d.Head.Caption;
        docs->Close();
        return out;
    }

    // A controller over the network source Zdroj->Mapa into Ref, taking
    // lines of levels 3, 5 and 12, without documents.
    static std::shared_ptr<TImportGrfToRefController> Controller()
    {
        auto c = std::make_shared<TImportGrfToRefController>();
        c->SetSourceConnectionType(ctTCP);
        c->SetSourceFileName(SrcDb + u("->") + SrcTbl);
        // Kind 2 is the kind that Line() puts into its identities.
        c->SetSelectedKinds(TDroKinds{2});
        c->SetSelectedLevels({3, 5, 12});
        c->SetImportDocuments(false);
        c->SetDestTableName(DestTbl);
        return c;
    }
    // The graphic objects of a file.
    static QList<IGrfObjectPtr> ObjectsOf(const QString& Database, const QString& Table)
    {
        QList<IGrfObjectPtr> out;
        const IGrfFilePtr file = Open(Database, Table);
        if (file)
            file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { out << O; });
        return out;
    }
    QStringList ShownTexts() const
    {
        QStringList out;
        for (const auto& s : Shown)
            out << s.Msg;
        return out;
    }
    // Progress lines come first and message boxes after them, so the order of the text is not the
    // order in time.
    QString Everything() const { return (Script->Lines + ShownTexts()).join(u("\n")); }

    // Answers every password prompt with the next answer (none cancels),
    // noting the prompts.
    void AnswerPasswords(const QList<std::optional<QString>>& Answers)
    {
        PasswordAnswers = Answers;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            // Null when the first row holds no line edit; the prompt is then noted as "plain" and
            // cancelled.
            auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0));
            Prompts << d.windowTitle() + u("|") +
                           (edit && edit->echoMode() == QLineEdit::Password ? u("masked") : u("plain"));
            // Two things cancel: a list that has run out and an entry without a value. An empty
            // string is a real answer and is confirmed with OK.
            const std::optional<QString> answer =
                PasswordAnswers.isEmpty() ? std::optional<QString>() : PasswordAnswers.takeFirst();
            if (answer && edit) {
                edit->setText(*answer);
                d.OkBtn()->click();
            } else {
                d.CancelBtn()->click();
            }
        };
    }

    std::shared_ptr<TScriptedProgress> Script;
    QList<std::optional<QString>> PasswordAnswers;
    QStringList Prompts;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
};

} // namespace grftoreftest
