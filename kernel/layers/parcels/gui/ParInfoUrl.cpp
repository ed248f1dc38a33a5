/*
 * Builds the viewer address from a template and an identifier, checks it, and hands it to a
 * replaceable opener, or to the desktop when none is set.
 */
#include "kernel/layers/parcels/gui/ParInfoUrl.h"

#include "kernel/controls/ColorProfile.h"

#include <QDesktopServices>

#include <utility>

namespace {

TParInfoOpener& opener()
{
    static TParInfoOpener proc;
    return proc;
}

// Exactly one "%s" and no other "%" in the text.
bool HasSingleStringArgument(const QString& Text)
{
    // "a%20b/%s" holds two percent signs, so it fails and is left unfilled.
    const int at = Text.indexOf(QLatin1String("%s"));
    return at >= 0 && Text.count(u'%') == 1;
}

} // namespace

QString ParInfoAddress(const QString& Template, const QString& ParcelId)
{
    QString address = Template.trimmed();
    if (HasSingleStringArgument(address))
        address.replace(QLatin1String("%s"), QString::fromLatin1(QUrl::toPercentEncoding(ParcelId)));
    // Cut after the insertion, so the limit covers the encoded identifier too, where "12/3" has
    // become "12%2F3".
    return address.left(ParInfoUrlMaxLength);
}

bool OpenParInfoUrl(const QString& Template, const QString& ParcelId)
{
    const QUrl url(ParInfoAddress(Template, ParcelId), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    bool opened = false;
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        SystemBeep();
    return opened;
}

TParInfoOpener SetParInfoOpener(TParInfoOpener Opener)
{
    return std::exchange(opener(), std::move(Opener));
}
