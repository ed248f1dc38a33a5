// A second process on an engine store, for the tests of what one process sees
// of another's opens and locks. It reads one command a line from its input
// (words separated by tabs) and answers one line each:
//   open <folder> <table> shared|exclusive   ok | err <code>
//   first                                    ok | err <code>   (stands on the first record)
//   tablelock read|write                     ok | err <code>
//   tableunlock, recunlock, close            ok
//   reclock                                  ok | err <code>   (the record stood on)
//   tablelocked read|write, reclocked        0 not at all, 1 by us, 2 by another
//   rewrite                                  ok | err <code>   (writes the record stood on back)
//   insert                                   ok | err <code>   (a record of empty fields)
//   exists <folder> <table>                  1 | 0
//   server <host> <port> <database> <user> <password>
//                                            ok   (later opens are of that
//                                            database server; <folder> is then
//                                            the database's name)
//   quit
#include "platform/engine/Engine.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

QString Answer(TnxResult r)
{
    return r == nxOK ? QStringLiteral("ok") : QStringLiteral("err %1").arg(r);
}

std::shared_ptr<TEngineSession> GSession = std::make_shared<TEngineSession>();

std::shared_ptr<TEngineDatabase> OpenDatabase(const QString& folder)
{
    std::shared_ptr<TEngineDatabase> db;
    TEngineDatabase::Open(GSession, akPath, folder, omReadWrite, 5000, db);
    return db;
}

} // namespace

int main()
{
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cursor;
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).split(QLatin1Char('\t'));
        const QString& cmd = w.value(0);
        QString out;
        if (cmd == QLatin1String("quit"))
            break;
        if (cmd == QLatin1String("server")) {
            TPgConnectInfo info;
            info.Host = w.value(1);
            info.Port = w.value(2).toInt();
            info.Database = w.value(3);
            info.User = w.value(4);
            info.Password = w.value(5);
            GSession = std::make_shared<TEngineSession>();
            GSession->SetServer(info);
            out = QStringLiteral("ok");
        } else if (cmd == QLatin1String("open")) {
            cursor.reset();
            db = OpenDatabase(w.value(1));
            TnxResult r = db ? db->CursorOpen(w.value(2), QString(), omReadWrite,
                                              w.value(3) == QLatin1String("exclusive") ? smExclusive : smShared, 5000,
                                              cursor)
                             : nxeUnknownDatabase;
            out = Answer(r);
        } else if (cmd == QLatin1String("exists")) {
            std::shared_ptr<TEngineDatabase> other = OpenDatabase(w.value(1));
            bool exists = false;
            if (other)
                other->TableExists(w.value(2), exists);
            out = exists ? QStringLiteral("1") : QStringLiteral("0");
        } else if (!cursor) {
            out = QStringLiteral("err no cursor");
        } else if (cmd == QLatin1String("first")) {
            cursor->SetToBegin();
            out = Answer(cursor->Next());
        } else if (cmd == QLatin1String("tablelock")) {
            out = Answer(cursor->TableLockAcquire(w.value(1) == QLatin1String("write") ? nxltWriteLock : nxltReadLock));
        } else if (cmd == QLatin1String("tableunlock")) {
            out = Answer(cursor->TableLockReleaseAll());
        } else if (cmd == QLatin1String("reclock")) {
            out = Answer(cursor->RecordLockAcquire());
        } else if (cmd == QLatin1String("recunlock")) {
            out = Answer(cursor->RecordLockReleaseAll());
        } else if (cmd == QLatin1String("tablelocked")) {
            out = QString::number(
                cursor->TableLockPresent(w.value(1) == QLatin1String("write") ? nxltWriteLock : nxltReadLock));
        } else if (cmd == QLatin1String("reclocked")) {
            out = QString::number(cursor->RecordLockPresent());
        } else if (cmd == QLatin1String("rewrite")) {
            TnxValues rec;
            TnxResult r = cursor->RecordGet(rec, false);
            // Blobs not read stay as they are.
            QVector<bool> write(rec.size(), true);
            for (int i = 0; i < rec.size(); ++i)
                write[i] = !IsBlobFieldType(cursor->Dictionary().Fields[i].Type);
            out = Answer(r != nxOK ? r : cursor->Modify(rec, write));
        } else if (cmd == QLatin1String("insert")) {
            TnxValues rec(cursor->Dictionary().Fields.size());
            out = Answer(cursor->Insert(rec));
        } else if (cmd == QLatin1String("close")) {
            cursor.reset();
            out = QStringLiteral("ok");
        } else
            out = QStringLiteral("err unknown command");
        std::cout << out.toStdString() << std::endl;
    }
    return 0;
}
