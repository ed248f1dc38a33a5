#pragma once
// The lookup in the public business register ARES: one query by company
// number (IČ) or by part of the company name, sent over HTTP(S) by the program's one HTTP exchange,
// its XML reply checked and read into a list of subjects (name, IČ, address,
// legal form, date of foundation, insolvency).
//
// The register's address (scheme and host) is a program setting,
// cAresAddressSetting, empty until someone sets it; without it no query is
// sent. Execute blocks the calling thread until the reply is in or a time
// limit ran out (connect cAresConnectTimeoutMs, whole reply
// cAresReplyTimeoutMs) and shows the hourglass meanwhile. It is meant for the
// main thread of the program, one query at a time per object.
#include "kernel/base/DateTime.h"
#include "kernel/base/Xml.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

enum tAresFind { afICO, afNAME };

// One subject of the register.
struct tSubData
{
    TDateTime DatumVzniku = 0; // date of foundation; 0 when missing or invalid
    uint16_t PravniForma = 0;  // legal-form code; 0 when missing
    QString ICO;
    QString ObchodniNazev;
    QString Okres;
    QString Obec;
    QString CastObce;
    QString MestCast;
    QString Ulice;
    QString CisloDomovni;
    QString CisloOrient;
    QString PSC; // as delivered: five digits without a blank
    bool Insolvence = false;

    void Null() { *this = tSubData(); }
    // The Czech text of a legal-form code; empty for a code the table lacks.
    static QString PopisPravniFormy(int Kod);
    // Street with its numbers, municipality, its part and postal code, as
    // one line of an address.
    QString Adresa() const;

    bool operator==(const tSubData&) const = default;
};

using TAresSubjects = std::vector<tSubData>;

// The program setting that holds the register's address, such as
// "http://host" or "https://host"; the query's path follows it.
extern const QString cAresAddressSetting;
// Time to establish the connection, and to receive the whole reply: a
// register that does not answer must not hold the program for longer.
constexpr int cAresConnectTimeoutMs = 10 * 1000;
constexpr int cAresReplyTimeoutMs = 30 * 1000;
// The longest reply accepted: 50 subjects take a few tens of kilobytes.
constexpr qint64 cAresMaxReplyBytes = 1024 * 1024;
// The most subjects a query by name asks for, and so the most a reply may count.
constexpr int cAresMaxSubjects = 50;

class tAresData
{
public:
    // With a ProxyServer the queries go through it (ProxyPort, no user).
    tAresData(const QString& ProxyServer = {}, int ProxyPort = 0);
    ~tAresData();
    tAresData(const tAresData&) = delete;
    tAresData& operator=(const tAresData&) = delete;

    // Runs one query; true when the reply was read, the subjects are then in
    // Subjects. False with the reason in ErrStr; no subjects then.
    bool Execute(const QString& Value, tAresFind AresFind);

    // The URL templates, each with one %s for the searched value; empty
    // while the register's address is not set.
    QString UrlICO() const { return FUrlICO; }
    void SetUrlICO(const QString& Value) { FUrlICO = Value; }
    QString UrlName() const { return FUrlName; }
    void SetUrlName(const QString& Value) { FUrlName = Value; }
    QString ErrStr() const { return FErrStr; }
    int Count() const { return int(FSubData.size()); }
    const TAresSubjects& Subjects() const { return FSubData; }
    // The text of the last reply.
    QString XmlData() const { return FXmlData; }

    // The time limits of a query, in milliseconds (tests shorten them).
    void SetTimeLimits(int ConnectMs, int ReplyMs);

    // A subject's fields by index; an index at or beyond Count gives the
    // empty text, 0 or false.
    QString GetICO(uint8_t Ind) const { return GetSubject(Ind).ICO; }
    QString GetObchodniNazev(uint8_t Ind) const { return GetSubject(Ind).ObchodniNazev; }
    QString GetOkres(uint8_t Ind) const { return GetSubject(Ind).Okres; }
    QString GetObec(uint8_t Ind) const { return GetSubject(Ind).Obec; }
    QString GetCastObce(uint8_t Ind) const { return GetSubject(Ind).CastObce; }
    QString GetMestCast(uint8_t Ind) const { return GetSubject(Ind).MestCast; }
    QString GetUlice(uint8_t Ind) const { return GetSubject(Ind).Ulice; }
    QString GetCisloDomovni(uint8_t Ind) const { return GetSubject(Ind).CisloDomovni; }
    QString GetOrient(uint8_t Ind) const { return GetSubject(Ind).CisloOrient; }
    QString GetPSC(uint8_t Ind) const { return GetSubject(Ind).PSC; }
    TDateTime GetDatumVzniku(uint8_t Ind) const { return GetSubject(Ind).DatumVzniku; }
    uint16_t GetKodPravniFormy(uint8_t Ind) const { return GetSubject(Ind).PravniForma; }
    bool GetInsolvence(uint8_t Ind) const { return GetSubject(Ind).Insolvence; }
    tSubData GetSubject(uint8_t Ind) const;
    static QString GetPopisPravniFormy(int Kod) { return tSubData::PopisPravniFormy(Kod); }

private:
    struct THttpReply
    {
        long Status = 0;
        QString StatusText;
        QByteArray ContentType;
        QByteArray Body;
    };
    // Sends the GET request; false with FErrStr set when no reply came.
    bool Get(const QString& Url, THttpReply& Reply);
    bool ParseReply();
    void ReadRecord(const IXmlNodePtr& Record, tSubData& Data) const;

    QString FProxyServer;
    int FProxyPort = 0;
    QString FErrStr;
    std::shared_ptr<TXmlDocument> FXml;
    TAresSubjects FSubData;
    QString FXmlData;
    QString FUrlICO;
    QString FUrlName;
    int FConnectTimeoutMs = cAresConnectTimeoutMs;
    int FReplyTimeoutMs = cAresReplyTimeoutMs;
};
