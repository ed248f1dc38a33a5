#pragma once
// A tiny video for the tests that play real media: a RIFF AVI of one
// Motion-JPEG stream whose frames QImage draws and encodes (each frame its
// own colour with its number), so no video file is kept in the tree and no
// encoding program is needed. Test support only.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace mjpegavi {

inline void PutU32(QByteArray& Out, quint32 Value)
{
    char b[4];
    qToLittleEndian(Value, b);
    Out.append(b, 4);
}

inline void PutU16(QByteArray& Out, quint16 Value)
{
    char b[2];
    qToLittleEndian(Value, b);
    Out.append(b, 2);
}

inline void PutChunk(QByteArray& Out, const char* FourCC, const QByteArray& Data)
{
    Out.append(FourCC, 4);
    PutU32(Out, quint32(Data.size()));
    Out.append(Data);
    if (Data.size() % 2)
        Out.append('\0');
}

inline QByteArray List(const char* Type, const QByteArray& Body)
{
    QByteArray data(Type, 4);
    data.append(Body);
    QByteArray out;
    PutChunk(out, "LIST", data);
    return out;
}

// The JPEG of frame Index: a hue of its own and its number.
inline QByteArray Frame(int Width, int Height, int Index, int Count)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((Index * 360 / std::max(1, Count)) % 360, 200, 220));
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignCenter, QString::number(Index));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return jpeg;
}

// Writes Frames frames of Width x Height at Fps frames a second to Path;
// false when a frame cannot be encoded or the file cannot be written.
inline bool WriteMjpegAvi(const QString& Path, int Width, int Height, int Fps, int Frames)
{
    std::vector<QByteArray> frames;
    quint32 largest = 0;
    for (int i = 0; i < Frames; ++i) {
        frames.push_back(Frame(Width, Height, i, Frames));
        if (frames.back().isEmpty())
            return false;
        largest = std::max(largest, quint32(frames.back().size()));
    }
    QByteArray avih;
    PutU32(avih, quint32(1000000 / Fps)); // microseconds a frame
    PutU32(avih, largest * quint32(Fps));  // bytes a second at most
    PutU32(avih, 0);                       // padding granularity
    PutU32(avih, 0x10);                    // has an index
    PutU32(avih, quint32(Frames));
    PutU32(avih, 0);                       // initial frames
    PutU32(avih, 1);                       // streams
    PutU32(avih, largest);
    PutU32(avih, quint32(Width));
    PutU32(avih, quint32(Height));
    for (int i = 0; i < 4; ++i)
        PutU32(avih, 0);

    QByteArray strh("vidsMJPG", 8);
    PutU32(strh, 0);  // flags
    PutU16(strh, 0);  // priority
    PutU16(strh, 0);  // language
    PutU32(strh, 0);  // initial frames
    PutU32(strh, 1);  // scale
    PutU32(strh, quint32(Fps)); // rate: rate / scale frames a second
    PutU32(strh, 0);  // start
    PutU32(strh, quint32(Frames));
    PutU32(strh, largest);
    PutU32(strh, 0xFFFFFFFFu); // quality: the default
    PutU32(strh, 0);           // sample size: varies
    PutU16(strh, 0);
    PutU16(strh, 0);
    PutU16(strh, quint16(Width));
    PutU16(strh, quint16(Height));

    QByteArray strf;
    PutU32(strf, 40);
    PutU32(strf, quint32(Width));
    PutU32(strf, quint32(Height));
    PutU16(strf, 1);  // planes
    PutU16(strf, 24); // bits a pixel
    strf.append("MJPG", 4);
    PutU32(strf, quint32(Width * Height * 3));
    for (int i = 0; i < 4; ++i)
        PutU32(strf, 0);

    QByteArray strl;
    PutChunk(strl, "strh", strh);
    PutChunk(strl, "strf", strf);
    QByteArray hdrl;
    PutChunk(hdrl, "avih", avih);
    hdrl.append(List("strl", strl));

    QByteArray movi;
    QByteArray idx1;
    for (const QByteArray& f : frames) {
        // Offsets count from the "movi" type, as the readers expect.
        const quint32 offset = quint32(4 + movi.size());
        PutChunk(movi, "00dc", f);
        idx1.append("00dc", 4);
        PutU32(idx1, 0x10); // a key frame
        PutU32(idx1, offset);
        PutU32(idx1, quint32(f.size()));
    }
    QByteArray body("AVI ", 4);
    body.append(List("hdrl", hdrl));
    body.append(List("movi", movi));
    PutChunk(body, "idx1", idx1);
    QByteArray riff;
    PutChunk(riff, "RIFF", body);

    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(riff) == riff.size();
}

} // namespace mjpegavi
