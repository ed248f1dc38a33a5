#pragma once
// The saved selections' world: the graphic-file layer's real commands and
// configuration over the graphic files ROADS, ROADS_OLD and Praha of a real
// store, the saved-selection dialog and the draw-mask tool bar registered by
// their class names as the program registers them, the name dialog and the
// questions answered by the test, and the modal run of the load dialog
// handed to the test.
#include "LevelsWorld.h"
#include "SelectWorld.h"

#include "kernel/attributes/SelectLoad.h"
#include "kernel/attributes/TbActiveDrawMask.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/grffiles/SelectFile.h"

#include <QMap>

namespace savedworld {

using grfactions_world::u;
using grftest::Db;

class SavedWorld : public levelsworld::LevelsWorld
{
public:
    void SetUp() override
    {
        // Registered before the world stands in for what is missing.
        TSelectLoadDlg::Register();
        TTbActiveDrawMask::Register();
        LevelsWorld::SetUp();
        if (HasFatalFailure())
            return;
        PutPoints(1, 5, 2);
        for (const QString& table : {u("ROADS_OLD"), u("Praha")}) {
            IGrfFilePtr file = OpenFile(table);
            ASSERT_TRUE(file);
            for (int32_t n = 1; n <= 6; ++n)
                ASSERT_TRUE(file->ObjectInsert(Point(1, 0, n), false));
            file->Close();
            Cfg->FileAdd(true, table, QString());
        }
        // The user's dynamic configuration, where the last name is kept.
        UserCfg = std::make_shared<seltest::TCfgDouble>();
        Map->SetCfg(UserCfg);
        FOldLoadExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* dialog = dynamic_cast<TSelectLoadDlg*>(&D);
            if (!dialog)
                return FOldLoadExec ? FOldLoadExec(D) : int(QDialog::Rejected);
            ++LoadOpened;
            dialog->show();
            QCoreApplication::processEvents();
            return OnLoad ? OnLoad(*dialog) : int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldLoadExec;
        Map->SetCfg(nullptr);
        for (const char* name : {"TSelectLoadDlg.Load", "TSelectLoadDlg.Save", "TSelectLoadDlg.SavePrefix",
                                 "TTbActiveDrawMask", "TTbActiveDrawMask.UpdateData"})
            RegisterClassCreator(QString::fromLatin1(name), nullptr);
        LevelsWorld::TearDown();
    }

    QString Session() const { return Map->GetIda()->GetDefaultSession(); }

    // Makes Table the layer's active file.
    void Activate(const QString& Table)
    {
        for (int i = 0; i < Cfg->GetFileCount(); ++i)
            if (Cfg->GetFileCfg(i)->GetTableName() == Table)
                Cfg->SetActiveFileIndex(i);
        ASSERT_EQ(Grf->ActiveTableName(), Table);
    }

    // A set of Table's points numbered Numbers; Clips gives a number a clip
    // other than 1.
    ISelectFilePtr SetOf(const QString& Table, const QList<int32_t>& Numbers, const QMap<int32_t, double>& Clips = {})
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(Session(), Db, Table, QString(), false);
        for (int32_t n : Numbers)
            set->Insert(Point(1, 0, n)->GetIdt(), Clips.value(n, 1.0));
        return set;
    }
    // The layer's selection becomes the points Numbers of the active file.
    void Select(const QList<int32_t>& Numbers, const QMap<int32_t, double>& Clips = {})
    {
        Grf->SetSelectFile(SetOf(Grf->ActiveTableName(), Numbers, Clips));
    }

    // The rows of a selection table as number → clip; "missing" when it
    // does not open.
    QMap<int32_t, double> Rows(const QString& Table, const QString& GrfTable)
    {
        QMap<int32_t, double> out;
        const TSelectFilePtr set = TSelectFile::Open(Session(), Db, Table, GrfTable, QString());
        if (!set || set->GetTableName().isEmpty()) {
            out.insert(-1, -1);
            return out;
        }
        set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double Clip) { out.insert(Idt.Number, Clip); });
        set->Close();
        return out;
    }
    static QMap<int32_t, double> Whole(const QList<int32_t>& Numbers)
    {
        QMap<int32_t, double> out;
        for (int32_t n : Numbers)
            out.insert(n, 1.0);
        return out;
    }
    // The current selection of the layer as number → clip.
    QMap<int32_t, double> Selected()
    {
        QMap<int32_t, double> out;
        if (const ISelectFilePtr s = Grf->SelectFile())
            s->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double Clip) { out.insert(Idt.Number, Clip); });
        return out;
    }
    bool Exists(const QString& Table) { return Map->GetIda()->TableExists(Session(), Db, Table); }
    TidaTableInfo Info(const QString& Table)
    {
        TidaTableInfo info;
        const IidaTablePtr t = Map->GetIda()->TableOpen(Session(), Db, Table, QString());
        if (t) {
            info = t->GetTableInfo();
            t->Close();
        }
        return info;
    }
    // The tables of the store whose names begin with Prefix.
    QStringList TablesLike(const QString& Prefix)
    {
        QStringList all;
        Map->GetIda()->TableList(Session(), Db, all);
        QStringList out;
        for (const QString& t : all)
            if (t.startsWith(Prefix, Qt::CaseInsensitive))
                out << t;
        return out;
    }
    // Saves the current selection under Typed, the questions answered Yes.
    bool SaveAs(const QString& Typed)
    {
        AnswerInput({Typed});
        QString name;
        const bool ok = TSelectLoadDlg::Save(name);
        EXPECT_EQ(name, ok ? Typed : QString());
        return ok;
    }
    // A table of another kind under Table, with a selection's columns.
    void PutForeignTable(const QString& Table, TidaFileType Kind = ftCodeBook)
    {
        ASSERT_TRUE(Map->GetIda()->TableCreate(Session(), Db, Table, QString(), TSelectFile::Fields(),
                                               TSelectFile::Indices(),
                                               TidaTableInfo::Make(Kind, TSelectFile::TableVersion,
                                                                   TSelectFile::TableRecordSize),
                                               false, QString()));
    }

    std::shared_ptr<seltest::TCfgDouble> UserCfg;
    std::function<int(TSelectLoadDlg&)> OnLoad;
    int LoadOpened = 0;

private:
    std::function<int(QDialog&)> FOldLoadExec;
};

} // namespace savedworld
