#pragma once
// The public cadastral viewer of a parcel: the address made from the
// user's configured template and the parcel's register identifier, opened
// in the desktop's browser.
//
// The identifier comes from the data: it enters the address percent-encoded
// and only in place of the template's one "%s"; a template with any other
// "%" form, or without "%s", is taken as it stands. Only http and https
// addresses are opened. Main thread only.
#include <QString>
#include <QUrl>

#include <functional>

// The address; at most ParInfoUrlMaxLength characters.
constexpr int ParInfoUrlMaxLength = 2047;
QString ParInfoAddress(const QString& Template, const QString& ParcelId);

// Opens the address; a refused address or a failure to open it gives the
// default beep and no message. False then.
bool OpenParInfoUrl(const QString& Template, const QString& ParcelId);

// The opener (tests); null puts the desktop's back. Returns the previous one.
using TParInfoOpener = std::function<bool(const QUrl& Url)>;
TParInfoOpener SetParInfoOpener(TParInfoOpener Opener);
