/*
 * Builds a MIME message and sends it through libcurl's SMTP support. Send checks the server text
 * with SmtpUrl, composes the whole message once into an Upload buffer with ComposeMessage, and
 * hands it to Transfer, which runs one curl session and streams the buffer through ReadUpload. The
 * first attempt demands TLS. Only when curl reports that TLS could not be used, and the profile
 * permits it, is the same buffer rewound and sent again without TLS. The CA file comes from the
 * server entry, else a process-wide setting, else an environment variable, and is added to the TLS
 * store by a callback.
 */
#include "mail/smtp.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <mutex>

namespace ye::mail {

namespace {

// Used to refuse header fields that could start a new header line.
bool HasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// base64 in lines of 76 characters, each ended by CR LF.
QByteArray Base64Lines(const QByteArray& data) {
    // Example: 100 bytes give 136 base64 characters, written as a line of 76 and a line of 60,
    // each followed by CR LF; the reserve is 136 + 2 + 2 = 140, the exact size.
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Control characters, tab included, and anything above 0x7e count as not plain, so they force
// encoding.
bool IsPlainAscii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// A header value: as it is when plain ASCII, else RFC 2047 encoded words of UTF-8 (base64),
// each short enough for one line.
QByteArray HeaderText(const QString& value) {
    if (IsPlainAscii(value)) return value.toLatin1();
    QByteArray out;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        // Encoded words after the first are folded onto their own line with CR LF and a space.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (const QChar c : value) {
        // Surrogate pairs stay together: the high half never ends a chunk.
        if (chunk.toUtf8().size() >= 39 && !chunk.back().isHighSurrogate()) flush();
        chunk += c;
    }
    flush();
    return out;
}

QByteArray Boundary() {
    // '_' is not a base64 character, so no base64 body line can match the boundary line; the
    // random 64-bit part varies it per message.
    return "=_yearend_" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// Pos is advanced by ReadUpload, and Send resets it to 0 before a second attempt.
struct Upload {
    QByteArray Data;
    qsizetype Pos = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const qsizetype room = static_cast<qsizetype>(size * count);
    // Returning 0 once Pos reaches the end tells curl the upload is complete.
    const qsizetype n = std::min(room, u->Data.size() - u->Pos);
    if (n > 0) memcpy(buffer, u->Data.constData() + u->Pos, static_cast<size_t>(n));
    u->Pos += n;
    return static_cast<size_t>(n);
}

// The CA file's certificates added to those of the system's store that the TLS library loaded
// already (CURLOPT_CAINFO would replace them).
CURLcode AddCaFile(CURL*, void* sslContext, void* file) {
    // curl calls this with its OpenSSL SSL_CTX; returning an error code aborts the transfer.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    const auto* path = static_cast<const QByteArray*>(file);
    if (!store || X509_STORE_load_locations(store, path->constData(), nullptr) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

void GlobalInit() {
    static std::once_flag once;
    // curl_global_init runs once per process, even when several threads send.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

QString SmtpUrl(const QString& address) {
    static const QRegularExpression re(
        QStringLiteral(R"(^([A-Za-z0-9]([A-Za-z0-9.\-]*[A-Za-z0-9])?)(:(\d{1,5}))?$)"));
    const auto m = re.match(address.trimmed());
    if (!m.hasMatch()) return {};
    int port = 25;
    if (m.hasCaptured(4)) {
        port = m.captured(4).toInt();
        if (port < 1 || port > 65535) return {};
    }
    return QStringLiteral("%1://%2:%3")
        .arg(port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"), m.captured(1))
        .arg(port);
}

QString NotEncryptedText(const QString& address) {
    return QStringLiteral("The mail server %1 offers no encrypted connection (STARTTLS), and the "
                          "profile requires a login: the user name and password are not sent "
                          "unencrypted, and nothing was sent. Use the server's encrypted port "
                          "(465) or ask for STARTTLS; only on a network you trust, tick \"Allow "
                          "unencrypted login\" in the mail profile.")
        .arg(address);
}

namespace {
// A function-local static that holds the setting for the whole process.
QString& CaFileSetting() {
    static QString setting;
    return setting;
}
}  // namespace

void SetSmtpCaFileSetting(const QString& path) {
    CaFileSetting() = path.trimmed();
}

QString SmtpCaFile() {
    // The setting wins over the environment variable.
    if (!CaFileSetting().isEmpty()) return CaFileSetting();
    return qEnvironmentVariable("YEAREND_SMTP_CA_FILE").trimmed();
}

bool PlausibleMailAddress(const QString& address) {
    // Exactly one '@'; the local part excludes whitespace, angle brackets, parentheses, square
    // brackets, commas, semicolons, colons, quotes and backslashes, and the domain follows the
    // host pattern of SmtpUrl, so a list such as "a@b, c@d" is refused.
    static const QRegularExpression re(
        QStringLiteral(R"(^[^\s<>()\[\],;:"@\\]+@[A-Za-z0-9]([A-Za-z0-9.\-]*[A-Za-z0-9])?$)"));
    return re.match(address).hasMatch();
}

bool ComposeMessage(const MailMessage& m, const QDateTime& now, QByteArray* out,
                    SendResult* error) {
    // Header fields are checked before anything is built; attachment names are checked in the loop
    // below.
    for (const QString* field : {&m.From, &m.To, &m.Subject})
        if (HasLineBreak(*field)) {
            *error = {false, SmtpBadHeader,
                      QStringLiteral("A line break in a mail header is refused")};
            return false;
        }
    for (const QString* address : {&m.From, &m.To})
        if (!PlausibleMailAddress(*address)) {
            *error = {false, SmtpBadAddress,
                      QStringLiteral("Not a valid mail address: \"%1\"").arg(*address)};
            return false;
        }
    const QByteArray boundary = Boundary();
    // The part after '@' becomes the domain of the Message-ID.
    const QString domain = m.From.section(QLatin1Char('@'), 1);
    QByteArray msg;
    // The offset is in minutes: +8 h is 480 and is written "+0800", while -3:30 is -210 and is
    // written "-0330".
    const int offset = now.offsetFromUtc() / 60;
    // The English locale keeps day and month names in the English form mail dates use, whatever
    // the user's locale.
    msg += "Date: " +
           QLocale(QLocale::English)
               .toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
               .toLatin1() +
           QStringLiteral(" %1%2%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
               .toLatin1() +
           "\r\n";
    msg += "Message-ID: <" + QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
           "." + QByteArray::number(now.toMSecsSinceEpoch()) + "@" + domain.toLatin1() + ">\r\n";
    msg += "From: " + m.From.toLatin1() + "\r\n";
    msg += "To: " + m.To.toLatin1() + "\r\n";
    msg += "Subject: " + HeaderText(m.Subject) + "\r\n";
    msg += "MIME-Version: 1.0\r\n";
    // The empty line after this header ends the top-level header block.
    msg += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    msg += "--" + boundary + "\r\n";
    msg += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    QString text = m.Text;
    // CR LF is first reduced to LF and every LF then becomes CR LF, so "a\r\nb\nc" becomes
    // "a\r\nb\r\nc" without doubling any CR.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    msg += Base64Lines(text.toUtf8());
    for (const MailAttachment& a : m.Attachments) {
        // A quote is refused as well, because the name is placed inside a quoted parameter.
        if (HasLineBreak(a.FileName) || a.FileName.contains(QLatin1Char('"'))) {
            *error = {false, SmtpBadHeader,
                      QStringLiteral("A line break in a mail header is refused")};
            return false;
        }
        QFile f(a.Path);
        // A failure here returns before any connection; the partly built message is dropped.
        if (!f.open(QIODevice::ReadOnly)) {
            *error = {false, SmtpBadAttachment,
                      QStringLiteral("The attachment cannot be read: ") + a.FileName};
            return false;
        }
        msg += "--" + boundary + "\r\n";
        msg += "Content-Type: " + a.ContentType.toLatin1() + "; name=\"" + HeaderText(a.FileName) +
               "\"\r\n";
        msg += "Content-Transfer-Encoding: base64\r\n";
        msg +=
            "Content-Disposition: attachment; filename=\"" + HeaderText(a.FileName) + "\"\r\n\r\n";
        msg += Base64Lines(f.readAll());
    }
    // The closing delimiter, with its trailing "--", ends the multipart body.
    msg += "--" + boundary + "--\r\n";
    *out = msg;
    return true;
}

namespace {
// One SMTP session: the message to its one recipient, TLS as asked.
SendResult Transfer(const SmtpServer& server, const QString& url, const MailMessage& message,
                    Upload& upload, curl_usessl tls) {
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return {false, CURLE_FAILED_INIT, QStringLiteral("The mail transport cannot start")};
    // curl fills this buffer with a detailed message when a call fails.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray urlBytes = url.toLatin1();
    const QByteArray from = "<" + message.From.toLatin1() + ">";
    const QByteArray to = "<" + message.To.toLatin1() + ">";
    const QByteArray user = server.User.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    // Passed by address to AddCaFile, so it must outlive curl_easy_perform.
    const QByteArray caFile =
        QFile::encodeName(server.CaFile.isEmpty() ? SmtpCaFile() : server.CaFile);
    // The only recipient; the list is freed after the transfer.
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS (smtps:// is encrypted from the start whatever this says); certificates are
    // checked whenever TLS is used.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(tls));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // Value 2 makes curl check that the certificate matches the host name.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AddCaFile);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &caFile);
    }
    if (server.Login) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(server.ConnectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(server.TransferTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The size is known in advance because the whole message was composed beforehand.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.Data.size()));

    const CURLcode rc = curl_easy_perform(curl);
    SendResult result;
    result.Ok = rc == CURLE_OK;
    // When the transfer succeeded with CURLUSESSL_ALL, TLS was in use; smtps: URLs are encrypted
    // in any case.
    result.Encrypted = tls != CURLUSESSL_NONE || url.startsWith(QLatin1String("smtps:"));
    if (!result.Ok) {
        result.Code = static_cast<int>(rc);
        // The detailed buffer is preferred, with curl's generic text for the code as the fallback.
        result.Text = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                     : QString::fromUtf8(curl_easy_strerror(rc));
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
}
}  // namespace

SendResult CurlMailSender::Send(const SmtpServer& server, const MailMessage& message) {
    const QString url = SmtpUrl(server.Address);
    if (url.isEmpty())
        return {false, SmtpBadServer,
                QStringLiteral("Not a valid SMTP server: \"%1\"").arg(server.Address)};
    Upload upload;
    SendResult refused;
    // A refused field ends the send before any connection is made.
    if (!ComposeMessage(message, QDateTime::currentDateTime(), &upload.Data, &refused))
        return refused;

    // With a login the connection is encrypted first or nothing goes; without one the mail
    // still goes to a server that offers no encryption, over a second, plain connection.
    const bool plainAllowed = !server.Login || server.AllowPlainLogin;
    // The first attempt requires TLS, so a login never goes in clear on it.
    SendResult result = Transfer(server, url, message, upload, CURLUSESSL_ALL);
    // Only a failure to get TLS leads to a retry; every other failure is returned as it is.
    if (!result.Ok && result.Code == CURLE_USE_SSL_FAILED) {
        if (!plainAllowed)
            return {false, SmtpNotEncrypted, NotEncryptedText(server.Address), false};
        // Rewinds the buffer so that the second session sends the whole message from its first
        // byte.
        upload.Pos = 0;
        result = Transfer(server, url, message, upload, CURLUSESSL_NONE);
        result.Encrypted = false;
    }
    return result;
}

MailSender& DefaultMailSender() {
    // One process-wide sender, returned by reference.
    static CurlMailSender sender;
    return sender;
}

}  // namespace ye::mail
