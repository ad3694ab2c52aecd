#pragma once

#include <QString>
#include <QStringList>

typedef void CURL;

// What one libcurl handle needs besides its URL; filled on the main thread and copied into the web thread.
struct TCurlOptions {
    int ConnectTimeout = 30; // seconds
    int RequestTimeout = 30; // seconds, the whole request
    QString CAFile;          // extra trusted certificates, next to the system store
    bool UseProxy = false;
    QString ProxyServer;
    int ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
    int ProxyAuthType = 0; // 0 none, 1 basic, 2 digest, 3 NTLM
};

// CURLAUTH_* for a proxy authentication kind; an unknown kind is none.
unsigned long CurlProxyAuth(int AuthType);

// The proxy URL given to CURLOPT_PROXY: "" (no proxy, the environment's proxy variables ignored too) unless a proxy
// is configured.
QString CurlProxyUrl(const TCurlOptions& Options);

// Sets the options every request shares: TLS 1.2 or later with peer and host verified, time-outs, no signals, the
// proxy (or none). Returns false with the reason when libcurl refuses one.
bool ApplyCurlOptions(CURL* Handle, const TCurlOptions& Options, QString& Error);

// The SMTP URL and CURLOPT_USE_SSL value for a TLS mode (0 none, 1 implicit, 2 required, 3 explicit).
struct TSmtpTarget {
    QString Url;
    long UseSSL = 0;
};
// False with the reason for a mode that cannot be used: an unknown mode, or mode 0 with a password (it would travel
// in the clear).
bool SmtpTarget(const QString& Host, int Port, int TLSMode, bool HasPassword, TSmtpTarget& Target, QString& Error);

// The attachment list of an e-mail: ";" and "," separate, entries trimmed, blanks dropped.
QStringList SplitAttachments(const QString& Attachments);
// The addresses of an address list ("a@x, Name <b@y>; c@z"), each the part between <> when present.
QStringList SplitAddresses(const QString& List);
// A header value with CR and LF removed, RFC 2047-encoded when not plain ASCII.
QByteArray MailHeaderValue(const QString& Value);
