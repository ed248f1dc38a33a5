/*
 * Gives the export tests two server data folders that they can fill, run an export between and
 * count again. SetUp prepares the process-wide drivers, object classes, server library and
 * connection files, so derived fixtures call it before their own set-up. Seed and Count both work
 * through WithFolder, which swaps the global Map while their code runs; that is why they fetch the
 * table manager from Map. They agree on levels, table names and the session name, so what Count
 * returns can be compared directly with what Seed was asked to write.
 */
#pragma once
// Two installations of the in-process application server in one temporary
// folder: data folders "A" (this installation's) and "B" (the central one),
// the connection files "karbolinex.asc" naming A and "karbolinex.cen"
// naming B (or what the test writes). The graphic file "MistaStretu" of a
// folder is filled and read through a client of its own, with a service
// registry of its own on this thread for the time of the call.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/server/Asc.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/TestSupport.h"

#include <QFile>
#include <functional>

#include <gtest/gtest.h>

namespace central_world {

inline const QString cMista = QStringLiteral("MistaStretu");

// What a folder's "MistaStretu" holds: counts of collision places (objects
// of level 11), sketch objects (level 20), collision-place rows and sketch
// rows.
struct TCounts
{
    // The order is part of the interface, since tests fill it by position: three places with two
    // sketches each are TCounts{3, 6, 3, 6}.
    int Places = 0, Sketches = 0, Rows = 0, SketchRows = 0;
    bool operator==(const TCounts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TCounts;
// a failed comparison then prints named counts.
inline void PrintTo(const TCounts& c, std::ostream* os)
{
    *os << "places " << c.Places << ", sketches " << c.Sketches << ", rows " << c.Rows << ", sketch rows "
        << c.SketchRows;
}

class CentralWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        TidaNexusSession::RegisterDriver();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        qputenv(cAdminPasswordEnv, "První heslo 0");
        AppServerConfigure(Folder("A"), {});
        InstallAppServerLibrary();
        // Both files give the same address and port, so data-path alone tells the two servers
        // apart. A test makes them one server by rewriting the second file with A's path.
        WriteFile("karbolinex.asc", "[Connection]\naddress=<dll>\nport=8403\ndata-path=" + Folder("A").toUtf8() + "\n");
        WriteFile("karbolinex.cen", "[Connection]\naddress=<dll>\nport=8403\ndata-path=" + Folder("B").toUtf8() + "\n");
    }
    // Takes back the process-wide library and variable; a derived fixture calls it last, after its
    // own clean-up.
    void TearDown() override
    {
        SetAscServerLibrary({});
        qunsetenv(cAdminPasswordEnv);
    }

    QString Folder(const char* Name) const { return Dir.file(QString::fromLatin1(Name)); }
    // Truncating lets a test replace a file that SetUp wrote. The text is flushed when f goes out
    // of scope, before the caller continues.
    void WriteFile(const char* Name, const QByteArray& Text)
    {
        QFile f(Dir.file(QString::fromLatin1(Name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Text);
    }

    // Runs Work with a client connected to the folder's server (session
    // "seed") under a registry of its own; the thread's registry comes back.
    void WithFolder(const QString& Folder, const std::function<void(TAsc& Asc, const QString& Db)>& Work)
    {
        const IMapInterfacePtr previous = Map;
        auto registry = std::make_shared<TMapInterface>();
        auto ida = std::make_shared<TidaManager>();
        registry->SetIda(ida);
        Map = registry;
        {
            auto asc = std::make_shared<TAsc>(ida);
            // Must precede Connect: the address and port are the same for either folder, so this
            // path is what selects A or B.
            asc->SetDllDataPath(Folder);
            QString error;
            const bool ok = asc->Connect(apTool, QStringLiteral("seed"), QString(), QStringLiteral("<dll>"), 8403,
                                         QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"), QString(), error);
            EXPECT_TRUE(ok) << error.toStdString();
            // Without a connection Work is skipped and the test fails, but the registry is still
            // put back.
            if (ok) {
                registry->SetAsc(asc);
                Work(*asc, asc->GetDbProxy(ltGrf));
                registry->SetAsc(nullptr);
            }
            asc->Disconnect();
        }
        Map = previous;
    }
    // ooCanCreate lets Count open a folder that nothing has filled yet, which then counts as four
    // zeros.
    static TidaTableOpenOptions Options()
    {
        return TidaTableOpenOptions{ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                                    ooTestIndices};
    }

    // Collision places 1..Count in the folder's "MistaStretu", each with
    // Sketch sketch objects and their rows.
    void Seed(const QString& Folder, int Count, int Sketch)
    {
        // A failed ASSERT leaves only this lambda, so WithFolder still disconnects and restores
        // Map. Numbering starts at 1 on each call, so seeding both folders gives them clashing
        // place numbers.
        WithFolder(Folder, [&](TAsc& Asc, const QString& Db) {
            TIdaError error;
            const IGrfFilePtr f = TGrfFile::FreeOpen(ltGrf, QStringLiteral("seed"), Db, cMista, QString(),
                                                     Asc.GetAppOwner(), Asc.GetAppName(), Options(), error);
            ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
            const INehodaRZVPtr t =
                TNehodaRZV::Open(Map->GetIda()->GetSession(QStringLiteral("seed")), Db, cMista + cNehRzvSuffix, true,
                                 error);
            ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
            IZakresFilePtr z;
            ASSERT_TRUE(TZakresFile::Open(QStringLiteral("seed"), Db, cMista + cZakresSuffix, QString(), true, false, z));
            for (int n = 1; n <= Count; ++n) {
                auto p = NewMapObject<TObjPoint>();
                p->SetIdt(TGrfIdt::Make(1, 11, 0, n));
                p->SetOrigin(TMapCoordF(1000 + n, 2000));
                ASSERT_TRUE(f->ObjectInsert(p, false));
                TNehodaRzvRec r;
                r.Idt = p->GetIdt();
                r.IdNeh = QStringLiteral("KRPA-%1/2021").arg(n);
                ASSERT_TRUE(t->RecordAdd(r));
                for (int i = 1; i <= Sketch; ++i) {
                    auto l = NewMapObject<TObjLine>();
                    // Place 2's third sketch gets third field 2 and number 23. The numbers alone
                    // stay distinct up to ten sketches a place; beyond that the third field
                    // separates them.
                    l->SetIdt(TGrfIdt::Make(2, 20, n, 10 * n + i));
                    l->SetElementCount(1);
                    l->SetElementCoords(0, {TMapCoordF(1000 + n, 2000), TMapCoordF(1010 + n, 2000 + i)});
                    ASSERT_TRUE(f->ObjectInsert(l, false));
                    TZakresRec zr;
                    zr.Idt = l->GetIdt();
                    // Restarts at 1 for each place, unlike the object number.
                    zr.Id = i;
                    ASSERT_TRUE(z->Add(zr));
                }
            }
            // Closed here because the client disconnects as soon as Work returns.
            z->Close();
            t->Close();
            f->Close();
        });
    }

    TCounts Count(const QString& Folder)
    {
        TCounts c;
        WithFolder(Folder, [&](TAsc& Asc, const QString& Db) {
            TIdaError error;
            const IGrfFilePtr f = TGrfFile::FreeOpen(ltGrf, QStringLiteral("seed"), Db, cMista, QString(),
                                                     Asc.GetAppOwner(), Asc.GetAppName(), Options(), error);
            ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
            // Objects are counted apart from rows, so a half-finished move shows: after the
            // injected exception A has one place but two rows.
            f->ReadObjects(pmNone, QString(), [&c](const IGrfObjectPtr& o) {
                if (o->GetIdt().Level == 11)
                    ++c.Places;
                else if (o->GetIdt().Level == 20)
                    ++c.Sketches;
            });
            const INehodaRZVPtr t =
                TNehodaRZV::Open(Map->GetIda()->GetSession(QStringLiteral("seed")), Db, cMista + cNehRzvSuffix, true,
                                 error);
            ASSERT_TRUE(t);
            c.Rows = t->RecordCount();
            IZakresFilePtr z;
            ASSERT_TRUE(TZakresFile::Open(QStringLiteral("seed"), Db, cMista + cZakresSuffix, QString(), true, false, z));
            c.SketchRows = z->RecordCount();
            z->Close();
            t->Close();
            f->Close();
        });
        return c;
    }

    // As a base-class member it outlives the members of derived fixtures.
    karbo::test::TempDir Dir;
};

} // namespace central_world
