#pragma once
// Sending one mail by SMTP: the server of the profile ("host" or "host:port", port 25 when
// none; port 465 is SMTPS, encrypted from the start), STARTTLS when the server offers it, with
// certificate checks against the system's store and the company's own CA file. With a login the
// connection is encrypted before the user name and password go, or nothing is sent (unless the
// profile allows an unencrypted login); without one, a server that offers no encryption still
// gets the mail, and the result says so. Connect and transfer time limits. The message carries Date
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
    // The profile's "Allow unencrypted login": the login goes in clear to a server that offers
    // no encryption.
    bool AllowPlainLogin = false;
    QString User, Password;
    // Certificates of the company's own mail server (or its CA), PEM, trusted beside the
    // system's store; "" : the one of SmtpCaFile.
    QString CaFile;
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
    int Code = 0;           // the transport's error number when not Ok
    QString Text;           // its error text
    bool Encrypted = true;  // when Ok: whether the mail went over an encrypted connection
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
// The login would go unencrypted: the server offers no STARTTLS. Nothing was sent; the run
// stops.
inline constexpr int SmtpNotEncrypted = 1005;

// The message of SmtpNotEncrypted for a server.
QString NotEncryptedText(const QString& address);
// [SETTING] SMTPCAFILE of the settings file the program started with (set when a company is
// opened).
void SetSmtpCaFileSetting(const QString& path);
// The CA file of the company's mail server: the setting when given, otherwise the environment
// variable YEAREND_SMTP_CA_FILE; "" none.
QString SmtpCaFile();

// "host[:port]" as "smtp://host:port" ("smtps://host:465" for the SMTPS port); "" when the text
// is not a plain host and port.
QString SmtpUrl(const QString& address);
// A single address local@domain without blanks, brackets, quotes, commas or semicolons.
bool PlausibleMailAddress(const QString& address);
// The whole message as sent (CR LF line ends); *error when a field is refused.
bool ComposeMessage(const MailMessage& message, const QDateTime& now, QByteArray* out,
                    SendResult* error);

}  // namespace ye::mail
