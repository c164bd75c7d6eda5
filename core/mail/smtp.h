#pragma once
// Sending one mail by SMTP: the server of the profile ("host" or "host:port", port 25 when
// none), STARTTLS when the server offers it (with certificate checks), authentication only
// when the profile asks for it, connect and transfer time limits. The message carries Date
// and Message-ID, an RFC 2047 subject when it is not plain ASCII, a plain text and base64
// attachments.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace ye::mail {

struct SmtpServer {
    QString Address;     // the profile's IP: host name or address, optionally ":" port
    bool Login = false;  // LOGIN_REQUIRED "TRUE"
    QString User, Password;
    int ConnectTimeoutSeconds = 30;
    int TransferTimeoutSeconds = 300;
};

struct MailAttachment {
    QString FileName;  // the name the recipient sees
    QString Path;      // the file sent
    QString ContentType = QStringLiteral("application/octet-stream");
};

struct MailMessage {
    QString From, To, Subject, Text;
    std::vector<MailAttachment> Attachments;
};

struct SendResult {
    bool Ok = false;
    int Code = 0;  // the transport's error number when not Ok
    QString Text;  // its error text
};

class MailSender {
public:
    virtual ~MailSender() = default;
    virtual SendResult Send(const SmtpServer& server, const MailMessage& message) = 0;
};

// libcurl.
class CurlMailSender : public MailSender {
public:
    SendResult Send(const SmtpServer& server, const MailMessage& message) override;
};
MailSender& DefaultMailSender();

// Error numbers of refusals made before anything is sent.
inline constexpr int SmtpBadHeader = 1001;      // CR or LF in a header field
inline constexpr int SmtpBadAddress = 1002;     // not a usable mail address
inline constexpr int SmtpBadServer = 1003;      // the server text is not a host[:port]
inline constexpr int SmtpBadAttachment = 1004;  // an attachment cannot be read

// "host[:port]" as "smtp://host:port"; "" when the text is not a plain host and port.
QString SmtpUrl(const QString& address);
// A single address local@domain without blanks, brackets, quotes, commas or semicolons.
bool PlausibleMailAddress(const QString& address);
// The whole message as sent (CR LF line ends); *error when a field is refused.
bool ComposeMessage(const MailMessage& message, const QDateTime& now, QByteArray* out,
                    SendResult* error);

}  // namespace ye::mail
