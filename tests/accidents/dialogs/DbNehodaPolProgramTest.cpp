// A police accident entered and changed as its user does it in the running
// program: the program's entry on a fresh data folder, logged in, with the
// application's graphic file active; a point of level 10 placed in it; its
// record created through the level's dialog (identifier, date and time,
// items), opened again, an item changed and saved; the stored row read back
// from the store file through a connection of its own.
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/dialogs/DbNehodaPolDlg.h"
#include "accidents/dialogs/PolItems.h"
#include "accidents/support/AccidentProgram.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/DateTime.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/engine/Engine.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace dbnehodapolprogramtest {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The folder of the store file of the database.
QString StoreFolder(const QString& Database)
{
    const IidaManagerPtr ida = Map->GetIda();
    QStringList info;
    ida->GetSession(ida->GetDefaultSession())->DatabaseInfo(Database, info);
    for (const QString& line : info)
        if (line.startsWith(QLatin1String("PATH=")))
            return line.mid(5);
    return QString();
}

// The named columns of the rows of Table with the Number, read from the
// store file by a connection of its own, as text (numbers with all their
// digits).
QStringList StoredRow(const QString& Folder, const QString& Table, int32_t Number, const QStringList& Columns)
{
    sqlite3* db = nullptr;
    const QByteArray path = QDir(Folder).filePath(EngineStoreFileName).toUtf8();
    QStringList row;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "no store file " << path.constData();
        sqlite3_close(db);
        return row;
    }
    sqlite3_busy_timeout(db, 10000);
    QStringList quoted;
    for (const QString& c : Columns)
        quoted << u("\"") + c + u("\"");
    const QByteArray sql = (u("SELECT ") + quoted.join(u(", ")) + u(" FROM \"") + Table + u("\" WHERE \"Number\" = ?"))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(stmt, 1, Number);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < int(Columns.size()); ++i)
                row << (sqlite3_column_type(stmt, i) == SQLITE_FLOAT
                            ? QString::number(sqlite3_column_double(stmt, i), 'g', 17)
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

class DbNehodaPolProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        // What the executable registers for the level's record dialog.
        TDbNehodaPolDlg::Register();
        FOldExec = TAplikRes::ExecDialog;
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldExec;
        RegisterMaskDlg(TDbNehodaPolDlg::cLevel, nullptr);
        AccidentProgram::TearDown();
    }

private:
    std::function<int(QDialog&)> FOldExec;
};

TEST_F(DbNehodaPolProgram, AnAccidentIsEnteredChangedAndStored)
{
    const TGrfIdt idt = TGrfIdt::Make(1, 10, 0, 1);
    bool created = false, changed = false, grfObj = false;
    QString shownId, shownDate, title;
    QStringList stored;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(idt);
        point->SetOrigin(TMapCoordF(1000, 2000));
        ASSERT_TRUE(file->ObjectInsert(point, false));

        // Entered.
        TAplikRes::ExecDialog = [](QDialog& d) {
            auto& dlg = dynamic_cast<TDbNehodaPolDlg&>(d);
            dlg.IdEdi->setText(u("KRPA-1/2026"));
            dlg.CasDateEdi->SetDate(EncodeDate(2026, 3, 4));
            dlg.CasTimeEdi->setText(u("17:45:00"));
            for (const auto& [name, value] : {std::pair{"DruhNehodyEdi", 4.0}, std::pair{"UsmrcenoEdi", 1.0},
                                              std::pair{"HlavniPricinyEdi", 201.0}})
                SetPolItemValue(dlg.findChild<QWidget*>(QString::fromLatin1(name)), value);
            dlg.OKBtn->click();
            return dlg.result();
        };
        TMaskDlgPtr dlg = MaskDlgForLevel(idt.Level);
        ASSERT_TRUE(dlg);
        created = dlg->Execute(matCreate, point, {});
        dlg.reset();

        // Opened again on its record, one item changed.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto& dlg = dynamic_cast<TDbNehodaPolDlg&>(d);
            shownId = dlg.IdEdi->text();
            shownDate = dlg.CasDateEdi->text() + u(" ") + dlg.CasTimeEdi->text();
            title = dlg.windowTitle();
            SetPolItemValue(dlg.findChild<QWidget*>(u("HlavniPricinyEdi")), 405);
            dlg.OKBtn->click();
            return dlg.result();
        };
        dlg = MaskDlgForLevel(idt.Level);
        ASSERT_TRUE(dlg);
        changed = dlg->Execute(matEdit, point, {});
        grfObj = static_cast<TDbNehodaPolDlg&>(*dlg).Data().GrfObj;
        dlg.reset();

        stored = StoredRow(StoreFolder(layer->ActiveDatabaseName()), layer->ActiveTableName() + cNehPolSuffix, 1,
                           {u("Id"), u("Cas"), u("DruhNehody"), u("Usmrceno"), u("HlavniPriciny"), u("GrfObj")});
        file->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(created);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(grfObj) << "the point is in the active file";
    EXPECT_EQ(shownId, u("KRPA-1/2026"));
    EXPECT_EQ(shownDate, u("4.3.2026 17:45:00"));
    EXPECT_TRUE(title.startsWith(u("Editace "))) << title.toStdString();
    ASSERT_EQ(stored.size(), 6) << Messages.join(u("\n")).toStdString();
    EXPECT_EQ(stored[0], u("KRPA-1/2026"));
    EXPECT_DOUBLE_EQ(stored[1].toDouble(), EncodeDateTime(2026, 3, 4, 17, 45, 0, 0));
    EXPECT_EQ(stored.mid(2, 3), (QStringList{u("4"), u("1"), u("405")}));
    EXPECT_EQ(stored[5], u("1"));
}

} // namespace

} // namespace dbnehodapolprogramtest
