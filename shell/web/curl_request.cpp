#include "shell/web/curl_request.h"

#include <QRegularExpression>
#include <curl/curl.h>

unsigned long CurlProxyAuth(int AuthType) {
    switch (AuthType) {
    case 1:
        return CURLAUTH_BASIC;
    case 2:
        return CURLAUTH_DIGEST;
    case 3:
        return CURLAUTH_NTLM;
    default:
        return CURLAUTH_NONE;
    }
}

QString CurlProxyUrl(const TCurlOptions& Options) {
    if (!Options.UseProxy || Options.ProxyServer.trimmed().isEmpty()) return QString();
    QString Server = Options.ProxyServer.trimmed();
    if (!Server.contains(QStringLiteral("://"))) Server.prepend(QStringLiteral("http://"));
    if (Options.ProxyPort > 0) Server += QLatin1Char(':') + QString::number(Options.ProxyPort);
    return Server;
}

namespace {

bool Check(CURLcode Code, QString& Error) {
    if (Code == CURLE_OK) return true;
    Error = QString::fromUtf8(curl_easy_strerror(Code));
    return false;
}

} // namespace

bool ApplyCurlOptions(CURL* Handle, const TCurlOptions& Options, QString& Error) {
    const QByteArray CAFile = Options.CAFile.toLocal8Bit();
    const QByteArray Proxy = CurlProxyUrl(Options).toUtf8();
    bool Ok = Check(curl_easy_setopt(Handle, CURLOPT_NOSIGNAL, 1L), Error) &&
              Check(curl_easy_setopt(Handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2)), Error) &&
              Check(curl_easy_setopt(Handle, CURLOPT_SSL_VERIFYPEER, 1L), Error) &&
              Check(curl_easy_setopt(Handle, CURLOPT_SSL_VERIFYHOST, 2L), Error) &&
              Check(curl_easy_setopt(Handle, CURLOPT_CONNECTTIMEOUT, long(qMax(1, Options.ConnectTimeout))), Error) &&
              Check(curl_easy_setopt(Handle, CURLOPT_TIMEOUT, long(qMax(1, Options.RequestTimeout))), Error) &&
              // An empty proxy also keeps http_proxy, https_proxy and ALL_PROXY of the environment out.
              Check(curl_easy_setopt(Handle, CURLOPT_PROXY, Proxy.constData()), Error);
    if (Ok && !CAFile.isEmpty()) {
        // CAINFO replaces the bundle, so the system folder is named as well.
        Ok = Check(curl_easy_setopt(Handle, CURLOPT_CAINFO, CAFile.constData()), Error) &&
             Check(curl_easy_setopt(Handle, CURLOPT_CAPATH, "/etc/ssl/certs"), Error);
    }
    if (Ok && !Proxy.isEmpty()) {
        Ok = Check(curl_easy_setopt(Handle, CURLOPT_PROXYAUTH, CurlProxyAuth(Options.ProxyAuthType)), Error);
        if (Ok && Options.ProxyAuthType > 0) {
            const QByteArray User = Options.ProxyUser.toUtf8();
            const QByteArray Password = Options.ProxyPassword.toUtf8();
            Ok = Check(curl_easy_setopt(Handle, CURLOPT_PROXYUSERNAME, User.constData()), Error) &&
                 Check(curl_easy_setopt(Handle, CURLOPT_PROXYPASSWORD, Password.constData()), Error);
        }
    }
    return Ok;
}

bool SmtpTarget(const QString& Host, int Port, int TLSMode, bool HasPassword, TSmtpTarget& Target, QString& Error) {
    QString Scheme = QStringLiteral("smtp");
    switch (TLSMode) {
    case 0:
        if (HasPassword) {
            Error = QStringLiteral("The email password would be sent without encryption. Choose a TLS mode in "
                                   "System Settings or clear the password.");
            return false;
        }
        Target.UseSSL = CURLUSESSL_NONE;
        break;
    case 1:
        Scheme = QStringLiteral("smtps");
        Target.UseSSL = CURLUSESSL_ALL;
        break;
    case 2:
    case 3:
        // Both ask for STARTTLS and never go on in the clear.
        Target.UseSSL = CURLUSESSL_ALL;
        break;
    default:
        Error = QStringLiteral("Unknown email TLS mode %1.").arg(TLSMode);
        return false;
    }
    QString HostPart = Host.trimmed();
    if (HostPart.contains(QLatin1Char(':')) && !HostPart.startsWith(QLatin1Char('['))) // an IPv6 address
        HostPart = QLatin1Char('[') + HostPart + QLatin1Char(']');
    Target.Url = Scheme + QStringLiteral("://") + HostPart;
    if (Port > 0) Target.Url += QLatin1Char(':') + QString::number(Port);
    return true;
}

QStringList SplitAttachments(const QString& Attachments) {
    QString Text = Attachments;
    Text.replace(QLatin1Char(';'), QLatin1Char(','));
    QStringList Result;
    for (const QString& Part : Text.split(QLatin1Char(','))) {
        const QString Name = Part.trimmed();
        if (!Name.isEmpty()) Result << Name;
    }
    return Result;
}

QStringList SplitAddresses(const QString& List) {
    QStringList Result;
    for (const QString& Part : SplitAttachments(List)) {
        const qsizetype Open = Part.indexOf(QLatin1Char('<'));
        const qsizetype Close = Part.indexOf(QLatin1Char('>'), Open + 1);
        const QString Address = Open >= 0 && Close > Open ? Part.mid(Open + 1, Close - Open - 1).trimmed() : Part;
        if (!Address.isEmpty()) Result << Address;
    }
    return Result;
}

QByteArray MailHeaderValue(const QString& Value) {
    QString Clean = Value;
    Clean.remove(QLatin1Char('\r'));
    Clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool Ascii = true;
    for (QChar C : Clean)
        if (C.unicode() > 126 || C.unicode() < 32) Ascii = false;
    if (Ascii) return Clean.toLatin1();
    return "=?UTF-8?B?" + Clean.toUtf8().toBase64() + "?=";
}
