#pragma once
// The shared fixture of the driver tests on the dBase driver: session "test"
// and database "data" over a temporary folder, with helpers for the file
// side (paths, bytes, the published header layout).
#include "../IdaFixture.h"

#include <QFile>

class DbfFixture : public IdaFixtureBase
{
protected:
    TIdaDriver Driver() const override { return TIdaDriver::Dbase; }

    IidaSessionPtr Session() { return Mgr->SessionOpen(QStringLiteral("test")); }
    IidaDatabasePtr Db() { return Session()->DatabaseOpen(QStringLiteral("data")); }
    QString File(const QString& name) const { return Dir->file(name); }

    IidaTablePtr Open(const QString& name, const TidaFields& fields, TidaTableOpenOptions options = {ooCanCreate},
                      const TidaTableInfo& info = TidaTableInfo())
    {
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), name, QString(), fields, {}, info,
                              options, nullptr, nullptr);
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // The published dBase header: byte 29 the language driver, field
    // descriptors of 32 bytes from byte 32 (name in 11 bytes, type letter at
    // 11, length at 16, decimals at 17), ended by 0x0D.
    struct THeaderField
    {
        QByteArray Name;
        char Type;
        int Length;
        int Decimals;
    };
    static int LanguageByte(const QByteArray& file) { return static_cast<unsigned char>(file.at(29)); }
    static int RecordCountOf(const QByteArray& file)
    {
        const auto* u = reinterpret_cast<const unsigned char*>(file.constData());
        return int(u[4] | (u[5] << 8) | (u[6] << 16) | (u[7] << 24));
    }
    static QList<THeaderField> HeaderFields(const QByteArray& file)
    {
        QList<THeaderField> out;
        for (int at = 32; at + 32 <= file.size() && file.at(at) != 0x0D; at += 32) {
            const QByteArray d = file.mid(at, 32);
            QByteArray name = d.left(11);
            if (const int nul = int(name.indexOf('\0')); nul >= 0)
                name.truncate(nul);
            out.append({name, d.at(11), static_cast<unsigned char>(d.at(16)), static_cast<unsigned char>(d.at(17))});
        }
        return out;
    }
};
