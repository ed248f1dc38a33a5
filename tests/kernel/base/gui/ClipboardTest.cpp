/*
 * Sends streams through the application's clipboard under formats registered by name and reads
 * them back. The clipboard is shared by the tests, so each one places its own data before it
 * reads.
 */
#include "kernel/base/gui/Clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipboardtest {

namespace {

// Since 31 is odd, the bytes run through 256 different values before they repeat; with seed 3 they
// begin 3, 34, 65.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

TEST(Clipboard, StreamRoundTripUnderAPrivateFormat)
{
    const QString format = RegisterClipboardFormat(QStringLiteral("GrfObjects"));
    IStreamPtr source = NewMemoryIStream(pattern(70000, 3));
    source->Seek(10, IStream::STREAM_SEEK_SET);
    IStreamToClipboard(format, *source);
    EXPECT_EQ(source->Seek(0, IStream::STREAM_SEEK_CUR), 70000);  // left at its end

    const QMimeData* placed = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->hasFormat(format));

    IStreamAdapterPtr back = ClipboardToIStream(format);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPosition(), 0);
    EXPECT_EQ(CompareIStreams(back, source), 0);

    // A format that was not placed gives a null pointer, whereas placed but empty data gives a
    // stream of size 0.
    EXPECT_EQ(ClipboardToIStream(RegisterClipboardFormat(QStringLiteral("Other"))), nullptr);
}

TEST(Clipboard, EmptyStreamPlacesEmptyData)
{
    const QString format = RegisterClipboardFormat(QStringLiteral("Empty"));
    IStreamPtr empty = NewMemoryIStream();
    IStreamToClipboard(format, *empty);
    IStreamAdapterPtr back = ClipboardToIStream(format);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSize(), 0);
}

} // namespace

} // namespace clipboardtest
