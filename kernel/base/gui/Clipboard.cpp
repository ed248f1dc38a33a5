/*
 * Moves bytes between an IStream and Qt's clipboard under a MIME type. Writing goes through
 * IStreamToMimeData, which also works on a QMimeData of the caller's own; both clipboard
 * directions get the board from one guarded helper.
 */
#include "kernel/base/gui/Clipboard.h"

#include "kernel/base/Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* clipboard()
{
    // A console program, or a call made before the application object exists, raises here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EInOutError(QStringLiteral("The clipboard needs the graphical user interface"));
    return QGuiApplication::clipboard();
}

} // namespace

QString RegisterClipboardFormat(const QString& Name)
{
    // A MIME subtype holds no blanks: lower case, blanks as "-".
    QString Subtype = Name.toLower();
    Subtype.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("application/x-karbolinex-") + Subtype;
}

IStreamAdapterPtr ClipboardToIStream(const QString& Format)
{
    const QMimeData* data = clipboard()->mimeData();
    if (!data || !data->hasFormat(Format))
        return nullptr;
    return NewMemoryStreamAdapter(data->data(Format));
}

void IStreamToClipboard(const QString& Format, IStream& Stream)
{
    QClipboard* board = clipboard();
    auto* mime = new QMimeData;
    IStreamToMimeData(*mime, Format, Stream);
    // The clipboard takes ownership of mime, so it must not be deleted here; the former content is
    // replaced as a whole.
    board->setMimeData(mime);
}

void IStreamToMimeData(QMimeData& Mime, const QString& Format, IStream& Stream)
{
    const int64_t size = GetIStreamSize(&Stream);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    Stream.Seek(0, IStream::STREAM_SEEK_SET);
    int64_t got = 0;
    while (got < size) {
        const int64_t n = Stream.Read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    // When the stream ends early, this cuts off the uninitialized tail of the buffer.
    bytes.truncate(qsizetype(got));
    Mime.setData(Format, bytes);
}
